#include <gtest/gtest.h>

#include "accounts/clients/user_auth_records.h"
#include "accounts/clients/user_auth_requests.h"
#include "platform/base/errors.h"
#include "platform/json/json.h"

namespace Korvane::Services::UserAuthService {
namespace {

using Platform::Json::Parse;
using Platform::Json::Write;

TEST(UserAuthRecords, RequestsAsTheServiceReadsThem) {
  struct Case {
    const char* name;
    std::string json;
    std::string expected;
  };
  const Case cases[] = {
      {"one-key login by name", Write(LoginArgs{.LoginType = UniversalSdkType::OneKey, .Credential = "t"}),
       R"({"loginType":"OneKey","credential":"t"})"},
      {"guest login", Write(LoginArgs{.LoginType = UniversalSdkType::Guest}), R"({"loginType":"Guest"})"},
      {"a kind without a member as its number", Write(LoginArgs{.LoginType = static_cast<UniversalSdkType>(7)}),
       R"({"loginType":7})"},
      {"password login",
       Write(LoginArgs{.LoginType = UniversalSdkType::Email, .Account = "a@b.c", .Password = "pw"}),
       R"({"loginType":"Email","account":"a@b.c","password":"pw"})"},
      {"the service's own login type as a number", Write(PasswordLogin{.LoginType = LoginType::OneKey}),
       R"({"loginType":28})"},
      {"grant types by name",
       Write(GetUserProfileWhereInput{.GrantTypes = {{UniversalSdkType::Email, UniversalSdkType::Phone}}}),
       R"({"grantTypes":["Email","Phone"]})"},
      {"no grant list", Write(GetUserProfileWhereInput{}), "{}"},
      {"double check without its code kind",
       Write(EditUserProfileArgs{.UpdateInput = PasswordAuthUpdateInput{.Phone = "+86 1"},
                                 .DoubleCheck = DoubleCheckOption{.Password = "pw", .VerificationCode = "1234"}}),
       R"({"updateInput":{"phone":"+86 1"},"doubleCheck":{"password":"pw","verificationBy":0,"verificationCode":"1234"}})"},
      {"SMS code kind", Write(SendVerificationCodeArgs{.Type = VerificationKind::Phone, .Account = "+86 1"}),
       R"({"type":2,"account":"+86 1"})"},
      {"snake-case code key",
       Write(RegisterByPhoneArgs{.Phone = "+86 1", .Password = "pw", .Verification_code = "1234"}),
       R"({"phone":"+86 1","password":"pw","verification_code":"1234"})"},
      {"inspect and bind kinds by name",
       Write(InspectArgs{.InspectType = UniversalSdkType::Google}) + Write(BindArgs{.BindType = UniversalSdkType::Apple}),
       R"({"inspectType":"Google"}{"bindType":"Apple"})"},
      {"profile always carries its Game Center value", Write(UserProfile{.Id = 42}),
       R"({"appleGameCenter":{},"id":"42","createdAt":"0","deactivatedAt":"0","isEmailValidated":false})"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.json, c.expected) << c.name;

  EXPECT_THROW(Write(GetFusionAuthTokenArgs{.PackageName = "p"}), Platform::JsonSerializationException)
      << "the platform is required";
  EXPECT_EQ(Write(GetFusionAuthTokenArgs{.Platform = "android"}), R"({"platform":"android"})");
}

TEST(UserAuthRecords, RepliesReadLeniently) {
  auto reply = Parse<LoginReply>(R"({
    "session": {"uid": "7", "token": "tok", "expire": "1700000000"},
    "user": {"id": "42", "createdAt": 1600000000, "phone": null, "unknown": [1, 2],
             "appleGameCenter": {"playerId": "p", "teamPlayId": "t", "teamPlayerId": "ignored"}},
    "nativeUser": {"type": "googleplay", "id": "g1"},
    "player": {"id": 9, "betaAccess": true},
    "legacyGateway": null,
    "extra": "not declared"
  })");
  ASSERT_TRUE(reply.Session && reply.User && reply.NativeUser && reply.Player);
  EXPECT_EQ(reply.Session->Uid, 7);
  EXPECT_EQ(reply.Session->Expire, 1700000000);
  EXPECT_EQ(reply.User->Id, 42);
  EXPECT_EQ(reply.User->CreatedAt, 1600000000);
  EXPECT_FALSE(reply.User->Phone);
  EXPECT_EQ(reply.User->AppleGameCenter.PlayerId, "p");
  EXPECT_EQ(reply.User->AppleGameCenter.TeamPlayerId, "t") << "only the service's own key fills it";
  EXPECT_EQ(reply.NativeUser->Type, UniversalSdkType::GooglePlay) << "a kind's name in any letter case";
  EXPECT_EQ(reply.Player->Id, 9);
  EXPECT_TRUE(reply.Player->BetaAccess);
  EXPECT_FALSE(reply.IsNewUser) << "absent keeps the default";
  EXPECT_FALSE(reply.LegacyGateway);

  for (const char* json : {R"({"user":{"appleGameCenter":null}})", R"({"user":{}})"}) {
    auto profile = Parse<LoginReply>(json).User;
    ASSERT_TRUE(profile) << json;
    EXPECT_FALSE(profile->AppleGameCenter.PlayerId) << json;
    EXPECT_FALSE(profile->AppleGameCenter.TeamPlayerId) << json;
  }
  EXPECT_FALSE(Parse<InspectResult>("{}").Ok);
  EXPECT_EQ(Parse<NativeUserInfo>(R"({"type":31})").Type, UniversalSdkType::OneKey);
}

TEST(UserAuthRecords, ABodyThatDoesNotFitFailsAsAWhole) {
  const char* bodies[] = {
      R"({"isNewUser":null})",
      R"({"user":{"id":null}})",
      R"({"user":{"id":"forty-two"}})",
      R"({"user":{"appleGameCenter":{"playerId":null}}})",
      R"({"user":{"appleGameCenter":{"teamPlayId":null}}})",
      R"({"nativeUser":{"type":"NoSuchKind"}})",
      R"({"session":{"expire":1.5}})",
      R"({"player":{"betaAccess":"yes"}})",
      R"({"user":)",
  };
  for (const char* body : bodies) EXPECT_THROW(Parse<LoginReply>(body), Platform::JsonException) << body;
}

}  // namespace
}  // namespace Korvane::Services::UserAuthService
