/*
 * Exercises a registry that stands between the game and its host: a call names a class path, a
 * method and a JNI-style signature, and the registry finds the callable, checks arguments and
 * result against the signature and hands back an optional result. An empty optional means that no
 * usable result came out, whatever the cause. Calls are logged while a recorder lives, which the
 * fixture arranges for its tests. The signature parser and the argument formatter are tested on
 * their own, without a registry.
 */
#include "engine/host_calls.h"

#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

namespace engine {
namespace {

const HostMethodId kIconAd{"org/host/Activity", "showIconAd", "(IIII)V"};
const HostMethodId kShare{"org/host/Activity", "ShareGameLink", "(Ljava/lang/String;)V"};
const HostMethodId kLoaded{"org/host/Ads", "isIconLoaded", "()Ljava/lang/String;"};

// Records what the methods were given.
class HostCallsTest : public ::testing::Test {
 protected:
  // The two void methods store their arguments in received_, so a test can tell a call that was
  // refused from one that reached the callable.
  void SetUp() override {
    calls_.registerMethod(kIconAd, [this](const std::vector<HostArg>& args) {
      received_.push_back(args);
      return HostResult{};
    });
    calls_.registerMethod(kShare, [this](const std::vector<HostArg>& args) {
      received_.push_back(args);
      return HostResult{};
    });
    calls_.registerMethod(
        kLoaded, [](const std::vector<HostArg>&) { return HostResult{std::string("YES")}; });
  }

  HostCalls calls_;
  // Must stay below calls_: members are built in order of declaration and destroyed in reverse, so
  // the recorder finds a live registry at both ends.
  HostCallRecorder recorder_{calls_};
  std::vector<std::vector<HostArg>> received_;
};

TEST_F(HostCallsTest, FoundMethodIsCalledWithItsArguments) {
  const std::vector<HostArg> rect{1, 2, 3, 4};
  const auto result = calls_.call(kIconAd, rect);
  ASSERT_TRUE(result.has_value());
  // A void method that ran gives a present optional holding monostate, which is distinct from the
  // nullopt of a call that failed.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(*result));
  EXPECT_EQ(received_, std::vector<std::vector<HostArg>>{rect});
  EXPECT_EQ(calls_.call(kLoaded), HostResult{std::string("YES")});
}

TEST_F(HostCallsTest, MissingMethodDoesNothing) {
  // Class path, name and signature together form the key; each entry differs from kIconAd in one
  // of them.
  const HostMethodId missing[] = {
      {"org/host/Activity", "showIconAd", "(III)V"},   // other signature
      {"org/host/Other", "showIconAd", "(IIII)V"},     // other class
      {"org/host/Activity", "showiconad", "(IIII)V"},  // names are case-sensitive
  };
  for (const HostMethodId& id : missing) {
    SCOPED_TRACE(id.classPath + "." + id.name + id.signature);
    EXPECT_FALSE(calls_.exists(id));
    EXPECT_EQ(calls_.call(id, {1, 2, 3}), std::nullopt);
  }
  EXPECT_TRUE(calls_.exists(kIconAd));
  calls_.unregisterMethod(kIconAd);
  EXPECT_FALSE(calls_.exists(kIconAd));
  EXPECT_EQ(calls_.call(kIconAd, {1, 2, 3, 4}), std::nullopt);
  EXPECT_TRUE(received_.empty());
  // The recorder is live throughout, so an empty log shows that calls to missing methods aren't
  // recorded.
  EXPECT_TRUE(calls_.log().empty());
}

TEST_F(HostCallsTest, ArgumentsThatDoNotFitAreRefusedAndReported) {
  struct Case {
    const char* name;
    HostMethodId id;
    std::vector<HostArg> args;
  };
  // Neither count nor type is converted or padded: the text "3" isn't taken for the int 3, and a
  // missing text doesn't become an empty one.
  const Case cases[] = {
      {"too few", kIconAd, {1, 2, 3}},
      {"too many", kIconAd, {1, 2, 3, 4, 5}},
      {"text for an int", kIconAd, {1, 2, std::string("3"), 4}},
      {"int for a text", kShare, {7}},
      {"none for a text", kShare, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(calls_.call(c.id, c.args), std::nullopt);
    // Ends the capture begun for this case. GoogleTest allows one stderr capture at a time, so
    // this has to happen before the next round starts another.
    const std::string message = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find(c.id.name), std::string::npos) << message;
  }
  EXPECT_TRUE(received_.empty());
  EXPECT_TRUE(calls_.log().empty());
}

TEST_F(HostCallsTest, ResultThatDoesNotFitTheSignatureIsDropped) {
  const HostMethodId height{"org/host/Ads", "bannerHeight", "()Ljava/lang/String;"};
  const HostMethodId mode{"org/host/Activity", "openMode", "()I"};
  // The signature promises text but the callable gives an int; the next one promises an int and
  // gives nothing. The check on results can only come after the callable has run, so unlike a bad
  // argument it doesn't prevent the method's effects.
  calls_.registerMethod(height, [](const auto&) { return HostResult{50}; });
  calls_.registerMethod(mode, [](const auto&) { return HostResult{}; });
  for (const HostMethodId& id : {height, mode}) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(calls_.call(id), std::nullopt);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find(id.name), std::string::npos);
  }
}

TEST_F(HostCallsTest, RegisteringAgainReplacesTheMethod) {
  calls_.registerMethod(kLoaded, [](const auto&) { return HostResult{std::string("NO")}; });
  EXPECT_EQ(calls_.call(kLoaded), HostResult{std::string("NO")});
}

TEST_F(HostCallsTest, RegisteringABadSignatureOrNoCallableThrows) {
  // The first signature lacks its closing parenthesis. In the second case the signature is good
  // and {} stands for an empty callable, so each throw has a single cause.
  EXPECT_THROW(calls_.registerMethod({"org/host/Activity", "bad", "(I"},
                                     [](const auto&) { return HostResult{}; }),
               std::invalid_argument);
  EXPECT_THROW(calls_.registerMethod({"org/host/Activity", "empty", "()V"}, {}),
               std::invalid_argument);
}

TEST_F(HostCallsTest, LogKeepsEveryCallInOrderUntilCleared) {
  calls_.call(kIconAd, {10, 20, 30, 40});
  calls_.call(kShare, {std::string("https://example.com/game")});
  calls_.call(kLoaded);

  const auto log = calls_.log();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].method, kIconAd);
  EXPECT_EQ(formatHostArgs(log[0].args), "10,20,30,40");
  EXPECT_EQ(log[1].method, kShare);
  EXPECT_EQ(formatHostArgs(log[1].args), "https://example.com/game");
  EXPECT_EQ(log[2].method, kLoaded);
  EXPECT_TRUE(log[2].args.empty());

  calls_.clearLog();
  EXPECT_TRUE(calls_.log().empty());
  // Clearing drops the records, not the registrations.
  EXPECT_TRUE(calls_.exists(kIconAd));
}

// The shipped game runs without a recorder: its calls leave nothing behind.
TEST(HostCallRecorder, CallsAreLoggedOnlyWhileARecorderLives) {
  // A registry of its own is needed, because the fixture's already has a recorder attached.
  HostCalls calls;
  calls.registerMethod(kLoaded, [](const auto&) { return HostResult{std::string("YES")}; });
  EXPECT_FALSE(calls.isRecording());
  EXPECT_EQ(calls.call(kLoaded), HostResult{std::string("YES")});
  EXPECT_TRUE(calls.log().empty());
  {
    HostCallRecorder outer(calls);
    {
      HostCallRecorder inner(calls);
      calls.call(kLoaded);
    }
    // The inner recorder has ended but the outer one still lives. A plain on/off flag cleared by
    // the inner one would fail here.
    EXPECT_TRUE(calls.isRecording());
    calls.call(kLoaded);
  }
  EXPECT_FALSE(calls.isRecording());
  calls.call(kLoaded);
  // One call was made under both recorders and one under the outer alone. The calls before and
  // after left no trace, and the log outlives the recorders that filled it.
  EXPECT_EQ(calls.log().size(), 2u);
}

TEST_F(HostCallsTest, MethodMayCallBackIntoTheRegistry) {
  const HostMethodId outer{"org/host/Activity", "outer", "()I"};
  // The callable queries the registry while its own call is still in progress. A registry that
  // held a plain mutex while running callables would block here.
  calls_.registerMethod(outer,
                        [this](const auto&) { return HostResult{calls_.exists(kLoaded) ? 1 : 0}; });
  EXPECT_EQ(calls_.call(outer), HostResult{1});
}

TEST_F(HostCallsTest, CallsFromSeveralThreadsAreAllLogged) {
  const HostMethodId counter{"org/host/Ads", "count", "(I)I"};
  calls_.registerMethod(counter, [](const std::vector<HostArg>& args) {
    // Reading args[0] as an int without a check relies on the registry having matched the
    // arguments to "(I)I" first.
    return HostResult{std::get<std::int32_t>(args[0]) + 1};
  });
  constexpr int kThreads = 4;
  constexpr int kCallsEach = 200;
  {
    // The threads live in an inner block because a jthread joins when destroyed: by the time the
    // log is counted, all 4 * 200 = 800 calls are over.
    std::vector<std::jthread> threads;
    for (int t = 0; t < kThreads; ++t) {
      // t is captured by value since the loop goes on changing it; counter outlives the threads,
      // so a reference will do. Each thread sends its own number and expects that number plus one,
      // which would expose results mixed up between threads.
      threads.emplace_back([this, &counter, t] {
        for (int i = 0; i < kCallsEach; ++i) {
          ASSERT_EQ(calls_.call(counter, {t}), HostResult{t + 1});
        }
      });
    }
  }
  EXPECT_EQ(calls_.log().size(), std::size_t{kThreads} * kCallsEach);
}

TEST(ParseSignature, ReadsWellFormedSignatures) {
  struct Case {
    const char* signature;
    std::vector<std::string> args;
    const char* result;
  };
  // A class type runs from its L to the semicolon and is kept whole, both marks included, as one
  // argument: the last case yields three arguments, not a run of letters.
  const Case cases[] = {
      {"()V", {}, "V"},
      {"(I)V", {"I"}, "V"},
      {"(IIII)V", {"I", "I", "I", "I"}, "V"},
      {"(Ljava/lang/String;)V", {"Ljava/lang/String;"}, "V"},
      {"()Ljava/lang/String;", {}, "Ljava/lang/String;"},
      {"()I", {}, "I"},
      {"(ZJFI)Z", {"Z", "J", "F", "I"}, "Z"},
      {"(Lorg/host/View;ILjava/lang/String;)J",
       {"Lorg/host/View;", "I", "Ljava/lang/String;"},
       "J"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.signature);
    const auto parsed = parseSignature(c.signature);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->args, c.args);
    EXPECT_EQ(parsed->result, c.result);
  }
}

TEST(ParseSignature, RejectsMalformedSignatures) {
  // Among these, V is refused as an argument though it is a valid result, a second result or a
  // stray space is refused at either end, and class paths need slashes between non-empty parts.
  // The array "[I", legal in JNI, is refused as well.
  const char* bad[] = {
      "",
      "V",
      "()",
      "(I",
      "I)V",
      "(V)V",
      "(Q)V",
      "()VV",
      "()IV",
      "(L;)V",
      "([I)V",
      " ()V",
      "()V ",
      "(i)V",
      "(Ljava/lang/String)V",
      "(Ljava//String;)V",
      "(L/java;)V",
      "(Ljava.lang.String;)V",
      "(I)",
  };
  for (const char* signature : bad) {
    EXPECT_EQ(parseSignature(signature), std::nullopt) << '"' << signature << '"';
  }
}

TEST(FormatHostArgs, JoinsWithCommasWithoutQuotes) {
  EXPECT_EQ(formatHostArgs({}), "");
  EXPECT_EQ(formatHostArgs({1, 2, 3, 4}), "1,2,3,4");
  EXPECT_EQ(formatHostArgs({std::string("hello")}), "hello");
  // Text goes in as it stands, inner space included, and an int keeps its sign.
  EXPECT_EQ(formatHostArgs({-5, std::string("a b"), 0}), "-5,a b,0");
}

}  // namespace
}  // namespace engine
