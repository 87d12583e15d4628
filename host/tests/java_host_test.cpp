#include <gtest/gtest.h>

#include <string>

#include "engine/host_calls.h"
#include "host/EmbeddedJvm.h"
#include "host/SimHost.h"

namespace {

// A method added to one host and not the other would make the game meet two different hosts:
// the Java host must offer every static method of the simulated one, by the same signature.
TEST(JavaHost, OffersEveryMethodOfTheSimulatedHost) {
  const simhost::EmbeddedJvm jvm(HOST_JAR);
  JNIEnv* env = jvm.env();
  for (const engine::HostMethodId& id : simhost::SimHost::methods()) {
    const jclass owner = env->FindClass(id.classPath.c_str());
    ASSERT_NE(owner, nullptr) << id.classPath;
    EXPECT_NE(env->GetStaticMethodID(owner, id.name.c_str(), id.signature.c_str()), nullptr)
        << id.classPath << "." << id.name << id.signature << " is not in the Java host";
    env->ExceptionClear();
    env->DeleteLocalRef(owner);
  }
}

}  // namespace
