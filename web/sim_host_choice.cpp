/*
 * Makes the simulated host for a session and refuses a request for the JVM one with a UsageError.
 */
#include "host/SimHost.h"
#include "host_choice.h"

namespace playtest {

std::unique_ptr<simhost::Host> makeHost(const Options& options) {
  if (options.host == HostKind::kJvm) {
    throw UsageError("--host jvm: no JVM runs in a web page; the page plays on the simulated host");
  }
  return std::make_unique<simhost::SimHost>();
}

}  // namespace playtest
