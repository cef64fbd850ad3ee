/*
 * Runs the platform-service clients against a local HTTP server and checks both sides of the
 * exchange: what went over the wire and what the caller gets back. A test builds its client with
 * an empty base URL and the fixture's http, sets a reply on the server, then runs the task with
 * Finish for a result or with FailureOf for the ApiException. Replies must be set before the call
 * they answer. Many cases differ only in whether a JSON member is absent, null or malformed,
 * because those three are read differently.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "platform/engine/application.h"
#include "service_core/clients/access_token_client.h"
#include "service_core/clients/agreement_client.h"
#include "service_core/clients/announcement_client.h"
#include "service_core/clients/configurator_client.h"
#include "service_core/clients/gift_code_client.h"
#include "service_core/clients/questionnaire_client.h"
#include "service_core/clients/schedule_client.h"
#include "service_core/clients/time_client.h"
#include "service_core/rest/testing/rest_client_fixture.h"
#include "testing/log_capture.h"

namespace Korvane {
namespace {

using Platform::Testing::HttpReply;
using Platform::Testing::RawHttpServer;
using Platform::Testing::RecordedRequest;
using Services::Core::Errors::ApiException;
using Services::Core::Errors::ErrorResponse;
using ::testing::StartsWith;

// TEST_F bodies derive from this class, so protected inheritance is enough for them to use http,
// server, Finish, FailureOf and Only unqualified.
class PlatformClientsTest : public ::testing::Test, protected Services::Core::Testing::RestClientFixture {};

// The gift-code exchange is missing from this list on purpose: it is sent even offline and has a
// test of its own below.
TEST_F(PlatformClientsTest, EveryRefusingOperationSendsNothingOffline) {
  ServerTime::V1::TimeClient time("", http);
  Questionnaire::V1::QuestionnaireClient questionnaire("", http);
  Questionnaire::V1::AccessTokenClient token("", http);
  Agreement::V1::AgreementClient agreement("", http);
  GiftCode::V1::ScheduleClient schedule("", http);
  Configurator::V1::ConfiguratorClient configurator("", http);
  Announcement::V1::AnnouncementClient announcement("", http);
  // Set after the clients are built, so what is tested is the reachability at the time of the
  // call.
  Platform::Application::SetInternetReachability(Platform::NetworkReachability::NotReachable);

  // The lambdas delay each call until the loop runs it, and they hold the clients by reference, so
  // the clients must outlive the vector.
  const std::vector<std::function<ApiException<ErrorResponse>()>> operations = {
      [&] { return FailureOf(time.UtcNowAsync()); },
      [&] { return FailureOf(questionnaire.GetByUrlAsync(Questionnaire::V1::QuestionnaireRequest{})); },
      [&] { return FailureOf(questionnaire.AnswerStatusAsync(Questionnaire::V1::QuestionnaireRequest{})); },
      [&] { return FailureOf(token.RefreshAsync()); },
      [&] { return FailureOf(token.GetAsync()); },
      [&] { return FailureOf(agreement.AgreementsGetAsync()); },
      [&] { return FailureOf(agreement.AgreementsPostAsync()); },
      [&] { return FailureOf(schedule.RefreshStockInfoPostAsync()); },
      [&] { return FailureOf(schedule.RefreshStockInfoGetAsync()); },
      [&] { return FailureOf(configurator.ConfigurationsPostAsync()); },
      [&] { return FailureOf(configurator.ConfigurationsGetAsync()); },
      [&] { return FailureOf(announcement.AnnouncementsAsync()); },
  };
  for (size_t i = 0; i < operations.size(); ++i) {
    // The index is the only clue to which operation failed: 3, for example, is
    // token.RefreshAsync().
    SCOPED_TRACE(i);
    auto e = operations[i]();
    EXPECT_EQ(e.StatusCode(), -100);
    EXPECT_THAT(e.Message(), StartsWith("Network Unreachable\n"));
  }
  // Checked once after the loop, so a single request from any of the twelve operations fails it.
  EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(PlatformClientsTest, ServerTime) {
  ServerTime::V1::TimeClient client("", http);
  server.ReplyOnce("GET", "/Time/UtcNow", {.body = R"({"time":"1700000000000"})"});
  EXPECT_EQ(Finish(client.UtcNowAsync()).Result().Time, "1700000000000");
  auto request = Only();
  EXPECT_EQ(request.method, "GET");
  EXPECT_EQ(request.Header("Accept"), "application/json");

  server.ReplyOnce("GET", "/Time/UtcNow", {.body = "{}"});
  EXPECT_FALSE(Finish(client.UtcNowAsync()).Result().Time) << "the client does not check the time";
  // The body is not JSON at all, so the failure comes from reading the reply and its message names
  // the type that was being read.
  server.ReplyOnce("GET", "/Time/UtcNow", {.body = "soon"});
  EXPECT_THAT(FailureOf(client.UtcNowAsync()).Message(), StartsWith(Deserialize("Korvane.ServerTime.V1.UtcNowResponse")));
}

TEST_F(PlatformClientsTest, Questionnaire) {
  using namespace Questionnaire::V1;
  QuestionnaireClient client("", http);
  server.ReplyOnce("POST", "/Questionnaire/GetByUrl", {.body = R"({"url":"https://q/1"})"});
  EXPECT_EQ(Finish(client.GetByUrlAsync(QuestionnaireRequest{.Url = "https://q"})).Result().Url, "https://q/1");
  EXPECT_EQ(Only().body, R"({"url":"https://q"})");

  server.ReplyOnce("POST", "/Questionnaire/GetByUrl", {.body = "{}"});
  EXPECT_FALSE(Finish(client.GetByUrlAsync(QuestionnaireRequest{})).Result().Url);
  EXPECT_EQ(Only().body, "{}") << "a request without Url is the empty object";
  // No request at all is written as the JSON text null, unlike the empty request above, which is
  // written as {}. The null reply is a second, separate case: it is reported as a failure and not
  // as an empty record.
  server.ReplyOnce("POST", "/Questionnaire/GetByUrl", {.body = "null"});
  EXPECT_THAT(FailureOf(client.GetByUrlAsync(std::nullopt)).Message(), StartsWith("Response was null"));
  EXPECT_EQ(Only().body, "null");

  server.ReplyOnce("POST", "/Questionnaire/AnswerStatus", {.body = R"({"answered":true})"});
  EXPECT_TRUE(Finish(client.AnswerStatusAsync(QuestionnaireRequest{.Url = "u"})).Result().Answered);
  server.ReplyOnce("POST", "/Questionnaire/AnswerStatus", {.body = "{}"});
  EXPECT_FALSE(Finish(client.AnswerStatusAsync(QuestionnaireRequest{.Url = "u"})).Result().Answered);
  // Absent and null differ for a plain bool: {} above reads as false, while an explicit null
  // cannot be stored and fails the reply.
  server.ReplyOnce("POST", "/Questionnaire/AnswerStatus", {.body = R"({"answered":null})"});
  auto e = FailureOf(client.AnswerStatusAsync(QuestionnaireRequest{.Url = "u"}));
  EXPECT_THAT(e.Message(), StartsWith(Deserialize("Korvane.Questionnaire.V1.AnswerStatusReply")));
  // The status stays 200 because the HTTP exchange itself succeeded; only reading the body failed.
  EXPECT_EQ(e.StatusCode(), 200);
}

TEST_F(PlatformClientsTest, AccessToken) {
  Questionnaire::V1::AccessTokenClient client("", http);
  // The body is not valid JSON, so success here shows that the refresh never parses it.
  server.ReplyOnce("PUT", "/AccessToken/Refresh", {.body = "anything"});
  EXPECT_TRUE(Finish(client.RefreshAsync()).IsCompletedSuccessfully());
  auto refresh = Only();
  EXPECT_EQ(refresh.method, "PUT");
  EXPECT_EQ(refresh.Header("Content-Type"), "application/json; charset=utf-8");
  // With no reply to read, the client asks for no content type.
  EXPECT_FALSE(refresh.Header("Accept"));
  // Even an operation that returns nothing treats 204 as a failure; success is not the whole 2xx
  // range.
  server.ReplyOnce("PUT", "/AccessToken/Refresh", {.status = 204});
  EXPECT_THAT(FailureOf(client.RefreshAsync()).Message(),
              StartsWith("The HTTP status code of the response was not expected (204)."));

  // The quotes inside the raw string are part of the body: the server sends "tok-1" as a JSON
  // string and the caller gets the five characters without them.
  server.ReplyOnce("GET", "/AccessToken/Get", {.body = R"("tok-1")"});
  EXPECT_EQ(Finish(client.GetAsync()).Result(), "tok-1");
  server.ReplyOnce("GET", "/AccessToken/Get", {.body = R"({"token":"x"})"});
  EXPECT_THAT(FailureOf(client.GetAsync()).Message(), StartsWith(Deserialize("string")));
  // An empty body is reported in the same way as a JSON null, not as an empty token.
  server.ReplyOnce("GET", "/AccessToken/Get", {.body = ""});
  EXPECT_THAT(FailureOf(client.GetAsync()).Message(), StartsWith("Response was null"));
}

TEST_F(PlatformClientsTest, Agreements) {
  using namespace Agreement::V1;
  AgreementClient client("", http);
  // The second agreement has no isAuthorized, and "extra" matches no member of the record; neither
  // may fail the reply.
  const std::string body =
      R"({"id":"a1","agreements":[{"name":"Terms","url":"https://t","isAuthorized":true},{"name":"Privacy"}],)"
      R"("modalConfig":{"title":"T","modalVisible":"true"},"extra":1})";
  // The "*" stands for the method, so this one reply answers both the GET and the POST below.
  server.Reply("*", "/Agreement/Agreements", {.body = body});
  AgreementInfo got = Finish(client.AgreementsGetAsync()).Result();
  AgreementInfo posted = Finish(client.AgreementsPostAsync()).Result();
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[1].method, "POST");
  EXPECT_EQ(requests[1].Header("Content-Length"), "0");
  // Comparing the written JSON covers the nested agreements and the modal configuration in one
  // check.
  EXPECT_EQ(Platform::Json::Write(got), Platform::Json::Write(posted));
  // The presence test comes first so that an absent list is never dereferenced, and ASSERT ends
  // the test before the indexing below.
  ASSERT_TRUE(got.Agreements && got.Agreements->size() == 2);
  EXPECT_TRUE((*got.Agreements)[0].IsAuthorized);
  EXPECT_FALSE((*got.Agreements)[1].IsAuthorized) << "absent reads as not authorised";
  ASSERT_TRUE(got.ModalConfig);
  // The document is passed on untouched: modalVisible is still the text "true", not a boolean.
  EXPECT_EQ(Platform::Json::Dump(*got.ModalConfig), R"({"title":"T","modalVisible":"true"})");

  server.Reply("*", "/Agreement/Agreements", {.body = R"({"modalConfig":null})"});
  EXPECT_FALSE(Finish(client.AgreementsGetAsync()).Result().ModalConfig);
  server.Reply("*", "/Agreement/Agreements", {.body = R"({"agreements":[null,{"name":"Terms"}]})"});
  got = Finish(client.AgreementsGetAsync()).Result();
  ASSERT_TRUE(got.Agreements && got.Agreements->size() == 1) << "a null element is left out";
  EXPECT_EQ(got.Agreements->front().Name, "Terms");
  server.Reply("*", "/Agreement/Agreements", {.body = R"({"agreements":[{"isAuthorized":null}]})"});
  // The null sits in a nested Agreement, yet the message names AgreementInfo, the type of the
  // whole reply.
  EXPECT_THAT(FailureOf(client.AgreementsGetAsync()).Message(), StartsWith(Deserialize("Korvane.Agreement.V1.AgreementInfo")));
  server.Reply("*", "/Agreement/Agreements", {.status = 204});
  EXPECT_EQ(FailureOf(client.AgreementsPostAsync()).StatusCode(), 204);
}

TEST_F(PlatformClientsTest, GiftCodeExchange) {
  using namespace GiftCode::V1;
  GiftCodeClient client("", http);
  // The GUID arrives in upper case and ToString() gives it back in lower case, so compare the text
  // form in lower case.
  server.ReplyOnce("POST", "/v1/GiftCode/Exchange",
                   {.body = R"({"id":"3F2504E0-4F89-11D3-9A0C-0305E82C3301","content":"gems:10"})"});
  ExchangeReply reply = Finish(client.ExchangeAsync(ExchangeRequest{.Code = "ABC"})).Result();
  EXPECT_EQ(reply.Id.ToString(), "3f2504e0-4f89-11d3-9a0c-0305e82c3301");
  EXPECT_EQ(reply.Content, "gems:10");
  EXPECT_EQ(Only().body, R"({"code":"ABC"})");

  server.ReplyOnce("POST", "/v1/GiftCode/Exchange", {.body = R"({"content":"x"})"});
  EXPECT_TRUE(Finish(client.ExchangeAsync(ExchangeRequest{.Code = "ABC"})).Result().Id.IsEmpty());
  // A value that is present but unusable fails the reply, whereas the missing id just above reads
  // as the empty GUID.
  for (const char* bad : {R"({"id":null})", R"({"id":"not-a-guid"})"}) {
    server.ReplyOnce("POST", "/v1/GiftCode/Exchange", {.body = bad});
    EXPECT_THAT(FailureOf(client.ExchangeAsync(ExchangeRequest{.Code = "ABC"})).Message(),
                StartsWith(Deserialize("Korvane.GiftCode.V1.ExchangeReply")));
  }

  // An error status has its body read as an ErrorResponse: 20006 arrives as Error and matches
  // ErrorCode::CodeInvalid. The trace id comes from the x-trace-id header, not from the body, and
  // is added to Errordetails under "TraceId".
  server.ReplyOnce("POST", "/v1/GiftCode/Exchange",
                   {.status = 400, .body = R"({"error":20006,"msg":"bad code"})", .headers = {{"x-trace-id", "t-9"}}});
  auto bad_code = FailureOf(client.ExchangeAsync(ExchangeRequest{.Code = "ABC"}));
  EXPECT_THAT(bad_code.Message(), StartsWith("Bad Request\n"));
  EXPECT_EQ(bad_code.Result().Error, static_cast<int32_t>(ErrorCode::CodeInvalid));
  EXPECT_EQ(bad_code.Result().Errordetails->at("TraceId"), "t-9");

  // An absent code fails while the request is written: nothing is sent.
  server.ClearRequests();
  auto no_code = Finish(client.ExchangeAsync(ExchangeRequest{}));
  // Finish is used here because this failure is a JsonSerializationException and not the
  // ApiException that FailureOf returns; the task keeps it until Result() is called.
  EXPECT_THROW(no_code.Result(), Platform::JsonSerializationException);
  EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(PlatformClientsTest, GiftCodeExchangeIsSentOfflineAndAFailedSendReadsAsNoNetwork) {
  GiftCode::V1::GiftCodeClient client("", http);
  Platform::Application::SetInternetReachability(Platform::NetworkReachability::NotReachable);
  server.Reply("POST", "/v1/GiftCode/Exchange", {.body = R"({"content":"x"})"});
  // The server's answer comes back although the device reports no network, which shows that the
  // request really was sent.
  EXPECT_EQ(Finish(client.ExchangeAsync(GiftCode::V1::ExchangeRequest{.Code = "A"})).Result().Content, "x");

  // The server now drops the connection instead of answering, so the send itself fails.
  server.Reply("POST", "/v1/GiftCode/Exchange", {.action = HttpReply::Action::Close});
  auto offline = FailureOf(client.ExchangeAsync(GiftCode::V1::ExchangeRequest{.Code = "A"}));
  EXPECT_EQ(offline.StatusCode(), -100);
  // The result reads as a plain lack of network; the underlying send error is not attached.
  EXPECT_FALSE(offline.InnerException());

  Platform::Application::SetInternetReachability(Platform::NetworkReachability::ReachableViaCarrierDataNetwork);
  // The same dropped connection gives -1 once a network is reported, so -100 depends on the
  // reachability as well as on the failed send.
  EXPECT_EQ(FailureOf(client.ExchangeAsync(GiftCode::V1::ExchangeRequest{.Code = "A"})).StatusCode(), -1);
}

TEST_F(PlatformClientsTest, StockRefresh) {
  GiftCode::V1::ScheduleClient client("", http);
  // One reply serves both methods, and its body is not JSON, so success shows that neither
  // operation reads it.
  server.Reply("*", "/v1/Schedule/RefreshStockInfo", {.body = "ignored"});
  EXPECT_TRUE(Finish(client.RefreshStockInfoPostAsync()).IsCompletedSuccessfully());
  EXPECT_TRUE(Finish(client.RefreshStockInfoGetAsync()).IsCompletedSuccessfully());
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[1].method, "GET");
  for (const auto& r : requests) {
    EXPECT_FALSE(r.Header("Accept"));
    EXPECT_EQ(r.Header("Accept-Encoding"), "gzip");
  }
  server.Reply("*", "/v1/Schedule/RefreshStockInfo", {.status = 204});
  EXPECT_EQ(FailureOf(client.RefreshStockInfoGetAsync()).StatusCode(), 204);
}

TEST_F(PlatformClientsTest, Configurations) {
  Configurator::V1::ConfiguratorClient client("", http);
  // The configuration is JSON inside a JSON string, hence the escaped quotes. Reading the reply
  // removes one level of escaping, so the caller gets {"a":1} as text and still has to parse it.
  server.Reply("*", "/Configurator/Configurations", {.body = R"({"gameVersion":"1.2","configurations":"{\"a\":1}"})"});
  auto posted = Finish(client.ConfigurationsPostAsync()).Result();
  auto got = Finish(client.ConfigurationsGetAsync()).Result();
  EXPECT_EQ(posted.Configurations, R"({"a":1})") << "the document stays text";
  EXPECT_EQ(got.GameVersion, "1.2");
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].Header("Content-Type"), "application/json; charset=utf-8");
  EXPECT_EQ(requests[0].Header("Content-Length"), "0");
  // Only the POST carries a content type and a zero length; the GET has no content and so must not
  // announce any.
  EXPECT_FALSE(requests[1].Header("Content-Type"));
  EXPECT_EQ(requests[1].body, "");
  // An array is valid JSON but cannot fill the record, so it fails in the same way as malformed
  // text.
  server.Reply("*", "/Configurator/Configurations", {.body = "[]"});
  EXPECT_THAT(FailureOf(client.ConfigurationsGetAsync()).Message(),
              StartsWith(Deserialize("Korvane.Configurator.V1.ConfigurationInfo")));
}

TEST_F(PlatformClientsTest, Announcements) {
  using namespace Announcement::V1;
  AnnouncementClient client("", http);
  server.Reply("GET", "/Announcement/Announcements",
               {.body = R"([{"id":"00000000-0000-0000-0000-000000000001","priority":3,"announcementMultiLangKind":3,)"
                        R"("availableSince":"2024-03-05T08:00:00+08:00","title":"first"},{"title":"second"}])"});
  auto list = Finish(client.AnnouncementsAsync()).Result();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].Title, "first");
  EXPECT_EQ(list[0].Priority, 3);
  EXPECT_EQ(list[0].AnnouncementMultiLangKind, AnnouncementMultiLangKind::HtmlPage);
  // 08:00 at an offset of +08:00 is midnight UTC on 5 March, so the instants match. The offset
  // itself is kept beside the instant, as 8 * 60 = 480 minutes.
  EXPECT_EQ(list[0].AvailableSince.UtcTicks(), Platform::DateTime(2024, 3, 5).UtcTicks());
  EXPECT_EQ(list[0].AvailableSince.OffsetMinutes(), 480);
  EXPECT_FALSE(list[0].AvailableUntil);
  EXPECT_EQ(list[1].Title, "second");
  EXPECT_TRUE(list[1].Id.IsEmpty());
  EXPECT_EQ(list[1].AvailableSince, Platform::DateTime()) << "absent: the zero instant";
  EXPECT_EQ(list[1].AnnouncementMultiLangKind, AnnouncementMultiLangKind::Text);

  // An empty array is a valid answer with no announcements and must not be taken for a null
  // response.
  server.Reply("GET", "/Announcement/Announcements", {.body = "[]"});
  EXPECT_TRUE(Finish(client.AnnouncementsAsync()).Result().empty());
  // These are the members that are not optional. Each name is spliced into the body in turn,
  // giving for example [{"title":"t","priority":null}], and one such null fails the whole list,
  // not just its own element. AvailableUntil is optional and is checked separately after the loop.
  for (const char* member : {"id", "priority", "announcementKind", "announcementMultiLangKind", "availableSince"}) {
    SCOPED_TRACE(member);
    server.Reply("GET", "/Announcement/Announcements", {.body = std::string(R"([{"title":"t",")") + member + R"(":null}])"});
    auto e = FailureOf(client.AnnouncementsAsync());
    EXPECT_THAT(e.Message(), StartsWith(Deserialize("List<Korvane.Announcement.V1.AnnouncementOpenAPIModel>")));
    EXPECT_EQ(e.StatusCode(), 200);
  }
  server.Reply("GET", "/Announcement/Announcements", {.body = R"([{"availableUntil":null}])"});
  EXPECT_FALSE(Finish(client.AnnouncementsAsync()).Result()[0].AvailableUntil);

  // A null element would read as an announcement open since year 1: it is left out instead.
  Platform::Testing::LogCapture logs;
  // The nulls are at indexes 0 and 2 and each logs its own warning, hence the count of two. The
  // logged index is the position in the received array: 2 is reported even though only one element
  // is kept.
  server.Reply("GET", "/Announcement/Announcements", {.body = R"([null,{"title":"kept"},null])"});
  list = Finish(client.AnnouncementsAsync()).Result();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].Title, "kept");
  EXPECT_EQ(logs.Count(Platform::LogType::Warning,
                       "A null element of a list of Korvane.Announcement.V1.AnnouncementOpenAPIModel was left out"),
            2u);
  EXPECT_TRUE(logs.Contains("(index 2)"));
}

}  // namespace
}  // namespace Korvane
