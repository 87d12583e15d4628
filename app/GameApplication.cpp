#include "app/GameApplication.h"

#include <memory>
#include <utility>

#include "app/GameState.h"
#include "app/StoreInit.h"
#include "bridge/Analytics.h"
#include "bridge/Bannerly.h"
#include "bridge/NativeBridge.h"
#include "platform/host.h"
#include "platform/natives.h"

namespace {

constexpr float kDesignWidth = GameApplication::designSize.width;
constexpr float kDesignHeight = GameApplication::designSize.height;
// Devices longer than the design by more than this move their bottom-row buttons.
constexpr float kLongDeviceMargin = 35;

engine::View& ensureView() {
  auto& director = engine::Director::instance();
  if (director.view() == nullptr) {
    director.setView(std::make_unique<engine::View>("dadiradud"));
  }
  return *director.view();
}

// Whether the window is at least as tall, relative to its width, as the design.
bool isAtLeastAsTallAsDesign() {
  return designResolutionScale >= deviceResolutionScale;
}

void measureWindow(engine::Size window) {
  CurscreenSize = window;
  deviceResolutionSize = CurscreenSize;
  designResolutionScale = kDesignWidth / kDesignHeight;
  deviceResolutionScale = window.width / window.height;
  ViewResolutionSize = GameApplication::designSize;
  if (isAtLeastAsTallAsDesign()) {
    ViewResolutionSize.height = (kDesignWidth / window.width) * window.height;
  } else {
    ViewResolutionSize.width = window.width * (kDesignHeight / window.height);
  }
  ResolutionSize = window;
  Device_Resosultion_Height = ResolutionSize.height;
}

// The design keeps its width and the visible area grows in height, centred. Only a portrait
// window is this tall: a landscape or square one is wider than the design however it is sized.
void fitFixedWidth(engine::View& view) {
  isiPhoneX = true;
  GameLayerPositionY = (ViewResolutionSize.height - kDesignHeight) / 2;
  view.setDesignResolution(GameApplication::designSize, engine::ResolutionPolicy::kFixedWidth);
  BackgroundScale = ViewResolutionSize.height / kDesignHeight;
  ViewResolutionSize.width = kDesignWidth;
  if (ViewResolutionSize.height > kDesignHeight + kLongDeviceMargin) {
    LongdeviceScaleYDiff = 35.0f;
  }
}

// The design keeps its height and the visible area grows in width, centred.
void fitFixedHeight(engine::View& view) {
  GameLayerPositionX = (ViewResolutionSize.width - kDesignWidth) / 2;
  view.setDesignResolution(GameApplication::designSize, engine::ResolutionPolicy::kFixedHeight);
  BackgroundScale = ViewResolutionSize.width / kDesignWidth;
  ViewResolutionSize.height = kDesignHeight;
  if (ViewResolutionSize.width > kDesignWidth + kLongDeviceMargin) {
    LongdeviceScaleXDiff = 35.0f;
  }
}

void chooseDesignPolicy(engine::View& view) {
  const engine::Size window = view.frameSize();
  const bool portrait = window.height > window.width;
  view.setDesignResolution(
      window.width > window.height ? engine::Size{1024, 768} : engine::Size{768, 1024},
      engine::ResolutionPolicy::kExactFit);
  screenSize = portrait ? GameApplication::designSize : engine::Size{kDesignHeight, kDesignWidth};
  if (isAtLeastAsTallAsDesign()) {
    fitFixedWidth(view);
    return;
  }
  // A portrait window wider than the design is a tablet; a landscape one counts as a phone.
  if (portrait) {
    isPad = true;
  } else {
    isiPhoneX = true;
  }
  fitFixedHeight(view);
}

void muteAudio() {
  engine::audio().setBackgroundMusicVolume(0);
  engine::audio().setEffectsVolume(0);
}

// The switches decide; the volumes themselves are never changed here.
void restoreAudio() {
  if (isMusicOn) {
    engine::audio().setBackgroundMusicVolume(MusicSound);
  }
  if (isSoundOn) {
    engine::audio().setEffectsVolume(SFXSound);
  }
}

}  // namespace

void GameApplication::initSurfaceAttributes() {
  setSurfaceAttributes(
      {.red = 8, .green = 8, .blue = 8, .alpha = 8, .depth = 24, .stencil = 8, .multisamples = 0});
}

bool GameApplication::applicationDidFinishLaunching() {
  auto& director = engine::Director::instance();
  // The view is the window: its frame size is the device's pixel size.
  engine::View& view = ensureView();
  measureWindow(view.frameSize());
  director.setAnimationInterval(1.0 / 60.0);
  chooseDesignPolicy(view);
  director.setContentScaleFactor(1);
  initialiseStore();
  startAnalytics();
  isOpenFromList();
  engine::audio().playBackgroundMusic("BGMusic.mp3", true);
  engine::audio().setBackgroundMusicVolume(MusicSound);
  // Effects play at the stored volume from the first one on, not only after a background.
  if (isSoundOn) {
    engine::audio().setEffectsVolume(SFXSound);
  }
  director.runWithScene(sceneRoutes().startLoading());
  return true;
}

GameApplication::GameApplication(SceneRoutes routes) {
  installSceneRoutes(std::move(routes));
}

// Work the host handed over before a background or foreground change runs first, so that a
// mute asked while the frame loop stood still does not undo the foreground's restore.
// What screens wrote but did not flush yet is flushed here: the host may end a game in the
// background without another word.
void GameApplication::applicationDidEnterBackground() {
  auto& director = engine::Director::instance();
  director.tasks().drain();
  director.stopAnimation();
  muteAudio();
  engine::settings().flush();
}

void GameApplication::applicationWillEnterForeground() {
  auto& director = engine::Director::instance();
  director.tasks().drain();
  director.startAnimation();
  restoreAudio();
}

int GameApplication::isOpenFromList() {
  if (const auto mode =
          platform::callHostIntMethod(AppActivityPath1, hostmethods::isOpenFromList.name)) {
    UnistallSelect = *mode;
  }
  return UnistallSelect;
}

void GameApplication::GetBannerHeight(engine::Node* node) {
  auto& audio = engine::audio();
  if (!audio.isBackgroundMusicPlaying()) {
    audio.playBackgroundMusic("Indian_Bg_Music.mp3", true);
  }
  if (node->scaleY() != 1.0f) {
    return;
  }
  node->setAnchorPoint({0.5f, 0.0f});
  const int height = Bannerly::getBannerHeight();
  node->setScaleY(1.0f - static_cast<float>(height) / Device_Resosultion_Height);
}

void viewScale(engine::Node* node) {
  GameApplication::GetBannerHeight(node);
  node->runAction(engine::RepeatForever::create(engine::Sequence::create(
      engine::Delay::create(1),
      engine::CallFunc::create([node] { GameApplication::GetBannerHeight(node); }))));
}

void Java_org_stylegame_app_AppActivity_soundOn(JNIEnv*, jclass) {
  engine::Director::instance().tasks().post([] {
    NativeBridge::getInstance();
    restoreAudio();
  });
}

void Java_org_stylegame_app_AppActivity_soundOff(JNIEnv*, jclass) {
  engine::Director::instance().tasks().post([] {
    NativeBridge::getInstance();
    muteAudio();
  });
}
