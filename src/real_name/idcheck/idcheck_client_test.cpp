#include "real_name/idcheck/idcheck_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "platform/engine/application.h"
#include "service_core/rest/testing/rest_client_fixture.h"

namespace Korvane::Idcheck::V1 {
namespace {

using Platform::Testing::HttpReply;
using Platform::Testing::RawHttpServer;
using Platform::Testing::RecordedRequest;
using Services::Core::Errors::ApiException;
using Services::Core::Errors::ErrorResponse;
using ::testing::StartsWith;

class IdcheckClientTest : public ::testing::Test, protected Services::Core::Testing::RestClientFixture {
 protected:
  std::shared_ptr<IdcheckClient> client = std::make_shared<IdcheckClient>(server.BaseUrl() + "//", http);
};

TEST_F(IdcheckClientTest, EveryOperationIsOnePostInItsWireForm) {
  struct Case {
    const char* route;
    std::function<Platform::Task<void>()> call;
    std::string body;  // "" for the operations without a record
    bool accept;       // the operation has a reply record
  };
  auto discard = [](auto task) -> Platform::Task<void> {
    (void)co_await task;
  };
  const Case cases[] = {
      {"/Idcheck/Validate", [&] { return discard(client->ValidateAsync(ValidateRequest{.Idcard = "110101200001011234"})); },
       R"({"idcard":"110101200001011234","waitms":0})", true},
      {"/Idcheck/GetIdentity", [&] { return discard(client->GetIdentityAsync()); }, "", true},
      {"/Idcheck/NotifyUserSession",
       [&] { return client->NotifyUserSessionAsync(NotifyUserSessionRequest{.Sessionid = "s", .Type = EventType::SessionBegin, .Deviceid = "d"}); },
       R"({"sessionid":"s","type":"SessionBegin","deviceid":"d"})", false},
      {"/Idcheck/SessionHeartBeat",
       [&] { return client->SessionHeartBeatAsync(SessionHeartBeatRequest{.Sessionid = "42", .Deviceid = "dev"}); },
       R"({"sessionid":"42","deviceid":"dev"})", false},
      {"/Idcheck/GetPurchasedAmount", [&] { return discard(client->GetPurchasedAmountAsync()); }, "", true},
      {"/Idcheck/ChangePurchasedAmount",
       [&] { return client->ChangePurchasedAmountAsync(ChangePurchasedAmountRequest{.Amount = 6480}); },
       R"({"amount":6480})", false},
      {"/Idcheck/GameTimeReport",
       [&] { return client->GameTimeReportAsync(GameTimeReportRequest{.Seconds = 300, .Country = "VN"}); },
       R"({"seconds":300,"country":"VN"})", false},
      {"/Idcheck/GetGameTime", [&] { return discard(client->GetGameTimeAsync(GetGameTimeRequest{.Country = "VN"})); },
       R"({"country":"VN"})", true},
      {"/Idcheck/ValidateVN",
       [&] {
         return discard(client->ValidateVNAsync(ValidateVNRequest{.UserName = "a@b.vn", .FullName = "Nguyen Van A",
                                                                  .Birthday = -86400, .AgreeTermTime = 1700000000}));
       },
       R"({"userName":"a@b.vn","fullName":"Nguyen Van A","birthday":-86400,"agreeTermTime":1700000000})", true},
      {"/Idcheck/GetIdentityVN", [&] { return discard(client->GetIdentityVNAsync()); }, "", true},
      {"/Idcheck/LoginHistoryVN",
       [&] {
         return client->LoginHistoryVNAsync(
             LoginHistoryVNRequest{.UserName = "a@b.vn", .DeviceId = "dev", .DeviceName = "Pixel", .Os = "Android 14"});
       },
       R"({"userName":"a@b.vn","deviceId":"dev","deviceName":"Pixel","os":"Android 14"})", false},
  };
  // A body that no reply record could read: the operations without one leave it unread.
  for (const Case& c : cases) server.Reply("POST", c.route, {.body = c.accept ? "{}" : "not JSON"});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.route);
    auto task = c.call();
    Finish(task);
    EXPECT_NO_THROW(task.Result());
    auto requests = server.Requests();
    server.ClearRequests();
    ASSERT_EQ(requests.size(), 1u);
    const RecordedRequest& sent = requests[0];
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.target, c.route) << "one slash between the base and the route";
    EXPECT_EQ(sent.body, c.body);
    EXPECT_EQ(sent.Header("Content-Type"), c.body.empty() ? "application/json; charset=utf-8" : "application/json");
    EXPECT_EQ(sent.Header("Accept"), c.accept ? std::optional<std::string>("application/json") : std::nullopt);
    EXPECT_EQ(sent.Header("Accept-Encoding"), "gzip");
  }
}

TEST_F(IdcheckClientTest, AMissingRecordIsRefusedBeforeAnythingIsSent) {
  const std::vector<std::function<Platform::Task<void>()>> calls = {
      [&] { return client->NotifyUserSessionAsync(std::nullopt); },
      [&] { return client->SessionHeartBeatAsync(std::nullopt); },
      [&] { return client->ChangePurchasedAmountAsync(std::nullopt); },
      [&] { return client->GameTimeReportAsync(std::nullopt); },
      [&] { return client->LoginHistoryVNAsync(std::nullopt); },
  };
  for (const auto& call : calls) {
    auto task = call();
    Finish(task);
    try {
      task.Result();
      ADD_FAILURE() << "sent without a record";
    } catch (const Platform::ArgumentNullException& e) {
      EXPECT_EQ(e.ParamName(), "body");
    }
  }
  EXPECT_THROW(ValueOf(client->ValidateAsync(std::nullopt)), Platform::ArgumentNullException);
  EXPECT_THROW(ValueOf(client->GetGameTimeAsync(std::nullopt)), Platform::ArgumentNullException);
  EXPECT_THROW(ValueOf(client->ValidateVNAsync(std::nullopt)), Platform::ArgumentNullException);
  EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(IdcheckClientTest, StatusTextsAndTheIdentityLookupsNotFoundRecord) {
  struct Case {
    const char* name;
    std::function<ApiException<ErrorResponse>()> call;
    HttpReply reply;
    std::string text;
    std::optional<std::string> response;
    int32_t error;
  };
  auto validate = [&] { return FailureOf(client->ValidateAsync(ValidateRequest{})); };
  auto identity = [&] { return FailureOf(client->GetIdentityAsync()); };
  auto identity_vn = [&] { return FailureOf(client->GetIdentityVNAsync()); };
  auto amount = [&] { return FailureOf(client->GetPurchasedAmountAsync()); };
  auto heartbeat = [&] { return FailureOf(client->SessionHeartBeatAsync(SessionHeartBeatRequest{})); };
  const std::string record = R"({"error":2,"msg":"no identity"})";
  const Case cases[] = {
      {"400", validate, {.status = 400, .body = R"({"error":1,"msg":"bad idcard"})"}, "参数错误", "", 1},
      {"401", validate, {.status = 401, .body = R"({"error":5})"}, "Unauthorized", "", 5},
      {"401 empty", validate, {.status = 401}, "Response was null which was not expected.", "", 100},
      {"500", heartbeat, {.status = 500, .body = "down"}, "服务器内部错误", "down", 100},
      {"500 empty", heartbeat, {.status = 500}, "服务器内部错误", "", 100},
      {"204", heartbeat, {.status = 204}, "The HTTP status code of the response was not expected (204).", std::nullopt,
       100},
      {"404 identity", identity, {.status = 404, .body = record}, "用户不存在或用户身份证号为空", "", 2},
      {"404 identity VN", identity_vn, {.status = 404, .body = record}, "用户不存在或用户身份证号为空", "", 2},
      {"404 identity empty", identity, {.status = 404}, "Response was null which was not expected.", "", 100},
      {"404 amount", amount, {.status = 404, .body = record},
       "The HTTP status code of the response was not expected (404).", record, 100},
      {"200 empty", identity, {.body = ""}, "Response was null which was not expected.", "", 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* route : {"/Idcheck/Validate", "/Idcheck/GetIdentity", "/Idcheck/GetIdentityVN",
                              "/Idcheck/GetPurchasedAmount", "/Idcheck/SessionHeartBeat"})
      server.Reply("POST", route, c.reply);
    auto e = c.call();
    EXPECT_THAT(e.Message(), StartsWith(c.text + "\n\nStatus: "));
    EXPECT_EQ(e.Response(), c.response);
    EXPECT_EQ(e.Result().Error, c.error);
  }
}

TEST_F(IdcheckClientTest, SentEvenWhileOfflineAndThenAFailedSendIsNetworkUnreachable) {
  Platform::Application::SetInternetReachability(Platform::NetworkReachability::NotReachable);
  server.ReplyOnce("POST", "/Idcheck/GetGameTime", {.body = R"({"seconds":5400})"});
  EXPECT_EQ(ValueOf(client->GetGameTimeAsync(GetGameTimeRequest{.Country = "VN"})).Seconds, 5400);

  server.Reply("POST", "/Idcheck/SessionHeartBeat", {.action = HttpReply::Action::Close});
  auto e = FailureOf(client->SessionHeartBeatAsync(SessionHeartBeatRequest{.Sessionid = "1"}));
  EXPECT_EQ(e.StatusCode(), -100);
  EXPECT_EQ(e.Result().Error, 30);
  EXPECT_GE(server.RequestCount(), 2u);
}

TEST_F(IdcheckClientTest, ReplyRecordsReadByTheirMemberRules) {
  const std::string user =
      R"("name":"张三","gender":"男","birthday":946656000,"province":"北京","city":"北京","status":"PERMISSIVE","changes":1)";
  server.ReplyOnce("POST", "/Idcheck/GetIdentity", {.body = "{\"user\":{" + user + R"(,"level":{"a":[1]}}})"});
  auto held = ValueOf(client->GetIdentityAsync());
  ASSERT_TRUE(held.User);
  EXPECT_EQ(held.User->Name, "张三");
  EXPECT_EQ(held.User->Birthday, 946656000);
  EXPECT_EQ(held.User->Status, ValidateStatus::PERMISSIVE);
  ASSERT_EQ(held.User->AdditionalProperties.size(), 1u) << "undeclared members inside the identity are kept";
  EXPECT_EQ(held.User->AdditionalProperties.at("level"), Platform::Json::Document::parse(R"({"a":[1]})"));
  // ... and written back after the declared ones.
  EXPECT_EQ(Platform::Json::Write(held), "{\"user\":{" + user + R"(,"level":{"a":[1]}}})");

  for (const char* body : {R"({"user":null})", "{}", R"({"other":1})"}) {
    server.ReplyOnce("POST", "/Idcheck/GetIdentity", {.body = body});
    EXPECT_FALSE(ValueOf(client->GetIdentityAsync()).User) << body;
  }

  const std::string deserialize = "Could not deserialize the response body stream as Korvane.Idcheck.V1.";
  auto identity = [&] { return FailureOf(client->GetIdentityAsync()); };
  auto validate = [&] { return FailureOf(client->ValidateAsync(ValidateRequest{})); };
  auto amount = [&] { return FailureOf(client->GetPurchasedAmountAsync()); };
  auto identity_vn = [&] { return FailureOf(client->GetIdentityVNAsync()); };
  struct Bad {
    const char* route;
    std::string body;
    std::string type;
    std::function<ApiException<ErrorResponse>()> call;
  };
  const Bad bad[] = {
      {"/Idcheck/GetIdentity",
       R"({"user":{"name":"a","gender":"b","birthday":1,"province":"c","status":"PASS","changes":0}})",
       "GetIdentityResponse", identity},  // no "city"
      {"/Idcheck/GetIdentity", "{\"user\":{" + user + R"(,"city":null}})", "GetIdentityResponse", identity},
      {"/Idcheck/Validate", R"({"status":"APPROVED"})", "ValidateResponse", validate},
      {"/Idcheck/Validate", R"({"status":null})", "ValidateResponse", validate},
      {"/Idcheck/GetPurchasedAmount", R"({"amount":null})", "GetPurchasedAmountResponse", amount},
      {"/Idcheck/GetIdentityVN", R"({"user":{"userName":"u"}})", "GetIdentityVNResponse", identity_vn},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.body);
    server.ReplyOnce("POST", b.route, {.body = b.body});
    auto e = b.call();
    EXPECT_THAT(e.Message(), StartsWith(deserialize + b.type + ".\n"));
    EXPECT_EQ(e.StatusCode(), 200);
  }

  server.ReplyOnce("POST", "/Idcheck/Validate", {.body = R"({"status":"pending"})"});
  EXPECT_EQ(ValueOf(client->ValidateAsync(ValidateRequest{})).Status, ValidateStatus::PENDING);
  server.ReplyOnce("POST", "/Idcheck/GetPurchasedAmount", {.body = R"({"amount":199.5})"});
  EXPECT_FLOAT_EQ(ValueOf(client->GetPurchasedAmountAsync()).Amount, 199.5f);
  // The Vietnam identity may leave out the terms time only.
  server.ReplyOnce("POST", "/Idcheck/GetIdentityVN",
                   {.body = R"({"user":{"userName":"u","fullName":"f","address":"a","email":"e","phoneNumber":"p",)"
                            R"("identifyNumber":"079200001234","birthday":1,"deviceRegister":"d","registrationTime":2,"ip":"1.2.3.4"}})"});
  auto vn = ValueOf(client->GetIdentityVNAsync());
  ASSERT_TRUE(vn.User);
  EXPECT_EQ(vn.User->IdentifyNumber, "079200001234");
  EXPECT_EQ(vn.User->AgreeTermTime, 0);
}

}  // namespace
}  // namespace Korvane::Idcheck::V1
