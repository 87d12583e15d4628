/*
 * Gives a thread its JNI environment, attaching it when the JVM does not know it. A thread-local
 * object makes the attachment and undoes it at thread exit; a thread the JVM already knew is not
 * detached here.
 */
#include "platform/jni/thread_env.h"

namespace platform::jni {

namespace {

// A thread of our own, attached for as long as it runs.
class AttachedThread {
 public:
  explicit AttachedThread(JavaVM* vm) : vm_(vm) {
    JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("game"), nullptr};
    if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&env_), &args) != JNI_OK) {
      env_ = nullptr;
    }
  }
  ~AttachedThread() {
    if (env_ != nullptr) {
      vm_->DetachCurrentThread();
    }
  }
  AttachedThread(const AttachedThread&) = delete;
  AttachedThread& operator=(const AttachedThread&) = delete;

  JNIEnv* env() const { return env_; }

 private:
  JavaVM* vm_;
  JNIEnv* env_ = nullptr;
};

}  // namespace

JNIEnv* threadEnv(JavaVM* vm) {
  JNIEnv* env = nullptr;
  if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK) {
    return env;
  }
  // Built once per thread, so a failed attachment is not tried again on that thread.
  thread_local AttachedThread attached(vm);
  return attached.env();
}

}  // namespace platform::jni
