/*
 * Starts a JVM with the given class path and options, and destroys it with the object.
 */
#include "host/EmbeddedJvm.h"

#include <stdexcept>
#include <vector>

namespace simhost {

EmbeddedJvm::EmbeddedJvm(const std::string& classPath, std::vector<std::string> options) {
  options.push_back("-Djava.class.path=" + classPath);
  // Leaves the process's signals to the process; the JVM still handles its own faults.
  options.emplace_back("-Xrs");
  std::vector<JavaVMOption> jvmOptions;
  // A `JavaVMOption` only points at the text, so `options` must be complete before this loop and
  // stay unchanged until the JVM is created.
  for (std::string& option : options) {
    jvmOptions.push_back({option.data(), nullptr});
  }
  JavaVMInitArgs args{JNI_VERSION_1_8, static_cast<jint>(jvmOptions.size()), jvmOptions.data(),
                      JNI_FALSE};
  if (const jint code = JNI_CreateJavaVM(&vm_, reinterpret_cast<void**>(&env_), &args);
      code != JNI_OK) {
    throw std::runtime_error("the JVM cannot be created (JNI error " + std::to_string(code) + ")");
  }
}

EmbeddedJvm::~EmbeddedJvm() {
  vm_->DestroyJavaVM();
}

}  // namespace simhost
