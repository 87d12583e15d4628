#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// Arguments and results of a host call, in the host's type notation: "I" is a 32-bit int,
// "Ljava/lang/String;" a text, "V" no result. A signature reads "(ARGS)RESULT", as "(IIII)V".
// "Z" (bool) and "J" (long) also travel as ints; "F" and objects other than text parse but no
// value can be passed for them or returned from them.
using HostArg = std::variant<std::int32_t, std::string>;
using HostResult = std::variant<std::monostate, std::int32_t, std::string>;

struct HostMethodId {
  std::string classPath;
  std::string name;
  std::string signature;
  bool operator==(const HostMethodId&) const = default;
};

// "(IIII)V" -> {"I","I","I","I"} and "V"; nothing for a malformed signature.
struct ParsedSignature {
  std::vector<std::string> args;
  std::string result;
};

// Static methods of host classes, looked up by class path, name and signature. The program
// that hosts the game registers them. Calls are logged only while a HostCallRecorder lives (a
// test, the scenario runner): the shipped game polls the SDK every second and keeps no history
// of it. Safe to use from several threads; methods run outside the lock, so they may call back
// into the registry.
class HostCalls {
 public:
  using Method = std::function<HostResult(const std::vector<HostArg>&)>;
  struct Call {
    HostMethodId method;
    std::vector<HostArg> args;
  };

  // Replaces a method of the same id. Throws std::invalid_argument for a signature that does not
  // parse.
  void registerMethod(HostMethodId id, Method method);
  void unregisterMethod(const HostMethodId& id);
  void clear();

  // Whether the method can be found; a caller that gets false does nothing.
  bool exists(const HostMethodId& id) const;
  // Calls a method; nothing when the lookup fails or the arguments do not fit the signature, and
  // nothing when its result does not fit. A misfit is a caller's bug and is reported on stderr.
  std::optional<HostResult> call(const HostMethodId& id, const std::vector<HostArg>& args = {});

  // The calls made while recording, oldest first.
  std::vector<Call> log() const;
  void clearLog();
  bool isRecording() const;

 private:
  struct Entry {
    HostMethodId id;
    ParsedSignature signature;
    Method method;
  };
  friend class HostCallRecorder;

  mutable std::mutex mutex_;
  std::vector<Entry> methods_;
  std::vector<Call> log_;
  int recorders_ = 0;

  const Entry* findLocked(const HostMethodId& id) const;
};

// Logs the calls of `calls` for as long as it lives; recorders may overlap. The log is kept
// after the last one ends, until it is cleared.
class HostCallRecorder {
 public:
  explicit HostCallRecorder(HostCalls& calls);
  HostCallRecorder();
  ~HostCallRecorder();
  HostCallRecorder(const HostCallRecorder&) = delete;
  HostCallRecorder& operator=(const HostCallRecorder&) = delete;

 private:
  HostCalls& calls_;
};

std::optional<ParsedSignature> parseSignature(const std::string& signature);
// Empty when the arguments fit the signature, otherwise what is wrong with them.
std::string argumentMisfit(const ParsedSignature& signature, const std::vector<HostArg>& args);
// A call's arguments as text, "1,2,3,4" or "hello".
std::string formatHostArgs(const std::vector<HostArg>& args);

HostCalls& hostCalls();

}  // namespace engine
