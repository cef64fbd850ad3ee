// Where the real-name check takes a player's identity from: the China-mainland service, the
// Vietnam service, or the channel. RealNameConfigManager::GetRealNameInfoSourcePolicy makes a
// new one for the login type of each check; the real-name client installs it.
//
//   policy->SwitchGatewayUrl(realName, std::nullopt);       // by the gateway's suffix
//   policy->GetRealNameInfo(realName).Subscribe([](const GetRealNameInfoAnswer& a) { ... });
//   policy->SetCacheRealNameInfo(info);
//   auto cached = policy->GetCachedRealNameInfo(uid, /*useExpired=*/false);
//
// A stream here gives exactly one result value and completes; failures travel as error values
// with the codes of IdcheckFailure (31 time limit, 300 rejected, 301 pending, 404 none on
// record, 502 unknown...). Cache reads never fail outward: anything unreadable answers none.
// An identity that holds only the user id (a skipped check) is never cached, and a cache entry
// with neither a name nor a birth date is never answered: a placeholder must not pass as an adult.
// A lookup is of the sign-in current when it is made: the identity carries that account's id,
// and an answer that comes once that sign-in has ended is kSignInEnded.
//
// Thread: the main thread; the stream's value arrives on the main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/json/type_name.h"
#include "platform/rx/observable.h"
#include "real_name/real_name_errors.h"
#include "real_name/real_name_info.h"
#include "service_core/errors/result.h"

namespace Korvane::RealName::Client {
class RealNameClient;
}

namespace Korvane::RealName::RealNameInfoSourcePolicy {

using RealNameClientPtr = std::shared_ptr<Client::RealNameClient>;
using GetRealNameInfoAnswer = std::shared_ptr<Services::Core::IResult<Model::RealNameInfo, Model::GetRealNameInfoError>>;

class RealNameInfoSourcePolicy {
 public:
  virtual ~RealNameInfoSourcePolicy() = default;
  // The policy's full type name, for the log lines that say which policy is installed.
  virtual const std::string& TypeName() const = 0;

  // Moves the identity-check client to this policy's gateway; a non-empty url wins.
  virtual void SwitchGatewayUrl(const RealNameClientPtr& realNameClient, const std::optional<std::string>& url) = 0;
  // The identity the service holds for the signed-in account.
  virtual Platform::Rx::Observable<GetRealNameInfoAnswer> GetRealNameInfo(const RealNameClientPtr& realnameClient) = 0;
  virtual void SetCacheRealNameInfo(const Model::RealNameInfo& realNameInfo) = 0;
  virtual std::optional<Model::RealNameInfo> GetCachedRealNameInfo(const std::string& uid, bool useExpired) = 0;
};

// For channels that check identities themselves: nothing is looked up or cached, and a lookup
// answers 502 "NotImplemented" rather than throwing into the check.
class RealNameInfoSourcePolicy_Channel : public RealNameInfoSourcePolicy {
 public:
  const std::string& TypeName() const override { return Platform::TypeFullName<RealNameInfoSourcePolicy_Channel>(); }
  void SwitchGatewayUrl(const RealNameClientPtr&, const std::optional<std::string>&) override {}
  Platform::Rx::Observable<GetRealNameInfoAnswer> GetRealNameInfo(const RealNameClientPtr&) override;
  void SetCacheRealNameInfo(const Model::RealNameInfo&) override;
  std::optional<Model::RealNameInfo> GetCachedRealNameInfo(const std::string&, bool) override;
};

// What the two service policies share: the cache entries under Tag in RealNameCachePath().
class ServiceInfoSourcePolicy : public RealNameInfoSourcePolicy {
 public:
  virtual std::string Tag() const = 0;
  virtual std::string RealNameCachePath() const = 0;
  void SetCacheRealNameInfo(const Model::RealNameInfo& realNameInfo) override;
  std::optional<Model::RealNameInfo> GetCachedRealNameInfo(const std::string& uid, bool useExpired) override;

 protected:
  // Vietnam entries keep the identity number and the extra text, and are refused without one.
  virtual bool KeepsIdCardNumber() const = 0;
  virtual Model::DataFrom WrittenDataFrom() const = 0;
};

// China mainland: the identity the service holds, accepted when it passed (or is pending and
// the distro allows that).
class RealNameInfoSourcePolicy_KorvaneServer : public ServiceInfoSourcePolicy {
 public:
  const std::string& TypeName() const override {
    return Platform::TypeFullName<RealNameInfoSourcePolicy_KorvaneServer>();
  }
  std::string Tag() const override { return "KorvaneServer"; }
  std::string RealNameCachePath() const override;
  void SwitchGatewayUrl(const RealNameClientPtr& realNameClient, const std::optional<std::string>& url) override;
  Platform::Rx::Observable<GetRealNameInfoAnswer> GetRealNameInfo(const RealNameClientPtr& realnameClient) override;

 protected:
  bool KeepsIdCardNumber() const override { return false; }
  Model::DataFrom WrittenDataFrom() const override { return Model::DataFrom::KorvaneServer; }
};

// Vietnam: any identity the service holds; 404 when it holds none.
class RealNameInfoSourcePolicy_Vietnam : public ServiceInfoSourcePolicy {
 public:
  const std::string& TypeName() const override { return Platform::TypeFullName<RealNameInfoSourcePolicy_Vietnam>(); }
  std::string Tag() const override { return "Vietnam"; }
  std::string RealNameCachePath() const override;
  void SwitchGatewayUrl(const RealNameClientPtr& realNameClient, const std::optional<std::string>& url) override;
  Platform::Rx::Observable<GetRealNameInfoAnswer> GetRealNameInfo(const RealNameClientPtr& realnameClient) override;

 protected:
  bool KeepsIdCardNumber() const override { return true; }
  Model::DataFrom WrittenDataFrom() const override { return Model::DataFrom::Local; }
};

}  // namespace Korvane::RealName::RealNameInfoSourcePolicy
