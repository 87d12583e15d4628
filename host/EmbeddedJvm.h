#pragma once

#include <jni.h>

#include <string>
#include <vector>

namespace simhost {

// A JVM created inside this process, as the host's own process has one. A process has one
// JVM at most, and none again once it is destroyed.
class EmbeddedJvm {
 public:
  // Classes come from `classPath` (paths joined by ':'); `options` are further JVM options,
  // such as "-Dname=value". Throws std::runtime_error when the JVM cannot be created.
  explicit EmbeddedJvm(const std::string& classPath, std::vector<std::string> options = {});
  ~EmbeddedJvm();
  EmbeddedJvm(const EmbeddedJvm&) = delete;
  EmbeddedJvm& operator=(const EmbeddedJvm&) = delete;

  JavaVM* vm() const { return vm_; }
  // The environment of the thread that created the JVM.
  JNIEnv* env() const { return env_; }

 private:
  JavaVM* vm_ = nullptr;
  JNIEnv* env_ = nullptr;
};

}  // namespace simhost
