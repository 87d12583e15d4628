#pragma once

#include <string_view>

#include "platform/engine.h"

// The dress-up play screen, for a single play or a battle (`isBattleView`). One class whose
// behaviour is split over several files, one per concern; each section below lists what its
// file adds.
class MakeUpDressUp : public engine::Layer {
 public:
  static constexpr std::string_view kClassName = "MakeUpDressUp";
  static engine::ScenePtr createScene();
  bool init();

  // [SECTION] Build and entry animation: MakeUpDressUp.cpp

  // [SECTION] Touch dispatch, buttons and preview: MakeUpDressUp_Touch.cpp

  // [SECTION] Choosing and wearing items: MakeUpDressUp_Wearing.cpp

  // [SECTION] Coins, unlocking and reward videos: MakeUpDressUp_Coins.cpp

  // [SECTION] Scoring and result: MakeUpDressUp_Score.cpp

  // [SECTION] Battle clock and time popups: MakeUpDressUp_Clock.cpp

  // [SECTION] Battle opponent: MakeUpDressUp_Opponent.cpp

  // [SECTION] Battle score reveal: MakeUpDressUp_Reveal.cpp
};
