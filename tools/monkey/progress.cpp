#include "progress.h"

#include <unistd.h>
#include <csignal>

#include <algorithm>
#include <cstdio>
#include <cstring>

// Offered by the sanitizers' runtime when the program is built with one, and absent otherwise.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the runtime's own name
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

// The undefined-behaviour checker keeps its own death callbacks apart from the address
// checker's; making it abort lets the signal handler below say where the run stood.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the runtime's own name
extern "C" const char* __ubsan_default_options() {
  return "abort_on_error=1:print_stacktrace=1";
}

namespace monkey::progress {
namespace {

Progress progress;

// Only async-signal-safe calls: the message is put together by hand.
void writeWhereItStands() {
  char line[512];
  const int size = std::snprintf(
      line, sizeof line,
      "monkey: seed %u died at event %llu (%s); replay with --seed %u "
      "--events %llu%s\n",
      progress.seed, static_cast<unsigned long long>(progress.event), progress.what, progress.seed,
      static_cast<unsigned long long>(progress.event), progress.keepGoing ? " --keep-going" : "");
  if (size > 0) {
    const ssize_t written = ::write(2, line, static_cast<std::size_t>(size));
    static_cast<void>(written);
  }
}

void onFatalSignal(int signal) {
  writeWhereItStands();
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

}  // namespace

Progress& current() {
  return progress;
}

void describe(const std::string& what) {
  const std::size_t size = std::min(what.size(), sizeof progress.what - 1);
  std::memcpy(progress.what, what.data(), size);
  progress.what[size] = '\0';
}

void reportDeaths() {
  for (const int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) {
    ::signal(signal, onFatalSignal);
  }
  if (__sanitizer_set_death_callback != nullptr)
    __sanitizer_set_death_callback(writeWhereItStands);
}

}  // namespace monkey::progress
