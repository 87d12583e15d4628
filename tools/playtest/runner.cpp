/*
 * Plays a parsed playtest script against the game running in this process. run() collects the
 * parse errors and what check() finds, and starts no command if there are any; otherwise execute()
 * hands each command to the perform() overload for its type. Conditions read a value through
 * evaluate(), turn it into text and compare that text with the expected ones. The director,
 * settings, audio, clock and assets are shared engine-wide, so the constructor installs them
 * before a command can reach them. The runner itself holds the script's variables, the pass and
 * fail counts, and the positions set by the last mark, from which calls, sounds and analytics
 * events are counted.
 */
#include "runner.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <system_error>
#include <type_traits>
#include <utility>

#include "app/GameState.h"
#include "app/GlobalsTable.h"
#include "bridge/Bannerly.h"
#include "engine/director.h"
#include "engine/scene.h"
#include "engine/settings_store.h"
#include "engine/wall_clock.h"
#include "gameplay/GameScenes.h"
#include "host/SimHost.h"
#include "host_choice.h"
#include "platform/HostMethods.h"

namespace playtest {

namespace {

engine::Director& director() {
  return engine::Director::instance();
}

// The separator goes in front of each item but the first, so an empty list gives empty text and a
// single item comes back unchanged.
std::string join(const std::vector<std::string>& items, std::string_view separator) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    text += (i == 0 ? "" : std::string(separator)) + items[i];
  }
  return text;
}

// Each line gains two spaces and ends in a newline, even if the block's last line had none: "a\nb"
// becomes "  a\n  b\n". An empty block stays empty.
std::string indent(const std::string& block) {
  std::string text;
  std::istringstream lines(block);
  for (std::string line; std::getline(lines, line);) {
    text += "  " + line + "\n";
  }
  return text;
}

// Widens what the store holds to the types Value uses, int32 to int64 and float to double, so
// stored values and globals are formatted alike. The double keeps the float's rounding.
Value storedValue(const engine::StoredValue& stored) {
  struct Converter {
    Value operator()(bool b) const { return b; }
    Value operator()(std::int32_t i) const { return std::int64_t{i}; }
    Value operator()(float f) const { return static_cast<double>(f); }
    Value operator()(const std::string& s) const { return s; }
  };
  return std::visit(Converter{}, stored);
}

std::string musicStateName(engine::MusicState state) {
  switch (state) {
    case engine::MusicState::kPlaying:
      return "playing";
    case engine::MusicState::kPaused:
      return "paused";
    case engine::MusicState::kStopped:
      // Breaks out to the final return, so the function also returns a name for a value outside
      // the enum.
      break;
  }
  return "stopped";
}

std::string policyName(engine::ResolutionPolicy policy) {
  switch (policy) {
    case engine::ResolutionPolicy::kFixedWidth:
      return "fixed-width";
    case engine::ResolutionPolicy::kFixedHeight:
      return "fixed-height";
    case engine::ResolutionPolicy::kExactFit:
      break;
  }
  return "exact-fit";
}

// Writes the same WIDTHxHEIGHT form that setGlobal() reads back, so a printed size can be put into
// a size global.
std::string sizeText(engine::Size size) {
  return formatNumber(size.width) + "x" + formatNumber(size.height);
}

// A global by name; sizes also answer to NAME.width and NAME.height.
struct GlobalRef {
  // Null means that no global answers to the name; callers test this field for it.
  const GlobalEntry* entry = nullptr;
  // Set only when the name ended in .width or .height; null stands for the whole global.
  float engine::Size::*component = nullptr;
};

// The full name is tried first, so a table entry that itself ends in .width wins over the width of
// a size.
GlobalRef findGlobalRef(std::string_view name) {
  if (const GlobalEntry* entry = findGlobal(name)) {
    return {entry, nullptr};
  }
  for (const auto& [suffix, component] :
       {std::pair{std::string_view(".width"), &engine::Size::width},
        std::pair{std::string_view(".height"), &engine::Size::height}}) {
    if (name.ends_with(suffix)) {
      const GlobalEntry* entry = findGlobal(name.substr(0, name.size() - suffix.size()));
      // The suffix counts only on a size: NAME.width, where NAME is a float, falls through to the
      // empty result and is reported as unknown.
      if (entry != nullptr && std::holds_alternative<engine::Size*>(entry->address)) {
        return {entry, component};
      }
    }
  }
  return {};
}

// Finds the query inside the commands that carry one, directly or in a condition, and gives null
// for the rest. The pointer leads into the action, so it must not outlive it.
const Query* queryOf(const Action& action) {
  if (const auto* p = std::get_if<Print>(&action)) {
    return &p->query;
  }
  if (const auto* l = std::get_if<Let>(&action)) {
    return &l->query;
  }
  if (const auto* e = std::get_if<Expect>(&action)) {
    return &e->condition.query;
  }
  if (const auto* u = std::get_if<Until>(&action)) {
    return &u->condition.query;
  }
  return nullptr;
}

constexpr const char* kFixedMethods =
    "host: the JVM host defines its classes at launch, so methods go missing or come back "
    "before it";

}  // namespace

// Reads the global through its address at the moment of the call, so a repeated read sees what the
// game has changed since. The component matters for sizes alone; without one a size reads as text
// such as 1080x1920.
Value readGlobal(const GlobalEntry& entry, float engine::Size::*component) {
  struct Reader {
    float engine::Size::*component;
    Value operator()(const bool* b) const { return *b; }
    Value operator()(const int* i) const { return std::int64_t{*i}; }
    Value operator()(const std::int64_t* i) const { return *i; }
    Value operator()(const float* f) const { return static_cast<double>(*f); }
    Value operator()(const engine::Size* s) const {
      return component ? Value{static_cast<double>(s->*component)} : Value{sizeText(*s)};
    }
    // The global is itself a pointer to characters, hence the double pointer. A null one reads as
    // "none", which keeps std::string from being built from null.
    Value operator()(const char* const* text) const {
      return *text != nullptr ? std::string(*text) : "none";
    }
  };
  return std::visit(Reader{component}, entry.address);
}

// Passes no audio engine, which makes the other constructor create a recording one.
Runner::Runner(const Options& options, std::ostream& out, std::ostream& err)
    : Runner(options, out, err, nullptr) {}

Runner::Runner(const Options& options, std::ostream& out, std::ostream& err,
               std::unique_ptr<engine::RecordingAudioEngine> audio)
    : out_(out), err_(err), host_(makeHost(options)) {
  // Without a store path the run gets its own directory, which has to exist before the store is
  // opened inside it.
  if (!options.store) {
    temporaryStore_.emplace("playtest-");
  }
  // value_or() evaluates its argument even when a store path was given, and temporaryStore_ is
  // empty then; the inner test keeps it from being dereferenced.
  engine::setSettings(engine::SettingsStore::openOrInMemory(
      options.store.value_or(temporaryStore_ ? temporaryStore_->path() / "store.db" : "")));
  if (!audio) {
    audio = std::make_unique<engine::RecordingAudioEngine>();
  }
  // Ownership moves to the engine on the next line, so the plain pointer is taken first. It is
  // what the sound and music queries read, and it holds only while this audio engine stays
  // installed.
  audio_ = audio.get();
  engine::setAudio(std::move(audio));
  engine::setWallClock(std::make_unique<engine::VirtualWallClock>(options.nowEpochMillis));
  engine::seedRandom(options.seed);
  engine::assets().setAssetDir(options.assets);
  // The catalog is optional: an asset directory without catalog.txt is still used, just with
  // nothing loaded from it.
  if (const auto catalog = options.assets / "catalog.txt"; std::filesystem::exists(catalog)) {
    engine::assets().loadCatalog(catalog);
  }
  director().setView(std::make_unique<engine::View>("playtest", options.window));
}

// Members are destroyed after this body has run, so temporaryStore_ is still there while the
// settings are swapped below. Moving the swap elsewhere would break that order.
Runner::~Runner() {
  // Scenes and the application go while the store they may write is still installed; the
  // store file is closed before its directory is removed.
  director().reset();
  app_.reset();
  engine::setSettings(engine::SettingsStore::inMemory());
}

// Returns 0 when all checks pass, 1 when some fail, and 2 when the script has errors or is stopped
// by one. A failed expect does not stop the script, while an exception does.
int Runner::run(const ParsedScript& script) {
  std::vector<ScriptError> errors = script.errors;
  for (ScriptError& error : check(script)) {
    errors.push_back(std::move(error));
  }
  // Parse errors and check() errors are merged into line order. The sort is stable, so on the same
  // line the parse error stays ahead of the one from check().
  std::stable_sort(errors.begin(), errors.end(),
                   [](const ScriptError& a, const ScriptError& b) { return a.line() < b.line(); });
  for (const ScriptError& error : errors) {
    err_ << error.what() << '\n';
  }
  if (!errors.empty()) {
    return 2;
  }
  int code = 0;
  for (const Command& command : script.commands) {
    try {
      execute(command);
    } catch (const ScriptError& error) {
      err_ << error.what() << '\n';
      code = 2;
      break;
    } catch (const std::exception& error) {
      // The game cannot go on; the line that drove it is what the reader needs.
      err_ << "line " << command.line << ": the game stopped with an error: " << error.what()
           << '\n';
      code = 2;
      break;
    }
  }
  // Printed after an early stop too, with the counts reached so far.
  out_ << passed_ << " passed, " << failed_ << " failed\n";
  // A stop outweighs failed checks: three failures followed by an error give 2, not 1.
  return code != 0 ? code : failed_ > 0 ? 1 : 0;
}

// Walks the commands in script order without running them, following only whether launch has been
// passed and how much waiting has added up. It reports all it finds instead of stopping at the
// first error, and the perform() methods rely on what it has ruled out.
std::vector<ScriptError> Runner::check(const ParsedScript& script) const {
  std::vector<ScriptError> errors;
  bool launched = false;
  // Virtual time only grows, so all the waiting a script may do has to fit the clock at once.
  double longestRun = 0;
  for (const Command& command : script.commands) {
    const int line = command.line;
    std::vector<std::string> selectors;
    std::vector<std::string> globals;
    if (const Query* query = queryOf(command.action)) {
      // For these two kinds the argument is a selector, so it joins the ones parsed below.
      if (query->kind == QueryKind::kNode || query->kind == QueryKind::kCount) {
        selectors.push_back(query->argument);
      }
      if (query->kind == QueryKind::kGlobal) {
        globals.push_back(query->argument);
      }
      if (query->kind == QueryKind::kNode && !engine::isNodeProperty(query->property)) {
        errors.emplace_back(line, "unknown node property '" + query->property + "'");
      }
    }
    std::visit(
        [&](const auto& action) {
          using T = std::decay_t<decltype(action)>;
          if constexpr (std::is_same_v<T, Tap>) {
            selectors.insert(selectors.end(), action.selectors.begin(), action.selectors.end());
          } else if constexpr (std::is_same_v<T, Drag>) {
            selectors.push_back(action.selector);
          } else if constexpr (std::is_same_v<T, GlobalPut>) {
            globals.push_back(action.name);
          } else if constexpr (std::is_same_v<T, HostMethodPresence>) {
            // The launch rule is tested first, so after launch on such a host even an unknown
            // method name gets this message. On a host that allows changes, the name is checked at
            // any point.
            if (launched && !host_->changesMethodsAfterLaunch()) {
              errors.emplace_back(line, kFixedMethods);
            } else if (!simhost::SimHost::knowsMethod(action.method)) {
              errors.emplace_back(line, "host: the host has no method '" + action.method + "'");
            }
          } else if constexpr (std::is_same_v<T, HostOpenMode>) {
            // An open mode left empty removes a host method, as its perform() shows, so it falls
            // under the same rule as method presence. Choosing an actual mode is allowed at any
            // time.
            if (!action.mode && launched && !host_->changesMethodsAfterLaunch()) {
              errors.emplace_back(line, kFixedMethods);
            }
          } else if constexpr (std::is_same_v<T, StorePut>) {
            if (launched) {
              errors.emplace_back(line, "store-put: only before launch");
            }
          } else if constexpr (std::is_same_v<T, Launch>) {
            if (launched) {
              errors.emplace_back(line, "launch: the game is already launched");
            }
            launched = true;
          } else if constexpr (std::is_same_v<T, Background> || std::is_same_v<T, Foreground> ||
                               std::is_same_v<T, End>) {
            // Background and foreground go through app_, which is null until launch creates it;
            // this check is what lets their perform() methods use it without a test.
            if (!launched) {
              errors.emplace_back(line, command.source + ": the game is not launched yet");
            }
          } else if constexpr (std::is_same_v<T, Wait> || std::is_same_v<T, Until>) {
            // An until counts with its full limit, as if its condition never came true early: a
            // wait of 5 and an until within 10 make 15 seconds.
            if constexpr (std::is_same_v<T, Wait>) {
              longestRun += action.seconds;
            } else {
              longestRun += action.withinSeconds;
            }
            // The sum is not reduced after an error, so later waits in the script are reported as
            // well.
            if (!engine::Time::fitsSeconds(longestRun)) {
              errors.emplace_back(line,
                                  "the waits up to here add up to more than the game's "
                                  "clock can hold");
            }
          }
        },
        command.action);
    for (const std::string& selector : selectors) {
      // The variable's value is known only during the run, so a bad selector of this kind stops
      // the script at its line instead of being found beforehand.
      if (selector.find("${") != std::string::npos) {
        continue;  // checked when the line runs
      }
      try {
        engine::parseSelector(selector);
      } catch (const engine::AutomationError& error) {
        errors.emplace_back(line, error.what());
      }
    }
    for (const std::string& name : globals) {
      // Uses the same lookup as the run itself, so NAME.width and NAME.height pass here too. Names
      // of globals are taken literally, with no variables expanded.
      if (findGlobalRef(name).entry == nullptr) {
        errors.emplace_back(line, unknownGlobalMessage(name));
      }
    }
  }
  return errors;
}

// Automation errors carry no script line, so they are turned into script errors that do. Other
// exceptions pass through to run(), which reports them as the game stopping.
void Runner::execute(const Command& command) {
  try {
    std::visit([&](const auto& action) { perform(action, command); }, command.action);
  } catch (const engine::AutomationError& error) {
    throw ScriptError(command.line, error.what());
  }
}

// --- Commands ---

void Runner::perform(const HostOpenMode& a, const Command&) {
  if (a.mode) {
    host_->setOpenMode(*a.mode);
  } else {
    host_->setMethodPresent(hostmethods::isOpenFromList.name, false);
  }
}

void Runner::perform(const HostText& a, const Command& c) {
  std::string text = expand(a.text, variables_, c.line);
  switch (a.which) {
    case HostText::Which::kInterstitial:
      host_->setInterstitialAnswer(std::move(text));
      break;
    case HostText::Which::kIcon:
      host_->setIconAnswer(std::move(text));
      break;
    case HostText::Which::kBannerHeight:
      // Goes through the runner's own setter, because the runner keeps a copy of this answer
      // besides handing it to the host.
      setBannerHeightAnswer(std::move(text));
      break;
  }
}

void Runner::setBannerHeightAnswer(std::string text) {
  // Copied before the move below, which leaves the parameter without a value to rely on.
  bannerHeightAnswer_ = text;
  host_->setBannerHeightAnswer(std::move(text));
}

void Runner::perform(const HostMethodPresence& a, const Command&) {
  host_->setMethodPresent(a.method, a.present);
}

// The value is resolved to text first and then read as the type the script names. Text that does
// not fit raises a script error, which ends the run before anything is stored.
void Runner::perform(const StorePut& a, const Command& c) {
  const std::string text = resolve(a.value, variables_, c.line);
  auto value = storedValueOf(a.type, text);
  if (!value) {
    throw ScriptError(c.line, "store-put: '" + text + "' is not a value of that type");
  }
  engine::settings().set(expand(a.key, variables_, c.line), std::move(*value));
  engine::settings().flush();
}

void Runner::perform(const GlobalPut& a, const Command& c) {
  setGlobal(a.name, resolve(a.value, variables_, c.line), c.line);
}

void Runner::perform(const Launch&, const Command&) {
  // The host comes first, so it is ready before any application code runs. The application then
  // gets its surface attributes before it finishes launching.
  host_->launching();
  app_ = std::make_unique<GameApplication>(gameSceneRoutes());
  app_->initSurfaceAttributes();
  app_->applicationDidFinishLaunching();
}

void Runner::perform(const Wait& a, const Command&) {
  // In the background or after the end nothing on the game's clock moves, so waiting is idle.
  if (!automation_.canStep()) {
    return;
  }
  // Frames add up to the interval within a microsecond, so that much short still counts.
  const engine::Time start = director().now();
  // A wait of 2 ends at the first frame after which 1.999999 seconds have passed. Without the
  // microsecond taken off, rounding in the frame lengths could cost one frame more.
  const engine::Time target = engine::Time::seconds(a.seconds) - engine::Time::micros(1);
  while (director().now() - start < target) {
    automation_.advanceFrames(1);
  }
}

void Runner::perform(const Until& a, const Command& c) {
  // The expected values are resolved once, before any frame runs, while the query is evaluated
  // anew each time the condition is tested.
  const std::vector<std::string> expected = resolveAll(a.condition.values, c.line);
  // Kept outside the condition so that, if time runs out, the failure can show the last value
  // seen.
  std::string got;
  const auto took = automation_.runUntil(
      [&] {
        got = formatValue(evaluate(a.condition.query, c.line));
        return holds(got, a.condition.op, expected);
      },
      engine::Time::seconds(a.withinSeconds));
  // An empty result means the limit passed without the condition holding. That counts as a failed
  // check, and the script goes on.
  if (took) {
    ++passed_;
    out_ << "line " << c.line << ": until " << a.condition.source << ": took "
         << formatNumber(took->asSeconds()) << " s\n";
  } else {
    reportFailure(
        c, "until " + a.condition.source + " within " + formatNumber(a.withinSeconds) + " s", got);
  }
}

void Runner::perform(const Tap& a, const Command& c) {
  std::vector<std::string> selectors;
  for (const std::string& selector : a.selectors) {
    // The last argument is passed as true wherever the expanded text is a selector, here and in
    // the other methods; plain texts and keys leave it out.
    selectors.push_back(expand(selector, variables_, c.line, true));
  }
  // Several selectors go to the automation in one call, so they make up a joint tap instead of
  // taps one after another.
  if (selectors.size() == 1) {
    automation_.tap(selectors.front());
  } else {
    automation_.tapTogether(selectors);
  }
}

void Runner::perform(const Drag& a, const Command& c) {
  const std::string selector = expand(a.selector, variables_, c.line, true);
  if (a.fling) {
    automation_.fling(selector, {a.dx, a.dy});
  } else {
    automation_.drag(selector, {a.dx, a.dy});
  }
}

void Runner::perform(const TouchAt& a, const Command& c) {
  // Turns an operand, which may come from a variable, into a coordinate. Text that is not a number
  // raises a script error naming the axis.
  const auto coordinate = [&](const Operand& operand, std::string_view axis) {
    const std::string text = resolve(operand, variables_, c.line);
    const auto value = parseNumber(text);
    if (!value) {
      throw ScriptError(c.line, "touch: " + std::string(axis) + " is '" + text + "', not a number");
    }
    return static_cast<float>(*value);
  };
  // X is read in a statement of its own before Y, so when both are wrong the message is about X.
  const float x = coordinate(a.x, "X");
  const float y = coordinate(a.y, "Y");
  // The content layer sits at the layer offset, at scale 1.
  automation_.touch({x + GameLayerPositionX, y + GameLayerPositionY});
}

void Runner::perform(const Key& a, const Command&) {
  // A full key press goes through the automation. The separate halves are only queued on the
  // dispatcher and this command advances no frame for them, so a script can let frames pass
  // between down and up.
  switch (a.half) {
    case Key::Half::kBoth:
      automation_.key(a.code);
      break;
    case Key::Half::kDown:
      director().eventDispatcher().queueKeyPressed(a.code);
      break;
    case Key::Half::kUp:
      director().eventDispatcher().queueKeyReleased(a.code);
      break;
  }
}

void Runner::perform(const Frames& a, const Command&) {
  automation_.advanceFrames(a.count);
}

void Runner::perform(const Finger& a, const Command&) {
  // Indexed by the numeric value of the command's phase, so the entries must stay in the order of
  // that enum: began, moved, ended.
  static constexpr engine::Automation::TouchPhase kPhases[] = {
      engine::Automation::TouchPhase::kBegan, engine::Automation::TouchPhase::kMoved,
      engine::Automation::TouchPhase::kEnded};
  automation_.finger(kPhases[static_cast<int>(a.phase)], {a.x, a.y});
}

void Runner::perform(const Wheel& a, const Command&) {
  director().eventDispatcher().queueWheel({a.x, a.y}, a.notches);
}

void Runner::perform(const Background&, const Command&) {
  app_->applicationDidEnterBackground();
}

void Runner::perform(const Foreground&, const Command&) {
  app_->applicationWillEnterForeground();
}

// The engine's end of the game, as when the player leaves it for good: the frame loop stops for
// ever and the scenes go, while SDK callbacks and host calls may still come in.
void Runner::perform(const End&, const Command&) {
  // app_ is kept until the runner is destroyed, so background and foreground commands may still
  // follow an end.
  director().end();
}

void Runner::perform(const Native& a, const Command&) {
  host_->setGameSound(a.soundOn);
}

void Runner::perform(const Sdk& a, const Command&) {
  switch (a.event) {
    case Sdk::Event::kRewardLoaded:
      host_->deliverReward(simhost::RewardEvent::kLoaded);
      break;
    case Sdk::Event::kRewardFailed:
      host_->deliverReward(simhost::RewardEvent::kFailedToLoad);
      break;
    case Sdk::Event::kRewardEarned:
      host_->deliverReward(simhost::RewardEvent::kEarned);
      break;
  }
}

// Remembers how far each log has got instead of clearing it. With 7 effects played at the mark and
// 9 later, the queries see the last 2. A new mark moves all four positions together.
void Runner::perform(const Mark&, const Command&) {
  callsMark_ = host_->callLog().since(0).next;
  callCountsAtMark_ = host_->callLog().counts();
  effectsMark_ = audio_->effectsPlayed().size();
  analyticsMark_ = host_->analytics().events().size();
}

void Runner::perform(const Print& a, const Command& c) {
  report(c, a.query.source, " = ", formatValue(evaluate(a.query, c.line)));
}

// Stores the formatted text, not the query, so the variable keeps the value of this moment. Using
// the same name again replaces it.
void Runner::perform(const Let& a, const Command& c) {
  variables_[a.name] = formatValue(evaluate(a.query, c.line));
}

void Runner::perform(const Dump&, const Command& c) {
  report(c, "dump", " = ", automation_.dumpTree());
}

// Evaluates once, at the current frame, and runs no frames to wait for the value; until is the
// command that does.
void Runner::perform(const Expect& a, const Command& c) {
  const std::string got = formatValue(evaluate(a.condition.query, c.line));
  if (holds(got, a.condition.op, resolveAll(a.condition.values, c.line))) {
    ++passed_;
  } else {
    reportFailure(c, "expect " + a.condition.source, got);
  }
}

void Runner::perform(const ExpectApart& a, const Command& c) {
  std::vector<std::string> selectors;
  for (const std::string& selector : a.selectors) {
    selectors.push_back(expand(selector, variables_, c.line, true));
  }
  // The automation returns a description of what is wrong with the layout, or nothing when the
  // selected nodes pass; the description is shown as the value got.
  if (const std::optional<std::string> fault = automation_.layoutFault(selectors)) {
    reportFailure(c, c.source, *fault);
  } else {
    ++passed_;
  }
}

void Runner::perform(const Screenshot& a, const Command& c) {
  // Drawing is supplied from outside through this callback. Without one the command is a script
  // error, so it ends the run rather than counting as a failed check.
  if (!screenshotter_) {
    throw ScriptError(c.line, "screenshot: this runner draws no frames");
  }
  // Rethrown with the line and the command's name; otherwise run() would report a failed capture
  // as the game stopping with an error.
  try {
    screenshotter_(a.file);
  } catch (const std::exception& error) {
    throw ScriptError(c.line, std::string("screenshot: ") + error.what());
  }
}

// --- Queries ---

Value Runner::evaluate(const Query& query, int line) const {
  // Reads state without changing it, which lets until repeat a query freely. What is absent, such
  // as a missing key, comes back as an empty Value, while scene, music and screen name use the
  // text "none".
  switch (query.kind) {
    case QueryKind::kScene:
      return sceneName();
    case QueryKind::kStack: {
      std::vector<std::string> names;
      for (const engine::Scene* scene : director().sceneStack()) {
        names.push_back(scene->screenName());
      }
      return join(names, ",");
    }
    case QueryKind::kEnded:
      return director().hasEnded();
    case QueryKind::kTime:
      // In seconds with a fraction: 1500 milliseconds read as 1.5.
      return static_cast<double>(engine::wallClock().epochMillis()) / 1000.0;
    case QueryKind::kStore: {
      const auto stored = engine::settings().get(expand(query.argument, variables_, line));
      return stored ? storedValue(*stored) : Value{};
    }
    case QueryKind::kStoreType: {
      // Indexed by the position of the type held in StoredValue, so the names must follow the
      // order of its alternatives. The assertion below catches a differing number of types but not
      // a changed order.
      static constexpr const char* kTypeNames[] = {"bool", "int", "float", "string"};
      static_assert(std::size(kTypeNames) == std::variant_size_v<engine::StoredValue>);
      const auto stored = engine::settings().get(expand(query.argument, variables_, line));
      return stored ? Value{std::string(kTypeNames[stored->index()])} : Value{};
    }
    case QueryKind::kStoreCount: {
      const std::string pattern = expand(query.argument, variables_, line);
      const auto keys = engine::settings().keys();
      return static_cast<std::int64_t>(std::count_if(
          keys.begin(), keys.end(),
          [&](const std::string& key) { return engine::matchesPattern(pattern, key); }));
    }
    case QueryKind::kGlobal:
      return global(query.argument, line);
    case QueryKind::kNode:
      return nodeProperty(query, line);
    case QueryKind::kCount:
      return static_cast<std::int64_t>(
          automation_.findAll(expand(query.argument, variables_, line, true)).size());
    case QueryKind::kCalled: {
      // Subtracts the count at the mark from the count now: 12 calls now and 9 at the mark give 3.
      // This uses the log's counts, not its list of calls, from which earlier entries may have
      // been dropped.
      const std::string wanted = expand(query.argument, variables_, line);
      return static_cast<std::int64_t>(host_->callLog().counts().of(wanted) -
                                       callCountsAtMark_.of(wanted));
    }
    case QueryKind::kCalls:
      return join(callsSinceMark(), "\n");
    case QueryKind::kPlayed: {
      const auto effects = effectsSinceMark();
      // Counts exact matches of the file name; patterns are not applied here as they are for store
      // keys.
      return static_cast<std::int64_t>(
          std::count(effects.begin(), effects.end(), expand(query.argument, variables_, line)));
    }
    case QueryKind::kSounds:
      return join(effectsSinceMark(), ",");
    case QueryKind::kMusic:
      return audio_->musicFile().empty() ? "none" : audio_->musicFile();
    case QueryKind::kMusicState:
      return musicStateName(audio_->musicState());
    case QueryKind::kEffectsPaused:
      return audio_->effectsPaused();
    case QueryKind::kMusicVolume:
      return static_cast<double>(audio_->backgroundMusicVolume());
    case QueryKind::kEffectsVolume:
      return static_cast<double>(audio_->effectsVolume());
    case QueryKind::kScreenName: {
      const std::string& name = host_->analytics().screenName();
      return name.empty() ? "none" : name;
    }
    case QueryKind::kViewPolicy:
      return policyName(director().activeView().policy());
    case QueryKind::kAnalytics: {
      const auto& events = host_->analytics().events();
      // Copies the events from the mark's position to the end, so events recorded before the mark
      // stay out.
      return join({events.begin() + static_cast<std::ptrdiff_t>(analyticsMark_), events.end()},
                  "\n");
    }
  }
  return {};
}

Value Runner::nodeProperty(const Query& query, int line) const {
  const std::string selector = expand(query.argument, variables_, line, true);
  // A node that is not there yet reads as absent, so that until can wait for it.
  if (query.property != "exists" && automation_.findOne(selector) == nullptr) {
    return {};
  }
  // The exists property gets here even when nothing matches the selector, because its answer must
  // be a value and not an absence.
  return automation_.property(selector, query.property);
}

Value Runner::global(const std::string& name, int line) const {
  const GlobalRef ref = findGlobalRef(name);
  if (ref.entry == nullptr) {
    throw ScriptError(line, unknownGlobalMessage(name));
  }
  return readGlobal(*ref.entry, ref.component);
}

// Expects a name that resolves, since the entry is used without a test; check() ensures this for
// each global-put before the first command runs. The type of the global decides how the text is
// read, and text that does not fit raises a script error.
void Runner::setGlobal(const std::string& name, const std::string& value, int line) {
  const GlobalRef ref = findGlobalRef(name);
  // Only builds the error; the callers throw it.
  const auto misfit = [&](std::string_view what) {
    return ScriptError(
        line, "global-put: " + name + " takes " + std::string(what) + ", got '" + value + "'");
  };
  const auto number = [&](std::string_view text) {
    const auto n = parseNumber(text);
    if (!n) {
      throw misfit("a number");
    }
    return static_cast<float>(*n);
  };
  // The pointer argument serves only to pick the type T. The text is parsed as a wide integer and
  // then held against T's range, so 3000000000 is refused for a 32-bit int but accepted for an
  // int64.
  const auto integer = [&]<typename T>(T*) {
    const auto n = parseInteger(value);
    if (!n || *n < std::numeric_limits<T>::min() || *n > std::numeric_limits<T>::max()) {
      throw misfit("a whole number");
    }
    return static_cast<T>(*n);
  };
  // A text global holds just a pointer, so the characters are kept in texts_ and must stay in
  // place there for as long as the game may read them.
  std::visit(
      [&](auto* address) {
        using T = std::remove_pointer_t<decltype(address)>;
        if constexpr (std::is_same_v<T, bool>) {
          if (value != "true" && value != "false") {
            throw misfit("true or false");
          }
          *address = value == "true";
        } else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, std::int64_t>) {
          *address = integer(address);
        } else if constexpr (std::is_same_v<T, float>) {
          *address = number(value);
        } else if constexpr (std::is_same_v<T, engine::Size>) {
          // The first x splits the text, so 1080x1920 gives 1080 and 1920. Both halves are parsed
          // before the assignment, so a bad one leaves the old size untouched. A single component
          // takes a plain number and ignores the split.
          const std::size_t x = value.find('x');
          if (ref.component != nullptr) {
            address->*ref.component = number(value);
          } else if (x == std::string::npos) {
            throw misfit("a size WIDTHxHEIGHT");
          } else {
            *address = {number(std::string_view(value).substr(0, x)),
                        number(std::string_view(value).substr(x + 1))};
          }
        } else {
          *address = texts_.emplace_back(value).c_str();
        }
      },
      ref.entry->address);
}

std::vector<std::string> Runner::callsSinceMark() const {
  simhost::CallLog::Recent recent = host_->callLog().since(callsMark_);
  // The log may no longer hold the oldest calls since the mark. The note goes in front, where they
  // would have been, so that a shortened list is not taken for a full one.
  if (recent.dropped > 0) {
    recent.calls.insert(recent.calls.begin(), "(" + std::to_string(recent.dropped) +
                                                  " earlier calls since the mark are not kept)");
  }
  // The list is a member of a local object, which a plain return would copy; the move avoids that.
  return std::move(recent.calls);
}

std::vector<std::string> Runner::effectsSinceMark() const {
  std::vector<std::string> effects = audio_->effectsPlayed();
  // Works on a copy, so the engine's record and the mark's position in it stay as they are.
  effects.erase(effects.begin(), effects.begin() + static_cast<std::ptrdiff_t>(effectsMark_));
  return effects;
}

std::vector<std::string> Runner::resolveAll(const std::vector<Operand>& operands, int line) const {
  std::vector<std::string> texts;
  for (const Operand& operand : operands) {
    texts.push_back(resolve(operand, variables_, line));
  }
  return texts;
}

// --- Output ---

void Runner::report(const Command& command, const std::string& head, std::string_view separator,
                    const std::string& value) {
  // A one-line value follows the separator on the same line. A value with a newline goes below the
  // head, indented, with a colon in place of the separator.
  out_ << "line " << command.line << ": " << head;
  if (value.find('\n') == std::string::npos) {
    out_ << separator << value << '\n';
  } else {
    out_ << ":\n" << indent(value);
  }
}

std::string Runner::sceneName() const {
  const engine::Scene* scene = director().runningScene();
  return scene != nullptr ? scene->screenName() : "none";
}

void Runner::reportFailure(const Command& command, const std::string& what,
                           const std::string& got) {
  // The one place that counts failures, used by expect, until and the layout check. It only
  // prints, so the caller returns normally and the script continues.
  ++failed_;
  report(command, what + " failed, got", " ", got);
  // The tree once a run: later failures name the line that shows it, so a script with many
  // failed checks stays readable. A failure before any scene runs shows no tree to point back to.
  if (treeShownAtLine_ == 0) {
    // Indented twice, so the tree sits four spaces in, below its two-space heading.
    out_ << "  running scene:\n" << indent(indent(automation_.dumpTree()));
    if (director().runningScene() != nullptr) {
      // Zero means no tree has been shown yet, which relies on script lines being numbered from 1.
      treeShownAtLine_ = command.line;
    }
  } else {
    out_ << "  running scene: " << sceneName() << " (tree shown at line " << treeShownAtLine_
         << ")\n";
  }
}

}  // namespace playtest
