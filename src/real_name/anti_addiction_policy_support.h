// Helpers the anti-addiction policies share: user texts, result values, the current identity.
// Internal to the real-name module.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "accounts/sdk/state/account_state_manager.h"
#include "platform/rx/rx.h"
#include "real_name/anti_addiction_policy.h"
#include "real_name/real_name_client.h"
#include "service_core/errors/result.h"

namespace Korvane::RealName::AntiAddictionPolicy::detail {

// The translation of key in the current language (or in language), else defaultText.
std::string Text(std::string_view key, std::string_view defaultText);
std::string Text(std::string_view key, const std::string& language, std::string_view defaultText);

template <typename T, typename TE>
Answer<T, TE> Ok(T value) {
  return Services::Core::Result<T, TE>::Ok(std::move(value));
}
template <typename T, typename TE>
Answer<T, TE> Err(TE error) {
  return Services::Core::Result<T, TE>::Err(std::move(error));
}
template <typename T, typename TE>
Platform::Rx::Observable<Answer<T, TE>> Deliver(Answer<T, TE> answer) {
  return Platform::Rx::Return(std::move(answer));
}

// The identity the real-name client holds, or none.
inline std::optional<Model::RealNameInfo> CurrentInfo(const RealNameClientPtr& realNameClient) {
  return realNameClient ? realNameClient->GetCurrentRealNameInfo() : std::nullopt;
}

// The refusal for nobody verified.
Model::CanPlayError NotVerified();

using Services::Accounts::Sdk::SignIn;

// The failure of an answer that came for a sign-in that has ended (Model::kSignInEnded).
Model::RealNameError SignInEndedError();
template <typename TE>
TE SignInEnded() {
  TE error;
  static_cast<Model::RealNameError&>(error) = SignInEndedError();
  return error;
}

// The stream's answers as they come while signIn holds; once it has ended, the sign-in-ended
// failure in their place (what is logged names the request).
template <typename T, typename TE>
Platform::Rx::Observable<Answer<T, TE>> ForSignIn(Platform::Rx::Observable<Answer<T, TE>> stream, SignIn signIn,
                                                   std::string what) {
  return stream | Platform::Rx::Select([signIn, what = std::move(what)](const Answer<T, TE>& answer) {
           return signIn.Holds(what) ? answer : Err<T, TE>(SignInEnded<TE>());
         });
}

// The identity's age on the server clock, read at offset_minutes; none (logged under logTag)
// for the placeholder of a skipped or failed lookup (no name, birth time 0) or a birth time that
// names no date (a time in milliseconds): every check that reads ages then answers as for nobody
// verified. A named identity born at 0 is of its age.
std::optional<uint32_t> ReadableAge(const Model::RealNameInfo& info, int offset_minutes, std::string_view logTag);

// Seconds as the time-based operators take them.
inline std::chrono::nanoseconds Seconds(double seconds) {
  return std::chrono::nanoseconds(static_cast<int64_t>(seconds * 1e9));
}

// Moves the identity-check client's base URL by its suffix (".com" production, ".room"
// internal, ".tech" test) to the policy's gateways, logging "<logTag> Detected ..."; a
// non-empty url then replaces it whatever it was.
struct Gateways {
  std::string production;
  std::string internal;
  std::string test;
  std::string_view logTag;
  std::string_view region;
};
void SwitchGateway(const RealNameClientPtr& realNameClient, const std::optional<std::string>& url,
                   const Gateways& gateways);

}  // namespace Korvane::RealName::AntiAddictionPolicy::detail
