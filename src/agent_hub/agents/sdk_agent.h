// The base of every agent: the system's adapter to one channel SDK, a component on a child
// object of the agent hub, linked to a twin object on the Android side that wraps the SDK.
//
// The system calls the agent's "call..." operations and the agent forwards them to its twin
// through the bridge below. The twin answers with "recv..." callbacks: engine messages addressed
// to the agent's object path ("AgentHub/<Class>_<n>"), each with one text. Only the callback
// names an agent class registers (RegisterCallback) can be reached that way; the Java side
// cannot call any other method of the agent.
//
// Life: the creation step names the object "<Class>_<n>" (the smallest n its parent has no child
// of); Setup stores the configuration and runs Init; LinkAgent keeps the twin and sends it
// "callLinkAgent" with the object path and the JSON of sdkParams (values never logged);
// recvSdkInitSuccess sets SdkInited; the destroy step releases the twin.
//
// Java bridge: on an unlinked agent every call logs "<Class>'s AndroidAgent not linked, but still
// try to access it. " and does nothing or answers the default (false, 0, "", null). On a linked
// one it raises what the bridge raises (a missing method, a Java exception).
#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "agent_hub/agent_hub.h"
#include "agent_hub/config/agent_config.h"
#include "agent_hub/managed_agent.h"
#include "platform/android/java_bridge.h"
#include "platform/engine/scene_object.h"

namespace Halvern::Agent {

class SdkAgent : public Platform::Component, public ManagedAgent {
 public:
  SdkAgent();
  ~SdkAgent() override;

  // ---- ManagedAgent ----
  std::string ClassName() const override;
  void Setup(std::shared_ptr<Config::AgentConfig> config) override;
  const Config::AgentConfig* Configuration() const override { return agentConfig.get(); }
  void LinkAgent(std::shared_ptr<Platform::Android::JavaObject> androidAgent) override;
  bool SdkInited() const override { return sdk_inited_; }

  // The configuration entry the agent was made from; null before Setup.
  std::shared_ptr<Config::AgentConfig> agentConfig;

  virtual void SetSdkInited(bool inited) { sdk_inited_ = inited; }
  bool Linked() const { return android_agent_ != nullptr; }
  // The hub (AgentHub::Instance).
  std::shared_ptr<AgentHub> Hub() const { return AgentHub::Instance(); }
  // The linked twin; null, after the not-linked error log, when none is linked.
  std::shared_ptr<Platform::Android::JavaObject> androidAgent() const;

  // Sets SdkInited (the text is ignored).
  virtual void recvSdkInitSuccess(const std::string& arg);

  // ---- Java bridge ----
  // Calls the twin's method with the arguments (a vector of texts is one array argument).
  template <typename R = void, typename... Args>
  R Call(const std::string& methodName, Args&&... args) const {
    auto twin = androidAgent();
    if (!twin) return Default<R>();
    return twin->Call<R>(methodName, std::forward<Args>(args)...);
  }
  // A static method of the twin's class.
  template <typename R = void, typename... Args>
  R CallStatic(const std::string& methodName, Args&&... args) const {
    auto twin = androidAgent();
    if (!twin) return Default<R>();
    return twin->CallStatic<R>(methodName, std::forward<Args>(args)...);
  }
  template <typename F>
  F Get(const std::string& fieldName) const {
    auto twin = androidAgent();
    return twin ? twin->Get<F>(fieldName) : F{};
  }
  template <typename F>
  F GetStatic(const std::string& fieldName) const {
    auto twin = androidAgent();
    return twin ? twin->GetStatic<F>(fieldName) : F{};
  }
  template <typename F>
  void Set(const std::string& fieldName, F&& value) const {
    if (auto twin = androidAgent()) twin->Set(fieldName, std::forward<F>(value));
  }
  template <typename F>
  void SetStatic(const std::string& fieldName, F&& value) const {
    if (auto twin = androidAgent()) twin->SetStatic(fieldName, std::forward<F>(value));
  }
  // The twin's raw object and class references; 0 when unlinked.
  Platform::Android::JavaRef GetRawObject() const;
  Platform::Android::JavaRef GetRawClass() const;

  // Runs the callback this agent registered under methodName with arg, as a message from the
  // twin would; any other name logs "Method not found : <name> in <Class>" and does nothing.
  void InvokeSdkMethod(const std::string& methodName, const std::string& arg);

 protected:
  // Runs when Setup stored the configuration; nothing in the base. The hub is not Instance yet
  // while it runs, so Init must not reach it.
  virtual void Init() {}
  void OnCreate() override;
  void OnDestroy() override;

  // Makes callback reachable by the twin's engine messages named name.
  template <typename T>
  void RegisterCallback(std::string name, void (T::*callback)(const std::string&)) {
    static_assert(std::is_base_of_v<SdkAgent, T>);
    RegisterMessage(std::move(name), [this, callback](const std::string& arg) {
      (static_cast<T*>(this)->*callback)(arg);
    });
  }
  // A callback that takes no text: the message's text is ignored.
  template <typename T>
  void RegisterCallback(std::string name, void (T::*callback)()) {
    static_assert(std::is_base_of_v<SdkAgent, T>);
    RegisterMessage(std::move(name),
                    [this, callback](const std::string&) { (static_cast<T*>(this)->*callback)(); });
  }
  // This agent as the shared handle of type T the callback events carry.
  template <typename T>
  std::shared_ptr<T> Self() {
    return std::dynamic_pointer_cast<T>(shared_from_this());
  }

 private:
  template <typename R>
  static R Default() {
    if constexpr (!std::is_void_v<R>) return R{};
  }

  std::shared_ptr<Platform::Android::JavaObject> android_agent_;
  bool sdk_inited_ = false;
  mutable std::string class_name_;
};

}  // namespace Halvern::Agent
