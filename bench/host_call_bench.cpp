// One host call through JNI, to a static Java method in a JVM embedded in this process, beside
// the same call through the engine's host-call registry, both made by the platform functions
// the game uses. The JNI call looks the method up once and then pays the JVM transition and,
// for texts, the UTF-16 conversion both ways; it should stay well under a microsecond, which
// the last lines check on the medians.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "RatioReporter.h"
#include "engine/host_calls.h"
#include "host/EmbeddedJvm.h"
#include "platform/host.h"
#include "platform/jni/host_calls.h"

namespace {

constexpr const char* kProbe = "org/stylegame/probe/Probe";

simhost::EmbeddedJvm& jvm() {
  static simhost::EmbeddedJvm instance(PROBE_JAR);
  return instance;
}

// The registry answers as the probe class does.
void useRegistry() {
  platform::setHostBackend(nullptr);
  engine::hostCalls().registerMethod({kProbe, "answer", "()I"},
                                     [](const auto&) { return engine::HostResult{42}; });
  engine::hostCalls().registerMethod({kProbe, "greeting", "()Ljava/lang/String;"}, [](const auto&) {
    return engine::HostResult{std::string("hello \xF0\x9F\x98\x80")};
  });
}

void useJni() {
  platform::setHostBackend(std::make_unique<platform::jni::JniHostCalls>(jvm().vm()));
}

void intCall(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(platform::callHostIntMethod(kProbe, "answer"));
  }
}

void textCall(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(platform::callHostTextMethod(kProbe, "greeting"));
  }
}

void BM_IntCallThroughRegistry(benchmark::State& state) {
  useRegistry();
  intCall(state);
}

void BM_IntCallThroughJni(benchmark::State& state) {
  useJni();
  intCall(state);
}

void BM_TextCallThroughRegistry(benchmark::State& state) {
  useRegistry();
  textCall(state);
}

void BM_TextCallThroughJni(benchmark::State& state) {
  useJni();
  textCall(state);
}

}  // namespace

BENCHMARK(BM_IntCallThroughRegistry)->Repetitions(5);
BENCHMARK(BM_IntCallThroughJni)->Repetitions(5);
BENCHMARK(BM_TextCallThroughRegistry)->Repetitions(5);
BENCHMARK(BM_TextCallThroughJni)->Repetitions(5);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // The back end holds references into the JVM, which goes at exit.
  platform::setHostBackend(nullptr);
  constexpr double kBudgetNs = 1000;
  const auto& times = reporter.microseconds();  // nanoseconds here, the benchmarks' unit
  bool within = true;
  for (const char* kind : {"Int", "Text"}) {
    const auto jni = times.find(std::string("BM_") + kind + "CallThroughJni");
    const auto registry = times.find(std::string("BM_") + kind + "CallThroughRegistry");
    if (jni == times.end() || registry == times.end()) {
      continue;  // a filter left one out
    }
    std::printf(
        "%s call through JNI %.0f ns, through the registry %.0f ns, ratio %.2f "
        "(JNI budget %.0f ns)\n",
        kind, jni->second, registry->second, jni->second / registry->second, kBudgetNs);
    within = within && jni->second <= kBudgetNs;
  }
  return within ? 0 : 1;
}
