#pragma once

#include <jni.h>

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/host_calls.h"
#include "platform/host.h"

namespace platform::jni {

// Host calls as static methods of Java classes. Classes are held as global references and
// method ids cached, so a method is looked up once; a lookup that fails (no class, no method
// of that name and signature) is reported once and every call of it gives the neutral result.
// A Java exception is cleared after the call and reported, and the call gives the neutral
// result. Texts travel as UTF-16. Any thread may call: one the JVM does not know is attached.
class JniHostCalls final : public HostBackend {
 public:
  // Needs a JVM that outlives the back end.
  explicit JniHostCalls(JavaVM* vm);
  ~JniHostCalls() override;
  JniHostCalls(const JniHostCalls&) = delete;
  JniHostCalls& operator=(const JniHostCalls&) = delete;

  std::optional<engine::HostResult> call(const engine::HostMethodId& method,
                                         const std::vector<engine::HostArg>& args) override;

 private:
  struct Method {
    jclass owner = nullptr;  // a global reference held in classes_
    jmethodID id = nullptr;
    engine::ParsedSignature signature;
  };
  struct IdHash {
    std::size_t operator()(const engine::HostMethodId& id) const;
  };

  // The method, looked up on first use; null when it cannot be called.
  const Method* find(JNIEnv* env, const engine::HostMethodId& method);
  std::optional<Method> lookUp(JNIEnv* env, const engine::HostMethodId& method);
  // A global reference to the class, or null when there is none (the failure is left pending).
  jclass classAt(JNIEnv* env, const std::string& path);
  engine::HostResult invoke(JNIEnv* env, const Method& method, const jvalue* args);
  // Clears the pending exception and tells what it was.
  std::string takeException(JNIEnv* env);

  JavaVM* vm_;
  // Tells this back end from any other one made later at the same address.
  std::uint64_t serial_;
  jmethodID toString_ = nullptr;  // java.lang.Object.toString
  std::mutex mutex_;
  std::unordered_map<std::string, jclass> classes_;
  std::unordered_map<engine::HostMethodId, std::optional<Method>, IdHash> methods_;
};

}  // namespace platform::jni
