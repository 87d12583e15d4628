/*
 * Carries host calls into Java through JNI. call() gets the thread's environment, finds the
 * method, checks and converts the arguments, invokes it and turns a Java exception into an empty
 * result. Lookups, failed ones included, are kept in a map under a mutex, with a small per-thread
 * list in front of it. Classes are held by global references until the back end is destroyed,
 * which keeps the stored method ids usable from other threads.
 */
#include "platform/jni/host_calls.h"

#include <array>
#include <atomic>
#include <functional>
#include <iostream>
#include <string_view>
#include <utility>

#include "platform/jni/thread_env.h"
#include "platform/jni/utf16.h"

namespace platform::jni {

namespace {

constexpr std::string_view kTextType = "Ljava/lang/String;";

// The types that cross as std::int32_t on the engine's side: int, boolean and long.
bool isIntType(std::string_view type) {
  return type == "I" || type == "Z" || type == "J";
}

// invoke() handles exactly these results. Others, such as "D", are turned down in lookUp(), before
// a method can reach it.
bool resultTravels(std::string_view type) {
  return type == "V" || isIntType(type) || type == kTextType;
}

void report(const engine::HostMethodId& id, const std::string& problem) {
  std::cerr << "host call " << id.classPath << '.' << id.name << id.signature << ": " << problem
            << "; neutral result\n";
}

// Deletes a local reference when it goes out of scope.
class LocalRef {
 public:
  LocalRef(JNIEnv* env, jobject ref) : env_(env), ref_(ref) {}
  ~LocalRef() {
    if (ref_ != nullptr) {
      env_->DeleteLocalRef(ref_);
    }
  }
  // The vector of texts in call() moves its elements as it grows. Emptying the source ensures each
  // reference is deleted once.
  LocalRef(LocalRef&& other) noexcept
      : env_(other.env_), ref_(std::exchange(other.ref_, nullptr)) {}
  LocalRef(const LocalRef&) = delete;
  LocalRef& operator=(const LocalRef&) = delete;
  LocalRef& operator=(LocalRef&&) = delete;

  jobject get() const { return ref_; }

 private:
  JNIEnv* env_;
  jobject ref_;
};

// Numbers start at 1, so the 0 in an unused Recent entry matches no back end. A number, unlike an
// address, is not used again by a later back end.
std::uint64_t nextSerial() {
  static std::atomic<std::uint64_t> serial{0};
  return ++serial;
}

}  // namespace

// The multipliers keep equal parts from cancelling: with a bare XOR, a class path and a name of
// the same text would give 0.
std::size_t JniHostCalls::IdHash::operator()(const engine::HostMethodId& id) const {
  const std::hash<std::string> hash;
  return hash(id.classPath) ^ (hash(id.name) * 31) ^ (hash(id.signature) * 1009);
}

// toString is looked up once here, for takeException() to describe whatever is thrown later.
// Object's method id stays valid after the local class reference is deleted.
JniHostCalls::JniHostCalls(JavaVM* vm) : vm_(vm), serial_(nextSerial()) {
  if (JNIEnv* env = threadEnv(vm_)) {
    const LocalRef object(env, env->FindClass("java/lang/Object"));
    toString_ =
        env->GetMethodID(static_cast<jclass>(object.get()), "toString", "()Ljava/lang/String;");
  }
}

JniHostCalls::~JniHostCalls() {
  JNIEnv* env = threadEnv(vm_);
  if (env == nullptr) {
    return;
  }
  for (const auto& [path, owner] : classes_) {
    if (owner != nullptr) {
      env->DeleteGlobalRef(owner);
    }
  }
}

std::optional<engine::HostResult> JniHostCalls::call(const engine::HostMethodId& method,
                                                     const std::vector<engine::HostArg>& args) {
  JNIEnv* env = threadEnv(vm_);
  if (env == nullptr) {
    report(method, "this thread cannot be attached to the JVM");
    return std::nullopt;
  }
  const Method* found = find(env, method);
  // No report here: lookUp() reported the failure when it first happened, and later calls get the
  // remembered one silently.
  if (found == nullptr) {
    return std::nullopt;
  }
  // Must come before the conversion, which indexes the signature's types by argument, and before
  // the invocation, where JNI does not check a jvalue against the signature.
  if (const std::string misfit = engine::argumentMisfit(found->signature, args); !misfit.empty()) {
    report(method, misfit);
    return std::nullopt;
  }
  std::vector<jvalue> values(args.size());
  // Owns the Java strings until the function returns, so they are still valid during invoke().
  std::vector<LocalRef> texts;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& type = found->signature.args[i];
    // A jvalue is a union, so the member written has to be the one the signature's type reads. For
    // "Z" any nonzero number becomes JNI_TRUE: 2 arrives as true.
    if (const auto* number = std::get_if<std::int32_t>(&args[i])) {
      if (type == "Z") {
        values[i].z = *number != 0 ? JNI_TRUE : JNI_FALSE;
      } else if (type == "J") {
        values[i].j = *number;
      } else {
        values[i].i = *number;
      }
      continue;
    }
    const jstring text = newJavaText(env, std::get<std::string>(args[i]));
    if (text == nullptr) {
      // Taking the exception also clears it, so the thread can go on making JNI calls.
      report(method, "its text argument cannot be made: " + takeException(env));
      return std::nullopt;
    }
    values[i].l = texts.emplace_back(env, text).get();
  }
  engine::HostResult result = invoke(env, *found, values.data());
  // After a throw the returned value means nothing, so it is dropped. Clearing the exception keeps
  // it from disturbing the thread's next call.
  if (env->ExceptionCheck()) {
    report(method, "threw " + takeException(env));
    return std::nullopt;
  }
  return result;
}

// JNI has a separate call function for each result type, so the choice follows the signature.
// Whatever passes the four tests is text, because lookUp() admits no other type.
engine::HostResult JniHostCalls::invoke(JNIEnv* env, const Method& method, const jvalue* args) {
  const std::string& type = method.signature.result;
  if (type == "V") {
    env->CallStaticVoidMethodA(method.owner, method.id, args);
    return {};
  }
  if (type == "I") {
    return std::int32_t{env->CallStaticIntMethodA(method.owner, method.id, args)};
  }
  if (type == "Z") {
    return std::int32_t{env->CallStaticBooleanMethodA(method.owner, method.id, args) ? 1 : 0};
  }
  if (type == "J") {
    // The engine's result is 32 bits wide, so a long is narrowed to fit; values within the int
    // range pass unchanged.
    return static_cast<std::int32_t>(env->CallStaticLongMethodA(method.owner, method.id, args));
  }
  // A method that threw answers null; the caller then finds the exception pending.
  const LocalRef text(env, env->CallStaticObjectMethodA(method.owner, method.id, args));
  return javaText(env, static_cast<jstring>(text.get()));
}

// Returns null for a method that could not be found. The stored optional tells a remembered
// failure (present in the map but empty) from a method not yet looked up.
const JniHostCalls::Method* JniHostCalls::find(JNIEnv* env, const engine::HostMethodId& method) {
  // The game calls a few methods over and over: each thread keeps the last ones it found, so a
  // repeated call takes neither the lock nor the hash. Found methods stay where they are in the
  // map for the back end's life.
  struct Recent {
    std::uint64_t backend = 0;
    engine::HostMethodId id;
    const std::optional<Method>* found = nullptr;
  };
  thread_local std::array<Recent, 4> recent;
  thread_local std::size_t nextRecent = 0;
  for (const Recent& r : recent) {
    // The serial comes first because the list is shared by all back ends used on this thread. An
    // entry left by a destroyed one points into a map that no longer exists and must not be
    // followed.
    if (r.backend == serial_ && r.id == method) {
      return *r.found ? &**r.found : nullptr;
    }
  }
  // Held through lookUp() as well, since that reads and fills classes_ and two threads must not
  // add the same method at once.
  const std::lock_guard lock(mutex_);
  auto it = methods_.find(method);
  if (it == methods_.end()) {
    it = methods_.emplace(method, lookUp(env, method)).first;
  }
  // Slots are reused in turn: the fifth method found overwrites the first.
  recent[nextRecent++ % recent.size()] = {serial_, method, &it->second};
  return it->second ? &*it->second : nullptr;
}

// Runs once per method, under find()'s lock. The signature is checked before Java is asked, and
// each failure is reported here and returned as an empty optional, which find() stores.
std::optional<JniHostCalls::Method> JniHostCalls::lookUp(JNIEnv* env,
                                                         const engine::HostMethodId& method) {
  std::optional<engine::ParsedSignature> signature = engine::parseSignature(method.signature);
  if (!signature) {
    report(method, "malformed signature");
    return std::nullopt;
  }
  if (!resultTravels(signature->result)) {
    report(method, "a result of type " + signature->result + " cannot be passed back");
    return std::nullopt;
  }
  const jclass owner = classAt(env, method.classPath);
  if (owner == nullptr) {
    // Building the message also clears the exception FindClass left pending.
    report(method, "no class " + method.classPath + " (" + takeException(env) + ")");
    return std::nullopt;
  }
  const jmethodID id = env->GetStaticMethodID(owner, method.name.c_str(), method.signature.c_str());
  if (id == nullptr) {
    // A failed lookup leaves an exception pending; it is cleared and its text dropped, as the
    // report already says what is missing.
    takeException(env);
    report(method, "the class has no static method of that name and signature");
    return std::nullopt;
  }
  return Method{owner, id, std::move(*signature)};
}

// Needs find()'s lock, as it changes classes_. A local reference is good only on its own thread
// and for a limited time, so the class is kept by a global one, which the destructor deletes.
jclass JniHostCalls::classAt(JNIEnv* env, const std::string& path) {
  if (const auto it = classes_.find(path); it != classes_.end()) {
    return it->second;
  }
  const LocalRef local(env, env->FindClass(path.c_str()));
  if (local.get() == nullptr) {
    return nullptr;  // not cached: the failure is reported for each method that wants it
  }
  const auto owner = static_cast<jclass>(env->NewGlobalRef(local.get()));
  classes_.emplace(path, owner);
  return owner;
}

std::string JniHostCalls::takeException(JNIEnv* env) {
  const LocalRef thrown(env, env->ExceptionOccurred());
  if (thrown.get() == nullptr) {
    return "no exception";
  }
  // Has to precede the toString call: JNI allows few functions while an exception is pending.
  env->ExceptionClear();
  if (toString_ == nullptr) {
    return "an exception";
  }
  const LocalRef text(env, env->CallObjectMethod(thrown.get(), toString_));
  // toString is Java code and can throw too; that second exception is cleared so that this
  // function leaves none pending.
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    return "an exception that cannot be described";
  }
  return javaText(env, static_cast<jstring>(text.get()));
}

}  // namespace platform::jni
