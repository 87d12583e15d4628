#include "host/EmbeddedJvm.h"

#include <stdexcept>
#include <vector>

namespace simhost {

EmbeddedJvm::EmbeddedJvm(const std::string& classPath) {
  std::string classPathOption = "-Djava.class.path=" + classPath;
  // -Xrs leaves the process's signals to the process; the JVM still handles its own faults.
  std::vector<JavaVMOption> options{{classPathOption.data(), nullptr},
                                    {const_cast<char*>("-Xrs"), nullptr}};
  JavaVMInitArgs args{JNI_VERSION_1_8, static_cast<jint>(options.size()), options.data(),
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
