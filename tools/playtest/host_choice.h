#pragma once

#include <memory>

#include "host/Host.h"
#include "options.h"

namespace playtest {

// The host the options ask for. Programs link the choice they can offer: playtest's has the
// simulated host and the Java one in a JVM; a build with no JVM has the simulated one alone and
// refuses the other.
std::unique_ptr<simhost::Host> makeHost(const Options& options);

}  // namespace playtest
