#pragma once

#include <jni.h>

namespace platform::jni {

// The calling thread's JNI environment. A thread the JVM does not know is attached on its first
// call and detached when it ends. Null when the thread cannot be attached.
JNIEnv* threadEnv(JavaVM* vm);

}  // namespace platform::jni
