/*
 * Keeps one hub component that builds the account, pay, ad and special agents from the distro
 * configuration, pairs them with their Android counterparts and carries game events and queries to
 * the Android activity. The startup hook records the main thread and reads Instance, which creates
 * the hub; its creation step adds the dispatcher and then the agents. Linking and the SDK's init
 * call wait until the agents here and those on the Android side both exist, whichever side is
 * ready first. The slot with the hub and the main thread's id is guarded by a mutex because other
 * threads read it, while the agent lists and the activity belong to the main thread. Android's
 * answers come back as named messages that the constructor registers.
 */
#include "agent_hub/agent_hub.h"

#include <mutex>
#include <sstream>

#include "agent_hub/config/sdk_config_manager.h"
#include "agent_hub/korvane_main_thread_dispatcher.h"
#include "agent_hub/util/native_util.h"
#include "agent_hub/util/agent_hub_destroy.h"
#include "agent_hub/util/reflection_util.h"
#include "agent_hub/util/throttle_utils.h"
#include "platform/android/java_bridge.h"
#include "platform/async/main_thread.h"
#include "platform/base/log.h"
#include "platform/base/process_state.h"
#include "platform/base/text.h"
#include "platform/engine/engine.h"

namespace Halvern {
namespace {

using Platform::Android::JavaBridge;
using Platform::Android::JavaObject;

// Put before a configured agent name to form the key looked up in the type registry: "FooAgent" is
// searched as "Halvern.Agent.FooAgent".
constexpr std::string_view kAgentNamespace = "Halvern.Agent.";
constexpr std::string_view kTwinPackage = "com.korvane.sdk.agent.";

struct HubSlot {
  std::mutex mu;
  std::shared_ptr<AgentHub> hub;
  // The hub whose creation step runs: a read of Instance from inside it gets this one instead of
  // making a second hub.
  std::shared_ptr<AgentHub> building;
  std::thread::id main_thread;
};

HubSlot& Slot() {
  // Never deleted, so a thread still running at process exit can lock the mutex after static
  // objects are gone.
  static auto* slot = new HubSlot;
  return *slot;
}

// The hub's object goes with the engine's reset; the slot lets go of it first.
const bool registered = Platform::ProcessState::Register("agent_hub.hub", [] {
  auto& slot = Slot();
  std::lock_guard lock(slot.mu);
  slot.hub = nullptr;
  slot.building = nullptr;
  slot.main_thread = std::thread::id();
  // Only the content is cleared; the function object itself lives on, so references handed out
  // earlier stay valid.
  AgentHub::MatchSkuFunc() = nullptr;
});

// The kind's base class and the registry marker its classes carry.
struct KindInfo {
  const char* base;
  std::type_index marker;
};

KindInfo InfoOf(AgentHub::Kind kind) {
  switch (kind) {
    case AgentHub::Kind::Account: return {"BaseAccountAgent", typeid(Agent::AccountAgentKind)};
    case AgentHub::Kind::Pay: return {"BasePayAgent", typeid(Agent::PayAgentKind)};
    case AgentHub::Kind::Ad: return {"BaseAdAgent", typeid(Agent::AdAgentKind)};
    case AgentHub::Kind::Special: return {"BaseSpecialAgent", typeid(Agent::SpecialAgentKind)};
  }
  // Reached only by a value outside the enum; it keeps the function defined without a default case
  // that would silence warnings about a new kind.
  return {"", typeid(void)};
}

// The order in which LinkAll visits the kinds.
constexpr AgentHub::Kind kKinds[] = {AgentHub::Kind::Account, AgentHub::Kind::Pay, AgentHub::Kind::Ad,
                                     AgentHub::Kind::Special};

std::string ThreadIdText(std::thread::id id) {
  std::ostringstream out;
  out << id;
  return out.str();
}

}  // namespace

AgentHub::AgentHub() : callback_(std::make_unique<SdkCallback>()) {
  RegisterMessage("recvAndroidAgentCreated", [this](const std::string& a) { recvAndroidAgentCreated(a); });
  RegisterMessage("recvAudioFocusResult", [this](const std::string& a) { recvAudioFocusResult(a); });
  RegisterMessage("recvDisAgreePrivacy", [this](const std::string& a) { recvDisAgreePrivacy(a); });
  RegisterMessage("recvCancelUpdate", [this](const std::string& a) { recvCancelUpdate(a); });
  RegisterMessage("recvConfigurationChanged", [this](const std::string& a) { recvConfigurationChanged(a); });
}

AgentHub::~AgentHub() = default;

// ---- start-up and lifetime ----

void AgentHub::RegisterStartupHook() {
  Platform::Engine::AddStartupHook(Platform::StartupPhase::BeforeFirstScene, &AgentHub::CreateHubOnStart);
}

void AgentHub::CreateHubOnStart() {
  // The thread's id is recorded before the hub is made, so code run by the creation step already
  // finds mainThread() set.
  InitMainThread();
  (void)Instance();
}

void AgentHub::InitMainThread() {
  SetMainThreadId(std::this_thread::get_id());
  Platform::Log::Info("[MT]Get MainThread Finish Current ThreadID:" + ThreadIdText(std::this_thread::get_id()));
}

void AgentHub::SetMainThreadId(std::thread::id thread) {
  auto& slot = Slot();
  std::lock_guard lock(slot.mu);
  slot.main_thread = thread;
}

std::thread::id AgentHub::mainThread() {
  auto& slot = Slot();
  std::lock_guard lock(slot.mu);
  return slot.main_thread;
}

// The main thread gets the living hub, or the one being built, or a new one. Any other thread gets
// the current hub or null and never causes a creation, because scene objects are made on the main
// thread only.
std::shared_ptr<AgentHub> AgentHub::Instance() {
  auto& slot = Slot();
  if (!Platform::MainThread::IsCurrent()) {
    {
      std::lock_guard lock(slot.mu);
      if (slot.hub) return slot.hub;
    }
    Platform::Log::Error("AgentHub.Instance read off the main thread before the hub exists: only the main thread makes it");
    return nullptr;
  }
  {
    std::lock_guard lock(slot.mu);
    if (slot.building) return slot.building;
    if (slot.hub && slot.hub->IsAlive()) return slot.hub;
    // A hub whose component was destroyed is dropped here, so the next lines make a fresh one. The
    // lock ends with this block: the creation step locks the same mutex, which is not recursive,
    // and would deadlock if it were still held.
    slot.hub = nullptr;
  }
  auto object = Platform::SceneObject::Create("AgentHub");
  Platform::Engine::MarkPersistent(object.get());
  // The creation step runs inside AddComponent: the dispatcher and the agents are made before
  // the hub becomes Instance. A failure there (an unreadable configuration) is logged by the
  // engine and leaves a hub without agents.
  auto hub = object->AddComponent<AgentHub>();
  std::lock_guard lock(slot.mu);
  // The creation step has cleared this on its own way out already; from here on readers get the
  // finished hub.
  slot.building = nullptr;
  slot.hub = hub;
  return hub;
}

Platform::Event<>& AgentHub::doDestroy() { return AgentHubDestroyAction(); }

SettableFunction<bool(const std::string&, const std::string&)>& AgentHub::MatchSkuFunc() {
  static auto* function = new SettableFunction<bool(const std::string&, const std::string&)>;
  return *function;
}

void AgentHub::OnCreate() {
  {
    auto& slot = Slot();
    std::lock_guard lock(slot.mu);
    // Published before anything else is created, since the dispatcher or an agent may read
    // Instance while it is being set up.
    slot.building = std::static_pointer_cast<AgentHub>(shared_from_this());
  }
  // Clears the marker also when CreateAgents throws; otherwise Instance would go on handing out
  // the hub as one under construction.
  struct ClearBuilding {
    ~ClearBuilding() {
      auto& slot = Slot();
      std::lock_guard lock(slot.mu);
      slot.building = nullptr;
    }
  } clear_building;
  Object()->AddComponent<KorvaneMainThreadDispatcher>();
  Platform::Log::Info("[中台] 添加 KorvaneMainThreadDispatcher");
  // The date picker's answer reaches the main thread through this dispatcher while a hub lives.
  NativeUtil::SetMainThreadHandoff(&KorvaneMainThreadDispatcher::ExecuteUpdate);
  // Comes last, so the agents find the dispatcher and the handoff in place.
  CreateAgents();
}

// The throttles advance with the engine's fixed update and so depend on a hub being in the scene.
void AgentHub::OnFixedUpdate() { ThrottleUtils::Update(); }

void AgentHub::OnFocus(bool) {}

void AgentHub::OnDestroy() {
  if (activity_) {
    activity_->Dispose();
    activity_ = nullptr;
  }
  {
    auto& slot = Slot();
    std::lock_guard lock(slot.mu);
    // Compared first, because a newer hub may already hold the slot and must not be removed by the
    // end of an older one.
    if (slot.hub.get() == this) slot.hub = nullptr;
  }
  NativeUtil::SetMainThreadHandoff({});
  // Raised last: when the listeners run, the activity is released, the handoff is gone and
  // Instance no longer returns this hub.
  if (!doDestroy().Empty()) doDestroy().Raise();
}

// ---- state and lookup ----

void AgentHub::OnMainThread(const char* what) { Platform::MainThread::Require(what); }

bool AgentHub::Inited() const {
  OnMainThread("AgentHub.Inited");
  // Only account and pay agents count; ad and special agents may still be starting when this
  // answers true. Empty lists hold nothing back, so a hub without agents of these two kinds
  // answers true as well.
  for (Kind kind : {Kind::Account, Kind::Pay})
    for (const auto& entry : ListOf(kind))
      if (!entry.agent->SdkInited()) return false;
  return true;
}

std::vector<std::shared_ptr<Platform::Component>> AgentHub::AgentsOf(Kind kind) const {
  OnMainThread("AgentHub.AgentsOf");
  std::vector<std::shared_ptr<Platform::Component>> out;
  for (const auto& entry : ListOf(kind)) out.push_back(entry.component);
  return out;
}

// Throws for an empty kind, unlike FindByType, which answers null; the first agent is the first
// one created from the configuration's order.
std::shared_ptr<Platform::Component> AgentHub::First(Kind kind) const {
  OnMainThread("AgentHub's agents");
  const auto& list = ListOf(kind);
  if (list.empty())
    throw Platform::InvalidOperationException(std::string("The agent hub has no agent of kind ") +
                                              InfoOf(kind).base + ".");
  return list.front().component;
}

std::shared_ptr<Platform::Component> AgentHub::FindByType(Kind kind, Config::UniversalSdkType type) const {
  OnMainThread("AgentHub's agents");
  for (const auto& entry : ListOf(kind)) {
    // Agents without a configuration are passed over, and among several of the same type the first
    // created wins.
    const Config::AgentConfig* config = entry.agent->Configuration();
    if (config && config->universalType == type) return entry.component;
  }
  return nullptr;
}

// ---- agent creation ----

void AgentHub::CreateAgents() {
  OnMainThread("AgentHub.CreateAgents");
  // Agents are made once per hub; a second call would otherwise add further children to it.
  if (unity_agents_created_) return;
  auto game_config = Config::SdkConfigManager::gameConfig();
  if (!game_config) throw Platform::InvalidOperationException("The distro configuration could not be read.");
  const Config::SdkConfigBuild& build = game_config->Distro.BuildConfig;
  CreateKind(Kind::Account, build.accountAgentConfigs);
  CreateKind(Kind::Pay, build.payAgentConfigs);
  CreateKind(Kind::Ad, build.adAgentConfigs);
  CreateKind(Kind::Special, build.specialAgentConfigs);
  // Set only after the four kinds are done. If the configuration cannot be read, the flag stays
  // false and a later message from Android does not link or start anything.
  unity_agents_created_ = true;
  // Covers the case where Android reported its agents first; otherwise this returns at once and
  // recvAndroidAgentCreated completes the start.
  LinkAgentsAndInit();
}

template <typename ConfigT>
void AgentHub::CreateKind(Kind kind, const std::vector<std::optional<ConfigT>>& configured) {
  ListOf(kind).clear();
  std::vector<std::optional<ConfigT>> empty;
  const std::vector<std::optional<ConfigT>>* entries = &configured;
  if (configured.empty()) {
    // A kind with nothing configured still gets one entry, the empty configuration of its type, so
    // an agent named by that configuration can stand in. This differs from a null entry within a
    // list, which CreateAgent logs and skips.
    empty.emplace_back(*Config::AgentConfig::GetEmptyConfig<ConfigT>());
    entries = &empty;
  }
  for (const std::optional<ConfigT>& config : *entries) {
    // The configuration is copied, so the agent shares nothing with the list it came from. An
    // entry that yields no agent is left out and the others still go on.
    auto made = CreateAgent(kind, config ? std::make_shared<ConfigT>(*config) : nullptr);
    if (!made) continue;
    ListOf(kind).push_back(*made);
    all_.push_back(*made);
    Platform::Log::Info(Platform::Text::FormatIndexed(
        "Create Agent {0} : {1}", {made->agent->ClassName(), made->component->Name()}));
  }
}

std::optional<AgentHub::Entry> AgentHub::CreateAgent(Kind kind, std::shared_ptr<Config::AgentConfig> config) {
  const KindInfo info = InfoOf(kind);
  if (!config) {
    Platform::Log::Error(std::string("Try Create ") + info.base + " with null config");
    return std::nullopt;
  }
  const std::string name = config->unityAgentName();
  // An empty name means that no agent is wanted, so it is skipped without a log line, unlike a
  // name that the registry does not know.
  if (name.empty()) return std::nullopt;
  const std::string full_name = std::string(kAgentNamespace) + name;
  const RegisteredType* type = ReflectionUtil::GetTypeInAllAssembly(full_name);
  if (!type) {
    Platform::Log::Error("Class Not Fount: " + full_name);
    return std::nullopt;
  }
  // The name comes from configuration, so the type found must carry the marker of this kind and
  // must not be the kind's base. A pay entry naming "BasePayAgent", or an ad agent, yields
  // nothing.
  if (!type->HasMarker(info.marker) || type->FullName() == std::string(kAgentNamespace) + info.base)
    return std::nullopt;

  // Each agent gets a scene object of its own below the hub's.
  auto child = Platform::SceneObject::Create("", Object());
  std::shared_ptr<Platform::Component> component = type->AddTo(*child);
  auto* agent = dynamic_cast<Agent::ManagedAgent*>(component.get());
  if (!agent) {
    // The child was already in the scene, so it is removed at once and no empty object stays below
    // the hub.
    Platform::Engine::DestroyImmediate(child.get());
    return std::nullopt;
  }
  agent->Setup(std::move(config));
  // The raw agent pointer is another view of the component and stays valid because the entry keeps
  // the component alive.
  return Entry{std::move(component), agent};
}

// ---- linking ----

std::string AgentHub::GetAndroidAgentName(const Agent::ManagedAgent* agent) {
  if (!agent) return {};
  const Config::AgentConfig* config = agent->Configuration();
  if (!config) return {};
  const Config::AndroidAgentType type = config->androidAgentInfo.androidAgent;
  // None means that the agent has no Android counterpart; the empty name makes LinkAll pass it
  // over.
  if (type == Config::AndroidAgentType::None) return {};
  // A type named "Foo" gives "com.korvane.sdk.agent.FooAgent"; a value 7 without a name gives
  // "com.korvane.sdk.agent.7Agent", which at least shows the number in the log.
  auto name = Platform::Json::EnumName(type);
  return std::string(kTwinPackage) +
         (name ? std::string(*name) : std::to_string(static_cast<int32_t>(type))) + "Agent";
}

void AgentHub::LinkAll() {
  for (Kind kind : kKinds) {
    // A copy: linking may run code that looks the agents up.
    const std::vector<Entry> agents = ListOf(kind);
    for (const auto& entry : agents) {
      const std::string twin = GetAndroidAgentName(entry.agent);
      if (twin.empty()) continue;
      Platform::Log::Info("Try get android agent : " + twin);
      auto android_agent = Activity()->Call<std::shared_ptr<JavaObject>>("getUnlinkAgent", twin);
      entry.agent->LinkAgent(std::move(android_agent));
    }
  }
}

void AgentHub::LinkAgentsAndInit() {
  OnMainThread("AgentHub.LinkAgentsAndInit");
  // Called from both sides of the start-up; the first caller finds the other flag unset and
  // returns, the second one links. Agents are linked before callInitSdk so that the init can
  // already reach them through their counterparts.
  if (!unity_agents_created_ || !android_agents_created_) return;
  LinkAll();
  callInitSdk();
}

void AgentHub::LinkAgents() {
  OnMainThread("AgentHub.LinkAgents");
  // Links without looking at the two creation flags and without calling callInitSdk, unlike
  // LinkAgentsAndInit.
  LinkAll();
}

void AgentHub::CallJNIWithSafeThread(const std::function<void()>& action) {
  // Remembers whether this call did the attaching: a detach is owed only then, both after a normal
  // return and after an exception, which is passed on. The action runs even when attaching failed.
  const bool attached = TryAttachCurrentThreadToJvm();
  try {
    if (action) action();
  } catch (...) {
    if (attached) JavaBridge::DetachCurrentThread();
    throw;
  }
  if (attached) JavaBridge::DetachCurrentThread();
}

bool AgentHub::TryAttachCurrentThreadToJvm() {
  // The engine's main thread counts as the main thread too, so it is never detached even when
  // InitMainThread did not run.
  if (std::this_thread::get_id() == mainThread() || Platform::MainThread::IsCurrent()) return false;
  try {
    // Zero is JNI's success code. Another code or an exception counts as not attached, so the
    // caller will not detach.
    return JavaBridge::AttachCurrentThread() == 0;
  } catch (...) {
    return false;
  }
}

// ---- activity calls ----

std::shared_ptr<JavaObject> AgentHub::Activity() {
  OnMainThread("AgentHub.Activity");
  if (!activity_) {
    auto activity = JavaBridge::CurrentActivity();
    if (!activity) throw Platform::NullReferenceException("The engine's Android player has no current activity.");
    activity_ = std::move(activity);
  }
  return activity_;
}

void AgentHub::callInitSdk() {
  Platform::Log::Info("callInitSdk");
  Activity()->Call("callInitSdk");
}

void AgentHub::toast(const std::string& message) { Activity()->Call("toast", message); }

// Sends the whole of userInfo as text, so the callers below must update it before they come here.
void AgentHub::SendGameEvent(const char* method) { Activity()->Call(method, userInfo.ToString()); }

void AgentHub::callEnterServer(const std::string& serverId, const std::string& serverName) {
  // Checked before userInfo is changed; Activity() checks as well, but only after the change.
  OnMainThread("AgentHub.callEnterServer");
  userInfo.SetUserInfoProperties({.ServerId = serverId, .ServerName = serverName});
  SendGameEvent("callEnterServer");
}

void AgentHub::callCreateRole(const std::string& roleId, const std::string& roleName) {
  OnMainThread("AgentHub.callCreateRole");
  userInfo.SetUserInfoProperties({.RoleId = roleId, .RoleName = roleName});
  SendGameEvent("callCreateRole");
}

void AgentHub::callEnterGame(const std::string& roleLevel, const std::string& roleName,
                             const std::string& roleId) {
  OnMainThread("AgentHub.callEnterGame");
  userInfo.SetUserInfoProperties({.RoleId = roleId, .RoleName = roleName, .RoleLevel = roleLevel});
  SendGameEvent("callEnterGame");
}

void AgentHub::callRoleLevelUp(const std::string& roleLevel) {
  OnMainThread("AgentHub.callRoleLevelUp");
  userInfo.SetUserInfoProperties({.RoleLevel = roleLevel});
  SendGameEvent("callRoleLevelUp");
}

bool AgentHub::callCanShowExitDialog() { return Activity()->Call<bool>("callCanShowExitDialog"); }
std::string AgentHub::callGetChannelId() { return Activity()->Call<std::string>("callGetChannelId"); }
std::string AgentHub::callGetChannelTag() { return Activity()->Call<std::string>("callGetChannelTag"); }
std::string AgentHub::callGetProduct() { return Activity()->Call<std::string>("callGetProduct"); }
void AgentHub::callShowPrivacy() { Activity()->Call("callShowPrivacy"); }
std::string AgentHub::callGetPrivacyJsonInfo(const std::string& key) {
  return Activity()->Call<std::string>("callGetPrivacyJsonInfo", key);
}
std::string AgentHub::callGetProtocolsJson() { return Activity()->Call<std::string>("callGetProtocolsJson"); }
void AgentHub::callInitAudioFocusAgent() { Activity()->Call("callInitAudioFocusAgent"); }
bool AgentHub::callRequestAudioFocus() { return Activity()->Call<bool>("callRequestAudioFocus"); }
void AgentHub::callAbandonAudioFocus() { Activity()->Call("callAbandonAudioFocus"); }
std::string AgentHub::callGetOldHistoryOrderList() {
  return Activity()->Call<std::string>("callGetOldHistoryOrderList");
}
void AgentHub::callSetGameVersion(const std::string& gameVersion) {
  Activity()->Call("callSetGameVersion", gameVersion);
}
std::string AgentHub::callGetGameVersion() { return Activity()->Call<std::string>("callGetGameVersion"); }

// ---- callbacks ----

void AgentHub::recvAndroidAgentCreated(const std::string&) {
  OnMainThread("AgentHub.recvAndroidAgentCreated");
  // Set even when the agents on this side do not exist yet; CreateAgents then finds it and does
  // the linking itself.
  android_agents_created_ = true;
  LinkAgentsAndInit();
}

// This and the three messages below hand their text on unread; its format is a matter between the
// Android side and the callback.
void AgentHub::recvAudioFocusResult(const std::string& arg) { Callback().OnAudioFocus(arg); }
void AgentHub::recvDisAgreePrivacy(const std::string& arg) { Callback().OnDisAgreePrivacy(arg); }
void AgentHub::recvCancelUpdate(const std::string& arg) { Callback().OnCancelUpdate(arg); }
void AgentHub::recvConfigurationChanged(const std::string& arg) { Callback().OnConfigurationChanged(arg); }

}  // namespace Halvern
