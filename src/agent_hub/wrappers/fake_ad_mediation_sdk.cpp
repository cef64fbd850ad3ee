/*
 * Stands in for an ad SDK by logging each interface call and keeping what it was given, while the
 * test decides what happens next. Load, Show and EntryAdScenario do nothing beyond the log; events
 * come from Fire, FireError and FinishInit. One mutex guards all state, and the fake's own code
 * calls handlers after releasing it.
 */
#include "agent_hub/wrappers/fake_ad_mediation_sdk.h"

#include "platform/async/main_thread.h"

namespace Halvern {

void FakeAdMediationSdk::Record(FakeAdSdkCall call) {
  // Takes mu_ itself, and std::mutex is not recursive, so callers must record before they lock.
  std::lock_guard lock(mu_);
  calls_.push_back(std::move(call));
}

void FakeAdMediationSdk::SetHandlers(AdForm form, AdFormHandlers handlers) {
  Record({.method = "SetHandlers", .form = form});
  std::lock_guard lock(mu_);
  // Replaces the whole set: an event left empty in the new handlers loses its earlier handler.
  handlers_[form] = std::move(handlers);
}

void FakeAdMediationSdk::SetInitFinishedHandler(std::function<void(bool)> handler) {
  Record({.method = "SetInitFinishedHandler"});
  std::lock_guard lock(mu_);
  init_finished_ = std::move(handler);
}

void FakeAdMediationSdk::SetAuthUID(bool on) {
  Record({.method = "SetAuthUID", .flag = on});
  std::lock_guard lock(mu_);
  auth_uid_ = on;
}

void FakeAdMediationSdk::SetGlobalSetting(const std::string& key, std::vector<std::string> value) {
  // Copies value, because the original is moved into globals_ below.
  FakeAdSdkCall call{.method = "SetGlobalSetting", .args = value};
  // The key goes in front, so key k with values a and b is logged as k, a, b.
  call.args.insert(call.args.begin(), key);
  Record(std::move(call));
  std::lock_guard lock(mu_);
  globals_[key] = std::move(value);
}

void FakeAdMediationSdk::SetOpenPersonalizedAd(bool open) {
  Record({.method = "SetOpenPersonalizedAd", .flag = open});
  std::lock_guard lock(mu_);
  personalized_ = open;
}

void FakeAdMediationSdk::Init(const std::string& appId) {
  Record({.method = "Init", .args = {appId}});
  std::optional<bool> result;
  {
    std::lock_guard lock(mu_);
    // Copied out so that the lock is free before the report is posted.
    result = init_result_;
  }
  if (!result) return;
  // A real SDK reports later, never inside Init.
  std::weak_ptr<FakeAdMediationSdk> weak = weak_from_this();
  // The success flag is fixed now, but FinishInit looks up the handler when the post runs, so one
  // set in between still gets the report. The weak pointer does not keep a discarded fake alive;
  // its report is dropped.
  Platform::MainThread::Post([weak, success = *result] {
    if (auto self = weak.lock()) self->FinishInit(success);
  });
}

void FakeAdMediationSdk::Load(AdForm form, const std::string& unitId, const std::string& sceneId,
                              const AdLoadExtra& extra) {
  // Loading does not make the unit ready; a test does that with SetReady.
  Record({.method = "Load", .form = form, .args = {unitId, sceneId}, .extra = extra});
}

bool FakeAdMediationSdk::IsReady(AdForm form, const std::string& unitId) {
  Record({.method = "IsReady", .form = form, .args = {unitId}});
  std::lock_guard lock(mu_);
  // Form and unit id are the key together, so the same id under another form has its own
  // readiness.
  return ready_.count({form, unitId}) > 0;
}

void FakeAdMediationSdk::Show(AdForm form, const std::string& unitId, const std::string& sceneId) {
  // Fires neither Impression nor Closed; a test that needs them calls Fire afterwards.
  Record({.method = "Show", .form = form, .args = {unitId, sceneId}});
}

void FakeAdMediationSdk::EntryAdScenario(AdForm form, const std::string& unitId,
                                         const std::string& sceneId) {
  Record({.method = "EntryAdScenario", .form = form, .args = {unitId, sceneId}});
}

void FakeAdMediationSdk::SetInitResult(std::optional<bool> result) {
  std::lock_guard lock(mu_);
  init_result_ = result;
}

void FakeAdMediationSdk::FinishInit(bool success) {
  std::function<void(bool)> handler;
  {
    std::lock_guard lock(mu_);
    // Copied under the lock and called without it, since the handler may call back into this
    // object, for instance to Load, and would otherwise deadlock on mu_.
    handler = init_finished_;
  }
  if (handler) handler(success);
}

void FakeAdMediationSdk::SetReady(AdForm form, const std::string& unitId, bool ready) {
  std::lock_guard lock(mu_);
  // Telling it the same state twice changes nothing.
  if (ready)
    ready_.insert({form, unitId});
  else
    ready_.erase({form, unitId});
}

bool FakeAdMediationSdk::Fire(AdForm form, AdFormHandlers::Info AdFormHandlers::*event,
                              const std::string& unitId, const AdInfo& info) {
  AdFormHandlers::Info handler;
  {
    std::lock_guard lock(mu_);
    auto it = handlers_.find(form);
    // event is a pointer to member, so &AdFormHandlers::Reward picks that field from the form's
    // stored handlers.
    if (it != handlers_.end()) handler = it->second.*event;
  }
  // Reached both when the form has no handlers at all and when this one was left empty.
  if (!handler) return false;
  handler(unitId, info);
  return true;
}

// Needed beside Fire because these handlers take a second info object for the error.
// AllLayersLoaded has a third signature that fits neither, so a test calls it through Handlers.
bool FakeAdMediationSdk::FireError(AdForm form, AdFormHandlers::Error AdFormHandlers::*event,
                                   const std::string& unitId, const AdInfo& info, const AdInfo& error) {
  AdFormHandlers::Error handler;
  {
    std::lock_guard lock(mu_);
    auto it = handlers_.find(form);
    if (it != handlers_.end()) handler = it->second.*event;
  }
  if (!handler) return false;
  handler(unitId, info, error);
  return true;
}

std::vector<FakeAdSdkCall> FakeAdMediationSdk::Calls() const {
  std::lock_guard lock(mu_);
  // A copy, so calls made later do not show up in a list already taken.
  return calls_;
}

std::vector<FakeAdSdkCall> FakeAdMediationSdk::Calls(const std::string& method) const {
  std::lock_guard lock(mu_);
  std::vector<FakeAdSdkCall> out;
  for (const auto& call : calls_)
    if (call.method == method) out.push_back(call);
  return out;
}

void FakeAdMediationSdk::ClearCalls() {
  std::lock_guard lock(mu_);
  // Empties the log alone; handlers, readiness and settings stay as they were.
  calls_.clear();
}

AdFormHandlers FakeAdMediationSdk::Handlers(AdForm form) const {
  std::lock_guard lock(mu_);
  auto it = handlers_.find(form);
  // A form that was never set gives a struct of empty handlers, so test a field before calling it.
  return it == handlers_.end() ? AdFormHandlers{} : it->second;
}

bool FakeAdMediationSdk::HasInitFinishedHandler() const {
  std::lock_guard lock(mu_);
  return static_cast<bool>(init_finished_);
}

std::optional<std::vector<std::string>> FakeAdMediationSdk::GlobalSetting(const std::string& key) const {
  std::lock_guard lock(mu_);
  auto it = globals_.find(key);
  if (it == globals_.end()) return std::nullopt;
  return it->second;
}

std::optional<bool> FakeAdMediationSdk::PersonalizedAd() const {
  std::lock_guard lock(mu_);
  // None means the setting was never given, which a test can tell apart from an explicit false.
  return personalized_;
}

bool FakeAdMediationSdk::AuthUID() const {
  std::lock_guard lock(mu_);
  // Reads false both before any call and after SetAuthUID(false); the call log tells the two
  // apart.
  return auth_uid_;
}

}  // namespace Halvern
