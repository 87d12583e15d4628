/*
 * Binds C++ functions to Java native methods class by class. A failure is printed and remembered
 * in the result while the loop carries on, so one run reports each class and method that does not
 * match.
 */
#include "platform/jni/natives.h"

#include <iostream>

namespace platform::jni {

bool registerNatives(JNIEnv* env, std::span<const NativeClass> classes) {
  bool bound = true;
  for (const NativeClass& owner : classes) {
    const jclass found = env->FindClass(owner.path);
    if (found == nullptr) {
      // FindClass leaves an exception pending, and the next JNI calls need it gone.
      env->ExceptionClear();
      std::cerr << "natives of " << owner.path << ": no such class\n";
      bound = false;
      continue;
    }
    // One at a time, so that the report names the native that does not match.
    for (const NativeMethod& method : owner.methods) {
      const JNINativeMethod entry{const_cast<char*>(method.name),
                                  const_cast<char*>(method.signature), method.function};
      if (env->RegisterNatives(found, &entry, 1) != JNI_OK) {
        env->ExceptionClear();
        std::cerr << "natives of " << owner.path << ": no native method " << method.name
                  << method.signature << " to bind\n";
        bound = false;
      }
    }
    env->DeleteLocalRef(found);
  }
  return bound;
}

}  // namespace platform::jni
