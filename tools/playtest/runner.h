#pragma once

#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "app/GlobalsTable.h"
#include "engine/audio.h"
#include "engine/automation.h"
#include "engine/temporary_folder.h"
#include "host/Host.h"
#include "options.h"
#include "script.h"

namespace playtest {

// A global's value as queries show it; with `component`, one side of a size.
Value readGlobal(const GlobalEntry& entry, float engine::Size::*component = nullptr);

// Runs the real game on the virtual clock with the simulated or the JVM host and replays a
// script.
// One per process: it installs the process's store, audio, wall clock, view and host.
class Runner {
 public:
  // Writes a screenshot of the current frame; throws std::exception when it cannot.
  using Screenshotter = std::function<void(const std::filesystem::path& file)>;

  // Throws std::exception when the asset catalog cannot be read. A store file the game cannot
  // use leaves it on a store in memory, as the game would be.
  Runner(const Options& options, std::ostream& out, std::ostream& err);
  // The same, with the audio engine the game plays through (it records what a script asks
  // about); null for a recording one.
  Runner(const Options& options, std::ostream& out, std::ostream& err,
         std::unique_ptr<engine::RecordingAudioEngine> audio);
  ~Runner();
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;

  // Carries out the script and prints the summary: 0 when every check held, 1 when one failed,
  // 2 for a script error (a malformed script runs nothing).
  int run(const ParsedScript& script);

  // Without one, `screenshot` is a script error.
  void setScreenshotter(Screenshotter screenshotter) { screenshotter_ = std::move(screenshotter); }
  simhost::Host& host() { return *host_; }
  const simhost::Host& host() const { return *host_; }
  // What "bannerHeight" answers, as last set by a script or the program.
  const std::string& bannerHeightAnswer() const { return bannerHeightAnswer_; }
  void setBannerHeightAnswer(std::string text);
  // What taps, drags and keys go through.
  engine::Automation& automation() { return automation_; }
  // The launched application, null before `launch`.
  GameApplication* application() const { return app_.get(); }

 private:
  // Errors that can be told before anything runs: selectors, globals, host methods, order.
  std::vector<ScriptError> check(const ParsedScript& script) const;
  void execute(const Command& command);

  void perform(const HostOpenMode& a, const Command& c);
  void perform(const HostText& a, const Command& c);
  void perform(const HostMethodPresence& a, const Command& c);
  void perform(const StorePut& a, const Command& c);
  void perform(const GlobalPut& a, const Command& c);
  void perform(const Launch& a, const Command& c);
  void perform(const Wait& a, const Command& c);
  void perform(const Until& a, const Command& c);
  void perform(const Tap& a, const Command& c);
  void perform(const Drag& a, const Command& c);
  void perform(const TouchAt& a, const Command& c);
  void perform(const Key& a, const Command& c);
  void perform(const Background& a, const Command& c);
  void perform(const Foreground& a, const Command& c);
  void perform(const End& a, const Command& c);
  void perform(const Native& a, const Command& c);
  void perform(const Sdk& a, const Command& c);
  void perform(const Mark& a, const Command& c);
  void perform(const Print& a, const Command& c);
  void perform(const Let& a, const Command& c);
  void perform(const Dump& a, const Command& c);
  void perform(const Expect& a, const Command& c);
  void perform(const ExpectApart& a, const Command& c);
  void perform(const Screenshot& a, const Command& c);
  void perform(const Frames& a, const Command& c);
  void perform(const Finger& a, const Command& c);
  void perform(const Wheel& a, const Command& c);

  Value evaluate(const Query& query, int line) const;
  Value nodeProperty(const Query& query, int line) const;
  Value global(const std::string& name, int line) const;
  // Class name of the running screen, "none" without one.
  std::string sceneName() const;
  void setGlobal(const std::string& name, const std::string& value, int line);
  std::vector<std::string> callsSinceMark() const;
  std::vector<std::string> effectsSinceMark() const;
  std::vector<std::string> resolveAll(const std::vector<Operand>& operands, int line) const;

  // Prints "line N: HEAD SEPARATOR VALUE"; a value of several lines goes below, indented.
  void report(const Command& command, const std::string& head, std::string_view separator,
              const std::string& value);
  void reportFailure(const Command& command, const std::string& what, const std::string& got);

  std::ostream& out_;
  std::ostream& err_;
  std::optional<engine::TemporaryFolder> temporaryStore_;
  engine::RecordingAudioEngine* audio_ = nullptr;  // owned by the engine
  std::unique_ptr<simhost::Host> host_;
  engine::Automation automation_;
  std::unique_ptr<GameApplication> app_;
  Screenshotter screenshotter_;
  std::string bannerHeightAnswer_ = "0";
  Variables variables_;
  std::list<std::string> texts_;  // storage of texts put into text globals
  std::uint64_t callsMark_ = 0;
  simhost::CallCounts callCountsAtMark_;
  std::size_t effectsMark_ = 0;
  std::size_t analyticsMark_ = 0;
  int passed_ = 0;
  int failed_ = 0;
  int treeShownAtLine_ = 0;  // the line whose failure printed the scene tree, 0 before any
};

}  // namespace playtest
