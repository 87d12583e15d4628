#pragma once

#include <jni.h>

#include <span>
#include <vector>

namespace platform::jni {

struct NativeMethod {
  const char* name;
  const char* signature;
  void* function;
};

// The native methods one Java class declares and the functions that carry them out.
struct NativeClass {
  const char* path;
  std::vector<NativeMethod> methods;
};

// Binds every native of every class, for a library's JNI_OnLoad; false, with each failure
// reported, when a class or one of its natives cannot be found, so that loading fails.
bool registerNatives(JNIEnv* env, std::span<const NativeClass> classes);

}  // namespace platform::jni
