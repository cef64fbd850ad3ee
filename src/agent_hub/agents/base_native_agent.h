// The receiver of the Android activity's lifecycle, screenshot and media callbacks. The hub never
// creates one: the app adds it to an object of its choice and the Android side addresses that
// object's path. Its callbacks are onStartGame, showExitDialog, recvOnCreate, recvConfirmExit,
// recvScreenShotNoPermission, recvDetectScreenShot and recvMediaChange.
#pragma once

#include <string>

#include "agent_hub/agents/sdk_agent.h"

namespace Halvern::Agent {

class BaseNativeAgent : public SdkAgent {
 public:
  BaseNativeAgent();

  virtual void recvOnCreate(const std::string& extra);
  // Writes the JSON number 0 to "/order_restore_times" under the persistent data folder.
  virtual void onStartGame(const std::string& extra);
  // The activity's "showExitDialog"(extra).
  virtual void showExitDialog(const std::string& extra);
  // Quits the application.
  virtual void recvConfirmExit(const std::string& extra);
  // The activity's "toast"(message).
  virtual void toast(const std::string& message);
  // The static "Init"(needRequestPermission) of com.korvanesdk.sdkbridge.util.ScreenShotUtil. The
  // class handle is released after the call, also when it throws; the error reaches the caller.
  virtual void InitScreenShotUtil(bool needRequestPermission);

  // The static "getAndroidID" of the activity's class.
  std::string getAndroidID();
  std::string getDeviceId() { return {}; }

  void recvScreenShotNoPermission(const std::string& extra);
  void recvDetectScreenShot(const std::string& path);
  void recvMediaChange(const std::string& urlStr);

  static constexpr const char* kScreenShotUtilClass = "com.korvanesdk.sdkbridge.util.ScreenShotUtil";

 private:
  // The current activity; NullReferenceException when the player has none.
  static std::shared_ptr<Platform::Android::JavaObject> CurrentActivity();
};

}  // namespace Halvern::Agent
