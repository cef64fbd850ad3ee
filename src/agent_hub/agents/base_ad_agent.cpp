/*
 * Keeps a map of actions per event, keyed by ad name, and plays them back as the twin reports on
 * the ad shown last. callShowAd fills the completion, failure and close maps and sets curAdName;
 * the recv methods then go through OnAdEvent, which finds the action by that name. Slot lookups
 * read the agent's configuration on each call, so they work with an empty list until an ad
 * configuration is present.
 */
#include "agent_hub/agents/base_ad_agent.h"

#include "agent_hub/korvane_main_thread_dispatcher.h"
#include "agent_hub/util/json_util.h"
#include "platform/base/log.h"
#include "platform/base/text.h"

namespace Halvern::Agent {
namespace {

// Drops the space character only; tabs and other blanks stay. "Daily Gift" becomes "dailygift". A
// missing name stays missing, so a slot without a name matches no wanted name, not even an empty
// one.
std::optional<std::string> RemoveSpacesAndToLower(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  std::string out;
  for (char c : *text)
    if (c != ' ') out += c;
  return Platform::Text::ToLowerAscii(out);
}

}  // namespace

BaseAdAgent::BaseAdAgent() {
  RegisterCallback("recvAdShow", &BaseAdAgent::recvAdShow);
  RegisterCallback("recvAdClose", &BaseAdAgent::recvAdClose);
  RegisterCallback("recvAdFail", &BaseAdAgent::recvAdFail);
  RegisterCallback("recvAdClick", &BaseAdAgent::recvAdClick);
  RegisterCallback("recvAdComplete", &BaseAdAgent::recvAdComplete);
}

const Config::AdAgentConfig* BaseAdAgent::adAgentConfig() const {
  return dynamic_cast<const Config::AdAgentConfig*>(agentConfig.get());
}

const std::vector<Config::AdConfig>& BaseAdAgent::ads() const {
  // Static because the method returns a reference, which must outlive the call.
  static const std::vector<Config::AdConfig> none;
  const Config::AdAgentConfig* config = adAgentConfig();
  return config ? config->ads : none;
}

void BaseAdAgent::callLoadAllAd() {
  // A copy: a load may change nothing here, but the slots belong to the configuration.
  const std::vector<Config::AdConfig> slots = ads();
  for (const auto& slot : slots) callLoadAd(slot.adName.value_or(""));
}

void BaseAdAgent::callInit() {}
void BaseAdAgent::UpdateADUmpSetting() {}
void BaseAdAgent::callSetAdPersonalized(const std::string&) {}

bool BaseAdAgent::callShowAdOrLoad(const std::string& adName, AdCallback onAdComplete,
                                   AdCallback onAdNotReady, AdCallback onAdFail) {
  auto first = Hub()->Ad<BaseAdAgent>();
  if (first->callIsAdReady(adName)) {
    // Without a close action, the base's callShowAd leaves one stored earlier under this name in
    // place.
    first->callShowAd(adName, std::move(onAdComplete), std::move(onAdFail), nullptr);
    return true;
  }
  first->callLoadAd(adName);
  // Nothing is registered on this path: the completion and failure actions are dropped, and the
  // caller has to ask again once the ad has loaded.
  if (onAdNotReady) onAdNotReady();
  return false;
}

void BaseAdAgent::callShowAd(const std::string& adName, AdCallback onAdComplete, AdCallback onAdFail,
                             AdCallback onAdClose) {
  if (onAdComplete) OnAdComplete[adName] = std::move(onAdComplete);
  if (onAdFail) OnAdFail[adName] = std::move(onAdFail);
  if (onAdClose) OnAdClose[adName] = std::move(onAdClose);
  curAdName = adName;
}

void BaseAdAgent::CleanNoUseAction(const std::string& adName) {
  OnAdShow[adName] = nullptr;
  OnAdFail[adName] = nullptr;
  OnAdClick[adName] = nullptr;
}

// After callShowAd("A", done, fail, close), a completion posts done, nulls the show, failure and
// click entries of "A" and erases its completion entry. A later close still finds and posts close,
// while a second completion finds no entry and returns.
void BaseAdAgent::OnAdEvent(CallbackMap& own, const std::string& removeKey) {
  const std::string name = curAdName;
  auto it = own.find(name);
  if (it == own.end()) return;
  // Must come before the cleanup: when own is the failure or click map, CleanNoUseAction nulls the
  // very entry that it points to.
  KorvaneMainThreadDispatcher::ExecuteUpdate(it->second);
  CleanNoUseAction(name);
  own.erase(removeKey);
}

void BaseAdAgent::recvAdShow(const std::string& adId) { OnAdEvent(OnAdShow, adId); }
void BaseAdAgent::recvAdClose(const std::string&) { OnAdEvent(OnAdClose, curAdName); }
void BaseAdAgent::recvAdFail(const std::string&) { OnAdEvent(OnAdFail, curAdName); }
void BaseAdAgent::recvAdClick(const std::string&) { OnAdEvent(OnAdClick, curAdName); }
void BaseAdAgent::recvAdComplete(const std::string&) { OnAdEvent(OnAdComplete, curAdName); }

Config::AdConfig BaseAdAgent::GetAdByName(const std::string& adName) const {
  const auto wanted = RemoveSpacesAndToLower(adName);
  for (const auto& slot : ads())
    if (RemoveSpacesAndToLower(slot.adName) == wanted) return slot;
  Platform::Log::Error("Can't  find ad by Name : " + adName);
  // An unknown name gives a slot with an empty adId, so callers that need to know whether the slot
  // exists must check for that.
  return Config::AdConfig{.adType = Config::AdType::RewardVideo, .adName = "", .adId = "", .sceneId = ""};
}

std::optional<Config::AdConfig> BaseAdAgent::GetAdById(const std::string& adId) const {
  for (const auto& slot : ads())
    if (slot.adId == adId) return slot;
  return std::nullopt;
}

std::string BaseAdAgent::AdSlotsJson(const std::vector<Config::AdConfig>& slots) {
  return JsonUtil::ToJson(slots);
}

std::string BaseAdAgent::AdTypeName(const Config::AdConfig& slot) {
  // A value without a registered member name is sent as its number, so 7 would become "7".
  auto name = Platform::Json::EnumName(slot.adType);
  return name ? std::string(*name) : std::to_string(static_cast<int32_t>(slot.adType));
}

}  // namespace Halvern::Agent
