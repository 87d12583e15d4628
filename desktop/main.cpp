// The game in a window: the real game on the engine's clock with the simulated host, drawn with
// SDL, the mouse as the finger, Escape as the back key, the window's focus as the app's
// foreground. With --script it replays a playtest script in the window instead of taking input.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/frame_pacer.h"
#include "desktop/host_overlays.h"
#include "desktop/mixer_audio.h"
#include "engine/assets.h"
#include "engine/automation.h"
#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "options.h"
#include "render/ads.h"
#include "render/frame_renderer.h"
#include "render/screenshot.h"
#include "runner.h"
#include "screenshots.h"
#include "script.h"
#include "script_source.h"

namespace {

struct DesktopOptions {
  engine::Size device{1080, 1920};
  std::optional<float> zoom;  // nothing: as large as fits the screen
  bool softwareRenderer = false;
  std::optional<std::string> script;
  // The host's answers; left out, a script gets playtest's and a player a well-stocked SDK.
  std::optional<int> openMode;
  std::optional<bool> interstitial;
  std::optional<bool> iconAd;
  std::optional<int> bannerHeight;
  bool rewardVideo = true;
  bool help = false;
  std::vector<std::string> runnerArgs;  // what playtest's options read: store, seed, now, assets
};

const char* const kUsage =
    "usage: desktop_game [--device WxH] [--zoom Z] [--renderer accelerated|software]\n"
    "                    [--store FILE] [--seed N] [--now \"YYYY-MM-DD HH:MM:SS\"] [--assets DIR]\n"
    "                    [--open-mode N] [--no-interstitial] [--no-reward-video] [--no-icon-ad]\n"
    "                    [--banner-height PIXELS] [--script FILE.play]\n";

const char* const kHelp = R"(
Plays the game in a portrait window showing the device, on the simulated host. The mouse is the
finger, Escape the back key; leaving the window sends the game to the background.
  --device WxH            the device's pixels (default 1080x1920)
  --zoom Z                window pixels per device pixel (default: as large as fits the screen)
  --renderer KIND         accelerated (default) or software
  --store FILE            the settings store (default: ~/.local/share/styling-game/store.db,
                          kept between sessions; a script gets a fresh one, as in playtest)
  --seed, --now, --assets as playtest's
  --open-mode N           what "isOpenFromList" answers
  --no-interstitial       the ad SDK has no interstitial
  --no-reward-video       the ad SDK has no reward video
  --no-icon-ad            the ad SDK has no icon ad
  --banner-height PIXELS  the top banner's height (default 150)
  --script FILE.play      replays a playtest script in the window instead of taking input
)";

int parseNumber(const std::string& flag, const std::string& text) {
  const auto value = playtest::parseInteger(text);
  if (!value || *value < 0 || *value > 100000) {
    throw playtest::UsageError(flag + " wants a whole number; got '" + text + "'");
  }
  return static_cast<int>(*value);
}

DesktopOptions parseDesktopOptions(const std::vector<std::string>& args) {
  DesktopOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      return options;
    }
    if (arg == "--no-interstitial") {
      options.interstitial = false;
      continue;
    }
    if (arg == "--no-reward-video") {
      options.rewardVideo = false;
      continue;
    }
    if (arg == "--no-icon-ad") {
      options.iconAd = false;
      continue;
    }
    if (i + 1 == args.size()) {
      throw playtest::UsageError(arg.starts_with("--") ? arg + " wants a value"
                                                       : "unexpected argument " + arg);
    }
    const std::string& value = args[++i];
    if (arg == "--device") {
      // playtest's window option reads the same WxH.
      options.device = playtest::parseOptions({"--window", value, "-"}, ".").window;
    } else if (arg == "--zoom") {
      char* end = nullptr;
      const float zoom = std::strtof(value.c_str(), &end);
      if (end == value.c_str() || *end != '\0' || !(zoom > 0.05f && zoom <= 4)) {
        throw playtest::UsageError("--zoom wants a factor from 0.05 to 4; got '" + value + "'");
      }
      options.zoom = zoom;
    } else if (arg == "--renderer") {
      if (value != "accelerated" && value != "software") {
        throw playtest::UsageError("--renderer wants accelerated or software; got '" + value + "'");
      }
      options.softwareRenderer = value == "software";
    } else if (arg == "--script") {
      options.script = value;
    } else if (arg == "--open-mode") {
      options.openMode = parseNumber(arg, value);
    } else if (arg == "--banner-height") {
      options.bannerHeight = parseNumber(arg, value);
    } else if (arg == "--store" || arg == "--seed" || arg == "--now" || arg == "--assets") {
      options.runnerArgs.insert(options.runnerArgs.end(), {arg, value});
    } else {
      throw playtest::UsageError("unknown option " + arg);
    }
  }
  return options;
}

void applyHostAnswers(playtest::Runner& runner, const DesktopOptions& options, bool player) {
  simhost::Host& host = runner.host();
  if (options.openMode) {
    host.setOpenMode(*options.openMode);
  }
  if (options.interstitial.value_or(player)) {
    host.setInterstitialAnswer("YES");
  }
  if (options.iconAd.value_or(player)) {
    host.setIconAnswer("YES");
  }
  if (options.bannerHeight || player) {
    runner.setBannerHeightAnswer(std::to_string(options.bannerHeight.value_or(150)));
  }
}

// The store a player's sessions share: under XDG_DATA_HOME, else ~/.local/share.
std::filesystem::path defaultStore() {
  std::filesystem::path dir;
  if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && data[0] != '\0') {
    dir = data;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
    dir = std::filesystem::path(home) / ".local" / "share";
  } else {
    dir = std::filesystem::temp_directory_path();
  }
  dir /= "styling-game";
  std::filesystem::create_directories(dir);
  return dir / "store.db";
}

float fittingZoom(engine::Size device) {
  SDL_Rect usable{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
    return 0.5f;
  }
  const float zoom = std::min(0.92f * static_cast<float>(usable.h) / device.height,
                              0.92f * static_cast<float>(usable.w) / device.width);
  return std::min(zoom, 1.0f);
}

// The window, its renderer and what is drawn over the game.
class GameWindow {
 public:
  GameWindow(const DesktopOptions& options, playtest::Runner& runner, render::Reports& reports)
      : runner_(runner),
        device_(options.device),
        overlays_(runner.host(), {options.interstitial.value_or(true), options.rewardVideo}) {
    const float zoom = options.zoom.value_or(fittingZoom(device_));
    window_.reset(SDL_CreateWindow("Styling game", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   static_cast<int>(device_.width * zoom),
                                   static_cast<int>(device_.height * zoom), SDL_WINDOW_SHOWN));
    if (!window_) {
      throw render::SdlError("cannot open the window");
    }
    const Uint32 flags =
        options.softwareRenderer ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, flags));
    if (!renderer_) {
      renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    }
    if (!renderer_) {
      throw render::SdlError("cannot draw into the window");
    }
    frame_ = std::make_unique<render::FrameRenderer>(renderer_.get(), reports);
  }

  // Draws the game, the ads and the host's overlays; `present` shows them.
  void draw() {
    frame_->draw(engine::Director::instance());
    int width = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &width, nullptr);
    render::drawAds(renderer_.get(), frame_->fonts(),
                    ads_.follow(runner_.host(), runner_.bannerHeightAnswer()),
                    static_cast<float>(width) / device_.width);
    overlays_.draw(renderer_.get(), frame_->fonts());
  }
  void present() { SDL_RenderPresent(renderer_.get()); }
  void screenshot(const std::filesystem::path& file) {
    overlays_.update(engine::Director::instance().now().asSeconds());
    draw();
    render::savePng(renderer_.get(), file);
    present();
  }

  // Plays until the window closes, the exit dialog's Yes, or the game ends.
  void play();
  // While a script plays: the window shows every frame and still takes the player's keys and
  // focus, so a person watching sees it move and a script can wait for what they do.
  void followScript(engine::Automation& automation);
  // A script's finger as the mouse over the window, handled as the player's mouse is.
  void mouse(engine::Automation::TouchPhase phase, engine::Vec2 devicePixel);

 private:
  engine::Vec2 devicePixel(int x, int y) const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_.get(), &width, &height);
    return {static_cast<float>(x) * device_.width / static_cast<float>(std::max(width, 1)),
            static_cast<float>(y) * device_.height / static_cast<float>(std::max(height, 1))};
  }
  bool handle(const SDL_Event& event);
  // Handles what is pending; false once the player closed the window.
  bool handlePending();
  // While the loop stands, blocks for the next event and handles it; false once closed.
  bool waitWhileStanding();
  void show() {
    overlays_.update(engine::Director::instance().now().asSeconds());
    draw();
    present();
  }

  playtest::Runner& runner_;
  engine::Size device_;
  desktop::HostOverlays overlays_;
  playtest::AdTracker ads_;
  render::WindowPtr window_;
  render::RendererPtr renderer_;
  std::unique_ptr<render::FrameRenderer> frame_;
  bool fingerDown_ = false;
  bool inBackground_ = false;
  bool closed_ = false;
};

constexpr int kFinger = 1;

// False when the player closed the window.
bool GameWindow::handle(const SDL_Event& event) {
  engine::EventDispatcher& input = engine::Director::instance().eventDispatcher();
  switch (event.type) {
    case SDL_QUIT:
      closed_ = true;
      return false;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT) {
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window_.get(), &width, &height);
        int outWidth = 0;
        int outHeight = 0;
        SDL_GetRendererOutputSize(renderer_.get(), &outWidth, &outHeight);
        const int x = event.button.x * outWidth / std::max(width, 1);
        const int y = event.button.y * outHeight / std::max(height, 1);
        if (!overlays_.click(x, y, outWidth, outHeight)) {
          fingerDown_ = true;
          input.queueTouchBegan(kFinger, devicePixel(event.button.x, event.button.y));
        }
      }
      break;
    case SDL_MOUSEMOTION:
      if (fingerDown_) {
        input.queueTouchMoved(kFinger, devicePixel(event.motion.x, event.motion.y));
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT && fingerDown_) {
        fingerDown_ = false;
        input.queueTouchEnded(kFinger, devicePixel(event.button.x, event.button.y));
      }
      break;
    case SDL_KEYDOWN:
      if (event.key.keysym.sym == SDLK_ESCAPE && event.key.repeat == 0 && !overlays_.isModal()) {
        input.queueKeyPressed(engine::kKeyBack);
      }
      break;
    case SDL_KEYUP:
      if (event.key.keysym.sym == SDLK_ESCAPE && !overlays_.isModal()) {
        input.queueKeyReleased(engine::kKeyBack);
      }
      break;
    case SDL_WINDOWEVENT:
      if (GameApplication* app = runner_.application()) {
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && !inBackground_) {
          inBackground_ = true;
          app->applicationDidEnterBackground();
        } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && inBackground_) {
          inBackground_ = false;
          app->applicationWillEnterForeground();
        }
      }
      break;
    default:
      break;
  }
  return true;
}

void GameWindow::mouse(engine::Automation::TouchPhase phase, engine::Vec2 devicePixel) {
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_.get(), &width, &height);
  const auto x =
      static_cast<Sint32>(std::lround(devicePixel.x * static_cast<float>(width) / device_.width));
  const auto y =
      static_cast<Sint32>(std::lround(devicePixel.y * static_cast<float>(height) / device_.height));
  SDL_Event event{};
  if (phase == engine::Automation::TouchPhase::kMoved) {
    event.type = SDL_MOUSEMOTION;
    event.motion = {SDL_MOUSEMOTION,
                    SDL_GetTicks(),
                    SDL_GetWindowID(window_.get()),
                    0,
                    SDL_BUTTON_LMASK,
                    x,
                    y,
                    0,
                    0};
  } else {
    const bool down = phase == engine::Automation::TouchPhase::kBegan;
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.type = event.type;
    event.button.windowID = SDL_GetWindowID(window_.get());
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
  }
  SDL_PushEvent(&event);
  handlePending();
}

bool GameWindow::handlePending() {
  for (SDL_Event event; SDL_PollEvent(&event) != 0;) {
    handle(event);
  }
  return !closed_;
}

bool GameWindow::waitWhileStanding() {
  SDL_Event event;
  if (closed_ || SDL_WaitEvent(&event) == 0) {
    return false;
  }
  handle(event);
  // An uncovered or resized window shows the last frame again while the game stands.
  show();
  return !closed_;
}

void GameWindow::followScript(engine::Automation& automation) {
  automation.setFrameObserver([this] {
    if (handlePending()) {
      show();
    }
  });
  automation.setStandingWait([this] { return waitWhileStanding(); });
}

void GameWindow::play() {
  using Clock = std::chrono::steady_clock;
  engine::Director& director = engine::Director::instance();
  desktop::FramePacer pacer;
  Clock::time_point last = Clock::now();
  for (;;) {
    if (!handlePending() || overlays_.quitRequested() || director.hasEnded()) {
      return;
    }
    if (!director.isAnimating()) {
      // In the background the frame loop stands: nothing is owed for the time it stood.
      if (!waitWhileStanding()) {
        return;
      }
      pacer.restart();
      last = Clock::now();
      continue;
    }
    const Clock::time_point now = Clock::now();
    const int frames = pacer.framesFor(now - last);
    last = now;
    for (int i = 0; i < frames && director.isAnimating(); ++i) {
      director.step();
    }
    if (frames > 0) {
      show();
    }
    SDL_Delay(static_cast<Uint32>(
        std::chrono::ceil<std::chrono::milliseconds>(pacer.untilNextFrame()).count()));
  }
}

int runDesktop(const std::vector<std::string>& args) {
  const DesktopOptions desktop = parseDesktopOptions(args);
  if (desktop.help) {
    std::cout << kUsage << kHelp;
    return 0;
  }
  std::vector<std::string> runnerArgs = desktop.runnerArgs;
  const bool storeGiven =
      std::find(runnerArgs.begin(), runnerArgs.end(), "--store") != runnerArgs.end();
  if (!desktop.script && !storeGiven) {
    // A player's progress is kept from one session to the next, as on a phone.
    runnerArgs.insert(runnerArgs.end(), {"--store", defaultStore().string()});
  }
  runnerArgs.insert(runnerArgs.end(),
                    {"--window",
                     std::to_string(static_cast<int>(desktop.device.width)) + "x" +
                         std::to_string(static_cast<int>(desktop.device.height)),
                     desktop.script.value_or("-")});
  const playtest::Options options = playtest::parseOptions(runnerArgs, GAME_ASSET_DIR);
  const bool player = !desktop.script;
  const playtest::ParsedScript script = playtest::parseScript(
      player ? std::string("launch\n") : playtest::readScriptFile(*desktop.script));

  render::SdlLibraries sdl(SDL_INIT_VIDEO);
  render::Reports reports(std::cerr);
  std::ostringstream quiet;  // a player's launch prints no summary
  // A script's lines show as they come, for whoever watches the window beside them.
  std::cout << std::unitbuf;
  playtest::Runner runner(options, player ? quiet : std::cout, std::cerr,
                          std::make_unique<desktop::MixerAudio>());
  applyHostAnswers(runner, desktop, player);
  // A picture the assets cannot size is drawn as a placeholder rather than stopping the game.
  engine::assets().setFallbackSize(
      engine::Size{render::Pictures::kDefaultSize, render::Pictures::kDefaultSize});
  GameWindow window(desktop, runner, reports);
  runner.setScreenshotter(
      [&window](const std::filesystem::path& file) { window.screenshot(file); });
  runner.automation().setTouchRoute([&window](engine::Automation::TouchPhase phase, int,
                                              engine::Vec2 pixel) { window.mouse(phase, pixel); });
  if (!player) {
    window.followScript(runner.automation());
  }
  const int code = runner.run(script);
  if (!player || code != 0) {
    return code;
  }
  if (desktop.rewardVideo) {
    runner.host().deliverReward(simhost::RewardEvent::kLoaded);
  }
  window.play();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return runDesktop({argv + 1, argv + argc});
  } catch (const playtest::UsageError& error) {
    std::cerr << "desktop_game: " << error.what() << '\n' << kUsage;
  } catch (const std::exception& error) {
    std::cerr << "desktop_game: " << error.what() << '\n';
  }
  return 2;
}
