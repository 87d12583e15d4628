#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/host_calls.h"

// Static methods of host classes, looked up by class path, name and signature through the
// engine's host-call mechanism. A method that cannot be found makes the call do nothing and
// give the neutral result, so the game carries on whatever the host offers.
namespace platform {

void callHostMethod(std::string_view classPath, std::string_view name, std::string_view signature,
                    const std::vector<engine::HostArg>& args = {});

// The text a "()Ljava/lang/String;" method returns; empty when the method cannot be found.
std::string callHostTextMethod(std::string_view classPath, std::string_view name);

// The result of a "()I" method; nothing when the method cannot be found.
std::optional<int> callHostIntMethod(std::string_view classPath, std::string_view name);

}  // namespace platform
