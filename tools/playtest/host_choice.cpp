/*
 * Builds the host that answers the game's calls: the Java one for kJvm, otherwise the simulated
 * one.
 */
#include "host_choice.h"

#include "host/JvmHost.h"
#include "host/SimHost.h"

namespace playtest {

std::unique_ptr<simhost::Host> makeHost(const Options& options) {
  if (options.host == HostKind::kJvm) {
    return std::make_unique<simhost::JvmHost>(options.hostClassPath);
  }
  return std::make_unique<simhost::SimHost>();
}

}  // namespace playtest
