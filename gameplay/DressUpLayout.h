// Positions, sizes and timings shared by the dress-up screen's files.
#pragma once

#include <array>

#include "app/GameState.h"
#include "platform/engine.h"

// Places, sizes and shared pictures of the dress-up screen, in content-layer units of the
// 640 x 1136 design unless a name says otherwise.
namespace dressup {

// Elements slide in from this far off their places.
inline constexpr float kOffstage = 1000;
// Popups wait this far above the game-layer origin until they open.
inline constexpr float kParked = 1500;
inline constexpr float kSlideSeconds = 0.6f;
inline constexpr const char* kFont = "BRITANIC.TTF";

inline constexpr int kFirstLockedSlot = 5;
inline constexpr const char* kRemoveThumb = "MDSubThumb_0.png";
inline constexpr const char* kVideoLock = "VideoButton.png";
inline constexpr const char* kCoinLock = "PnlCoinButton.png";

inline constexpr engine::Vec2 kBackgroundPlace{320, 568};
inline constexpr engine::Vec2 kLightPlace{320, 1136};
inline constexpr engine::Vec2 kInfoButtonPlace{250, 1075};
inline constexpr float kTopButtonsX = 60;
inline constexpr float kTopButtonsTop = 1070;
inline constexpr float kTopButtonsGap = 110;
inline constexpr engine::Vec2 kModeSwitchPlace{375, 170};
inline constexpr engine::Vec2 kPreviewButtonPlace{375, 990};
inline constexpr engine::Vec2 kPreviewPanelPlace{320, 200};
inline constexpr engine::Vec2 kPreviewBackPlace{130, 200};
inline constexpr engine::Vec2 kPreviewSharePlace{320, 200};
inline constexpr engine::Vec2 kPreviewSubmitPlace{510, 200};
inline constexpr engine::Vec2 kPopupBoardPlace{320, 568};
inline constexpr engine::Vec2 kInfoCloseButtonPlace{540, 860};
inline constexpr engine::Vec2 kMoreCoinRaysPlace{320, 700};
inline constexpr engine::Vec2 kMoreCoinCoinPlace{306, 550};
inline constexpr engine::Vec2 kMoreCoinClosePlace{560, 860};
inline constexpr engine::Vec2 kMoreCoinVideoPlace{320, 330};

// The character: its dress-mode and makeup-mode places, and where the preview shows it.
inline constexpr int kCharacterZ = 1;  // the side panels share it and are drawn after
inline constexpr engine::Vec2 kDressCharacterPlace{199, 509};
inline constexpr float kDressCharacterScale = 0.33f;
inline constexpr engine::Vec2 kMakeupCharacterPlace{299, -727};
inline constexpr float kMakeupCharacterScale = 1.3f;
inline constexpr engine::Vec2 kPreviewCharacterPlace{320, 509};
// Points of the body picture (1024 x 2400, y up) where the centres of its layers sit, the same
// on the player's character and the opponent's, so that every layer's picture is drawn once
// against the body's landmarks (art/artkit/figure.py reads this table to draw them).
inline constexpr engine::Vec2 kShadowPoint{565, 18};
inline constexpr engine::Vec2 kWhitePartPoint{512, 2300};
inline constexpr engine::Vec2 kFrontHairPoint{528, 2179};
// Element 0 of both is unused: tools and categories count from 1.
inline constexpr std::array<engine::Vec2, 9> kMakeupLayerPoints{{
    {},
    {512, 2270},
    {512, 2300},
    {512, 2319},
    {512, 2313},
    {512, 2193},
    {528, 2179},
    {524, 2046},
    {508, 2190},
}};
inline constexpr std::array<engine::Vec2, 11> kDressLayerPoints{{
    {},
    {510, 963},
    {544, 1757},
    {568, 751},
    {583, 121},
    {201, 1887},
    {137, 1684},
    {568, 1878},
    {589, 1642},
    {1134, 1381},
    {516, 1563},
}};

// Panels and lists. List places are in their panel's units.
inline constexpr engine::Vec2 kCategoryPanelPlace{375, 568};
inline constexpr engine::Vec2 kItemPanelPlace{540, 568};
inline constexpr engine::Vec2 kCategoryListPlace{0, 250};
inline constexpr engine::Size kCategoryListView{150, 648};
inline constexpr float kDressCategoryContent = 1200;
inline constexpr float kToolCategoryContent = 1000;
inline constexpr engine::Vec2 kItemListPlace{0, 220};
inline constexpr engine::Size kItemListView{200, 733};
inline constexpr float kItemListContent = 1920;
// The item list not on show waits here, outside its panel, where no tap reaches it.
inline constexpr float kHiddenItemListX = 500;

inline constexpr float categoryThumbY(int category) {
  return 1130.0f - 120.0f * static_cast<float>(category - 1);
}
inline constexpr float toolThumbY(int tool) {
  return 935.0f - 120.0f * static_cast<float>(tool - 1);
}
inline constexpr float slotY(int slot) {
  return 1860.0f - 120.0f * static_cast<float>(slot);
}

inline constexpr engine::Color3B kWhite{255, 255, 255};
inline constexpr engine::Color3B kSelectedTint{150, 150, 100};
// A touch that ends this near its start, in screen-layer units, is a tap; farther is a scroll.
inline constexpr float kTapRadius = 10;

// The coin panel's place in the screen layer: the top right of the visible area.
inline engine::Vec2 coinPanelPlace() {
  return {ViewResolutionSize.width - 112, ViewResolutionSize.height - 52};
}

// Rolls a list from wherever it is to the top of its content over 1 s.
inline void scrollToTop(engine::ScrollView& list) {
  list.setContentOffsetInDuration({0, list.minContentOffset().y}, 1);
}

}  // namespace dressup
