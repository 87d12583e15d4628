#include "host/JvmHost.h"

#include <stdexcept>

#include "app/ProductSettings.h"
#include "platform/host.h"
#include "platform/jni/utf16.h"

namespace simhost {

namespace {

constexpr const char* kHostState = "org/stylegame/host/HostState";

}  // namespace

JvmHost::JvmHost(const std::string& classPath)
    : jvm_(classPath),
      env_(jvm_.env()),
      state_(globalClass(kHostState)),
      activity_(globalClass(product::kHostActivityClassPath)),
      reward_(globalClass(product::kAdRewardClassPath)),
      setOpenMode_(staticMethod(state_, "setOpenMode", "(I)V")),
      setInterstitial_(staticMethod(state_, "setInterstitial", "(Ljava/lang/String;)V")),
      setIcon_(staticMethod(state_, "setIcon", "(Ljava/lang/String;)V")),
      setBannerHeight_(staticMethod(state_, "setBannerHeight", "(Ljava/lang/String;)V")),
      calls_(staticMethod(state_, "calls", "()[Ljava/lang/String;")),
      deliver_(staticMethod(reward_, "deliver", "(I)V")),
      // Looking up a static method initialises the activity, which loads the game's library.
      setGameSound_(staticMethod(activity_, "setGameSound", "(Z)V")) {}

JvmHost::~JvmHost() {
  // The back end holds references into the JVM, which goes next.
  platform::setHostBackend(nullptr);
  for (const jclass owner : {state_, activity_, reward_}) {
    env_->DeleteGlobalRef(owner);
  }
}

jclass JvmHost::globalClass(const char* path) {
  const jclass local = env_->FindClass(path);
  check(path);
  const auto owner = static_cast<jclass>(env_->NewGlobalRef(local));
  env_->DeleteLocalRef(local);
  return owner;
}

jmethodID JvmHost::staticMethod(jclass owner, const char* name, const char* signature) {
  const jmethodID id = env_->GetStaticMethodID(owner, name, signature);
  check(name);
  return id;
}

void JvmHost::check(const char* what) const {
  if (!env_->ExceptionCheck()) {
    return;
  }
  env_->ExceptionDescribe();  // prints the Java stack and clears the exception
  throw std::runtime_error(std::string("the Java host failed at ") + what);
}

void JvmHost::setOpenMode(int mode) {
  env_->CallStaticVoidMethod(state_, setOpenMode_, static_cast<jint>(mode));
  check("setOpenMode");
}

void JvmHost::setText(jmethodID setter, const std::string& text) {
  const jstring value = platform::jni::newJavaText(env_, text);
  check("a text answer");
  env_->CallStaticVoidMethod(state_, setter, value);
  env_->DeleteLocalRef(value);
  check("a text answer");
}

void JvmHost::setInterstitialAnswer(std::string text) {
  setText(setInterstitial_, text);
}
void JvmHost::setIconAnswer(std::string text) {
  setText(setIcon_, text);
}
void JvmHost::setBannerHeightAnswer(std::string text) {
  setText(setBannerHeight_, text);
}

bool JvmHost::setMethodPresent(std::string_view, bool) {
  return false;
}

void JvmHost::deliverReward(RewardEvent event) {
  env_->CallStaticVoidMethod(reward_, deliver_, static_cast<jint>(event));
  check("deliver");
}

void JvmHost::setGameSound(bool on) {
  env_->CallStaticVoidMethod(activity_, setGameSound_, on ? JNI_TRUE : JNI_FALSE);
  check("setGameSound");
}

std::vector<std::string> JvmHost::hostCalls() const {
  const auto array = static_cast<jobjectArray>(env_->CallStaticObjectMethod(state_, calls_));
  check("calls");
  std::vector<std::string> calls;
  const jsize count = env_->GetArrayLength(array);
  for (jsize i = 0; i < count; ++i) {
    const auto call = static_cast<jstring>(env_->GetObjectArrayElement(array, i));
    calls.push_back(platform::jni::javaText(env_, call));
    env_->DeleteLocalRef(call);
  }
  env_->DeleteLocalRef(array);
  return calls;
}

}  // namespace simhost
