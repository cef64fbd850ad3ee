#include "sandbox_accounts/account_routes.h"

#include <gtest/gtest.h>

#include <iostream>

#include "accounts/sdk/account_sdk.h"
#include "accounts/sdk/state/account_state_manager.h"
#include "accounts/sdk/state/user_auth_extensions.h"
#include "accounts/sdk/testing/account_environment.h"
#include "facade/testing/facade_environment.h"
#include "sandbox_accounts/testing/account_service.h"
#include "testing/test_engine.h"

namespace Korvane::Sandbox {
namespace {

using Halvern::Config::UniversalSdkType;

TEST(SandboxAccountsTest, TheDemoSignsInAsAGuestAfterTheBootAndRenewsThatSession) {
  Platform::Testing::TestEngine engine;
  Testing::SandboxAccountService backend;
  Generated::KorvaneSdkClient::Testing::FacadeEnvironment env(engine);
  auto facade = env.Boot();
  ASSERT_TRUE(facade);
  env.Connect(backend.BaseUrl());
  facade->AddAccountsIntegration();
  ASSERT_TRUE(facade->Accounts);

  auto first = Services::Accounts::Testing::AwaitOne(engine, facade->Accounts->Login(UniversalSdkType::Guest));
  ASSERT_TRUE(first && first->IsOk()) << (first ? first->Error().ToString() : "no result");
  const int64_t id = first->Data()->User.Id;
  std::cout << "Signed in as a guest, user id " << id << "\n";
  EXPECT_GT(id, 0);

  // Signed in again (the stored session is renewed) and afresh as the same guest.
  auto renewed = Services::Accounts::Testing::AwaitOne(engine, facade->Accounts->Login(UniversalSdkType::Guest));
  ASSERT_TRUE(renewed && renewed->IsOk());
  EXPECT_EQ(renewed->Data()->User.Id, id);
  auto again = Services::Accounts::Testing::AwaitOne(engine, facade->Accounts->Login(UniversalSdkType::Guest, false));
  ASSERT_TRUE(again && again->IsOk());
  EXPECT_EQ(again->Data()->User.Id, id) << "the kept guest id names the same account";

  // Other login types are refused.
  auto refused = Services::Accounts::Testing::AwaitOne(
      engine, Services::Accounts::UserAuthExtensions::LoginByCredential(
                  Services::Accounts::Sdk::AccountStateManager::Instance()->Client().UserAuth(),
                  UniversalSdkType::Oppo, "{}"));
  EXPECT_FALSE(refused && refused->IsOk());
}

}  // namespace
}  // namespace Korvane::Sandbox
