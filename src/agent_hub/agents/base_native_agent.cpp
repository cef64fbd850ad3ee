/*
 * Passes messages between the Android activity and the application: exit dialog, toast and device
 * id go out as calls on the current activity, while screenshot and media reports come in by name
 * and are raised on the hub's callback object. The activity is fetched anew for each call, so none
 * is held across activity changes.
 */
#include "agent_hub/agents/base_native_agent.h"

#include "agent_hub/util/file_util.h"
#include "agent_hub/util/json_util.h"
#include "platform/engine/application.h"

namespace Halvern::Agent {

BaseNativeAgent::BaseNativeAgent() {
  RegisterCallback("recvOnCreate", &BaseNativeAgent::recvOnCreate);
  RegisterCallback("onStartGame", &BaseNativeAgent::onStartGame);
  // Registered although it calls outward: the Android side can ask for the dialog by name, and the
  // request goes back to the activity's own method.
  RegisterCallback("showExitDialog", &BaseNativeAgent::showExitDialog);
  RegisterCallback("recvConfirmExit", &BaseNativeAgent::recvConfirmExit);
  RegisterCallback("recvScreenShotNoPermission", &BaseNativeAgent::recvScreenShotNoPermission);
  RegisterCallback("recvDetectScreenShot", &BaseNativeAgent::recvDetectScreenShot);
  RegisterCallback("recvMediaChange", &BaseNativeAgent::recvMediaChange);
}

std::shared_ptr<Platform::Android::JavaObject> BaseNativeAgent::CurrentActivity() {
  auto activity = Platform::Android::JavaBridge::CurrentActivity();
  // Thrown here so that callers can use the result without a null check; with no activity, the
  // call fails before anything is sent.
  if (!activity) throw Platform::NullReferenceException("The engine's Android player has no current activity.");
  return activity;
}

void BaseNativeAgent::recvOnCreate(const std::string&) {}

void BaseNativeAgent::onStartGame(const std::string&) {
  JsonUtil::SaveJson(0, Platform::Application::PersistentDataPath() + "/order_restore_times");
}

void BaseNativeAgent::showExitDialog(const std::string& extra) { CurrentActivity()->Call("showExitDialog", extra); }

// The text is ignored, so the report itself is the confirmation.
void BaseNativeAgent::recvConfirmExit(const std::string&) { Platform::Application::Quit(); }

void BaseNativeAgent::toast(const std::string& message) { CurrentActivity()->Call("toast", message); }

void BaseNativeAgent::InitScreenShotUtil(bool needRequestPermission) {
  // Scoped: the class reference goes when the call returns or throws.
  Platform::Android::JavaClass util(kScreenShotUtilClass);
  util.CallStatic("Init", needRequestPermission);
}

std::string BaseNativeAgent::getAndroidID() { return CurrentActivity()->CallStatic<std::string>("getAndroidID"); }

void BaseNativeAgent::recvScreenShotNoPermission(const std::string& extra) {
  Hub()->Callback().OnScreenShotNoPermission(extra);
}
void BaseNativeAgent::recvDetectScreenShot(const std::string& path) { Hub()->Callback().OnDetectScreenShot(path); }
void BaseNativeAgent::recvMediaChange(const std::string& urlStr) { Hub()->Callback().OnMediaChange(urlStr); }

}  // namespace Halvern::Agent
