#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/settings_store.h"

// The scenario language: one command a line, parsed ahead of the run so that a malformed
// script stops before the game starts. Texts may hold ${NAME}, expanded when the line runs.
namespace playtest {

// A malformed line, or a line that cannot be carried out; exit code 2.
class ScriptError : public std::runtime_error {
 public:
  ScriptError(int line, const std::string& what);
  int line() const { return line_; }

 private:
  int line_;
};

enum class QueryKind {
  kScene,
  kStack,
  kEnded,
  kTime,
  kStore,
  kStoreType,
  kStoreCount,
  kGlobal,
  kNode,
  kCount,
  kCalled,
  kCalls,
  kPlayed,
  kSounds,
  kMusic,
  kMusicState,
  kEffectsPaused,
  kMusicVolume,
  kEffectsVolume,
  kScreenName,
  kAnalytics,
  kViewPolicy,
};

struct Query {
  QueryKind kind = QueryKind::kScene;
  // Store key, method, effect file (unquoted, may hold ${NAME}), global name, or the selector
  // as written in the script (quotes and suffixes kept, for the selector parser).
  std::string argument;
  std::string property;  // node queries only
  std::string source;    // the query as written, for output
};

enum class Op { kEq, kNe, kLt, kLe, kGt, kGe, kContains, kOneOf };

// An expected or assigned value: a literal, or a kept value `$NAME` shifted by `offset`.
struct Operand {
  std::string literal;  // may hold ${NAME}
  std::string variable;
  std::optional<double> offset;
  bool isVariable() const { return !variable.empty(); }
};

struct Condition {
  Query query;
  Op op = Op::kEq;
  std::vector<Operand> values;  // several only for oneof
  std::string source;           // "QUERY OP VALUE" as written
};

enum class StoreType { kBool, kInt, kFloat, kString };

struct HostOpenMode {
  std::optional<std::int32_t> mode;  // nothing: the method is missing
};
struct HostText {
  enum class Which { kInterstitial, kIcon, kBannerHeight } which;
  std::string text;
};
struct HostMethodPresence {
  std::string method;
  bool present = false;
};
struct StorePut {
  std::string key;
  StoreType type = StoreType::kInt;
  Operand value;
};
struct GlobalPut {
  std::string name;
  Operand value;
};
struct Launch {};
// The longest `wait` or `within` a script may ask for: one year of virtual time. No scenario
// means more, and a longer one would step frames all but for ever.
inline constexpr double kLongestWaitSeconds = 365.0 * 24 * 60 * 60;
struct Wait {
  double seconds = 0;
};
struct Until {
  Condition condition;
  double withinSeconds = 120;
};
// One finger per selector, all down in one frame and up in the next.
struct Tap {
  std::vector<std::string> selectors;
};
struct Drag {
  std::string selector;
  float dx = 0, dy = 0;
  bool fling = false;  // lifted while moving, not at rest
};
// Numbers, or kept values resolved when the line runs.
struct TouchAt {
  Operand x, y;
};
struct Key {
  int code = 0;
  // Pressed and released a frame apart, or only one half, queued for the next frame.
  enum class Half { kBoth, kDown, kUp } half = Half::kBoth;
};
// Steps exactly this many frames.
struct Frames {
  std::uint64_t count = 0;
};
// One finger's touch in the window's pixels, queued for the next frame as a window's comes.
struct Finger {
  enum class Phase { kDown, kMove, kUp } phase = Phase::kDown;
  float x = 0, y = 0;
};
// A turn of the mouse wheel at a window pixel, queued for the next frame.
struct Wheel {
  float x = 0, y = 0, notches = 0;
};
struct Background {};
struct Foreground {};
struct End {};
struct Native {
  bool soundOn = false;
};
struct Sdk {
  enum class Event { kRewardLoaded, kRewardFailed, kRewardEarned } event;
};
struct Mark {};
struct Print {
  Query query;
};
struct Let {
  std::string name;
  Query query;
};
struct Dump {};
struct Expect {
  Condition condition;
};
// Nodes laid out for a player: each visible and whole on screen, no two overlapping.
struct ExpectApart {
  std::vector<std::string> selectors;
};
struct Screenshot {
  std::string file;
};

using Action =
    std::variant<HostOpenMode, HostText, HostMethodPresence, StorePut, GlobalPut, Launch, Wait,
                 Until, Tap, Drag, TouchAt, Key, Background, Foreground, End, Native, Sdk, Mark,
                 Print, Let, Dump, Expect, ExpectApart, Screenshot, Frames, Finger, Wheel>;

struct Command {
  int line = 0;
  std::string source;  // the line without its comment
  Action action;
};

struct ParsedScript {
  std::vector<Command> commands;
  std::vector<ScriptError> errors;  // every malformed line, in order
};

ParsedScript parseScript(std::string_view text);

// --- Values ---

// What a query yields; the empty alternative is a store key that is absent.
using Value = std::variant<std::monostate, bool, std::int64_t, double, std::string>;

// Numbers with at most 3 decimals and no trailing zeros, "absent" for an absent key.
std::string formatValue(const Value& value);
std::string formatNumber(double number);
// The whole text as a number, or nothing.
std::optional<double> parseNumber(std::string_view text);
// The whole text as a decimal integer, or nothing.
std::optional<std::int64_t> parseInteger(std::string_view text);
// The text as a stored value of `type` ("true"/"false", a 32-bit int, a number, any text), or
// nothing when it is not one.
std::optional<engine::StoredValue> storedValueOf(StoreType type, const std::string& text);

// Numbers compare numerically, equal to the precision the expected value is written with (at
// least within 1e-3), everything else as text; ordering operators need numbers on both sides
// and fail otherwise.
bool holds(const std::string& got, Op op, const std::vector<std::string>& expected);

// Values kept by `let`, as text.
using Variables = std::map<std::string, std::string, std::less<>>;

// Replaces each ${NAME}; inside a selector the value is escaped so it stays one quoted text.
// Throws ScriptError for a name that was never kept.
std::string expand(std::string_view text, const Variables& variables, int line,
                   bool forSelector = false);
// The operand as text: the expanded literal, or the kept value plus its offset.
std::string resolve(const Operand& operand, const Variables& variables, int line);

}  // namespace playtest
