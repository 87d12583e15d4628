#pragma once

#include <jni.h>

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/EmbeddedJvm.h"
#include "host/Host.h"

namespace simhost {

// The host as a real JVM inside this process: the Java host activity and ad SDK classes of
// host/java answer the game's host calls over JNI, and call its natives. The JVM starts when
// the game launches (or the host is first asked to act): loading the host activity loads the
// game's library into it, which binds the natives and sends every host call to the JVM from
// then on. Methods are taken away before that, as the JVM defines the host's classes without
// them. One per process.
class JvmHost final : public Host {
 public:
  // `classPath` holds the Java host's classes.
  explicit JvmHost(std::string classPath);
  ~JvmHost() override;

  void setOpenMode(int mode) override;
  void setInterstitialAnswer(std::string text) override;
  void setIconAnswer(std::string text) override;
  void setBannerHeightAnswer(std::string text) override;

  bool changesMethodsAfterLaunch() const override { return false; }
  // False once the JVM has started, and for a method the host does not know (the Java host
  // offers the methods of the simulated one).
  bool setMethodPresent(std::string_view name, bool present) override;

  // Throws std::runtime_error when the JVM cannot be created or the game's library does not
  // load into it.
  void launching() override;
  void deliverReward(RewardEvent event) override;
  void setGameSound(bool on) override;

 protected:
  // The Java host keeps its own record of the calls; the new ones join the log.
  void catchUp() const override;

 private:
  // The running JVM and what the host uses of its Java side.
  class Session;

  Session& session();

  std::string classPath_;
  std::set<std::string> missing_;
  int openMode_ = 0;
  std::string interstitial_;
  std::string icon_;
  std::string bannerHeight_ = "0";
  std::unique_ptr<Session> session_;
  mutable std::size_t callsCaughtUp_ = 0;  // calls of the Java record already in the log
};

}  // namespace simhost
