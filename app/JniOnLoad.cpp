// The library's entry when a JVM loads it: the game's natives are bound by name and signature,
// so a native that does not match its Java declaration fails the load with a report, and from
// then on host calls go to the JVM.
#include <jni.h>

#include <memory>

#include "platform/ProductSettings.h"
#include "platform/host.h"
#include "platform/jni/host_calls.h"
#include "platform/jni/natives.h"
#include "platform/natives.h"

namespace {

void* native(void (*function)(JNIEnv*, jclass)) {
  return reinterpret_cast<void*>(function);
}

bool loaded(JavaVM* vm) {
  JNIEnv* env = nullptr;
  if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) {
    return false;
  }
  const platform::jni::NativeClass natives[] = {
      {product::kHostActivityClassPath,
       {{"soundOn", "()V", native(&Java_org_stylegame_app_AppActivity_soundOn)},
        {"soundOff", "()V", native(&Java_org_stylegame_app_AppActivity_soundOff)}}},
      {product::kAdRewardClassPath,
       {{"BannerlyOnRewardADLoaded", "()V",
         native(&Java_org_stylegame_ads_RewardVideo_BannerlyOnRewardADLoaded)},
        {"BannerlyOnRewardAdFailedToLoad", "()V",
         native(&Java_org_stylegame_ads_RewardVideo_BannerlyOnRewardAdFailedToLoad)},
        {"BannerlyOnUserEarnedReward", "()V",
         native(&Java_org_stylegame_ads_RewardVideo_BannerlyOnUserEarnedReward)}}},
  };
  if (!platform::jni::registerNatives(env, natives)) {
    return false;
  }
  platform::setHostBackend(std::make_unique<platform::jni::JniHostCalls>(vm));
  return true;
}

}  // namespace

// A shared library's entry, and that of the same library linked into the program ("game"),
// which must ask for a later JNI version.
extern "C" {
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
  return loaded(vm) ? JNI_VERSION_1_6 : JNI_ERR;
}
JNIEXPORT jint JNICALL JNI_OnLoad_game(JavaVM* vm, void*) {
  return loaded(vm) ? JNI_VERSION_1_8 : JNI_ERR;
}
}
