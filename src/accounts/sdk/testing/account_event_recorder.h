// Records the account events a test cares about while it lives: login, renewal and sign-up
// results, logouts and account changes, in the order they were raised.
//
//   AccountEventRecorder events;
//   ... a flow runs ...
//   ASSERT_EQ(events.Logins().size(), 1u);
//   EXPECT_EQ(events.Logins()[0]->Error().Error.ErrMsg, "FrequentClick");
#pragma once

#include <functional>
#include <vector>

#include "accounts/sdk/state/sdk_events.h"

namespace Korvane::Services::Accounts::Testing {

class AccountEventRecorder {
 public:
  AccountEventRecorder();
  ~AccountEventRecorder();
  AccountEventRecorder(const AccountEventRecorder&) = delete;
  AccountEventRecorder& operator=(const AccountEventRecorder&) = delete;

  const std::vector<Sdk::AccountEventResult>& Logins() const { return logins_; }
  const std::vector<Sdk::AccountEventResult>& Renewals() const { return renewals_; }
  const std::vector<Sdk::AccountEventResult>& SignUps() const { return sign_ups_; }
  const std::vector<bool>& Logouts() const { return logouts_; }
  const std::vector<AccountSdk::LoginResult>& AccountChanges() const { return account_changes_; }
  void Clear();

 private:
  std::vector<Sdk::AccountEventResult> logins_;
  std::vector<Sdk::AccountEventResult> renewals_;
  std::vector<Sdk::AccountEventResult> sign_ups_;
  std::vector<bool> logouts_;
  std::vector<AccountSdk::LoginResult> account_changes_;
  std::vector<std::function<void()>> unhook_;
};

}  // namespace Korvane::Services::Accounts::Testing
