/*
 * Sends each host call to the installed back end and turns the answer into the plain type the
 * caller wants. The public functions all go through the internal call(), which builds the method's
 * id and asks the back end held in backendSlot(). Without a result, or with one of another type,
 * the text and int variants return their neutral value instead of failing.
 */
#include "platform/host.h"

#include <utility>
#include <variant>

namespace platform {

namespace {

class RegistryBackend final : public HostBackend {
 public:
  std::optional<engine::HostResult> call(const engine::HostMethodId& method,
                                         const std::vector<engine::HostArg>& args) override {
    return engine::hostCalls().call(method, args);
  }
};

// Built on first use, so calls work with the engine's registry even when no back end was ever
// installed.
std::unique_ptr<HostBackend>& backendSlot() {
  static std::unique_ptr<HostBackend> backend = std::make_unique<RegistryBackend>();
  return backend;
}

std::optional<engine::HostResult> call(std::string_view classPath, std::string_view name,
                                       std::string_view signature,
                                       const std::vector<engine::HostArg>& args) {
  // The id's texts go into buffers that keep their room, so a call allocates nothing; a call
  // made while another is under way (a host calling back into the game) gets its own.
  thread_local engine::HostMethodId reused;
  thread_local bool inUse = false;
  // The outer call's back end still holds a reference to `reused`; overwriting it here would
  // change the id under that call.
  if (inUse) {
    return backendSlot()->call({std::string(classPath), std::string(name), std::string(signature)},
                               args);
  }
  inUse = true;
  // A destructor clears the flag on every way out, an exception included. Otherwise the thread
  // would take the allocating path from then on.
  struct Release {
    ~Release() { inUse = false; }
  } release;
  reused.classPath.assign(classPath);
  reused.name.assign(name);
  reused.signature.assign(signature);
  return backendSlot()->call(reused, args);
}

}  // namespace

void setHostBackend(std::unique_ptr<HostBackend> backend) {
  // The slot is never left null, which call() relies on when it dereferences it without a check.
  backendSlot() = backend ? std::move(backend) : std::make_unique<RegistryBackend>();
}

void callHostMethod(std::string_view classPath, std::string_view name, std::string_view signature,
                    const std::vector<engine::HostArg>& args) {
  call(classPath, name, signature, args);
}

void callHostMethod(std::string_view classPath, const HostMethod& method,
                    const std::vector<engine::HostArg>& args) {
  call(classPath, method.name, method.signature, args);
}

std::string callHostTextMethod(std::string_view classPath, std::string_view name) {
  auto result = call(classPath, name, "()Ljava/lang/String;", {});
  // get_if gives null when the result holds another type, so that case ends like a missing method:
  // an empty string. A caller cannot tell either from a method that returned "".
  auto* text = result ? std::get_if<std::string>(&*result) : nullptr;
  return text ? std::move(*text) : std::string();
}

// Unlike the text variant, this keeps a missing method (nullopt) apart from one that answered 0.
std::optional<int> callHostIntMethod(std::string_view classPath, std::string_view name) {
  const auto result = call(classPath, name, "()I", {});
  const auto* value = result ? std::get_if<std::int32_t>(&*result) : nullptr;
  return value ? std::optional<int>(*value) : std::nullopt;
}

}  // namespace platform
