/*
 * Keeps a registry of callable host methods, found by class path, name and signature, and checks
 * each call against the signature before running it. The signature is parsed once, at
 * registration, and kept with the method; call() compares the arguments with it, records the call
 * if a recorder is alive, runs the method and checks its result. One mutex guards the methods, the
 * log and the recorder count, but is not held while a method runs.
 */
#include "engine/host_calls.h"

#include <algorithm>
#include <iostream>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace engine {

namespace {

constexpr std::string_view kTextType = "Ljava/lang/String;";

// What a value of a host type travels as.
enum class ValueKind { kNone, kInt, kText, kUnpassable };

// Booleans (Z) and longs (J) travel as 32-bit integers, like I. Types that parse but have no such
// carrier, such as F or a class other than String, are unpassable.
ValueKind kindOfType(std::string_view type) {
  if (type == "V") {
    return ValueKind::kNone;
  }
  if (type == "I" || type == "Z" || type == "J") {
    return ValueKind::kInt;
  }
  if (type == kTextType) {
    return ValueKind::kText;
  }
  return ValueKind::kUnpassable;
}

ValueKind kindOfArg(const HostArg& arg) {
  return std::holds_alternative<std::int32_t>(arg) ? ValueKind::kInt : ValueKind::kText;
}

ValueKind kindOfResult(const HostResult& result) {
  if (std::holds_alternative<std::monostate>(result)) {
    return ValueKind::kNone;
  }
  return std::holds_alternative<std::int32_t>(result) ? ValueKind::kInt : ValueKind::kText;
}

// A class path: non-empty segments separated by '/', none holding a character of the notation.
bool isClassPath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.back() == '/' ||
      path.find("//") != std::string_view::npos) {
    return false;
  }
  return path.find_first_of("();[.") == std::string_view::npos;
}

// Reads one type at the front of `rest`, without "V"; empty when there is none.
std::string_view takeValueType(std::string_view& rest) {
  if (rest.empty()) {
    return {};
  }
  std::size_t length = 0;
  if (rest.front() == 'L') {
    // For "Ljava/lang/String;I)V" the ';' is at 17, so the 16 characters between are checked as
    // the path, 18 are taken and "I)V" remains.
    const std::size_t end = rest.find(';');
    if (end == std::string_view::npos || !isClassPath(rest.substr(1, end - 1))) {
      return {};
    }
    length = end + 1;
  } else if (std::string_view("IZJF").find(rest.front()) != std::string_view::npos) {
    length = 1;
  } else {
    return {};
  }
  const std::string_view type = rest.substr(0, length);
  rest.remove_prefix(length);
  return type;
}

std::string describe(const HostMethodId& id) {
  return id.classPath + "." + id.name + id.signature;
}

void reportMisfit(const HostMethodId& id, const std::string& problem) {
  std::cerr << "host call " << describe(id) << ": " << problem << "; call ignored\n";
}

}  // namespace

// Gives nothing for a malformed signature. "(ILjava/lang/String;)V" yields the arguments "I" and
// "Ljava/lang/String;" and the result "V", which is accepted only as a result.
std::optional<ParsedSignature> parseSignature(const std::string& signature) {
  std::string_view rest = signature;
  if (rest.empty() || rest.front() != '(') {
    return std::nullopt;
  }
  rest.remove_prefix(1);
  ParsedSignature parsed;
  while (!rest.empty() && rest.front() != ')') {
    const std::string_view type = takeValueType(rest);
    if (type.empty()) {
      return std::nullopt;
    }
    parsed.args.emplace_back(type);
  }
  // The text ran out before the closing parenthesis.
  if (rest.empty()) {
    return std::nullopt;
  }
  rest.remove_prefix(1);
  if (rest == "V") {
    parsed.result = "V";
    return parsed;
  }
  const std::string_view result = takeValueType(rest);
  // Exactly one result type may follow, so "()" and "()II" are both refused.
  if (result.empty() || !rest.empty()) {
    return std::nullopt;
  }
  parsed.result = result;
  return parsed;
}

// An empty string means the arguments fit. The count is checked first, which keeps the indexing
// below in range. An unpassable parameter type matches no argument, so it is reported as a misfit
// for whatever is passed.
std::string argumentMisfit(const ParsedSignature& signature, const std::vector<HostArg>& args) {
  if (args.size() != signature.args.size()) {
    return "takes " + std::to_string(signature.args.size()) + " argument(s), got " +
           std::to_string(args.size());
  }
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (kindOfType(signature.args[i]) != kindOfArg(args[i])) {
      return "argument " + std::to_string(i + 1) + " must be of type " + signature.args[i] +
             ", got " + (kindOfArg(args[i]) == ValueKind::kInt ? "an int" : "a text");
    }
  }
  return {};
}

// Joins the arguments with commas: 3 and "ab" give "3,ab", and an empty list gives an empty
// string.
std::string formatHostArgs(const std::vector<HostArg>& args) {
  std::string text;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i > 0) {
      text += ',';
    }
    if (const auto* number = std::get_if<std::int32_t>(&args[i])) {
      text += std::to_string(*number);
    } else {
      text += std::get<std::string>(args[i]);
    }
  }
  return text;
}

// The caller must hold mutex_ and may use the pointer only while holding it, since registering or
// removing a method can move the entries.
const HostCalls::Entry* HostCalls::findLocked(const HostMethodId& id) const {
  const auto it =
      std::find_if(methods_.begin(), methods_.end(), [&id](const Entry& e) { return e.id == id; });
  return it == methods_.end() ? nullptr : &*it;
}

// Both checks come before the lock and the erase, so a refused registration leaves an earlier
// method with the same id in place. A valid one replaces it.
void HostCalls::registerMethod(HostMethodId id, Method method) {
  std::optional<ParsedSignature> signature = parseSignature(id.signature);
  if (!signature) {
    throw std::invalid_argument("host method " + describe(id) + ": malformed signature '" +
                                id.signature + "'");
  }
  if (!method) {
    throw std::invalid_argument("host method " + describe(id) + ": no callable given");
  }
  const std::lock_guard lock(mutex_);
  std::erase_if(methods_, [&id](const Entry& e) { return e.id == id; });
  methods_.push_back({std::move(id), std::move(*signature), std::move(method)});
}

void HostCalls::unregisterMethod(const HostMethodId& id) {
  const std::lock_guard lock(mutex_);
  std::erase_if(methods_, [&id](const Entry& e) { return e.id == id; });
}

void HostCalls::clear() {
  const std::lock_guard lock(mutex_);
  methods_.clear();
}

bool HostCalls::exists(const HostMethodId& id) const {
  const std::lock_guard lock(mutex_);
  return findLocked(id) != nullptr;
}

// Gives nothing when the method is unknown, the arguments do not fit or the result has the wrong
// kind. An unknown method is not reported; the two misfits are.
std::optional<HostResult> HostCalls::call(const HostMethodId& id,
                                          const std::vector<HostArg>& args) {
  Method method;
  ValueKind resultKind = ValueKind::kNone;
  {
    const std::lock_guard lock(mutex_);
    const Entry* entry = findLocked(id);
    if (entry == nullptr) {
      return std::nullopt;
    }
    if (const std::string misfit = argumentMisfit(entry->signature, args); !misfit.empty()) {
      reportMisfit(id, misfit);
      return std::nullopt;
    }
    // Copied so that it can run after the lock is released. The method may then call back into
    // this registry, and it stays usable if it is unregistered meanwhile.
    method = entry->method;
    resultKind = kindOfType(entry->signature.result);
    // Logged before the method runs, so a call whose result is later refused is in the log, while
    // one with misfitting arguments is not.
    if (recorders_ > 0) {
      log_.push_back({id, args});
    }
  }
  HostResult result = method(args);
  if (kindOfResult(result) != resultKind) {
    reportMisfit(id, "the method's result does not fit its result type");
    return std::nullopt;
  }
  return result;
}

std::vector<HostCalls::Call> HostCalls::log() const {
  const std::lock_guard lock(mutex_);
  return log_;
}

void HostCalls::clearLog() {
  const std::lock_guard lock(mutex_);
  log_.clear();
}

bool HostCalls::isRecording() const {
  const std::lock_guard lock(mutex_);
  return recorders_ > 0;
}

// Recorders are counted, so they may overlap: recording goes on until the last one is destroyed.
// The log is not emptied when one starts or ends, and the HostCalls must outlive the recorder.
HostCallRecorder::HostCallRecorder(HostCalls& calls) : calls_(calls) {
  const std::lock_guard lock(calls_.mutex_);
  ++calls_.recorders_;
}

HostCallRecorder::HostCallRecorder() : HostCallRecorder(hostCalls()) {}

HostCallRecorder::~HostCallRecorder() {
  const std::lock_guard lock(calls_.mutex_);
  --calls_.recorders_;
}

HostCalls& hostCalls() {
  static HostCalls calls;
  return calls;
}

}  // namespace engine
