// The game in a web page: the real game on the engine's clock with the simulated host, drawn with
// SDL into the page's canvas, one engine frame per animation frame as the window paces it. One
// finger or the mouse is the finger, Escape or the browser's back the back key, a hidden page
// the app in the background.

#include <emscripten.h>
#include <emscripten/html5.h>

#include <chrono>
#include <cmath>
#include <deque>
#include <exception>
#include <iostream>
#include <memory>
#include <numeric>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "desktop/frame_pacer.h"
#include "desktop/host_overlays.h"
#include "desktop/mixer_audio.h"
#include "engine/assets.h"
#include "engine/automation.h"
#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/settings_store.h"
#include "options.h"
#include "page_store.h"
#include "render/ads.h"
#include "render/frame_renderer.h"
#include "runner.h"
#include "screenshots.h"
#include "script.h"

namespace {

EM_JS(void, page_notice, (const char* text), { Module.showNotice(UTF8ToString(text)); });
EM_JS(void, page_first_frame, (), { Module.firstFrameShown(); });

// What the page's address and size give the program: `--canvas WxH` (CSS pixels of the portrait
// box the page made for the game), and playtest's `--seed` and `--now`.
struct PageOptions {
  engine::Size canvas{360, 640};
  std::vector<std::string> runnerArgs;
};

PageOptions parsePageOptions(const std::vector<std::string>& args) {
  PageOptions options;
  for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
    if (args[i] == "--canvas") {
      options.canvas = playtest::parseOptions({"--window", args[i + 1], "-"}, ".").window;
    } else if (args[i] == "--seed" || args[i] == "--now") {
      options.runnerArgs.insert(options.runnerArgs.end(), {args[i], args[i + 1]});
    } else {
      throw playtest::UsageError("unknown option " + args[i]);
    }
  }
  return options;
}

std::string sizeText(engine::Size size) {
  return std::to_string(static_cast<int>(size.width)) + "x" +
         std::to_string(static_cast<int>(size.height));
}

constexpr int kFinger = 1;
constexpr std::size_t kCostFrames = 120;

class GamePage {
 public:
  explicit GamePage(const PageOptions& page);

  // One animation frame: input, the frames the pacer owes, the picture, the store's copy.
  void frame();
  // Runs playtest lines on the running game (reads such as print and expect) and returns what
  // they printed.
  std::string query(const std::string& lines);
  // Where a tap on the node goes, in CSS pixels of the canvas.
  engine::Vec2 tapPoint(const std::string& selector) const;
  // The back key down or up: a phone's dismisses the dialog or ad over the game first.
  void backKey(bool down);
  void back() {
    backKey(true);
    backKey(false);
  }
  // The close button of the ad over the game, in CSS pixels, while an ad shows.
  std::optional<engine::Vec2> adClosePoint() const;
  // The mean time of the game's work for one frame (steps and drawing), in ms, over the last
  // frames that stepped.
  double frameCost() const;
  void setVisible(bool visible);

 private:
  // The game is away while the page is hidden or a full-screen ad covers it, as on a phone.
  void setAway(bool hidden, bool covered);
  SDL_Rect screen() const {
    return {0, 0, static_cast<int>(device_.width), static_cast<int>(device_.height)};
  }
  static double hostSeconds() { return emscripten_get_now() / 1000; }
  void handle(const SDL_Event& event);
  void touch(engine::Automation::TouchPhase phase, float x, float y);
  void draw();
  engine::Vec2 devicePixel(float cssX, float cssY) const {
    return {cssX * device_.width / canvas_.width, cssY * device_.height / canvas_.height};
  }

  render::SdlLibraries sdl_{SDL_INIT_VIDEO};
  render::Reports reports_{std::cerr};
  engine::Size canvas_;
  engine::Size device_;
  std::ostringstream transcript_;
  std::unique_ptr<playtest::Runner> runner_;
  std::optional<desktop::HostOverlays> overlays_;
  playtest::AdTracker ads_;
  render::WindowPtr window_;
  render::RendererPtr renderer_;
  std::unique_ptr<render::FrameRenderer> frame_;
  web::PageStore store_;
  desktop::FramePacer pacer_;
  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
  std::optional<SDL_FingerID> finger_;
  bool mouseDown_ = false;
  bool backTakenByOverlay_ = false;
  bool hidden_ = false;
  bool covered_ = false;
  bool sentBackground_ = false;
  bool shown_ = false;
  std::deque<double> costs_;
};

GamePage::GamePage(const PageOptions& page)
    : canvas_(page.canvas),
      device_{
          std::round(page.canvas.width * static_cast<float>(emscripten_get_device_pixel_ratio())),
          std::round(page.canvas.height *
                     static_cast<float>(emscripten_get_device_pixel_ratio()))} {
  std::vector<std::string> args = page.runnerArgs;
  args.insert(args.end(), {"--window", sizeText(device_), "--assets", "/assets"});
  const std::filesystem::path storeFile = web::PageStore::file();
  if (!storeFile.empty()) {
    args.insert(args.end(), {"--store", storeFile.string()});
  }
  args.push_back("-");
  const playtest::Options options = playtest::parseOptions(args, "/assets");
  runner_ = std::make_unique<playtest::Runner>(options, transcript_, std::cerr,
                                               std::make_unique<desktop::MixerAudio>(std::cerr));
  if (storeFile.empty()) {
    web::PageStore::reportInMemory("store: the browser gave the page no storage");
  } else if (engine::settings().file().empty()) {
    web::PageStore::reportInMemory("store: the store file could not be used");
  }
  // The host a player meets, as in the window: a well-stocked ad SDK and a top banner.
  simhost::Host& host = runner_->host();
  host.setInterstitialAnswer("YES");
  host.setIconAnswer("YES");
  runner_->setBannerHeightAnswer("150");
  overlays_.emplace(host, desktop::AdOffers{});
  overlays_->setCoverListener([this](bool covering) { setAway(hidden_, covering); });
  engine::assets().setFallbackSize(
      engine::Size{render::Pictures::kDefaultSize, render::Pictures::kDefaultSize});

  window_.reset(SDL_CreateWindow("Styling game", 0, 0, static_cast<int>(canvas_.width),
                                 static_cast<int>(canvas_.height), SDL_WINDOW_ALLOW_HIGHDPI));
  if (!window_) {
    throw render::SdlError("cannot use the page's canvas");
  }
  renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED));
  if (!renderer_) {
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
  }
  if (!renderer_) {
    throw render::SdlError("cannot draw into the page's canvas");
  }
  frame_ = std::make_unique<render::FrameRenderer>(renderer_.get(), reports_);
  // The finger's touches come as touches; the mouse SDL makes of them would press twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");

  if (runner_->run(playtest::parseScript("launch\n")) != 0) {
    throw std::runtime_error("the game did not launch: " + transcript_.str());
  }
  host.deliverReward(simhost::RewardEvent::kLoaded);
}

void GamePage::touch(engine::Automation::TouchPhase phase, float x, float y) {
  engine::EventDispatcher& input = engine::Director::instance().eventDispatcher();
  const engine::Vec2 at = devicePixel(x, y);
  switch (phase) {
    case engine::Automation::TouchPhase::kBegan:
      if (overlays_->click(static_cast<int>(at.x), static_cast<int>(at.y), screen())) {
        return;
      }
      mouseDown_ = true;
      input.queueTouchBegan(kFinger, at);
      break;
    case engine::Automation::TouchPhase::kMoved:
      if (mouseDown_) {
        input.queueTouchMoved(kFinger, at);
      }
      break;
    case engine::Automation::TouchPhase::kEnded:
      if (mouseDown_) {
        mouseDown_ = false;
        input.queueTouchEnded(kFinger, at);
      }
      break;
  }
}

void GamePage::handle(const SDL_Event& event) {
  using Phase = engine::Automation::TouchPhase;
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
        touch(Phase::kBegan, static_cast<float>(event.button.x),
              static_cast<float>(event.button.y));
      }
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID) {
        touch(Phase::kMoved, static_cast<float>(event.motion.x),
              static_cast<float>(event.motion.y));
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
        touch(Phase::kEnded, static_cast<float>(event.button.x),
              static_cast<float>(event.button.y));
      }
      break;
    // One finger plays, as on a phone: a second one down at the same time is not heard.
    case SDL_FINGERDOWN:
      if (!finger_) {
        finger_ = event.tfinger.fingerId;
        touch(Phase::kBegan, event.tfinger.x * canvas_.width, event.tfinger.y * canvas_.height);
      }
      break;
    case SDL_FINGERMOTION:
      if (finger_ == event.tfinger.fingerId) {
        touch(Phase::kMoved, event.tfinger.x * canvas_.width, event.tfinger.y * canvas_.height);
      }
      break;
    case SDL_FINGERUP:
      if (finger_ == event.tfinger.fingerId) {
        finger_.reset();
        touch(Phase::kEnded, event.tfinger.x * canvas_.width, event.tfinger.y * canvas_.height);
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if ((event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) &&
          event.key.repeat == 0) {
        backKey(event.type == SDL_KEYDOWN);
      }
      break;
    default:
      break;
  }
}

void GamePage::backKey(bool down) {
  if (down && overlays_->back()) {
    backTakenByOverlay_ = true;
    return;
  }
  if (!down && backTakenByOverlay_) {
    backTakenByOverlay_ = false;
    return;
  }
  engine::EventDispatcher& input = engine::Director::instance().eventDispatcher();
  if (down) {
    input.queueKeyPressed(engine::kKeyBack);
  } else {
    input.queueKeyReleased(engine::kKeyBack);
  }
}

void GamePage::draw() {
  engine::Director& director = engine::Director::instance();
  frame_->draw(director);
  int width = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &width, nullptr);
  render::drawAds(renderer_.get(), frame_->fonts(),
                  ads_.follow(runner_->host(), runner_->bannerHeightAnswer()),
                  static_cast<float>(width) / device_.width);
  overlays_->draw(renderer_.get(), frame_->fonts(), screen());
  SDL_RenderPresent(renderer_.get());
}

void GamePage::frame() {
  engine::Director& director = engine::Director::instance();
  for (SDL_Event event; SDL_PollEvent(&event) != 0;) {
    handle(event);
  }
  if (overlays_->quitRequested() || director.hasEnded()) {
    emscripten_cancel_main_loop();
    page_notice("The game has ended. Reload the page to play again.");
    return;
  }
  // The host's ads count down in real time, also while one covers the game and its clock stands.
  overlays_->update(hostSeconds());
  const auto now = std::chrono::steady_clock::now();
  if (!director.isAnimating()) {
    // In the background the loop stands: nothing is owed for the time it stood.
    pacer_.restart();
    last_ = now;
    draw();
    store_.afterFlushes();
    return;
  }
  const int frames = pacer_.framesFor(now - last_);
  last_ = now;
  const double start = emscripten_get_now();
  for (int i = 0; i < frames && director.isAnimating(); ++i) {
    director.step();
  }
  if (frames > 0 || !shown_) {
    draw();
    costs_.push_back(emscripten_get_now() - start);
    if (costs_.size() > kCostFrames) {
      costs_.pop_front();
    }
    if (!shown_) {
      shown_ = true;
      page_first_frame();
    }
  }
  store_.afterFlushes();
}

void GamePage::setVisible(bool visible) {
  setAway(!visible, covered_);
}

void GamePage::setAway(bool hidden, bool covered) {
  hidden_ = hidden;
  covered_ = covered;
  GameApplication* app = runner_->application();
  if (app == nullptr) {
    return;
  }
  const bool away = hidden_ || covered_;
  if (away && !sentBackground_) {
    sentBackground_ = true;
    app->applicationDidEnterBackground();
    // A hidden page gets no animation frames: what going away flushed is copied now.
    store_.afterFlushes();
  } else if (!away && sentBackground_) {
    sentBackground_ = false;
    app->applicationWillEnterForeground();
  }
}

std::string GamePage::query(const std::string& lines) {
  transcript_.str("");
  runner_->run(playtest::parseScript(lines));
  return transcript_.str();
}

engine::Vec2 GamePage::tapPoint(const std::string& selector) const {
  const engine::Vec2 pixel = runner_->automation().tapPoint(selector);
  return {pixel.x * canvas_.width / device_.width, pixel.y * canvas_.height / device_.height};
}

std::optional<engine::Vec2> GamePage::adClosePoint() const {
  if (!overlays_->isModal()) {
    return std::nullopt;
  }
  const SDL_Rect close = desktop::HostOverlays::layout(screen()).close;
  return engine::Vec2{(static_cast<float>(close.x) + static_cast<float>(close.w) / 2) *
                          canvas_.width / device_.width,
                      (static_cast<float>(close.y) + static_cast<float>(close.h) / 2) *
                          canvas_.height / device_.height};
}

double GamePage::frameCost() const {
  return costs_.empty() ? 0
                        : std::accumulate(costs_.begin(), costs_.end(), 0.0) /
                              static_cast<double>(costs_.size());
}

std::unique_ptr<GamePage>& page() {
  static std::unique_ptr<GamePage> instance;
  return instance;
}

std::string& answer() {
  static std::string text;
  return text;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
  page()->setVisible(event->hidden == 0);
  return EM_FALSE;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* web_query(const char* lines) {
  answer() = page() ? page()->query(lines) : "";
  return answer().c_str();
}

// "x y" in CSS pixels of the canvas, or an empty text naming nothing a player could tap.
EMSCRIPTEN_KEEPALIVE const char* web_tap_point(const char* selector) {
  try {
    if (!page()) {
      throw std::runtime_error("the game is not running");
    }
    const engine::Vec2 at = page()->tapPoint(selector);
    answer() = std::to_string(at.x) + " " + std::to_string(at.y);
  } catch (const std::exception& error) {
    std::cerr << "tap point: " << error.what() << '\n';
    answer().clear();
  }
  return answer().c_str();
}

// "x y" of the close button while an ad shows over the game, else an empty text.
EMSCRIPTEN_KEEPALIVE const char* web_ad_close_point() {
  const std::optional<engine::Vec2> at = page() ? page()->adClosePoint() : std::nullopt;
  answer() = at ? std::to_string(at->x) + " " + std::to_string(at->y) : "";
  return answer().c_str();
}

EMSCRIPTEN_KEEPALIVE void web_back() {
  if (page()) {
    page()->back();
  }
}

EMSCRIPTEN_KEEPALIVE double web_frame_cost() {
  return page() ? page()->frameCost() : 0;
}
}

int main(int argc, char** argv) {
  try {
    page() = std::make_unique<GamePage>(parsePageOptions({argv + 1, argv + argc}));
  } catch (const std::exception& error) {
    std::cerr << "game: " << error.what() << '\n';
    page_notice((std::string("The game cannot start: ") + error.what()).c_str());
    return 1;
  }
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);
  emscripten_set_main_loop([] { page()->frame(); }, 0, EM_FALSE);
  return 0;
}
