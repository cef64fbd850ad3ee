/*
 * Implements what the agents share: their name, their configuration and the handle of their twin.
 * The object gets its name at creation, Setup stores the configuration, and LinkAgent then sends
 * both the object's path and the parameters to the twin. Access to the twin goes through
 * androidAgent, which logs and returns null while nothing is linked.
 */
#include "agent_hub/agents/sdk_agent.h"

#include <cxxabi.h>

#include <cstdlib>

#include "agent_hub/util/json_util.h"
#include "platform/base/log.h"

namespace Halvern::Agent {

// The pointer names a virtual method, so the message runs a subclass's override where there is
// one.
SdkAgent::SdkAgent() { RegisterCallback("recvSdkInitSuccess", &SdkAgent::recvSdkInitSuccess); }

SdkAgent::~SdkAgent() = default;

// Cuts the namespaces off the runtime type: "Halvern::Agent::EmptyPayAgent" becomes
// "EmptyPayAgent". The result is cached, so it must not be called from a constructor, where typeid
// still gives the base class and that name would stick.
std::string SdkAgent::ClassName() const {
  if (class_name_.empty()) {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string full = status == 0 && demangled ? demangled : mangled;
    // __cxa_demangle allocates with malloc, so free is the match; on failure the pointer is null,
    // which free accepts.
    std::free(demangled);
    size_t colon = full.rfind("::");
    class_name_ = colon == std::string::npos ? full : full.substr(colon + 2);
  }
  return class_name_;
}

void SdkAgent::OnCreate() {
  // "<Class>_<n>" with the smallest n that no sibling carries yet.
  Platform::SceneObject* object = Object();
  Platform::SceneObject* parent = object->Parent();
  const std::string prefix = ClassName() + "_";
  for (int n = 0;; ++n) {
    std::string name = prefix + std::to_string(n);
    bool taken = false;
    // Without a parent there are no siblings to compare, so the name ends in "_0".
    if (parent)
      for (const auto& sibling : parent->Children())
        if (sibling.get() != object && sibling->Name() == name) taken = true;
    if (!taken) {
      object->SetName(std::move(name));
      return;
    }
  }
}

void SdkAgent::Setup(std::shared_ptr<Config::AgentConfig> config) {
  agentConfig = std::move(config);
  Init();
}

void SdkAgent::LinkAgent(std::shared_ptr<Platform::Android::JavaObject> androidAgent) {
  if (!androidAgent) {
    Platform::Log::Error(Name() + " Link Failed : AndroidAgent is Null!");
    return;
  }
  // The same handle may be linked again; disposing it then would release the one about to be used.
  if (android_agent_ && android_agent_ != androidAgent) android_agent_->Dispose();
  android_agent_ = std::move(androidAgent);
  const std::string path = Object() ? Object()->Path() : std::string();
  Platform::Log::Info(ClassName() + " Path Is " + path);
  // The parameters go to the twin, which needs them; they hold channel secrets and are never logged.
  std::string params =
      agentConfig ? JsonUtil::ToJson(agentConfig->sdkParams) : std::string();
  android_agent_->Call("callLinkAgent", path, params);
}

std::shared_ptr<Platform::Android::JavaObject> SdkAgent::androidAgent() const {
  if (!android_agent_)
    Platform::Log::Error(ClassName() + "'s AndroidAgent not linked, but still try to access it. ");
  return android_agent_;
}

void SdkAgent::recvSdkInitSuccess(const std::string&) { SetSdkInited(true); }

Platform::Android::JavaRef SdkAgent::GetRawObject() const {
  auto twin = androidAgent();
  return twin ? twin->GetRawObject() : 0;
}

Platform::Android::JavaRef SdkAgent::GetRawClass() const {
  auto twin = androidAgent();
  return twin ? twin->GetRawClass() : 0;
}

void SdkAgent::InvokeSdkMethod(const std::string& methodName, const std::string& arg) {
  if (!HandlesMessage(methodName)) {
    Platform::Log::Error("Method not found : " + methodName + " in " + ClassName());
    return;
  }
  // Runs the callback at once, without waiting for an engine frame.
  DeliverMessage(methodName, arg);
}

void SdkAgent::OnDestroy() {
  if (android_agent_) {
    android_agent_->Dispose();
    // Cleared so that later calls take the unlinked path and do not reach a disposed handle.
    android_agent_ = nullptr;
  }
}

}  // namespace Halvern::Agent
