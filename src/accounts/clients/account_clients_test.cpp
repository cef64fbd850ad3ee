/*
 * Runs the two account clients against a raw HTTP server held by the fixture and checks both what
 * they send and what they make of the reply. A typical step sets a reply for a route, calls an
 * operation, lets the test engine finish the task and then reads its result or its exception. Both
 * clients share one engine, log, server and HTTP client, so request and log counts add up across
 * them within a test. A reply has to be set before the operation that needs it is called.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "accounts/clients/user_auth_client.h"
#include "accounts/clients/user_profile_client.h"
#include "platform/engine/application.h"
#include "platform/http/content_decoding.h"
#include "service_core/rest/testing/api_failure.h"
#include "testing/log_capture.h"
#include "testing/raw_http_server.h"
#include "testing/test_engine.h"

namespace Korvane::Services::UserAuthService {
namespace {

using Core::Errors::ApiException;
using Core::Errors::ErrorResponse;
using Platform::Testing::HttpReply;
using Platform::Testing::RawHttpServer;
using Platform::Testing::TestEngine;
using ::testing::StartsWith;

// The members depend on their order of declaration: auth and profile are built from http, and on
// teardown they go before the server and the engine.
class AccountClientsTest : public ::testing::Test {
 protected:
  // The body runs after the member initializers, so auth and profile took their base URL from http
  // before this address was set. Their requests reach the server through the address http holds
  // when they are sent.
  AccountClientsTest() { http->SetBaseAddress(server.BaseUrl() + "/"); }

  // Hands back the same task it was given, by reference, so callers keep the task in a local
  // variable and read Result() from it afterwards. A reference kept from a temporary would dangle.
  template <typename T>
  const Platform::Task<T>& Finish(const Platform::Task<T>& task) {
    return Core::Testing::Finish(engine, task);
  }
  // Returns the exception by value, so a call may pass a temporary task straight in, as
  // FailureOf(auth->LoginAsync(...)) does.
  template <typename T>
  ApiException<ErrorResponse> FailureOf(const Platform::Task<T>& task) {
    return Core::Testing::ApiFailureOf(engine, task);
  }
  // Reachability is set on the application and not on a client, so one call changes what both
  // clients meet. It stays in force until it is set again, as the offline test does halfway
  // through.
  static void GoOffline() {
    Platform::Application::SetInternetReachability(Platform::NetworkReachability::NotReachable);
  }

  TestEngine engine;
  Platform::Testing::LogCapture log;
  RawHttpServer server;
  std::shared_ptr<Platform::Http::HttpClient> http = std::make_shared<Platform::Http::HttpClient>();
  // The base URL as the account SDK gives it: the shared client's base address.
  std::shared_ptr<UserAuthClient> auth = std::make_shared<UserAuthClient>(http->BaseAddress(), http);
  std::shared_ptr<UserProfileClient> profile = std::make_shared<UserProfileClient>(http->BaseAddress(), http);
};

// Every operation once: its method, route, body and whether it asks for a JSON reply.
TEST_F(AccountClientsTest, EveryOperationIsOnePostOfItsRecordToItsRoute) {
  struct Case {
    std::string route;
    // Deferred, so that the loop can set the reply for the route before the operation starts.
    std::function<Platform::Task<void>()> call;
    std::string body;
    // True where the operation returns a record, which is also when an Accept header is expected.
    bool has_reply;
  };
  // Turns a task with a result into Task<void> so that all the calls fit one function type. The
  // task is taken by value and so lives in the coroutine's frame while awaited; a failure still
  // passes through co_await and shows up in the outer task.
  auto ignore = [](auto task) -> Platform::Task<void> { co_await task; };
  const GooglePlayLoginArgs google{.Token = "gt", .Uid = "gu", .Email = "g@x.y"};
  const AppleLogin apple{.IdentityToken = "at"};
  // Used for both LoginAsync and PNVSLoginAsync, which send the same record to different routes.
  const LoginArgs one_key{.LoginType = UniversalSdkType::OneKey, .Credential = "c"};
  const std::string one_key_json = R"({"loginType":"OneKey","credential":"c"})";
  const std::string google_json = R"({"token":"gt","uid":"gu","email":"g@x.y"})";
  const std::string apple_json = R"({"identityToken":"at"})";
  // The expected bodies also pin the JSON form. Members left unset do not appear, the service's
  // own enumerations travel as numbers (LoginType::Phone is 2) and UniversalSdkType travels as its
  // name. A bind type that is not set is still written, as "Unknown".
  const std::vector<Case> cases = {
      {"/UserAuth/Login", [&] { return ignore(auth->LoginAsync(one_key)); }, one_key_json, true},
      {"/UserAuth/RegisterByPhone",
       [&] { return ignore(auth->RegisterByPhoneAsync(RegisterByPhoneArgs{.Phone = "p", .Verification_code = "1"})); },
       R"({"phone":"p","verification_code":"1"})", true},
      {"/UserAuth/RegisterByEmail",
       [&] { return auth->RegisterByEmailAsync(RegisterByEmailArgs{.Email = "e", .Password = "pw"}); },
       R"({"email":"e","password":"pw"})", false},
      {"/UserAuth/SendVerificationCode",
       [&] { return auth->SendVerificationCodeAsync(SendVerificationCodeArgs{.Type = VerificationKind::Email}); },
       R"({"type":1})", false},
      {"/UserAuth/ValidateVerificationCode",
       [&] { return auth->ValidateVerificationCodeAsync(VerifyCodeArgs{.Account = "p", .Code = "1"}); },
       R"({"account":"p","code":"1"})", false},
      {"/UserAuth/ResetPasswordByEmail",
       [&] { return auth->ResetPasswordByEmailAsync(ResetPasswordByEmailArgs{.Email = "e"}); }, R"({"email":"e"})",
       false},
      {"/UserAuth/ResetPasswordByPhone",
       [&] { return auth->ResetPasswordByPhoneAsync(ResetPasswordByPhoneArgs{.Phone = "p", .Code = "1"}); },
       R"({"phone":"p","code":"1"})", false},
      {"/UserAuth/Password", [&] { return ignore(auth->PasswordAsync(PasswordLogin{.LoginType = LoginType::Phone})); },
       R"({"loginType":2})", true},
      {"/UserAuth/GooglePlayLogin", [&] { return ignore(auth->GooglePlayLoginAsync(google)); }, google_json, true},
      {"/UserAuth/GooglePlay", [&] { return ignore(auth->GooglePlayAsync(google)); }, google_json, true},
      {"/UserAuth/CancelDeactivationRequest",
       [&] {
         return auth->CancelDeactivationRequestAsync(CancelDeactivationRequestArgs{.DeactivationToken = "d"});
       },
       R"({"deactivationToken":"d"})", false},
      {"/UserAuth/PNVSLogin", [&] { return ignore(auth->PNVSLoginAsync(one_key)); }, one_key_json, true},
      {"/UserAuth/GetFusionAuthToken",
       [&] { return ignore(auth->GetFusionAuthTokenAsync(GetFusionAuthTokenArgs{.Platform = "android"})); },
       R"({"platform":"android"})", true},
      {"/UserProfile/Logout", [&] { return ignore(profile->LogoutAsync()); }, "", true},
      {"/UserProfile/GetUserProfile",
       [&] {
         return ignore(profile->GetUserProfileAsync(GetUserProfileWhereInput{.GrantTypes = {{UniversalSdkType::Phone}}}));
       },
       R"({"grantTypes":["Phone"]})", true},
      {"/UserProfile/UpdatePasswordAuthInfo",
       [&] {
         return ignore(profile->UpdatePasswordAuthInfoAsync(
             EditUserProfileArgs{.UpdateInput = PasswordAuthUpdateInput{.Email = "e"}}));
       },
       R"({"updateInput":{"email":"e"}})", true},
      {"/UserProfile/Inspect",
       [&] { return ignore(profile->InspectAsync(InspectArgs{.InspectType = UniversalSdkType::Apple})); },
       R"({"inspectType":"Apple"})", true},
      {"/UserProfile/Bind", [&] { return ignore(profile->BindAsync(BindArgs{.Credential = "c"})); },
       R"({"bindType":"Unknown","credential":"c"})", true},
      {"/UserProfile/InspectWithGooglePlay", [&] { return ignore(profile->InspectWithGooglePlayAsync(google)); },
       google_json, true},
      {"/UserProfile/InspectWithAppleId", [&] { return ignore(profile->InspectWithAppleIdAsync(apple)); }, apple_json,
       true},
      {"/UserProfile/BindingWithGooglePlay", [&] { return ignore(profile->BindingWithGooglePlayAsync(google)); },
       google_json, true},
      {"/UserProfile/BindingWithAppleId", [&] { return ignore(profile->BindingWithAppleIdAsync(apple)); }, apple_json,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.route);
    // An empty object suits all the reply records here, since members that are not carried keep
    // their start values. An empty body would instead fail the operations that expect a record.
    server.Reply("POST", c.route, {.body = "{}"});
    auto task = c.call();
    Finish(task);
    EXPECT_NO_THROW(task.Result());
    // Copied out before the server's list is cleared, so each case counts its requests from zero.
    // The size is asserted before the first element is read.
    auto requests = server.Requests();
    server.ClearRequests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& r = requests[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.target, c.route);
    EXPECT_EQ(r.body, c.body);
    // For an operation without a reply record the header has to be absent, not merely different.
    EXPECT_EQ(r.Header("Accept"), c.has_reply ? std::optional<std::string>("application/json") : std::nullopt);
    EXPECT_EQ(r.Header("Accept-Encoding"), "gzip");
    EXPECT_FALSE(r.Header("Content-Encoding")) << "requests go uncompressed";
    // Logout is the one case without a body. It is still sent with a content type, here including
    // the charset, and with an explicit length of zero.
    EXPECT_EQ(r.Header("Content-Type"), c.body.empty() ? "application/json; charset=utf-8" : "application/json");
    if (c.body.empty()) {
      EXPECT_EQ(r.Header("Content-Length"), "0");
    }
  }
  // One line for each exchange: 13 auth operations and 9 profile operations make 22.
  EXPECT_EQ(log.Count(Platform::LogType::Log, "[UserAuthClient] received response: OK"), cases.size())
      << "both clients log every reply under the one tag";
}

TEST_F(AccountClientsTest, StatusesOfBothClients) {
  struct Case {
    HttpReply reply;
    int status;
    std::string text;
    // The number expected in the error record: the server's own if it sent one, otherwise one set
    // on the client side.
    int32_t error;
  };
  const std::string null_reply = "Response was null which was not expected.";
  // The same status can end in different messages depending on the body. A 400 with a record gives
  // "Bad Request" and the record's 10000, while a 400 with an empty body gives the null-reply text
  // and 100. The 500 needs no JSON: "down" still becomes "Server Error".
  const Case cases[] = {
      {{.body = ""}, 200, null_reply, 100},
      {{.status = 204}, 204, "The HTTP status code of the response was not expected (204).", 100},
      {{.status = 400, .body = R"({"error":10000,"msg":"bad","errordetails":{"localizedDetail":"x"}})"}, 400,
       "Bad Request", 10000},
      {{.status = 400}, 400, null_reply, 100},
      {{.status = 401, .body = R"({"error":10001})"}, 401, "Unauthorized", 10001},
      {{.status = 401}, 401, null_reply, 100},
      {{.status = 429, .headers = {{"Retry-After", "3"}}}, 429,
       "The HTTP status code of the response was not expected (429).", 33},
      {{.status = 500, .body = "down"}, 500, "Server Error", 100},
  };
  // One operation from each client. Both return LoginReply, so they fit one function type and must
  // agree on every case.
  const std::vector<std::pair<std::string, std::function<Platform::Task<LoginReply>()>>> operations = {
      {"/UserAuth/Login", [&] { return auth->LoginAsync(LoginArgs{}); }},
      {"/UserProfile/GetUserProfile", [&] { return profile->GetUserProfileAsync(GetUserProfileWhereInput{}); }},
  };
  for (const auto& [route, call] : operations) {
    for (const auto& c : cases) {
      SCOPED_TRACE(route + " " + std::to_string(c.reply.status));
      // Set for a single request, so that no reply is carried over into the next case.
      server.ReplyOnce("POST", route, c.reply);
      auto e = FailureOf(call());
      // Only the start of the message is compared, up to the line end after the status, for
      // example "Bad Request\n\nStatus: 400\n".
      EXPECT_THAT(e.Message(), StartsWith(c.text + "\n\nStatus: " + std::to_string(c.status) + "\n"));
      EXPECT_EQ(e.StatusCode(), c.status);
      EXPECT_EQ(e.Result().Error, c.error);
    }
  }
  // The error record keeps what the server sent.
  server.ReplyOnce("POST", "/UserAuth/Login",
                   {.status = 400, .body = R"({"error":10004,"msg":"banned","errordetails":{"timeLeft":"3600"}})"});
  auto banned = FailureOf(auth->LoginAsync(LoginArgs{}));
  EXPECT_EQ(banned.Result().Msg, "banned");
  // Asserted first because the next line dereferences the optional.
  ASSERT_TRUE(banned.Result().Errordetails);
  EXPECT_EQ(banned.Result().Errordetails->at("timeLeft"), "3600");
  // Two 400 cases through two clients make 4, and the banned login makes 5. The single 429 case
  // gives 2. Replies that end in an exception are therefore logged too.
  EXPECT_EQ(log.Count("[UserAuthClient] received response: BadRequest"), 5u);
  EXPECT_EQ(log.Count("[UserAuthClient] received response: TooManyRequests"), 2u);
}

TEST_F(AccountClientsTest, OfflineTheAuthClientSendsNothingWhileTheProfileClientTries) {
  GoOffline();
  auto refused = FailureOf(auth->LoginAsync(LoginArgs{.LoginType = UniversalSdkType::Guest}));
  EXPECT_THAT(refused.Message(), StartsWith("Bad Request\n\nStatus: 400\n"));
  // This 400 is made by the client itself; the request count below shows that no server was asked.
  // The number 10005 tells it apart from the 400 replies above.
  EXPECT_EQ(refused.StatusCode(), 400);
  EXPECT_EQ(refused.Result().Error, 10005);
  EXPECT_EQ(refused.Result().Msg, "Network unavailable");
  EXPECT_FALSE(refused.Headers());
  // Operations without a reply record are refused in the same way.
  EXPECT_EQ(FailureOf(auth->RegisterByEmailAsync(RegisterByEmailArgs{})).Result().Error, 10005);
  EXPECT_EQ(server.RequestCount(), 0u);

  // The profile client sends anyway: an answer counts, a failed exchange is "no network".
  server.ReplyOnce("POST", "/UserProfile/GetUserProfile", {.body = R"({"user":{"id":"5"}})"});
  auto fetched = profile->GetUserProfileAsync(GetUserProfileWhereInput{});
  Finish(fetched);
  // The id arrives as the text "5" and is read into an int64.
  EXPECT_EQ(fetched.Result().User->Id, 5);
  server.Reply("POST", "/UserProfile/GetUserProfile", {.action = HttpReply::Action::Close});
  auto unreachable = FailureOf(profile->GetUserProfileAsync(GetUserProfileWhereInput{}));
  EXPECT_THAT(unreachable.Message(), StartsWith("Network Unreachable\n"));
  // The connection is closed without an answer while the engine reports no network, which gives
  // -100. The same break once online gives -1 further down.
  EXPECT_EQ(unreachable.StatusCode(), -100);
  EXPECT_EQ(unreachable.Result().Error, 30);

  // Online, the same broken exchange is a transport failure.
  Platform::Application::SetInternetReachability(Platform::NetworkReachability::ReachableViaLocalAreaNetwork);
  server.Reply("POST", "/UserAuth/Login", {.action = HttpReply::Action::Close});
  auto transport = FailureOf(auth->LoginAsync(LoginArgs{}));
  EXPECT_EQ(transport.StatusCode(), -1);
  EXPECT_THAT(transport.Message(), StartsWith("Error making api request\n"));
}

TEST_F(AccountClientsTest, RepliesAreDecodedOnceOrRefusedWithTheirTypesName) {
  // The 64-bit members come both as text ("99", "42") and as a plain number (the player's 1); both
  // forms must be accepted.
  const std::string json = R"({"session":{"token":"t","expire":"99"},"user":{"id":"42"},"player":{"id":1}})";
  server.Reply("POST", "/UserAuth/Login", {.body = json, .gzip = true});
  auto by_transport = auth->LoginAsync(LoginArgs{});
  Finish(by_transport);
  EXPECT_EQ(by_transport.Result().User->Id, 42);

  // A client left with the coding decodes it itself, once.
  auto raw = std::make_shared<Platform::Http::HttpClient>(Platform::Http::HttpClientOptions{.automatic_decompression = false});
  raw->SetBaseAddress(server.BaseUrl() + "/");
  auto plain = std::make_shared<UserAuthClient>(std::string(), raw);
  auto by_client = plain->LoginAsync(LoginArgs{});
  Finish(by_client);
  EXPECT_EQ(by_client.Result().Session->Expire, 99);

  // isNewUser is a plain bool, so it may be absent, but a null fails the whole body.
  server.Reply("POST", "/UserAuth/Login", {.body = R"({"isNewUser":null})"});
  auto unfit = FailureOf(auth->LoginAsync(LoginArgs{}));
  EXPECT_THAT(unfit.Message(),
              StartsWith("Could not deserialize the response body stream as Korvane.Services.UserAuthService.LoginReply.\n"));
  // The status stays 200 because the exchange itself succeeded and only the reading of the body
  // failed.
  EXPECT_EQ(unfit.StatusCode(), 200);
  // The JSON error is kept as the inner exception, so the cause is not lost behind the general
  // message.
  EXPECT_THROW(std::rethrow_exception(unfit.InnerException()), Platform::JsonException);

  server.Reply("POST", "/UserProfile/InspectWithAppleId", {.body = "{}"});
  auto inspected = profile->InspectWithAppleIdAsync(AppleLogin{});
  Finish(inspected);
  // Ok keeps its start value of false when the reply does not carry it, so an empty object does
  // not count as a positive answer.
  EXPECT_FALSE(inspected.Result().Ok);
  // LogoutReply has no members, yet an empty body is still refused: the operation needs a JSON
  // object to read.
  server.Reply("POST", "/UserProfile/Logout", {.body = ""});
  EXPECT_THAT(FailureOf(profile->LogoutAsync()).Message(), StartsWith("Response was null which was not expected."));
  // Without a reply record the body is not read.
  server.Reply("POST", "/UserAuth/RegisterByEmail", {.body = "<html/>"});
  auto registered = auth->RegisterByEmailAsync(RegisterByEmailArgs{});
  Finish(registered);
  EXPECT_NO_THROW(registered.Result());
}

}  // namespace
}  // namespace Korvane::Services::UserAuthService
