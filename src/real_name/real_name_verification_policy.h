// How a player without an identity on record enters one and has it checked: the China-mainland
// form and service, the Vietnam form and service, or the local client.
// RealNameConfigManager::GetRealNameVerifyPolicy makes a new one for the login type of each
// check; the real-name client installs it.
//
//   policy->StartSetRealNameViewObservable(realName).Subscribe([](const SetRealNameAnswer& a) {
//     // the first value ends the entry: accepted, skipped, or the player left the form
//   });
//
// The entry flow shows the region's form, pre-checks the inputs, submits them and keeps the
// form open after a refusal (shown as a toast), so its stream gives values only for
// acceptance, skip (the Vietnam form, where the distro allows it: the user id alone), change
// account (1002) or quit (1003, the China form). VerifyRealNameInfo gives one value.
// The local client implements nothing and answers 502 "NotImplemented" values.
// A submission is of the sign-in current when it is made, an entry flow of the one current when
// the form opened: an answer, confirm or skip that comes once that sign-in has ended submits and
// shows nothing, closes the form and gives kSignInEnded (leaving the form gives its own code).
//
// Thread: the main thread; values arrive on the main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/json/type_name.h"
#include "platform/rx/observable.h"
#include "real_name/real_name_errors.h"
#include "real_name/real_name_flow_records.h"
#include "service_core/errors/result.h"

namespace Korvane::RealName::Client {
class RealNameClient;
}

namespace Korvane::RealName::RealNameVerificationPolicy {

using RealNameClientPtr = std::shared_ptr<Client::RealNameClient>;
using SetRealNameAnswer = std::shared_ptr<Services::Core::IResult<Model::SetRealNameResult, Model::SetRealNameError>>;
using PreCheckAnswer =
    std::shared_ptr<Services::Core::IResult<Model::PreCheckRealNameInfoResult, Model::PreCheckRealNameInfoError>>;

class RealNameVerificationPolicy {
 public:
  virtual ~RealNameVerificationPolicy() = default;
  // The policy's full type name, for the log lines that say which policy is installed.
  virtual const std::string& TypeName() const = 0;

  // extra: the Vietnam submission's details as JSON text (a PreCheckRealNameInfoResult).
  virtual Platform::Rx::Observable<SetRealNameAnswer> VerifyRealNameInfo(const RealNameClientPtr& client,
                                                                         const std::string& name,
                                                                         const std::string& idcard,
                                                                         const std::string& type,
                                                                         const std::optional<std::string>& extra) = 0;
  virtual Platform::Rx::Observable<SetRealNameAnswer> StartSetRealNameViewObservable(
      const RealNameClientPtr& client) = 0;
  virtual void SwitchGatewayUrl(const RealNameClientPtr& realNameClient, const std::optional<std::string>& url) = 0;
};

class RealNameVerificationPolicy_LocalClient : public RealNameVerificationPolicy {
 public:
  const std::string& TypeName() const override {
    return Platform::TypeFullName<RealNameVerificationPolicy_LocalClient>();
  }
  Platform::Rx::Observable<SetRealNameAnswer> VerifyRealNameInfo(const RealNameClientPtr&, const std::string&,
                                                                 const std::string&, const std::string&,
                                                                 const std::optional<std::string>&) override;
  Platform::Rx::Observable<SetRealNameAnswer> StartSetRealNameViewObservable(const RealNameClientPtr&) override;
  void SwitchGatewayUrl(const RealNameClientPtr&, const std::optional<std::string>&) override {}
};

// China mainland: name and identity-card number, checked by the identity-check service.
class RealNameVerificationPolicy_KorvaneServer : public RealNameVerificationPolicy {
 public:
  const std::string& TypeName() const override {
    return Platform::TypeFullName<RealNameVerificationPolicy_KorvaneServer>();
  }
  Platform::Rx::Observable<SetRealNameAnswer> VerifyRealNameInfo(const RealNameClientPtr& client,
                                                                 const std::string& name, const std::string& idcard,
                                                                 const std::string& type,
                                                                 const std::optional<std::string>& extra) override;
  Platform::Rx::Observable<SetRealNameAnswer> StartSetRealNameViewObservable(const RealNameClientPtr& client) override;
  void SwitchGatewayUrl(const RealNameClientPtr& realNameClient, const std::optional<std::string>& url) override;
  // Every refusal is 1001 with its text; the number's format is the service's to check.
  static PreCheckAnswer PreCheck(const Model::LaunchSetRealNameViewResult& launchResult);
};

// Vietnam: the full identity form, submitted to the Vietnam identity service.
class RealNameVerificationPolicy_Vietnam : public RealNameVerificationPolicy {
 public:
  const std::string& TypeName() const override { return Platform::TypeFullName<RealNameVerificationPolicy_Vietnam>(); }
  // Without extra the submission cannot be made: 1001.
  Platform::Rx::Observable<SetRealNameAnswer> VerifyRealNameInfo(const RealNameClientPtr& client,
                                                                 const std::string& name, const std::string& idcard,
                                                                 const std::string& type,
                                                                 const std::optional<std::string>& extra) override;
  Platform::Rx::Observable<SetRealNameAnswer> StartSetRealNameViewObservable(const RealNameClientPtr& client) override;
  void SwitchGatewayUrl(const RealNameClientPtr& realNameClient, const std::optional<std::string>& url) override;
  static PreCheckAnswer PreCheck(const Model::LaunchSetRealNameViewResult& launchResult);
  // Midnight of the date in the device's zone as Unix seconds; (false, 0) for a text that is
  // no whole number (any number style: RealNameUtils::ParseWholeNumber) or a date that does not
  // exist.
  static std::pair<bool, int64_t> GetUnix(const std::string& srcyear, const std::string& srcmonth,
                                          const std::string& srcday);
};

}  // namespace Korvane::RealName::RealNameVerificationPolicy
