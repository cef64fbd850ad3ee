// The outcome errors of the real-name module. Each operation has its own record type so that a
// stream's error says which step failed; all carry the same three fields:
//   StatusCode           the module's code, or the service's HTTP status
//   RawMessage           fixed English text or the underlying message, for logs
//   LocalizationMessage  the user text: the translation of a key, or its Chinese default
// Texts may be absent (null), which callers show as nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Korvane::RealName::Model {

// Every answer that comes for a sign-in that has ended (a login or a sign-out since its request
// was made) is dropped: nothing of it is made current, stored, cached, shown or started, and
// its caller gets this code instead ("Sign-in ended", text "realname/sign_in_ended").
inline constexpr int32_t kSignInEnded = 1017;

struct RealNameError {
  int32_t StatusCode = 0;
  std::optional<std::string> RawMessage{};
  std::optional<std::string> LocalizationMessage{};
};

// GetRealNameInfo of the info-source policies.
struct GetRealNameInfoError : RealNameError {};
// The verification policies' submissions.
struct SetRealNameError : RealNameError {};
// The verification policies' checks of the entered details.
struct PreCheckRealNameInfoError : RealNameError {};
// The entry forms.
struct LaunchSetRealNameViewError : RealNameError {};
// The real-name client's check after sign-in.
struct CheckRealNameStatusError : RealNameError {};

}  // namespace Korvane::RealName::Model
