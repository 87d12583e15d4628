// One host call through JNI, to a static Java method in a JVM embedded in this process, made by
// the platform functions the game uses, beside the same call made by hand with the class and
// method ids looked up once: the JVM transition, the check for an exception every caller owes,
// and for texts the copy of the UTF-16 answer and its conversion to UTF-8. The game's call should
// cost no more than 1.5 raw calls, which the last lines check on the medians.

#include <benchmark/benchmark.h>

#include <jni.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "host/EmbeddedJvm.h"
#include "platform/host.h"
#include "platform/jni/host_calls.h"

namespace {

constexpr const char* kProbe = "org/stylegame/probe/Probe";

simhost::EmbeddedJvm& jvm() {
  static simhost::EmbeddedJvm instance(PROBE_JAR);
  return instance;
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

// The probe's class and a static method of it, looked up once.
struct RawMethod {
  JNIEnv* env = jvm().env();
  jclass owner = static_cast<jclass>(env->NewGlobalRef(env->FindClass(kProbe)));
  jmethodID id;
  RawMethod(const char* name, const char* signature)
      : id(env->GetStaticMethodID(owner, name, signature)) {}
  ~RawMethod() { env->DeleteGlobalRef(owner); }
  RawMethod(const RawMethod&) = delete;
  RawMethod& operator=(const RawMethod&) = delete;
};

void BM_IntCallRawJni(benchmark::State& state) {
  const RawMethod answer("answer", "()I");
  for (auto _ : state) {
    benchmark::DoNotOptimize(answer.env->CallStaticIntMethod(answer.owner, answer.id));
    // No other JNI call may follow a pending exception: every caller must ask.
    benchmark::DoNotOptimize(answer.env->ExceptionCheck());
  }
}

void BM_IntCallThroughJni(benchmark::State& state) {
  useJni();
  intCall(state);
}

// UTF-16 to UTF-8 as any caller must, surrogate pairs joined, into `out` (3 bytes a unit).
std::size_t toUtf8(const std::vector<jchar>& units, char* out) {
  char* at = out;
  for (std::size_t i = 0; i < units.size(); ++i) {
    char32_t c = units[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size()) {
      c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
    }
    if (c < 0x80) {
      *at++ = static_cast<char>(c);
    } else if (c < 0x800) {
      *at++ = static_cast<char>(0xC0 | (c >> 6));
      *at++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      *at++ = static_cast<char>(0xE0 | (c >> 12));
      *at++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      *at++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
      *at++ = static_cast<char>(0xF0 | (c >> 18));
      *at++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      *at++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      *at++ = static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return static_cast<std::size_t>(at - out);
}

void BM_TextCallRawJni(benchmark::State& state) {
  const RawMethod greeting("greeting", "()Ljava/lang/String;");
  JNIEnv* env = greeting.env;
  std::vector<jchar> units;
  std::vector<char> bytes;
  for (auto _ : state) {
    auto* text = static_cast<jstring>(env->CallStaticObjectMethod(greeting.owner, greeting.id));
    units.resize(static_cast<std::size_t>(env->GetStringLength(text)));
    env->GetStringRegion(text, 0, static_cast<jsize>(units.size()), units.data());
    env->DeleteLocalRef(text);
    bytes.resize(units.size() * 3);
    const std::string utf8(bytes.data(), toUtf8(units, bytes.data()));
    benchmark::DoNotOptimize(utf8);
  }
}

void BM_TextCallThroughJni(benchmark::State& state) {
  useJni();
  textCall(state);
}

}  // namespace

BENCHMARK(BM_IntCallRawJni)->Repetitions(5);
BENCHMARK(BM_IntCallThroughJni)->Repetitions(5);
BENCHMARK(BM_TextCallRawJni)->Repetitions(5);
BENCHMARK(BM_TextCallThroughJni)->Repetitions(5);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // The back end holds references into the JVM, which goes at exit.
  platform::setHostBackend(nullptr);
  constexpr double kBudget = 1.5;
  const auto& times = reporter.microseconds();  // nanoseconds here, the benchmarks' unit
  bool within = true;
  for (const char* kind : {"Int", "Text"}) {
    const auto jni = times.find(std::string("BM_") + kind + "CallThroughJni");
    const auto raw = times.find(std::string("BM_") + kind + "CallRawJni");
    if (jni == times.end() || raw == times.end()) {
      continue;  // a filter left one out
    }
    const double ratio = jni->second / raw->second;
    std::printf("%s call through the platform %.0f ns, raw JNI %.0f ns, ratio %.2f (budget %.2f)\n",
                kind, jni->second, raw->second, ratio, kBudget);
    within = within && ratio <= kBudget;
  }
  return within ? 0 : 1;
}
