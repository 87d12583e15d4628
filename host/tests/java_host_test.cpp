#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/host_calls.h"
#include "host/EmbeddedJvm.h"
#include "host/SimHost.h"
#include "platform/HostMethods.h"

namespace {

// A method the game calls and the Java host lacks would make the game meet two different hosts:
// the Java host must offer every method of the game's table, by the same signature, as the
// simulated host does.
TEST(JavaHost, OffersEveryMethodTheGameCalls) {
  const simhost::EmbeddedJvm jvm(HOST_JAR);
  JNIEnv* env = jvm.env();
  const std::vector<engine::HostMethodId> simulated = simhost::SimHost::methods();
  for (const HostMethod& method : kHostMethods) {
    const engine::HostMethodId id{std::string(method.classPath()), std::string(method.name),
                                  std::string(method.signature)};
    EXPECT_NE(std::find(simulated.begin(), simulated.end(), id), simulated.end())
        << id.name << " is not in the simulated host";
    const jclass owner = env->FindClass(id.classPath.c_str());
    ASSERT_NE(owner, nullptr) << id.classPath;
    EXPECT_NE(env->GetStaticMethodID(owner, id.name.c_str(), id.signature.c_str()), nullptr)
        << id.classPath << "." << id.name << id.signature << " is not in the Java host";
    env->ExceptionClear();
    env->DeleteLocalRef(owner);
  }
}

}  // namespace
