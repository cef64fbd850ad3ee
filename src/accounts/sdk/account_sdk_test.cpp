/*
 * Checks the default login options for a range of login types, and that channel answers and
 * failures keep their contents. The table goes through AccountSdkPeer to the defaults function;
 * the rest builds the result types directly, without a running SDK.
 */
#include "accounts/sdk/account_sdk.h"

#include <gtest/gtest.h>

namespace Korvane::Services::Accounts {

class AccountSdkPeer {
 public:
  static AccountSdk::LoginOptions Defaults(Halvern::Config::UniversalSdkType type) {
    return AccountSdk::GetDefaultLoginOptionsByLoginType(type);
  }
};

namespace {

using Halvern::Config::UniversalSdkType;

TEST(LoginOptions, DefaultsPerLoginType) {
  const AccountSdk::LoginOptions plain;
  EXPECT_FALSE(plain.Type.has_value());
  EXPECT_FALSE(plain.AutoRenew.has_value());
  EXPECT_EQ(plain.Extra, "");
  EXPECT_FALSE(plain.AfterRenew);
  EXPECT_FALSE(plain.DisableLoadingScreen);
  EXPECT_FALSE(plain.DisableAutoLoginAfterAutoRenew);

  struct Case {
    int32_t type;
    bool auto_renew;
    bool no_login_after_failed_renewal;
  };
  // Types 2, 3, 10 and 11 renew automatically, and of these just 11 also turns off the login after
  // renewal. A number without a member, 7, gets the plain defaults and keeps its own type.
  const Case cases[] = {
      {0, false, false},  {1, false, false},  {2, true, false},   {3, true, false},  {4, false, false},
      {5, false, false},  {6, false, false},  {8, false, false},  {9, false, false},  {10, true, false},
      {11, true, true},   {12, false, false}, {15, false, false}, {16, false, false}, {31, false, false},
      {34, false, false}, {1000, false, false}, {7, false, false},  // 7 names no member
  };
  for (const auto& c : cases) {
    const auto options = AccountSdkPeer::Defaults(static_cast<UniversalSdkType>(c.type));
    EXPECT_EQ(options.Type, static_cast<UniversalSdkType>(c.type)) << c.type;
    // AutoRenew is optional, and an empty optional does not equal false, so this also proves that
    // the defaults set it. In the plain options above it stays unset.
    EXPECT_EQ(options.AutoRenew, c.auto_renew) << c.type;
    EXPECT_EQ(options.DisableAutoLoginAfterAutoRenew, c.no_login_after_failed_renewal) << c.type;
    EXPECT_EQ(options.Extra, "") << c.type;
    EXPECT_FALSE(options.DisableLoadingScreen) << c.type;
  }
}

TEST(LoginOptions, ChannelAnswersAndFailures) {
  const AccountSdk::NativeClientException refused("700010", "cancelled by the player");
  EXPECT_EQ(refused.ErrorCode(), "700010");
  EXPECT_EQ(refused.Reason(), "cancelled by the player");
  // The code and message given here must come back unchanged, since callers tell channel failures
  // apart by them.
  auto failure = AccountSdk::AgentLoginResult::Err(Halvern::Sdk::Agent::Param::SdkError("700010", "cancelled"));
  EXPECT_FALSE(failure->IsOk());
  EXPECT_EQ(failure->Error().errorCode, "700010");
  auto answer = AccountSdk::AgentLoginResult::Ok({.Json = R"({"token":"t"})"});
  EXPECT_EQ(answer->Unwrap().Json, R"({"token":"t"})");
}

}  // namespace
}  // namespace Korvane::Services::Accounts
