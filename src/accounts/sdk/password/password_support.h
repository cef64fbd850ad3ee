// Inside the password-account service and flows: their texts, the account state they act on,
// the account events they raise and one awaited service call that never throws.
#pragma once

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "accounts/sdk/state/account_results.h"
#include "accounts/sdk/state/account_state_manager.h"
#include "platform/async/task.h"
#include "service_core/errors/error_response.h"

namespace Korvane::Services::Accounts::Sdk::detail {

// The localized text of key, defaultText when it has none.
std::string Text(const std::string& key, const std::string& defaultText);
// The text of an unknown error.
std::string GenericErrorText();
// key's text, ":", the text of an unknown error.
std::string Prefixed(const std::string& key, const std::string& defaultText);
// "(True, text)", as a pair is written in a log line.
std::string Describe(const std::pair<bool, std::string>& pair);

// The installed account state; InvalidOperationException before the bootstrap made one.
AccountStateManager& Manager();

// The account service's error record when error is its refusal.
std::optional<Core::Errors::ErrorResponse> ServiceError(const std::exception_ptr& error);

AccountEventResult SuccessEvent(AccountSuccessResult result);
// A failure with only the error record set.
AccountEventResult FailureEvent(AccountFailResult result, std::exception_ptr error = nullptr);

// A flow's exception slot: the callback it hands to the service fills the slot with the
// player's text for the failure (AccountSdkController::expFunc), and After answers the slot
// once filled, else the service's pair.
class ExceptionSlot {
 public:
  std::function<void(std::exception_ptr)> Callback() const;
  std::pair<bool, std::string> After(std::pair<bool, std::string> servicePair) const;

 private:
  struct Slot {
    bool flag = false;
    std::optional<std::string> text{};
  };
  std::shared_ptr<Slot> slot_ = std::make_shared<Slot>();
};

// Toasts text under the transform parent for the flows' toast time.
void Toast(const std::string& text);
// (false, "cloudsave/operate_too_ofen").
std::pair<bool, std::string> TooOften();
// Raises LoginResultAction / SignUpResultAction with a failure of only kind and errMsg.
void RaiseLoginFailure(UniversalSdkType kind, const std::string& errMsg);
// Whether event is such a failure of the login window's own checks (input form, click
// throttle): no error code, no exception, nothing sent. The player goes on in the window.
bool IsWindowRefusal(const AccountEventResult& event);
void RaiseSignUpFailure(UniversalSdkType kind, const std::string& errMsg,
                        std::map<std::string, std::string> details = {});

// The outcome of one awaited call: its value, or what it threw.
template <typename T>
struct Attempted {
  std::optional<T> value{};
  std::exception_ptr error{};
};
struct Done {};

// Awaits send(), which starts a request; a failure, also one thrown by send() itself, comes
// back in the outcome instead of escaping.
template <typename F>
auto Attempt(F send) {
  using V = typename std::invoke_result_t<F&>::ValueType;
  using Out = std::conditional_t<std::is_void_v<V>, Done, V>;
  return [](F send) -> Platform::Task<Attempted<Out>> {
    Attempted<Out> out;
    try {
      if constexpr (std::is_void_v<V>) {
        co_await send();
        out.value.emplace();
      } else {
        out.value = co_await send();
      }
    } catch (...) {
      out.error = std::current_exception();
    }
    co_return out;
  }(std::move(send));
}

}  // namespace Korvane::Services::Accounts::Sdk::detail
