// The ad kind of agent: ad slots from the agent's configuration (ads), loading, showing and
// readiness per slot name, and the one-shot result callbacks of a shown ad.
//
// callShowAd stores the caller's completion, failure and close callbacks under the ad name (a
// callback left out keeps the earlier one) and makes that ad the current one. Each result
// callback from the twin (recvAdShow/Close/Fail/Click/Complete, with an ad id) looks the current
// ad up in its own map; with an entry it posts the entry's action to the main-thread dispatcher
// (so it runs in the next frame, never inside the callback), empties the show, failure and click
// entries of the current ad (they stay, without action) and removes its own entry: recvAdShow the
// one under the ad id it got, the others the one under the current ad name. So each registered
// callback runs at most once.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "agent_hub/agents/sdk_agent.h"
#include "agent_hub/config/agent_config.h"

namespace Halvern::Agent {

class BaseAdAgent : public SdkAgent {
 public:
  using AdCallback = std::function<void()>;
  using CallbackMap = std::map<std::string, AdCallback>;

  BaseAdAgent();

  // The configuration as an ad agent's; null for another kind (or before Setup).
  const Config::AdAgentConfig* adAgentConfig() const;
  // The agent's ad slots (empty without an ad configuration).
  const std::vector<Config::AdConfig>& ads() const;

  CallbackMap OnAdShow;
  CallbackMap OnAdClose;
  CallbackMap OnAdFail;
  CallbackMap OnAdComplete;
  CallbackMap OnAdClick;
  // The ad last passed to callShowAd; empty when none.
  std::string curAdName;

  virtual void callEntryAdScenario(const std::string& adName) = 0;
  // callLoadAd of every slot's name, in list order.
  virtual void callLoadAllAd();
  virtual void callInit();
  virtual void UpdateADUmpSetting();
  virtual void callSetAdPersonalized(const std::string& type);
  virtual void callLoadAd(const std::string& adName) = 0;
  // On the hub's first ad agent (not necessarily this one): shows the ad and answers true when it
  // is ready; otherwise asks it to load, runs onAdNotReady and answers false.
  virtual bool callShowAdOrLoad(const std::string& adName, AdCallback onAdComplete,
                                AdCallback onAdNotReady, AdCallback onAdFail);
  // Registers the given callbacks under adName and makes it the current ad.
  virtual void callShowAd(const std::string& adName, AdCallback onAdComplete, AdCallback onAdFail,
                          AdCallback onAdClose);
  virtual bool callIsAdReady(const std::string& adName) = 0;
  virtual void recvAdShow(const std::string& adId);
  virtual void recvAdClose(const std::string& adId);
  virtual void recvAdFail(const std::string& adId);
  virtual void recvAdClick(const std::string& adId);
  virtual void recvAdComplete(const std::string& adId);

  // The first slot whose name equals adName once spaces are removed and letters lower-cased.
  // None: logs "Can't  find ad by Name : <adName>" and gives an empty reward-video slot.
  Config::AdConfig GetAdByName(const std::string& adName) const;
  // The first slot whose adId is exactly adId.
  std::optional<Config::AdConfig> GetAdById(const std::string& adId) const;
  // The slots as the twin takes them: the indented JSON array of their records.
  static std::string AdSlotsJson(const std::vector<Config::AdConfig>& slots);
  // The member name of the slot's adType, as the twin takes it.
  static std::string AdTypeName(const Config::AdConfig& slot);

 protected:
  // Empties the show, failure and click entries of adName (creating them empty).
  void CleanNoUseAction(const std::string& adName);

 private:
  void OnAdEvent(CallbackMap& own, const std::string& removeKey);
};

}  // namespace Halvern::Agent
