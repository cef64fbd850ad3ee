// The platform clients a service core makes on first use, once each, on the shared HTTP client
// of its transport. Held by the core and by the streams it hands out, so a stream outlives the
// core safely.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "service_core/clients/announcement_client.h"
#include "service_core/clients/configurator_client.h"
#include "service_core/clients/gift_code_client.h"
#include "service_core/clients/questionnaire_client.h"
#include "service_core/clients/time_client.h"
#include "transport/rpc_client.h"

namespace Korvane::Services::Core {

using ::Korvane::Announcement::V1::AnnouncementClient;
using ::Korvane::Configurator::V1::ConfiguratorClient;
using ::Korvane::Questionnaire::V1::QuestionnaireClient;
using ::Korvane::Questionnaire::V1::QuestionnaireInfo;
using ::Korvane::ServerTime::V1::TimeClient;
using PlatformGiftCodeClient = ::Korvane::GiftCode::V1::GiftCodeClient;

class PlatformClients {
 public:
  explicit PlatformClients(RPC::RPCClient rpc) : rpc_(std::move(rpc)) {}

  // Made now when not yet made; the shared client's refusal (no transport, or the main thread
  // while the transport is still being made) reaches the caller, and the next call tries again.
  std::shared_ptr<AnnouncementClient> Announcement() { return Get(announcement_); }
  std::shared_ptr<ConfiguratorClient> Configurator() { return Get(configurator_); }
  std::shared_ptr<PlatformGiftCodeClient> GiftCode() { return Get(gift_code_); }
  std::shared_ptr<QuestionnaireClient> Questionnaire() { return Get(questionnaire_); }
  std::shared_ptr<TimeClient> Time() { return Get(time_); }

  // Null until made.
  template <typename C>
  std::shared_ptr<C> IfMade(const std::shared_ptr<C>& slot) const {
    std::lock_guard lock(mu_);
    return slot;
  }
  std::shared_ptr<AnnouncementClient> AnnouncementIfMade() const { return IfMade(announcement_); }
  std::shared_ptr<ConfiguratorClient> ConfiguratorIfMade() const { return IfMade(configurator_); }
  std::shared_ptr<PlatformGiftCodeClient> GiftCodeIfMade() const { return IfMade(gift_code_); }
  std::shared_ptr<QuestionnaireClient> QuestionnaireIfMade() const { return IfMade(questionnaire_); }
  std::shared_ptr<TimeClient> TimeIfMade() const { return IfMade(time_); }

 private:
  template <typename C>
  std::shared_ptr<C> Get(std::shared_ptr<C>& slot) {
    std::lock_guard lock(mu_);
    if (!slot) slot = std::make_shared<C>(std::string(), rpc_.AsHttpClient());
    return slot;
  }

  RPC::RPCClient rpc_;
  mutable std::mutex mu_;
  std::shared_ptr<AnnouncementClient> announcement_;
  std::shared_ptr<ConfiguratorClient> configurator_;
  std::shared_ptr<PlatformGiftCodeClient> gift_code_;
  std::shared_ptr<QuestionnaireClient> questionnaire_;
  std::shared_ptr<TimeClient> time_;
};

}  // namespace Korvane::Services::Core
