// The system's one gateway to the channel SDKs of the build's distribution channel.
//
// Start-up: the app calls AgentHub::RegisterStartupHook() and registers the agent classes
// (Agent::AgentLinker::RegisterAgentClasses() and Agent::RegisterWrapperAgentClasses()) before it
// boots the engine. Before the first scene the hook records the main thread and creates the hub: a
// persistent scene object "AgentHub" with this component and the main-thread dispatcher. The hub
// reads the distro build configuration and creates one agent per entry of its four agent lists
// (a kind with no entries gets its Empty agent), each on a child object named "<Class>_<n>".
// When the Android side reports its agents ("recvAndroidAgentCreated"), every agent is linked to
// its Java twin and the Android side is asked to initialise the channel SDKs; the hub is ready
// (Inited) once every account and pay agent reports its SDK initialised.
//
//   auto hub = AgentHub::Instance();
//   auto login = hub->Callback().onLogin.Subscribe(...);
//   hub->Account()->callLogin("");
//   hub->callEnterGame("12", "Aria", "role-1");
//
// Thread: main thread only, except Instance (others may read it once the hub exists, never
// create it), the Callback events, doDestroy, MatchSkuFunc and CallJNIWithSafeThread. The
// operations check it at the door: another thread gets InvalidOperationException. Java calls
// raise what the bridge raises; the hub does not catch them.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "agent_hub/config/config_enums.h"
#include "agent_hub/managed_agent.h"
#include "agent_hub/sdk_callback.h"
#include "agent_hub/user_info.h"
#include "platform/base/errors.h"
#include "platform/base/event.h"
#include "platform/engine/scene_object.h"

namespace Halvern {

namespace Agent {
class BaseAccountAgent;
class BasePayAgent;
class BaseAdAgent;
class BaseSpecialAgent;
}  // namespace Agent

class AgentHub : public Platform::Component {
 public:
  // The kinds of agent, in creation and link order.
  enum class Kind { Account, Pay, Ad, Special };

  AgentHub();
  ~AgentHub() override;

  // ---- start-up and lifetime ----
  // Adds CreateHubOnStart to the engine's before-first-scene hooks.
  static void RegisterStartupHook();
  // The start-up hook: InitMainThread, then Instance.
  static void CreateHubOnStart();
  // Records the calling thread as mainThread ("[MT]Get MainThread Finish Current ThreadID:<id>").
  static void InitMainThread();
  static void SetMainThreadId(std::thread::id thread);
  static std::thread::id mainThread();

  // The hub. On the main thread it is made when there is none (or its object was destroyed).
  // Elsewhere it is null until the main thread made it, and that read is logged.
  static std::shared_ptr<AgentHub> Instance();

  // Run when the hub is destroyed; other parts add their disposal.
  static Platform::Event<>& doDestroy();
  // Compares two item configurations for the aggregation pay agent; set by the game logic.
  static SettableFunction<bool(const std::string&, const std::string&)>& MatchSkuFunc();

  // ---- state ----
  // True when no account or pay agent reports SdkInited false (so true without agents).
  bool Inited() const;
  SdkCallback& Callback() { return *callback_; }
  // The player and role data sent to the Android side.
  Sdk::Agent::Param::UserInfo userInfo;
  bool unityAgentsCreated() const { return unity_agents_created_; }
  bool androidAgentsCreated() const { return android_agents_created_; }

  // ---- agents ----
  // The first agent of the kind; InvalidOperationException when the kind has none.
  template <typename T = Agent::BaseAccountAgent>
  std::shared_ptr<T> Account() const { return As<T>(First(Kind::Account)); }
  template <typename T = Agent::BasePayAgent>
  std::shared_ptr<T> Pay() const { return As<T>(First(Kind::Pay)); }
  template <typename T = Agent::BaseAdAgent>
  std::shared_ptr<T> Ad() const { return As<T>(First(Kind::Ad)); }
  template <typename T = Agent::BaseSpecialAgent>
  std::shared_ptr<T> Special() const { return As<T>(First(Kind::Special)); }

  // The first agent of the kind whose configuration carries universalType; null when none.
  template <typename T = Agent::BaseAccountAgent>
  std::shared_ptr<T> GetAccountAgent(Config::UniversalSdkType universalType) const {
    return As<T>(FindByType(Kind::Account, universalType));
  }
  template <typename T = Agent::BasePayAgent>
  std::shared_ptr<T> GetPayAgent(Config::UniversalSdkType universalType) const {
    return As<T>(FindByType(Kind::Pay, universalType));
  }
  template <typename T = Agent::BaseAdAgent>
  std::shared_ptr<T> GetAdAgent(Config::UniversalSdkType universalType) const {
    return As<T>(FindByType(Kind::Ad, universalType));
  }
  // A special agent, despite the name.
  template <typename T = Agent::BaseSpecialAgent>
  std::shared_ptr<T> GetPaySpecialAgent(Config::UniversalSdkType universalType) const {
    return As<T>(FindByType(Kind::Special, universalType));
  }

  // Every created agent that is a T, in creation order.
  template <typename T>
  std::vector<std::shared_ptr<T>> GetAgents() const {
    OnMainThread("AgentHub.GetAgents");
    std::vector<std::shared_ptr<T>> out;
    for (const auto& entry : all_)
      if (auto agent = std::dynamic_pointer_cast<T>(entry.component)) out.push_back(std::move(agent));
    return out;
  }
  template <typename T>
  std::shared_ptr<T> GetAgent() const {
    auto agents = GetAgents<T>();
    return agents.empty() ? nullptr : agents.front();
  }
  template <typename T>
  std::vector<std::shared_ptr<T>> GetInterfaces() const {
    return GetAgents<T>();
  }
  // The agents of one kind, in creation order.
  std::vector<std::shared_ptr<Platform::Component>> AgentsOf(Kind kind) const;

  // Creates the agents from the build configuration, once per hub, then runs the link step.
  // Raises what reading the configuration raises.
  void CreateAgents();
  // The link step: when the agents exist and the Android side reported its own, links every
  // agent to its twin and calls callInitSdk.
  void LinkAgentsAndInit();
  // Links every agent again (no flags, no callInitSdk).
  void LinkAgents();
  // "com.korvane.sdk.agent." + the twin's AndroidAgentType name + "Agent"; empty when the agent
  // has no configuration or its type is None.
  static std::string GetAndroidAgentName(const Agent::ManagedAgent* agent);

  // Runs action, which calls into Java, from any thread: a thread other than the main thread is
  // attached for it and detached afterwards, also when action throws.
  static void CallJNIWithSafeThread(const std::function<void()>& action);
  // Attaches the calling thread unless it is the main thread; true when this call attached it
  // (an attach that fails or throws counts as not attached).
  static bool TryAttachCurrentThreadToJvm();

  // ---- calls into the Android activity (on the calling thread) ----
  // The current activity, taken from the engine's Android player on first use and kept until the
  // hub is destroyed. NullReferenceException when the player has none (the next use tries again).
  std::shared_ptr<Platform::Android::JavaObject> Activity();
  // Logs "callInitSdk" and asks the Android side to initialise the channel SDKs.
  virtual void callInitSdk();
  void toast(const std::string& message);
  // The game events merge their arguments into userInfo (empty ones change nothing) and send the
  // JSON of the whole userInfo.
  void callEnterServer(const std::string& serverId, const std::string& serverName);
  void callCreateRole(const std::string& roleId, const std::string& roleName);
  void callEnterGame(const std::string& roleLevel, const std::string& roleName, const std::string& roleId);
  void callRoleLevelUp(const std::string& roleLevel);
  bool callCanShowExitDialog();
  std::string callGetChannelId();
  std::string callGetChannelTag();
  std::string callGetProduct();
  void callShowPrivacy();
  std::string callGetPrivacyJsonInfo(const std::string& key);
  std::string callGetProtocolsJson();
  void callInitAudioFocusAgent();
  bool callRequestAudioFocus();
  void callAbandonAudioFocus();
  std::string callGetOldHistoryOrderList();
  void callSetGameVersion(const std::string& gameVersion);
  std::string callGetGameVersion();

  // ---- callbacks from the Android side (engine messages to "AgentHub") ----
  // Marks the Android agents as created and runs the link step (the text is ignored).
  void recvAndroidAgentCreated(const std::string& arg);
  void recvAudioFocusResult(const std::string& arg);
  void recvDisAgreePrivacy(const std::string& arg);
  void recvCancelUpdate(const std::string& arg);
  virtual void recvConfigurationChanged(const std::string& arg);

 protected:
  void OnCreate() override;
  void OnFixedUpdate() override;
  void OnFocus(bool has_focus) override;
  void OnDestroy() override;

 private:
  struct Entry {
    std::shared_ptr<Platform::Component> component;
    Agent::ManagedAgent* agent = nullptr;
  };

  static void OnMainThread(const char* what);
  template <typename T>
  static std::shared_ptr<T> As(const std::shared_ptr<Platform::Component>& component) {
    return std::dynamic_pointer_cast<T>(component);
  }
  std::shared_ptr<Platform::Component> First(Kind kind) const;
  std::shared_ptr<Platform::Component> FindByType(Kind kind, Config::UniversalSdkType type) const;
  std::vector<Entry>& ListOf(Kind kind) { return lists_[static_cast<size_t>(kind)]; }
  const std::vector<Entry>& ListOf(Kind kind) const { return lists_[static_cast<size_t>(kind)]; }

  template <typename ConfigT>
  void CreateKind(Kind kind, const std::vector<std::optional<ConfigT>>& configured);
  // One agent of kind from config (null: the list's item was null); nothing (after the logs the
  // failure calls for) when it cannot be made.
  std::optional<Entry> CreateAgent(Kind kind, std::shared_ptr<Config::AgentConfig> config);
  void LinkAll();
  void SendGameEvent(const char* method);

  std::unique_ptr<SdkCallback> callback_;
  std::vector<Entry> all_;
  std::vector<Entry> lists_[4];
  std::shared_ptr<Platform::Android::JavaObject> activity_;
  bool unity_agents_created_ = false;
  bool android_agents_created_ = false;
};

}  // namespace Halvern
