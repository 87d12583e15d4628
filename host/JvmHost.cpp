/*
 * Runs the Java host in an embedded JVM and drives it through JNI. Answers and missing methods set
 * before the start are only stored; the first launch, reward or sound request creates the session,
 * which fixes the missing methods and receives the stored answers. After that, new answers go
 * straight to Java. Calls travel the other way when catchUp copies the new part of the Java record
 * into the log.
 */
#include "host/JvmHost.h"

#include <stdexcept>
#include <utility>

#include "host/SimHost.h"
#include "platform/HostMethods.h"
#include "platform/ProductSettings.h"
#include "platform/host.h"
#include "platform/jni/utf16.h"

namespace simhost {

namespace {

constexpr const char* kHostState = "org/stylegame/host/HostState";

// A host without some methods has its classes defined by the host's own system class loader,
// which leaves them out. The JVM's shared class archive does not serve a custom system loader,
// so it is left off rather than warned about.
std::vector<std::string> jvmOptions(const std::set<std::string>& missing) {
  // With nothing missing, the JVM keeps its default class loader and shared archive.
  if (missing.empty()) {
    return {};
  }
  std::string names;
  for (const std::string& name : missing) {
    // The names form one comma-separated property value, with no comma before the first.
    names += (names.empty() ? "" : ",") + name;
  }
  return {"-Djava.system.class.loader=org.stylegame.host.HostClassLoader",
          "-Dorg.stylegame.host.missing=" + names, "-Xshare:off"};
}

}  // namespace

// Owns the JVM together with the global class references and method IDs used to call it. Every
// Java call is followed by check, so a Java exception becomes a C++ one instead of staying pending
// for the next JNI call.
class JvmHost::Session {
 public:
  Session(const std::string& classPath, const std::set<std::string>& missing)
      : jvm_(classPath, jvmOptions(missing)),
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

  ~Session() {
    // The back end holds references into the JVM, which goes next.
    platform::setHostBackend(nullptr);
    // The references are released here in the body, while the JVM still exists; jvm_ is destroyed
    // only after the body has finished.
    for (const jclass owner : {state_, activity_, reward_}) {
      env_->DeleteGlobalRef(owner);
    }
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  void setOpenMode(int mode) {
    env_->CallStaticVoidMethod(state_, setOpenMode_, static_cast<jint>(mode));
    check("setOpenMode");
  }

  void setInterstitial(const std::string& text) { setText(setInterstitial_, text); }
  void setIcon(const std::string& text) { setText(setIcon_, text); }
  void setBannerHeight(const std::string& text) { setText(setBannerHeight_, text); }

  void deliverReward(RewardEvent event) {
    // The event crosses as its enum position: kLoaded is 0, kFailedToLoad 1 and kEarned 2.
    // Reordering RewardEvent would change what Java receives.
    env_->CallStaticVoidMethod(reward_, deliver_, static_cast<jint>(event));
    check("deliver");
  }

  void setGameSound(bool on) {
    env_->CallStaticVoidMethod(activity_, setGameSound_, on ? JNI_TRUE : JNI_FALSE);
    check("setGameSound");
  }

  std::vector<std::string> calls() const {
    const auto array = static_cast<jobjectArray>(env_->CallStaticObjectMethod(state_, calls_));
    // The exception check comes before the array is touched, because the result is not usable when
    // the Java method has thrown.
    check("calls");
    std::vector<std::string> calls;
    const jsize count = env_->GetArrayLength(array);
    for (jsize i = 0; i < count; ++i) {
      const auto call = static_cast<jstring>(env_->GetObjectArrayElement(array, i));
      calls.push_back(platform::jni::javaText(env_, call));
      // Each element creates a local reference that would otherwise stay until control returns to
      // Java, so a long record would pile them up.
      env_->DeleteLocalRef(call);
    }
    env_->DeleteLocalRef(array);
    return calls;
  }

 private:
  // FindClass gives a local reference; the global one made from it keeps the class usable for the
  // whole session and is deleted in the destructor.
  jclass globalClass(const char* path) {
    const jclass local = env_->FindClass(path);
    check(path);
    const auto owner = static_cast<jclass>(env_->NewGlobalRef(local));
    env_->DeleteLocalRef(local);
    return owner;
  }

  jmethodID staticMethod(jclass owner, const char* name, const char* signature) {
    const jmethodID id = env_->GetStaticMethodID(owner, name, signature);
    check(name);
    return id;
  }

  // Checked twice: once after making the Java string, so the setter is not called with an
  // exception pending, and once after the setter itself.
  void setText(jmethodID setter, const std::string& text) {
    const jstring value = platform::jni::newJavaText(env_, text);
    check("a text answer");
    env_->CallStaticVoidMethod(state_, setter, value);
    env_->DeleteLocalRef(value);
    check("a text answer");
  }

  // Throws std::runtime_error, naming `what`, when the Java side has thrown.
  void check(const char* what) const {
    if (!env_->ExceptionCheck()) {
      return;
    }
    env_->ExceptionDescribe();  // prints the Java stack and clears the exception
    throw std::runtime_error(std::string("the Java host failed at ") + what);
  }

  // Declared first because members are initialised in this order: the environment, classes and
  // method IDs below all need a running JVM. It is also destroyed last.
  EmbeddedJvm jvm_;
  // A JNIEnv belongs to one thread, so the session must be used from the thread that created it.
  JNIEnv* env_;
  jclass state_;
  jclass activity_;
  jclass reward_;
  jmethodID setOpenMode_;
  jmethodID setInterstitial_;
  jmethodID setIcon_;
  jmethodID setBannerHeight_;
  jmethodID calls_;
  jmethodID deliver_;
  jmethodID setGameSound_;
};

JvmHost::JvmHost(std::string classPath) : classPath_(std::move(classPath)) {}

JvmHost::~JvmHost() = default;

// Starts the JVM on first use and hands it every answer stored so far. Later calls return the same
// session, so changes to missing_ no longer have an effect.
JvmHost::Session& JvmHost::session() {
  if (!session_) {
    session_ = std::make_unique<Session>(classPath_, missing_);
    session_->setOpenMode(openMode_);
    session_->setInterstitial(interstitial_);
    session_->setIcon(icon_);
    session_->setBannerHeight(bannerHeight_);
  }
  return *session_;
}

void JvmHost::setOpenMode(int mode) {
  openMode_ = mode;
  if (session_) {
    session_->setOpenMode(mode);
  } else {
    // Setting an answer before the start also makes the method present, undoing an earlier
    // setMethodPresent(name, false).
    missing_.erase(std::string(hostmethods::isOpenFromList.name));
  }
}

void JvmHost::setInterstitialAnswer(std::string text) {
  interstitial_ = std::move(text);
  if (session_) {
    session_->setInterstitial(interstitial_);
  }
}

void JvmHost::setIconAnswer(std::string text) {
  icon_ = std::move(text);
  if (session_) {
    session_->setIcon(icon_);
  }
}

void JvmHost::setBannerHeightAnswer(std::string text) {
  bannerHeight_ = std::move(text);
  if (session_) {
    session_->setBannerHeight(bannerHeight_);
  }
}

bool JvmHost::setMethodPresent(std::string_view name, bool present) {
  // Refused once the session exists, since the missing names are passed as JVM start options.
  if (session_ || !SimHost::knowsMethod(name)) {
    return false;
  }
  if (present) {
    missing_.erase(std::string(name));
  } else {
    missing_.emplace(name);
  }
  return true;
}

void JvmHost::launching() {
  session();
}

void JvmHost::deliverReward(RewardEvent event) {
  session().deliverReward(event);
}

void JvmHost::setGameSound(bool on) {
  session().setGameSound(on);
}

// The Java record is read in full each time, and callsCaughtUp_ marks how much is already logged:
// with 3 logged and 5 returned, entries 3 and 4 are added. Before the JVM starts there is nothing
// to read.
void JvmHost::catchUp() const {
  if (!session_) {
    return;
  }
  const std::vector<std::string> calls = session_->calls();
  for (std::size_t i = callsCaughtUp_; i < calls.size(); ++i) {
    record(calls[i]);
  }
  callsCaughtUp_ = calls.size();
}

}  // namespace simhost
