/*
 * Exercises host calls over JNI against a Java probe class in one JVM shared by the tests. Two
 * tables of cases cover answers that travel between C++ and Java, and failures, which give an
 * empty optional and a single report line on stderr. Further tests call from a thread new to the
 * JVM, bind C++ functions as Java natives, load the game's library where binding must fail, and
 * check the UTF-8 and UTF-16 conversions. Reports are seen by capturing stderr, so even a stray
 * line there counts.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/host_calls.h"
#include "host/EmbeddedJvm.h"
#include "platform/jni/host_calls.h"
#include "platform/jni/natives.h"
#include "platform/jni/utf16.h"

namespace {

constexpr const char* kProbe = "org/stylegame/probe/Probe";
// U+1F600, beyond the basic plane: four bytes of UTF-8, a surrogate pair of UTF-16.
constexpr const char* kGrinningFace = "\xF0\x9F\x98\x80";

// One JVM for the whole test program: a process cannot create a second.
simhost::EmbeddedJvm& jvm() {
  // Started by the first test that needs it and kept until the program ends, so static state in
  // the Java probe carries over from one test to the next.
  static simhost::EmbeddedJvm instance(PROBE_JAR);
  return instance;
}

// Keeps a failure message readable when nothing was captured.
std::string lines(const std::string& text) {
  return text.empty() ? "no report" : text;
}

class JniHostCallsTest : public ::testing::Test {
 protected:
  // Each test gets its own JniHostCalls on top of the shared JVM.
  JniHostCallsTest() : calls(jvm().vm()) {}

  std::optional<engine::HostResult> call(const char* name, const char* signature,
                                         const std::vector<engine::HostArg>& args = {}) {
    return calls.call({kProbe, name, signature}, args);
  }

  platform::jni::JniHostCalls calls;
};

struct AnswerCase {
  // Also used as the suffix of the test's name, so it must be unique in its table and hold only
  // characters GoogleTest accepts there.
  const char* name;
  const char* method;
  const char* signature;
  std::vector<engine::HostArg> args;
  engine::HostResult expected;
};
// GoogleTest finds this by its name and argument types and prints the case by it, instead of
// dumping the bytes of the struct.
void PrintTo(const AnswerCase& c, std::ostream* os) {
  *os << c.name;
}

class JniAnswerTest : public JniHostCallsTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(JniAnswerTest, TheJavaMethodAnswersWithoutAReport) {
  const AnswerCase& c = GetParam();
  testing::internal::CaptureStderr();
  const auto result = call(c.method, c.signature, c.args);
  // Ends the capture before the ASSERT below, which could leave the function with stderr still
  // redirected.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // An ASSERT, because the next line dereferences the optional.
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(*result, c.expected);
}

// An int array of 1, 2, 3 and 400 must come back as 406, so a lost argument shows. A Java boolean
// arrives as the integer 1, and a Java null text is a successful call with an empty string, not a
// failed one.
INSTANTIATE_TEST_SUITE_P(
    Answers, JniAnswerTest,
    ::testing::Values(
        AnswerCase{"IntArgument", "twice", "(I)I", {21}, std::int32_t{42}},
        AnswerCase{"FourIntArguments", "sum", "(IIII)I", {1, 2, 3, 400}, std::int32_t{406}},
        AnswerCase{"BooleanResult", "yes", "()Z", {}, std::int32_t{1}},
        AnswerCase{"TextRoundTrip",
                   "echo",
                   "(Ljava/lang/String;)Ljava/lang/String;",
                   {std::string("caf\xC3\xA9 ") + kGrinningFace},
                   std::string("caf\xC3\xA9 ") + kGrinningFace},
        // Java sees the character beyond the basic plane as the two units of UTF-16, not as
        // the six of the JVM's modified UTF-8.
        AnswerCase{"TextArgumentAsUtf16",
                   "units",
                   "(Ljava/lang/String;)I",
                   {std::string(kGrinningFace)},
                   std::int32_t{2}},
        AnswerCase{"TextResultFromUtf16",
                   "grinningFace",
                   "()Ljava/lang/String;",
                   {},
                   std::string(kGrinningFace)},
        AnswerCase{"NullTextIsEmpty", "nothing", "()Ljava/lang/String;", {}, std::string()}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// A call that must fail, with its full method id, since some cases vary the class as well as the
// method.
struct FailureCase {
  const char* name;
  const char* classPath;
  const char* method;
  const char* signature;
  std::vector<engine::HostArg> args;
  const char* report;     // what the one report line holds
  bool reportsEveryCall;  // a failed lookup is reported on the first call only
};
void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.name;
}

class JniFailureTest : public JniHostCallsTest,
                       public ::testing::WithParamInterface<FailureCase> {};

TEST_P(JniFailureTest, GivesTheNeutralResultWithOneClearReportAndLeavesTheJvmUsable) {
  const FailureCase& c = GetParam();
  // The second round tells the two kinds of failure apart: a failed lookup stays silent when
  // repeated, while a throwing method or an argument that does not fit is reported again.
  for (int attempt = 1; attempt <= 2; ++attempt) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(calls.call({c.classPath, c.method, c.signature}, c.args), std::nullopt);
    const std::string report = testing::internal::GetCapturedStderr();
    if (attempt == 1 || c.reportsEveryCall) {
      // For the first case this is "host call org/stylegame/probe/Probe.fail()V: ".
      const std::string head =
          std::string("host call ") + c.classPath + "." + c.method + c.signature + ": ";
      // Searching backwards from position 0 can match only at the very start, so this is a prefix
      // test.
      EXPECT_EQ(report.rfind(head, 0), 0u) << lines(report);
      EXPECT_NE(report.find(c.report), std::string::npos) << lines(report);
      // The first line break must be the last character. An empty report would pass here, as both
      // sides become npos, but the prefix test above catches it.
      EXPECT_EQ(report.find('\n'), report.size() - 1) << "not one line: " << report;
    } else {
      EXPECT_EQ(report, "") << "reported again";
    }
  }
  // A Java exception left pending would spoil this call, so 4 coming back as 8 shows that the
  // failure was cleared up.
  EXPECT_EQ(call("twice", "(I)I", {4}), engine::HostResult{std::int32_t{8}});
}

// Exceptions and ill-fitting arguments depend on the single call and are reported each time. A
// missing class or method, a malformed signature and an unsupported result type belong to the
// method id and are reported once. Arguments are counted from 1 in the text.
INSTANTIATE_TEST_SUITE_P(
    Failures, JniFailureTest,
    ::testing::Values(
        FailureCase{"ExceptionInVoidMethod",
                    kProbe,
                    "fail",
                    "()V",
                    {},
                    "threw java.lang.IllegalStateException: the probe fails",
                    true},
        FailureCase{"ExceptionInIntMethod",
                    kProbe,
                    "failInt",
                    "()I",
                    {},
                    "threw java.lang.IllegalStateException: the probe fails",
                    true},
        FailureCase{"ExceptionInTextMethod",
                    kProbe,
                    "failText",
                    "()Ljava/lang/String;",
                    {},
                    "threw java.lang.IllegalStateException: the probe fails",
                    true},
        FailureCase{"MissingClass",
                    "org/stylegame/probe/Nowhere",
                    "twice",
                    "(I)I",
                    {1},
                    "no class org/stylegame/probe/Nowhere",
                    false},
        FailureCase{"MissingMethod",
                    kProbe,
                    "thrice",
                    "(I)I",
                    {1},
                    "no static method of that name and signature",
                    false},
        FailureCase{"WrongSignature",
                    kProbe,
                    "twice",
                    "(Ljava/lang/String;)I",
                    {"1"},
                    "no static method of that name and signature",
                    false},
        FailureCase{"MalformedSignature", kProbe, "twice", "(I", {1}, "malformed signature", false},
        FailureCase{"ResultThatDoesNotTravel",
                    kProbe,
                    "twice",
                    "(I)F",
                    {1},
                    "a result of type F cannot be passed back",
                    false},
        FailureCase{"ArgumentsThatDoNotFit",
                    kProbe,
                    "twice",
                    "(I)I",
                    {"one"},
                    "argument 1 must be of type I, got a text",
                    true}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(JniHostCallsTest, AVoidMethodGetsItsTextArgument) {
  // A void method that succeeds gives an optional that holds an empty result, which is why it
  // tests as true; only a failure gives nullopt.
  ASSERT_TRUE(call("remember", "(Ljava/lang/String;)V", {std::string("a ") + kGrinningFace}));
  EXPECT_EQ(call("remembered", "()Ljava/lang/String;"),
            engine::HostResult{std::string("a ") + kGrinningFace});
}

TEST_F(JniHostCallsTest, AThreadTheJvmDoesNotKnowIsAttachedForItsCalls) {
  std::optional<engine::HostResult> result;
  bool attached = false;
  std::thread([&] {
    result = call("twice", "(I)I", {5});
    JNIEnv* env = nullptr;
    // GetEnv speaks for the thread it is called on, so it must be asked inside the new thread.
    // JNI_OK after the call shows that the thread is still attached once its host call has
    // returned.
    attached = jvm().vm()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK;
  }).join();
  // The join above orders the thread's writes before these reads.
  EXPECT_EQ(result, engine::HostResult{std::int32_t{10}});
  EXPECT_TRUE(attached);
}

// Atomic because tick runs on a thread started by Java while the test reads the count from its
// own.
std::atomic<int> ticks{0};

// The shape JNI calls for a static native without arguments: the environment, then the class.
void tick(JNIEnv*, jclass) {
  ++ticks;
}

// JNI takes native functions as untyped pointers. The typed parameter lets the compiler reject a
// function of another shape before the type is lost.
void* native(void (*function)(JNIEnv*, jclass)) {
  return reinterpret_cast<void*>(function);
}

TEST_F(JniHostCallsTest, BoundNativesAreCalledFromJavaThreads) {
  const platform::jni::NativeClass natives[] = {{kProbe, {{"tick", "()V", native(&tick)}}}};
  ASSERT_TRUE(platform::jni::registerNatives(jvm().env(), natives));
  // The counter is shared by the whole program, so the test compares with its earlier value
  // instead of with zero.
  const int before = ticks;
  // The count is read straight after this, so the Java method has to wait for its thread to
  // finish.
  EXPECT_EQ(call("tickFromThread", "()V"), engine::HostResult{});
  EXPECT_EQ(ticks, before + 1);
}

TEST_F(JniHostCallsTest, ANativeThatDoesNotMatchItsDeclarationFailsTheBindingWithAReport) {
  struct Case {
    platform::jni::NativeClass natives;
    const char* report;
  };
  // A name the class does not declare, a declared name with another signature, and a class that
  // does not exist.
  const Case cases[] = {
      {{kProbe, {{"tock", "()V", native(&tick)}}}, "no native method tock()V to bind"},
      {{kProbe, {{"tick", "(I)V", native(&tick)}}}, "no native method tick(I)V to bind"},
      {{"org/stylegame/probe/Nowhere", {{"tick", "()V", native(&tick)}}}, "no such class"},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    // Passes one class at a time, as a range of length 1, so each report belongs to its own case.
    EXPECT_FALSE(platform::jni::registerNatives(jvm().env(), {&c.natives, 1}));
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find(c.report), std::string::npos) << lines(report);
    // The cases share one JNIEnv, so an exception left pending by one would disturb the next.
    EXPECT_FALSE(jvm().env()->ExceptionCheck());
  }
}

TEST_F(JniHostCallsTest, TheGameLibraryFailsToLoadLoudlyWhereItsNativesCannotBeBound) {
  testing::internal::CaptureStderr();
  // This JVM has the probe's classes but not the game's activity. Loading the library therefore
  // fails while binding, and two reports are expected: one names the class that was not found, the
  // other gives the link error that Java threw from the load.
  EXPECT_EQ(call("loadGame", "()V"), std::nullopt);
  const std::string report = testing::internal::GetCapturedStderr();
  EXPECT_NE(report.find("natives of org/stylegame/app/AppActivity: no such class"),
            std::string::npos)
      << lines(report);
  EXPECT_NE(report.find("threw java.lang.UnsatisfiedLinkError"), std::string::npos)
      << lines(report);
}

TEST(Utf16, MalformedSequencesAndLoneSurrogatesBecomeTheReplacementCharacter) {
  EXPECT_EQ(platform::jni::utf8ToUtf16("a\xC3"), u"a\uFFFD");           // cut short
  // Each of the two bytes is replaced on its own, unlike the cut-short sequence above, which gives
  // one replacement.
  EXPECT_EQ(platform::jni::utf8ToUtf16("\xC0\xAF"), u"\uFFFD\uFFFD");   // overlong
  // Checks only that decoding picks up again at the x, leaving open how many replacements come
  // before it.
  EXPECT_EQ(platform::jni::utf8ToUtf16("\xED\xA0\x80x").back(), u'x');  // a surrogate, encoded
  // The high surrogate has no partner, so it alone is replaced and the exclamation mark survives.
  // The three expected bytes are U+FFFD in UTF-8.
  EXPECT_EQ(platform::jni::utf16ToUtf8(u"\xD83D!"), "\xEF\xBF\xBD!");
  EXPECT_EQ(platform::jni::utf16ToUtf8(u"\xDE00"), "\xEF\xBF\xBD");
}

}  // namespace
