// The mail client against the sandbox's mail service over loopback.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "mail/mail_client.h"
#include "platform/engine/application.h"
#include "sandbox_server.h"
#include "service_core/rest/testing/api_failure.h"
#include "testing/test_engine.h"

namespace Korvane::MailService::V1 {
namespace {

using Services::Core::Errors::ApiException;
using Services::Core::Errors::ErrorResponse;
using ::testing::StartsWith;

// Gives each test its own sandbox server, HTTP client and mail client, so mails, scripted answers
// and call counts never carry over between tests. The helpers run a task to its end with the test
// engine and return its outcome by value, while Store reaches into the service's state to arrange
// answers and to check what was really received.
class MailClientTest : public ::testing::Test {
 protected:
  MailClientTest() {
    // Port 0 leaves the choice of a free port to the system, so the base URL is read only after
    // the bind.
    sandbox.Bind(0);
    sandbox.Start();
    http->SetBaseAddress(sandbox.BaseUrl() + "/");
  }

  // A copy: the value outlives the task, which is often a temporary.
  template <typename T>
  T Ok(const Platform::Task<T>& task) {
    return Services::Core::Testing::Finish(engine, task).Result();
  }
  // The counterpart of Ok for a call that must fail. The exception comes back as a value, so a
  // test can check its status, message and decoded error together.
  template <typename T>
  ApiException<ErrorResponse> FailureOf(const Platform::Task<T>& task) {
    return Services::Core::Testing::ApiFailureOf(engine, task);
  }
  Sandbox::MailStore& Store() { return sandbox.State().mail; }
  // Needs at least one earlier call to the route, since it reads the last entry of the recorded
  // calls.
  std::string LastBody(const std::string& route) { return Store().script.Calls(route).back().body; }
  // Each text must be a well-formed GUID, because the parse result is dereferenced unchecked. The
  // order is kept, and the tests that compare whole request bodies depend on it.
  static std::vector<Guid> Ids(std::initializer_list<std::string> texts) {
    std::vector<Guid> ids;
    for (const auto& text : texts) ids.push_back(*Guid::Parse(text));
    return ids;
  }
  // The mails the service lists, by title.
  std::vector<std::string> Titles() {
    std::vector<std::string> titles;
    // Held in a local because the loop walks a list inside the reply, which has to outlive the
    // loop.
    const GetMailsResponse reply = Ok(client->GetMailsAsync(GetMailsRequest{}));
    for (const auto& mail : *reply.Mails) titles.push_back(*mail.MailBox->Title);
    return titles;
  }

  // Declared first, so the engine is built before the server and the clients and destroyed after
  // them.
  Platform::Testing::TestEngine engine;
  Sandbox::SandboxServer sandbox{{}};
  std::shared_ptr<Platform::Http::HttpClient> http = std::make_shared<Platform::Http::HttpClient>();
  // This initializer runs before the constructor body sets the sandbox address, so the base URL
  // passed here does not contain it. Requests find the sandbox through the shared HTTP client.
  std::shared_ptr<MailClient> client = std::make_shared<MailClient>(http->BaseAddress(), http);
};

TEST_F(MailClientTest, AMailIsListedReadAcceptedTaggedAndDeleted) {
  // The count is 2^53 + 1, which a double cannot hold: a reader going through floating point would
  // yield 9007199254740992. The returned id is the text form of the mail's GUID.
  const std::string gift = Store().AddMail(
      {.title = "Gift",
       .send_time = "2024-03-05T07:08:09+07:00",
       .expired_at = "2024-04-05T00:00:00+07:00",
       .attachments = {{.id = "gem", .count = 9007199254740993, .properties = {{"rarity", "5"}}, .min_version = "1.2"}},
       .code = {"c1"}});
  // Well formed but not in the store, so it is sent like any id and fails only at the service.
  const std::string unknown = "5a1d0000-0000-4000-8000-00000000ffff";

  const GetMailsResponse mails = Ok(client->GetMailsAsync(GetMailsRequest{.CustomArgs = {{{"lang", "en"}}}}));
  EXPECT_EQ(LastBody("/Mail/GetMails"), R"({"customArgs":{"lang":"en"}})");
  // A fresh sandbox already holds the "Welcome" mail, so the gift is the second entry. The
  // assertion stops the test before index 1 is read from a shorter list.
  ASSERT_EQ(mails.Mails->size(), 2u);
  const ApiMailResponse& mail = mails.Mails->at(1);
  EXPECT_FALSE(mail.IsRead);
  EXPECT_EQ(mail.Tag, MailTag::DeleteWhenNotMatchFilterOrExpired);
  const ApiMailBoxResponse& box = *mail.MailBox;
  EXPECT_EQ(box.MailBoxId.ToString(), gift);
  // The offset sent by the service survives decoding: +07:00 is 420 minutes.
  EXPECT_EQ(box.SendTime.OffsetMinutes(), 7 * 60);
  // Midnight on 5 April at +07:00 is 17:00 on 4 April in UTC, so day 5 shows the time was not
  // converted.
  EXPECT_EQ(box.ExpiredAt->Day(), 5);
  EXPECT_EQ(box.Code, std::vector<std::string>{"c1"});
  const Attachment& gem = box.Attachments->at(0);
  EXPECT_EQ(gem.Count, 9007199254740993) << "a plain JSON number, read exactly";
  EXPECT_EQ(gem.Properties->at(0).Value, "5");
  EXPECT_EQ(gem.MinVersion, "1.2");

  const ReadMailsResponse read = Ok(client->ReadMailsAsync(ReadMailsRequest{.MailBoxIds = Ids({gift, unknown})}));
  EXPECT_EQ(LastBody("/Mail/ReadMails"), R"({"mailBoxIds":[")" + gift + R"(",")" + unknown + R"("]})");
  // One id of two succeeded, which gives PartialOk and lists only the failed one.
  EXPECT_EQ(read.ErrCode, MailErrCode::PartialOk);
  EXPECT_EQ(read.FailedMailBoxIds, Ids({unknown}));
  // Looks at the store itself, so the mark is proved at the service and not just claimed by the
  // reply.
  EXPECT_TRUE(Store().Mail(gift)->read);

  EXPECT_EQ(Ok(client->AcceptAttachmentsAsync(AcceptAttachmentsRequest{.MailBoxIds = Ids({gift})})).ErrCode,
            MailErrCode::Ok);
  // With its only id refused the reply is Failed, not PartialOk. It is still a decoded reply and
  // not an exception, hence Ok and not FailureOf.
  EXPECT_EQ(Ok(client->AcceptAttachmentsAsync(AcceptAttachmentsRequest{.MailBoxIds = Ids({gift})})).ErrCode,
            MailErrCode::Failed)
      << "accepted already";

  const TagMailsResponse tagged =
      Ok(client->TagMailsAsync(TagMailsRequest{.MailBoxIds = Ids({gift, unknown}), .Tag = MailTag::DeleteNever}));
  // The tag travels as its number, here 2 for DeleteNever.
  EXPECT_EQ(LastBody("/Mail/TagMails"), R"({"mailBoxIds":[")" + gift + R"(",")" + unknown + R"("],"tag":2})");
  EXPECT_EQ(tagged.ErrCode, MailErrCode::PartialOk);
  // Results follow the order of the requested ids: entry 0 is the gift, entry 1 the unknown mail,
  // which has an error code and no mail.
  EXPECT_EQ(tagged.UpdateResults->at(0).Mail->Tag, MailTag::DeleteNever);
  EXPECT_EQ(tagged.UpdateResults->at(1).ErrorCode, 2);
  EXPECT_FALSE(tagged.UpdateResults->at(1).Mail);
  // Untagging brings back the tag the mail had when first listed.
  EXPECT_EQ(Ok(client->UnTagMailsAsync(UnTagMailsRequest{.MailBoxIds = Ids({gift})})).UpdateResults->at(0).Mail->Tag,
            MailTag::DeleteWhenNotMatchFilterOrExpired);

  EXPECT_EQ(Ok(client->DeleteMailsAsync(DeleteMailsRequest{.MailBoxIds = Ids({gift})})).ErrCode, MailErrCode::Ok);
  EXPECT_EQ(Titles(), std::vector<std::string>{"Welcome"});
}

TEST_F(MailClientTest, AbsentMembersAreLeftOutAndNullValuesFailTheReply) {
  // A request without ids still goes out, and it is the service that refuses it with 400.
  auto refused = FailureOf(client->ReadMailsAsync(ReadMailsRequest{}));
  EXPECT_EQ(LastBody("/Mail/ReadMails"), "{}") << "no ids, no member";
  EXPECT_EQ(refused.StatusCode(), 400);
  EXPECT_THAT(refused.Message(), StartsWith("Bad Request\n"));
  EXPECT_EQ(refused.Result().Error, 1);

  struct Case {
    const char* body;
    bool decodes;
  };
  // A null is accepted where the member is optional, as for the failed ids, but not for errCode.
  // One malformed GUID fails the whole reply, and an unknown member such as $type is ignored.
  const Case cases[] = {
      {R"({})", true},  // errCode absent: Ok
      {R"({"errCode":null})", false},
      {R"({"errCode":1,"failedMailBoxIds":null})", true},
      {R"({"errCode":0,"failedMailBoxIds":["not a guid"]})", false},
      {R"({"$type":"System.Object","errCode":2})", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    // Despite its name, FailNext is used here with status 200: it replaces the next answer on the
    // route, so the body under test reaches the decoder as a successful reply.
    Store().script.FailNext("/Mail/DeleteMails", 200, c.body);
    auto task = client->DeleteMailsAsync(DeleteMailsRequest{.MailBoxIds = Ids({"5a1d0000-0000-4000-8000-000000000001"})});
    if (c.decodes) {
      // Nothing is compared, as obtaining the result at all shows that the body decoded.
      Ok(task);
    } else {
      EXPECT_THAT(FailureOf(task).Message(),
                  StartsWith("Could not deserialize the response body stream as "
                             "Korvane.MailService.V1.DeleteMailsResponse.\n"));
    }
  }
  Store().script.FailNext("/Mail/GetMails", 200, R"({"mails":[{"isRead":null}]})");
  // A null deep inside a list element fails the reply too, and the exception keeps the HTTP status
  // received, 200.
  EXPECT_EQ(FailureOf(client->GetMailsAsync(GetMailsRequest{})).StatusCode(), 200);
}

TEST_F(MailClientTest, EveryOperationRefusesToSendOffline) {
  Platform::Application::SetInternetReachability(Platform::NetworkReachability::NotReachable);
  const std::vector<Guid> ids = Ids({"5a1d0000-0000-4000-8000-000000000001"});
  // The operations have six different reply types, but FailureOf returns the same exception type
  // for each, so they fit one function signature. Nothing is called until the loop below runs
  // them, after reachability was changed.
  const std::vector<std::function<ApiException<ErrorResponse>()>> operations = {
      [&] { return FailureOf(client->GetMailsAsync(GetMailsRequest{})); },
      [&] { return FailureOf(client->ReadMailsAsync(ReadMailsRequest{.MailBoxIds = ids})); },
      [&] { return FailureOf(client->AcceptAttachmentsAsync(AcceptAttachmentsRequest{.MailBoxIds = ids})); },
      [&] { return FailureOf(client->DeleteMailsAsync(DeleteMailsRequest{.MailBoxIds = ids})); },
      [&] { return FailureOf(client->TagMailsAsync(TagMailsRequest{.MailBoxIds = ids})); },
      [&] { return FailureOf(client->UnTagMailsAsync(UnTagMailsRequest{.MailBoxIds = ids})); },
  };
  for (size_t i = 0; i < operations.size(); ++i) {
    SCOPED_TRACE(i);
    auto e = operations[i]();
    // Not an HTTP status: no reply exists, so the client supplies the code, the message and a
    // filled-in error itself.
    EXPECT_EQ(e.StatusCode(), -100);
    EXPECT_THAT(e.Message(), StartsWith("Network Unreachable\n"));
    EXPECT_EQ(e.Result().Error, 30);
  }
  // Zero recorded calls tell a refusal before sending from a request that went out and then
  // failed.
  for (const char* route : {"/Mail/GetMails", "/Mail/ReadMails", "/Mail/AcceptAttachments", "/Mail/DeleteMails",
                            "/Mail/TagMails", "/Mail/UnTagMails"})
    EXPECT_EQ(Store().script.CallCount(route), 0u) << route;
}

TEST_F(MailClientTest, StatusesOtherThan200Fail) {
  struct Case {
    int status;
    const char* body;
    const char* message;
    // Here nullopt means the response text is not checked, not that it must be absent.
    std::optional<std::string> response;
  };
  // An empty body and a literal null count as the same missing response, under 200 and, for the
  // empty one, under 401 as well. A 401 with a body is reported as Unauthorized, while 503 falls
  // to the general message and keeps the raw text.
  const Case cases[] = {
      {200, "", "Response was null which was not expected.\n", std::nullopt},
      {200, "null", "Response was null which was not expected.\n", std::nullopt},
      {401, R"({"error":10001,"msg":"who"})", "Unauthorized\n", std::nullopt},
      {401, "", "Response was null which was not expected.\n", std::nullopt},
      {503, "busy", "The HTTP status code of the response was not expected (503).\n", "busy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.status) + " " + c.body);
    Store().script.FailNext("/Mail/GetMails", c.status, c.body);
    auto e = FailureOf(client->GetMailsAsync(GetMailsRequest{}));
    EXPECT_EQ(e.StatusCode(), c.status);
    EXPECT_THAT(e.Message(), StartsWith(c.message));
    if (c.response) {
      EXPECT_EQ(e.Response(), c.response);
    }
  }
  // The table compares messages only. This call checks that the error record in a 401 body is
  // decoded, with msg "who" arriving in Msg.
  Store().script.FailNext("/Mail/GetMails", 401, R"({"error":10001,"msg":"who"})");
  EXPECT_EQ(FailureOf(client->GetMailsAsync(GetMailsRequest{})).Result().Msg, "who");

  // A duplicated answer: the second accept reads like the first, and the service accepted once.
  const std::vector<Guid> welcome{Ok(client->GetMailsAsync(GetMailsRequest{})).Mails->at(0).MailBox->MailBoxId};
  EXPECT_EQ(Ok(client->AcceptAttachmentsAsync(AcceptAttachmentsRequest{.MailBoxIds = welcome})).ErrCode, MailErrCode::Ok);
  // Normally a repeated accept answers Failed, as the gift mail shows in the first test, so the Ok
  // below comes from the duplicated answer.
  Store().script.DuplicateNext("/Mail/AcceptAttachments");
  EXPECT_EQ(Ok(client->AcceptAttachmentsAsync(AcceptAttachmentsRequest{.MailBoxIds = welcome})).ErrCode, MailErrCode::Ok);
}


// Stands in for every operation, noting each before the service's own client runs it.
class NotingMailClient : public MailClient {
 public:
  using MailClient::MailClient;
  // The default token is repeated because default arguments follow the static type of the caller's
  // expression and are not inherited by an override.
  Platform::Task<GetMailsResponse> GetMailsAsync(std::optional<GetMailsRequest> body,
                                                 Platform::CancellationToken ct = {}) override {
    calls.push_back("GetMails");
    // The qualified name calls the base version directly. An unqualified call would dispatch back
    // to this override and never end.
    return MailClient::GetMailsAsync(std::move(body), std::move(ct));
  }
  Platform::Task<ReadMailsResponse> ReadMailsAsync(std::optional<ReadMailsRequest> body,
                                                   Platform::CancellationToken ct = {}) override {
    calls.push_back("ReadMails");
    return MailClient::ReadMailsAsync(std::move(body), std::move(ct));
  }
  Platform::Task<AcceptAttachmentsResponse> AcceptAttachmentsAsync(std::optional<AcceptAttachmentsRequest> body,
                                                                   Platform::CancellationToken ct = {}) override {
    calls.push_back("AcceptAttachments");
    return MailClient::AcceptAttachmentsAsync(std::move(body), std::move(ct));
  }
  Platform::Task<DeleteMailsResponse> DeleteMailsAsync(std::optional<DeleteMailsRequest> body,
                                                       Platform::CancellationToken ct = {}) override {
    calls.push_back("DeleteMails");
    return MailClient::DeleteMailsAsync(std::move(body), std::move(ct));
  }
  Platform::Task<TagMailsResponse> TagMailsAsync(std::optional<TagMailsRequest> body,
                                                 Platform::CancellationToken ct = {}) override {
    calls.push_back("TagMails");
    return MailClient::TagMailsAsync(std::move(body), std::move(ct));
  }
  Platform::Task<UnTagMailsResponse> UnTagMailsAsync(std::optional<UnTagMailsRequest> body,
                                                     Platform::CancellationToken ct = {}) override {
    calls.push_back("UnTagMails");
    return MailClient::UnTagMailsAsync(std::move(body), std::move(ct));
  }
  // Filled when an operation is called, not when it completes, since the overrides are plain
  // functions that return the base's task. The entries are therefore in call order.
  std::vector<std::string> calls;
};

TEST_F(MailClientTest, ADerivedClientStandsInForEveryOperation) {
  auto noting = std::make_shared<NotingMailClient>(http->BaseAddress(), http);
  // Calls go through the base type, so a name is noted only if the operation really is virtual.
  MailClient& mail = *noting;
  // No mail has this id. The replies are not examined, only that every task finishes with one.
  const auto ids = Ids({"5a1d0000-0000-4000-8000-00000000ffff"});
  Ok(mail.GetMailsAsync(GetMailsRequest{}));
  Ok(mail.ReadMailsAsync(ReadMailsRequest{.MailBoxIds = ids}));
  Ok(mail.AcceptAttachmentsAsync(AcceptAttachmentsRequest{.MailBoxIds = ids}));
  Ok(mail.TagMailsAsync(TagMailsRequest{.MailBoxIds = ids}));
  Ok(mail.UnTagMailsAsync(UnTagMailsRequest{.MailBoxIds = ids}));
  Ok(mail.DeleteMailsAsync(DeleteMailsRequest{.MailBoxIds = ids}));
  EXPECT_EQ(noting->calls, (std::vector<std::string>{"GetMails", "ReadMails", "AcceptAttachments", "TagMails",
                                                     "UnTagMails", "DeleteMails"}));
  EXPECT_EQ(Store().script.CallCount("/Mail/DeleteMails"), 1u) << "the service's own client ran it";
}

}  // namespace
}  // namespace Korvane::MailService::V1
