#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/host_calls.h"
#include "platform/HostMethods.h"

// Static methods of host classes, looked up by class path, name and signature through the
// engine's host-call mechanism. A method that cannot be found makes the call do nothing and
// give the neutral result, so the game carries on whatever the host offers.
namespace platform {

// Where host calls go: the engine's host-call registry, or the JVM over JNI. A program picks
// one at start-up, before the game runs; calls may then come from any thread.
class HostBackend {
 public:
  virtual ~HostBackend() = default;
  // The method's result; nothing when it cannot be found, its arguments do not fit or it
  // fails, each reported by the back end.
  virtual std::optional<engine::HostResult> call(const engine::HostMethodId& method,
                                                 const std::vector<engine::HostArg>& args) = 0;
};

// Installs the back end; nullptr goes back to the engine's registry.
void setHostBackend(std::unique_ptr<HostBackend> backend);

void callHostMethod(std::string_view classPath, std::string_view name, std::string_view signature,
                    const std::vector<engine::HostArg>& args = {});
// `method` of the table, on `classPath`: the game keeps the host activity's path in a global.
void callHostMethod(std::string_view classPath, const HostMethod& method,
                    const std::vector<engine::HostArg>& args = {});

// The text a "()Ljava/lang/String;" method returns; empty when the method cannot be found.
std::string callHostTextMethod(std::string_view classPath, std::string_view name);

// The result of a "()I" method; nothing when the method cannot be found.
std::optional<int> callHostIntMethod(std::string_view classPath, std::string_view name);

}  // namespace platform
