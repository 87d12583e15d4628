#pragma once

#include <jni.h>

#include <string>
#include <string_view>
#include <vector>

#include "host/EmbeddedJvm.h"
#include "host/Host.h"

namespace simhost {

// The host as a real JVM inside this process: the Java host activity and ad SDK classes of
// host/java answer the game's host calls over JNI, and call its natives. Loading the host
// activity loads the game's library into the JVM, which binds the natives and sends every
// host call to the JVM from then on. One per process.
class JvmHost final : public Host {
 public:
  // `classPath` holds the Java host's classes. Throws std::runtime_error when the JVM cannot
  // be created or the game's library does not load into it.
  explicit JvmHost(const std::string& classPath);
  ~JvmHost() override;

  void setOpenMode(int mode) override;
  void setInterstitialAnswer(std::string text) override;
  void setIconAnswer(std::string text) override;
  void setBannerHeightAnswer(std::string text) override;

  // The JVM's classes are what they were compiled as.
  bool canChangeMethods() const override { return false; }
  bool setMethodPresent(std::string_view name, bool present) override;

  void deliverReward(RewardEvent event) override;
  void setGameSound(bool on) override;

 protected:
  std::vector<std::string> hostCalls() const override;

 private:
  jclass globalClass(const char* path);
  jmethodID staticMethod(jclass owner, const char* name, const char* signature);
  void setText(jmethodID setter, const std::string& text);
  // Throws std::runtime_error, naming `what`, when the Java side has thrown.
  void check(const char* what) const;

  EmbeddedJvm jvm_;
  JNIEnv* env_;
  jclass state_;
  jclass activity_;
  jclass reward_;
  jmethodID setOpenMode_;
  jmethodID setInterstitial_;
  jmethodID setIcon_;
  jmethodID setBannerHeight_;
  jmethodID calls_;
  jmethodID deliver_;
  jmethodID setGameSound_;
};

}  // namespace simhost
