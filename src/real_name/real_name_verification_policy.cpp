/*
 * Takes a player's identity from the form to the identity-check service and turns the reply into
 * one answer type, with a variant for China mainland, one for Vietnam and a local one that only
 * refuses. An entry flow remembers the current sign-in, opens the form, pre-checks each entry,
 * submits it and closes the form on success. Refusals travel as ordinary answers, and a failed
 * pre-check or submission leaves the form open for another try. The remembered sign-in is tested
 * again after each wait, because the player may have signed out or changed in between.
 */
#include "real_name/real_name_verification_policy.h"

#include "accounts/sdk/state/account_state_manager.h"
#include "accounts/sdk/text/regex_util.h"
#include "accounts/sdk/ui_hubs/common_ui_util.h"
#include "agent_hub/ui/common_ui_utils.h"
#include "platform/base/log.h"
#include "platform/base/text.h"
#include "platform/engine/application.h"
#include "platform/json/json.h"
#include "platform/json/record.h"
#include "real_name/real_name_client.h"
#include "real_name/real_name_config_manager.h"
#include "real_name/real_name_flow_support.h"
#include "real_name/real_name_settings.h"
#include "real_name/real_name_utils.h"
#include "real_name/verify_real_name_view.h"
#include "real_name/verify_real_name_view_vietnam.h"
#include "service_core/time_util.h"

namespace Korvane::RealName::Model {
// The Vietnam flow writes a pre-checked entry to JSON with these fields and VerifyRealNameInfo
// parses it back, so a field left out here would be lost on the way to the request.
JSON_RECORD(PreCheckRealNameInfoResult, Name, IdCardNumber, PhoneNumber, Email, Address, Type, BirthDateUnixTime,
            ApprovalDateUnixTime, ApprovalAuthPlace);
}

namespace Korvane::RealName::RealNameVerificationPolicy {
namespace {

namespace Rx = Platform::Rx;
using namespace RealName::detail;
using Config::RealNameConfigManager;
using Config::RealNameSettings;
using Idcheck::V1::ValidateStatus;
using Model::PreCheckRealNameInfoError;
using Model::PreCheckRealNameInfoResult;
using Model::SetRealNameError;
using Model::SetRealNameResult;
using Platform::Log;
using Services::Accounts::Utils::CommonUiUtil;

constexpr double kSubmitTimeout = 10;
constexpr float kToastSeconds = 4;
constexpr float kLoadingSeconds = 30;

// Builds a failure as a value of the stream, not as a stream error, so the steps that follow
// handle it like any other answer. The raw text goes to the log, the localized one to the player.
SetRealNameAnswer Refused(int32_t code, std::string raw, std::string text) {
  SetRealNameError error;
  error.StatusCode = code;
  error.RawMessage = std::move(raw);
  error.LocalizationMessage = std::move(text);
  return Err<SetRealNameResult, SetRealNameError>(std::move(error));
}

// Every local pre-check failure carries the same code, 1001; only the two texts tell which field
// was at fault.
PreCheckAnswer PreCheckRefused(std::string raw, std::string text) {
  PreCheckRealNameInfoError error;
  error.StatusCode = 1001;
  error.RawMessage = std::move(raw);
  error.LocalizationMessage = std::move(text);
  return Err<PreCheckRealNameInfoResult, PreCheckRealNameInfoError>(std::move(error));
}

// A missing manager, a missing state and a user without an address all end in the same empty
// string, so the Vietnam request is still built, with an empty UserName.
std::string SignedInEmail() {
  auto manager = Services::Accounts::Sdk::AccountStateManager::Instance();
  if (!manager || !manager->State()) return {};
  return manager->State()->User.Email.value_or("");
}

// Unlike empty(), this also catches a field that holds nothing but white space.
bool Blank(const std::string& text) { return Platform::Text::Trim(text).empty(); }

SetRealNameAnswer SignInEndedAnswer() { return Err<SetRealNameResult, SetRealNameError>(SignInEnded<SetRealNameError>()); }

// The form of a sign-in that has ended: closed, and its flow ends with the sign-in-ended failure;
// nothing is submitted or shown.
Rx::Observable<SetRealNameAnswer> FormOfEndedSignIn(void (*closeForm)()) {
  // Closed before the answer goes out, so whoever receives the failure finds the form gone. The
  // close function is a parameter because the China and Vietnam forms each have their own.
  closeForm();
  return Deliver(SignInEndedAnswer());
}

// What both entry flows do with a pre-checked entry: submit it under the loading window, and on
// acceptance close the form and toast; a refusal is only toasted, the form stays open. An answer
// that comes once the flow's sign-in has ended closes the form and shows nothing.
Rx::Observable<SetRealNameAnswer> Submit(Rx::Observable<SetRealNameAnswer> submission, void (*closeForm)(),
                                         bool logHide, SignIn signIn) {
  // Kept for the whole submission, so the loading window is hidden on the same canvas it was shown
  // on.
  auto canvas = SdkCanvasParent();
  CommonUiUtil::ShowLoadingWindow(canvas, kLoadingSeconds, "");
  // The reply may arrive on another thread, and what follows touches the UI. Hiding the loading
  // window comes before the sign-in test, so it also happens for an answer that is then dropped.
  return submission | Rx::ObserveOnMainThread() | Rx::Do([canvas, logHide](const SetRealNameAnswer&) {
           if (logHide) Log::Info("[MT] Hide Loading Window");
           CommonUiUtil::HideLoadingWindow(canvas);
         }) |
         Rx::SelectMany([canvas, closeForm, signIn](const SetRealNameAnswer& answer) -> Rx::Observable<SetRealNameAnswer> {
           // Tested before the answer is looked at: even an accepted identity belongs to the
           // player who typed it, and must not be reported once that sign-in is over.
           if (!signIn.Holds("the identity submission")) return FormOfEndedSignIn(closeForm);
           if (answer->IsOk()) {
             Log::Info("[MT] Set RealName Info Success");
             closeForm();
             CommonUiUtil::ShowMsg(canvas, answer->Data().LocalizationMessage, kToastSeconds);
             return Deliver(answer);
           }
           Log::Error("[MT] Set ReanName Info Failure,Error:" + answer->Error().RawMessage.value_or(""));
           CommonUiUtil::ShowMsg(canvas, answer->Error().LocalizationMessage.value_or(""), kToastSeconds);
           // Empty ends only this inner stream. The outer one stays subscribed to the form, so the
           // next confirm starts a new submission, while the caller has received no answer yet.
           return Rx::Empty<SetRealNameAnswer>();
         });
}

// The player left the form (change account, quit): the flow ends with the form's error.
SetRealNameAnswer FormLeft(const Model::LaunchSetRealNameViewError& left) {
  Log::Info("[MT] Launch SetRealNameView Fail,Error:" + left.RawMessage.value_or(""));
  SetRealNameError error;
  // Copies just the base part that both error types share, so code, raw text and localized text
  // reach the caller as the form set them.
  static_cast<Model::RealNameError&>(error) = left;
  return Err<SetRealNameResult, SetRealNameError>(std::move(error));
}

void Toast(const std::optional<std::string>& text) { CommonUiUtil::ShowMsg(SdkCanvasParent(), text.value_or(""), kToastSeconds); }

// The local variant has no service to ask. It answers at once with a failure, so a caller that
// waits for an answer still gets one.
SetRealNameAnswer NotImplemented(const char* what) {
  Log::Warning(std::string("[MT] RealNameVerificationPolicy_LocalClient ") + what + " is not implemented");
  return Refused(502, "NotImplemented", Text("realname/set_realname_unknown_error", "设置实名信息失败，未知错误"));
}

}  // namespace

// ---- local client ----

Rx::Observable<SetRealNameAnswer> RealNameVerificationPolicy_LocalClient::VerifyRealNameInfo(
    const RealNameClientPtr&, const std::string&, const std::string&, const std::string&,
    const std::optional<std::string>&) {
  return Deliver(NotImplemented("VerifyRealNameInfo"));
}

Rx::Observable<SetRealNameAnswer> RealNameVerificationPolicy_LocalClient::StartSetRealNameViewObservable(
    const RealNameClientPtr&) {
  return Deliver(NotImplemented("StartSetRealNameViewObservable"));
}

// ---- China mainland ----

void RealNameVerificationPolicy_KorvaneServer::SwitchGatewayUrl(const RealNameClientPtr& realNameClient,
                                                                const std::optional<std::string>& url) {
  // Of the three addresses only production is specific to the region; the internal and test
  // gateways are the same ones the Vietnam policy passes.
  AntiAddictionPolicy::detail::SwitchGateway(realNameClient, url,
                                             {.production = RealNameSettings::ChinaMainlandGateway(),
                                              .internal = RealNameSettings::InternalGateway(),
                                              .test = RealNameSettings::TestGateway(),
                                              .logTag = "[RealNameVerificationPolicy_KorvaneServer]",
                                              .region = "China Mainland"});
}

// The first empty field decides the message. Only presence is tested here; whether name and number
// belong together is for the service to judge.
PreCheckAnswer RealNameVerificationPolicy_KorvaneServer::PreCheck(const Model::LaunchSetRealNameViewResult& launch) {
  if (launch.Name.empty()) return PreCheckRefused("The Name Can Not Be Empty", Text("realname/name_not_be_null", "姓名不能为空"));
  if (launch.IdCardNumber.empty())
    return PreCheckRefused("The Idcard Can Not Be Empty", Text("realname/idcard_not_be_null", "身份证不能为空"));
  if (launch.Type.empty())
    return PreCheckRefused("The Type Can Not Be Empty", Text("realname/type_not_be_null", "检查类型不能为空"));
  return Ok<PreCheckRealNameInfoResult, PreCheckRealNameInfoError>(
      {.Name = launch.Name, .IdCardNumber = launch.IdCardNumber, .Type = launch.Type});
}

Rx::Observable<SetRealNameAnswer> RealNameVerificationPolicy_KorvaneServer::VerifyRealNameInfo(
    const RealNameClientPtr& client, const std::string& name, const std::string& idcard, const std::string&,
    const std::optional<std::string>&) {
  // The request lambda captures this and the request by value, and nothing captures the policy
  // object, so the policy may be destroyed while the call is still running.
  auto idcheck = client->Client;
  Idcheck::V1::ValidateRequest request{.Idcard = idcard, .Name = name, .Waitms = 15000};
  const auto signIn = SignIn::Current();
  // The id is fixed before the call is made. Read when the reply arrives, it could be that of
  // another player who has signed in meanwhile, and this identity would be filed under the wrong
  // account.
  const std::string uid = std::to_string(signIn.UserId());
  // ForSignIn ties the call to the sign-in taken above: a reply that comes after it has ended
  // turns into the sign-in-ended failure, also for callers that use this method without the form.
  return ForSignIn(IdcheckCall<SetRealNameResult, SetRealNameError, Idcheck::V1::ValidateResponse>(
      [idcheck, request](Platform::CancellationToken ct) { return idcheck->ValidateAsync(request, ct); },
      kSubmitTimeout,
      [idcard, uid](const Idcheck::V1::ValidateResponse& reply) -> SetRealNameAnswer {
        // Looks at the user's own status, not at that of the reply. It has to be worked out before
        // the PENDING branch below: with pending allowed and a pending user the identity is
        // accepted, with the setting off the same reply ends as refusal 301.
        const bool pendingAccepted = RealNameConfigManager::Instance().IsAllowPending() && reply.User &&
                                     reply.User->Status == ValidateStatus::PENDING;
        if (reply.Status == ValidateStatus::PASS || reply.Status == ValidateStatus::PERMISSIVE || pendingAccepted) {
          // An accepted reply without a user has no name or birthday to build the identity from,
          // so it must not count as a success.
          if (!reply.User) throw Platform::InvalidOperationException("The validation reply has no user.");
          // Name, gender and birthday are the service's, while the card number is the one the
          // player entered.
          return Ok<SetRealNameResult, SetRealNameError>(
              {.RealNameInfo = {.Uid = uid,
                                .Name = reply.User->Name,
                                .Gender = reply.User->Gender,
                                .IdCardNumber = idcard,
                                .BirthDateUnixTime = reply.User->Birthday},
               .LocalizationMessage = Text("realname/set_realname_success", "设置实名信息成功")});
        }
        if (reply.Status == ValidateStatus::PENDING)
          return Refused(301, "Pending", Text("realname/set_realname_pending", "设置实名，实名信息正在校验中"));
        if (reply.Status == ValidateStatus::REJECT)
          return Refused(300, "Reject", Text("realname/set_realname_reject", "设置实名信息失败，实名信息校验未通过"));
        // Catches every status not named above, so a new value on the service's side is refused,
        // not accepted by accident.
        return Refused(502, "UnkonwnError", Text("realname/set_realname_unknown_error", "设置实名信息失败，未知错误"));
      },
      {.generic_key = "realname/unknown_error_set_realname_info",
       .generic_default = "设置实名信息失败，未知错误",
       .other_key = "realname/unknown_error_set_realname",
       .other_default = "校验实名信息失败，未知错误"}), signIn, "the identity submission");
}

Rx::Observable<SetRealNameAnswer> RealNameVerificationPolicy_KorvaneServer::StartSetRealNameViewObservable(
    const RealNameClientPtr& client) {
  // Taken before the form opens, since the form belongs to the player who is signed in now. Taken
  // inside the lambda, it would match whoever is signed in at the confirm.
  const auto signIn = SignIn::Current();
  return UI::VerifyRealNameView::LaunchSetRealNameViewObservable() |
         Rx::SelectMany([client, signIn](const UI::LaunchAnswer& launch) -> Rx::Observable<SetRealNameAnswer> {
           if (!launch->IsOk()) return Deliver(FormLeft(launch->Error()));
           // Comes before the pre-check and the submission: a confirm on a form left over from an
           // earlier player would otherwise send the entry with the new player's session.
           if (!signIn.Holds("the identity form")) return FormOfEndedSignIn(&UI::VerifyRealNameView::DoDestroy);
           auto checked = PreCheck(launch->Data());
           if (!checked->IsOk()) {
             Toast(checked->Error().LocalizationMessage);
             // No answer goes out and the form is not closed, so the player can correct the entry
             // and confirm again.
             return Rx::Empty<SetRealNameAnswer>();
           }
           const auto& entry = checked->Data();
           RealNameVerificationPolicy_KorvaneServer policy;
           // The extra argument stays empty because this service needs no more than name and
           // number.
           return Submit(policy.VerifyRealNameInfo(client, entry.Name, entry.IdCardNumber, entry.Type, std::nullopt),
                         &UI::VerifyRealNameView::DoDestroy, false, signIn);
         });
}

// ---- Vietnam ----

void RealNameVerificationPolicy_Vietnam::SwitchGatewayUrl(const RealNameClientPtr& realNameClient,
                                                          const std::optional<std::string>& url) {
  AntiAddictionPolicy::detail::SwitchGateway(realNameClient, url,
                                             {.production = RealNameSettings::VietnamGateway(),
                                              .internal = RealNameSettings::InternalGateway(),
                                              .test = RealNameSettings::TestGateway(),
                                              .logTag = "[RealNameVerificationPolicy_Vietnam]",
                                              .region = "Vietnam"});
}

// Returns whether the three texts form a calendar date and, if so, its Unix time; on failure the
// time is 0. The flag is needed to tell the two apart, as 1 January 1970 is a valid date as well.
std::pair<bool, int64_t> RealNameVerificationPolicy_Vietnam::GetUnix(const std::string& srcyear,
                                                                     const std::string& srcmonth,
                                                                     const std::string& srcday) {
  const auto year = Utils::RealNameUtils::ParseWholeNumber(srcyear);
  const auto month = Utils::RealNameUtils::ParseWholeNumber(srcmonth);
  const auto day = Utils::RealNameUtils::ParseWholeNumber(srcday);
  // Leaves without a log line, since empty fields end here too and the approval date may be left
  // blank.
  if (!year || !month || !day) return {false, 0};
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // 2024 and 2000 are leap years, 1900 is not: it divides by 100 but not by 400. So 29 February is
  // accepted for the first two only.
  const bool leap = (*year % 4 == 0 && *year % 100 != 0) || *year % 400 == 0;
  // The month range has to be tested before the table is read. For month 13 the condition is
  // already true and kDays[12], past the end of the array, is not touched.
  if (*year < 1 || *year > 9999 || *month < 1 || *month > 12 || *day < 1 ||
      *day > kDays[*month - 1] + (*month == 2 && leap ? 1 : 0)) {
    Log::Error("[MT] GetUnix: not a calendar date");
    return {false, 0};
  }
  return {true, Services::Core::Libs::TimeUtil::Unix(Platform::DateTime(*year, *month, *day))};
}

// Checks run in a fixed order and the first failure is the only one reported: name, email, phone
// present, birth date, phone format. A blank phone number thus gets its own message, separate from
// a malformed one.
PreCheckAnswer RealNameVerificationPolicy_Vietnam::PreCheck(const Model::LaunchSetRealNameViewResult& launch) {
  const std::string vn = "Vietnamese";
  if (Blank(launch.Name)) return PreCheckRefused("The Name Can Not Be Empty", Text("realname/empty_name", vn, "请填写有效的姓名"));
  if (!Services::Accounts::Utils::RegexUtil::IsEmail(launch.Email))
    return PreCheckRefused("The Email Can Not Be Empty", Text("realname/email_format_invalid", vn, "电子邮件格式错误"));
  if (Blank(launch.PhoneNumber))
    return PreCheckRefused("The Phone Number Can Not Be Empty", Text("realname/phone_invalid", vn, "请输入有效的电话号码"));
  auto [birthOk, birth] = GetUnix(launch.BirthYear, launch.BirthMonth, launch.BirthDay);
  if (!birthOk) return PreCheckRefused("The BirthDate Is Invalid", Text("realname/birth_invalid", vn, "请输入有效的出生日期"));
  if (!Services::Accounts::Utils::RegexUtil::IsVietnamPhoneNumber(launch.PhoneNumber))
    return PreCheckRefused("The PhoneNumber Format Is Invalid", Text("realname/phone_format_invalid", vn, "电话号码格式错误"));
  // The flag in approval.first is not consulted: the approval date is optional, and a blank or
  // impossible one goes on as 0.
  auto approval = GetUnix(launch.ApprovalDateYear, launch.ApprovalDateMonth, launch.ApprovalDateDay);
  return Ok<PreCheckRealNameInfoResult, PreCheckRealNameInfoError>({.Name = launch.Name,
                                                                    .IdCardNumber = launch.IdCardNumber,
                                                                    .PhoneNumber = launch.PhoneNumber,
                                                                    .Email = launch.Email,
                                                                    .Address = launch.Address,
                                                                    .Type = launch.Type,
                                                                    .BirthDateUnixTime = birth,
                                                                    .ApprovalDateUnixTime = approval.second,
                                                                    .ApprovalAuthPlace = launch.ApprovalAuthPlace});
}

// Name and card number come from the parameters, the other details from the JSON in extra, which
// the form flow writes from its pre-checked entry. The copies of name and number inside extra are
// not read.
Rx::Observable<SetRealNameAnswer> RealNameVerificationPolicy_Vietnam::VerifyRealNameInfo(
    const RealNameClientPtr& client, const std::string& name, const std::string& idcard, const std::string&,
    const std::optional<std::string>& extra) {
  constexpr std::string_view kUnknownKey = "realname/set_realname_unknown_error";
  constexpr std::string_view kUnknownDefault = "设置实名信息失败，未知错误";
  // The details live in extra only; without them there is nothing to submit.
  if (!extra || extra->empty()) return Deliver(Refused(1001, "The Extra Can Not Be Empty", Text(kUnknownKey, kUnknownDefault)));
  PreCheckRealNameInfoResult entry;
  try {
    // Text that does not parse is reported as refusal 502 with the parser's message as raw text;
    // the exception does not leave this method and no request is sent.
    entry = Platform::Json::Parse<PreCheckRealNameInfoResult>(*extra);
  } catch (const std::exception& e) {
    return Deliver(Refused(502, e.what(), Text(kUnknownKey, kUnknownDefault)));
  }
  const std::string model = Platform::Device::Model();
  Log::Info("[MT] deviceModel:" + model);
  // AgreeTermTime is the moment this request is built, so a second try after a refusal carries a
  // later time than the first.
  Idcheck::V1::ValidateVNRequest request{.UserName = SignedInEmail(),
                                         .FullName = name,
                                         .Address = entry.Address,
                                         .Email = entry.Email,
                                         .PhoneNumber = entry.PhoneNumber,
                                         .IdentifyNumber = idcard,
                                         .Birthday = entry.BirthDateUnixTime,
                                         .DeviceRegister = model,
                                         .AgreeTermTime = Platform::DateTime::UtcNow().ToUnixSeconds()};
  auto idcheck = client->Client;
  const auto signIn = SignIn::Current();
  const std::string uid = std::to_string(signIn.UserId());
  return ForSignIn(IdcheckCall<SetRealNameResult, SetRealNameError, Idcheck::V1::ValidateVNResponse>(
      [idcheck, request](Platform::CancellationToken ct) { return idcheck->ValidateVNAsync(request, ct); },
      kSubmitTimeout,
      [idcard, uid](const Idcheck::V1::ValidateVNResponse& reply) -> SetRealNameAnswer {
        // The allow-pending setting plays no part here: a pending reply is refused with 301
        // whatever it says, unlike in the China policy.
        if (reply.Status == ValidateStatus::PASS || reply.Status == ValidateStatus::PERMISSIVE) {
          if (!reply.User) throw Platform::InvalidOperationException("The validation reply has no user.");
          // Gender keeps its default, as nothing from this reply is copied into it.
          return Ok<SetRealNameResult, SetRealNameError>(
              {.RealNameInfo = {.Uid = uid,
                                .Name = reply.User->FullName,
                                .IdCardNumber = idcard,
                                .BirthDateUnixTime = reply.User->Birthday},
               .LocalizationMessage = Text("realname/set_realname_success", "设置实名信息成功")});
        }
        if (reply.Status == ValidateStatus::PENDING)
          return Refused(301, "Pending", Text("realname/set_realname_pending", "实名信息正在校验中"));
        if (reply.Status == ValidateStatus::REJECT)
          return Refused(300, "Reject", Text("realname/set_realname_reject", "实名信息校验未通过"));
        return Refused(502, "UnkonwnError", Text("realname/set_realname_unknown_error", "设置实名信息失败，未知错误"));
      },
      {.generic_key = kUnknownKey, .generic_default = kUnknownDefault}), signIn, "the identity submission");
}

Rx::Observable<SetRealNameAnswer> RealNameVerificationPolicy_Vietnam::StartSetRealNameViewObservable(
    const RealNameClientPtr& client) {
  const auto signIn = SignIn::Current();
  return UI::VerifyRealNameViewVietnam::LaunchSetRealNameViewObservable() |
         Rx::SelectMany([client, signIn](const UI::LaunchAnswer& launch) -> Rx::Observable<SetRealNameAnswer> {
           if (!launch->IsOk()) return Deliver(FormLeft(launch->Error()));
           // Also guards the skip below. Without it, a skip pressed on the form of an ended
           // sign-in would pass the check while another player is signed in.
           if (!signIn.Holds("the identity form")) return FormOfEndedSignIn(&UI::VerifyRealNameViewVietnam::DoDestroy);
           const auto& entry = launch->Data();
           // Handled before the pre-check, which would refuse the blank fields of a skipped form.
           // The identity is a placeholder with nothing but the user id, and IsSkip lets the
           // caller tell it from a verified one.
           if (entry.IsSkip) {
             return Deliver(Ok<SetRealNameResult, SetRealNameError>(
                 {.RealNameInfo = {.Uid = std::to_string(signIn.UserId())},
                  .LocalizationMessage = Text("realname/set_realname_skip", "跳过实名认证"),
                  .IsSkip = true}));
           }
           auto checked = PreCheck(entry);
           if (!checked->IsOk()) {
             Toast(checked->Error().LocalizationMessage);
             return Rx::Empty<SetRealNameAnswer>();
           }
           // A local object is enough, because the stream it returns holds copies of all it needs
           // and does not refer back to the policy.
           RealNameVerificationPolicy_Vietnam policy;
           // The type argument is ignored by this policy, hence the empty string; the whole
           // pre-checked entry, with the birth date already turned into Unix time, travels as JSON
           // in extra.
           return Submit(policy.VerifyRealNameInfo(client, entry.Name, entry.IdCardNumber, "",
                                                   Platform::Json::Write(checked->Data())),
                         &UI::VerifyRealNameViewVietnam::DoDestroy, true, signIn);
         });
}

}  // namespace Korvane::RealName::RealNameVerificationPolicy
