// The sandbox backend's routes over loopback, as the client reaches them.
#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <set>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/base/files.h"
#include "routes.h"
#include "sandbox_server.h"
#include "testing/temp_dir.h"

namespace Korvane::Sandbox {
namespace {

TEST(SandboxBackend, AnswersTheBootsRequestsAndServesOnlyTheDownloadRootsFiles) {
  Platform::Testing::TempDir root;
  const std::string www = root / "www";
  std::filesystem::create_directories(www);
  Platform::Files::WriteAtomic(www + "/Main.version", "1.0.0\n");
  Platform::Files::WriteAtomic(root / "secret.txt", "not served");
  SandboxServer sandbox({.www = www, .app_version = "0.6.1"});
  sandbox.Bind(0);
  sandbox.Start();
  httplib::Client client("127.0.0.1", sandbox.Port());

  auto setting = client.Post("/Distro/Setting", "", "text/plain");
  ASSERT_TRUE(setting);
  EXPECT_EQ(setting->status, 200);
  EXPECT_EQ(nlohmann::json::parse(setting->body), (nlohmann::json{{"allowLogin", true}, {"allowNewPlayer", true}}));

  // The download root is named on the host the client asked for.
  auto version = client.Post("/App/CheckAppVersion", {{"Host", "sandbox.korvane.test:8080"}}, "", "application/json");
  ASSERT_TRUE(version);
  EXPECT_EQ(nlohmann::json::parse(version->body)["netPath"],
            (nlohmann::json{{"AndroidBundlePath", "http://sandbox.korvane.test:8080/cdn"}, {"appVersion", "0.6.1"}}));

  struct Row {
    const char* path;
    int status;
    const char* body;
  };
  const Row rows[] = {
      {"/cdn/Main.version", 200, "1.0.0\n"},
      {"/cdn/HotUpdate.version", 404, ""},
      {"/cdn/..%2Fsecret.txt", 404, ""},
      {"/cdn/../secret.txt", 404, ""},
      {"/cdn/", 404, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    auto reply = client.Get(row.path);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, row.status);
    EXPECT_EQ(reply->body, row.body);
  }
  EXPECT_EQ(client.Get("/App/CheckAppVersion")->status, 404) << "POST only";
}

// With "/App/CheckAppVersion", one route for each of the game backend's 177 operations, each
// answering 200 with a JSON reply: true or a record.
TEST(SandboxBackend, AnswersEveryGameBackendOperation) {
  SandboxServer sandbox({});
  sandbox.Bind(0);
  sandbox.Start();
  httplib::Client client("127.0.0.1", sandbox.Port());
  std::set<std::string> routes{"/App/CheckAppVersion"};
  size_t booleans = 0;
  for (const Route& route : GameBackendRoutes()) {
    SCOPED_TRACE(route.pattern);
    EXPECT_EQ(route.method, "POST");
    EXPECT_TRUE(routes.insert(route.pattern).second) << "listed once";
    auto reply = client.Post(route.pattern, "{}", "application/json");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    const auto body = nlohmann::json::parse(reply->body);
    EXPECT_TRUE(body.is_object() || body == true);
    booleans += body.is_boolean();
  }
  EXPECT_EQ(routes.size(), 177u);
  EXPECT_EQ(booleans, 38u);
}

// The demo, in another process, marks orders paid and scripts the service routes over HTTP.
TEST(SandboxBackend, ThePayAndMailServicesAreScriptedOverTheirControlRoutes) {
  SandboxServer sandbox({});
  sandbox.Bind(0);
  sandbox.Start();
  httplib::Client client("127.0.0.1", sandbox.Port());
  auto post = [&](const char* path, const nlohmann::json& body) {
    auto reply = client.Post(path, body.dump(), "application/json");
    EXPECT_TRUE(reply);
    return reply ? std::make_pair(reply->status, nlohmann::json::parse(reply->body, nullptr, false))
                 : std::make_pair(0, nlohmann::json());
  };
  const std::string sku = sandbox.State().pay.Skus().at(0).id;
  auto [made, order] = post("/v1/Pay/Purchase", {{"sku_id", sku}, {"qty", 1}});
  ASSERT_EQ(made, 200);
  const std::string id = order["order"]["id"];
  EXPECT_EQ(post("/Sandbox/Pay/MarkPaid", {{"order_id", id}, {"third_party_order_id", "CH-1"}}).second["paid"], true);

  EXPECT_EQ(post("/Sandbox/Script", {{"route", "/v1/Pay/Claim"}, {"fail", {{"status", 503}}}}).first, 200);
  EXPECT_EQ(post("/v1/Pay/Claim", {{"order_id", id}}).first, 503);
  EXPECT_EQ(post("/v1/Pay/Claim", {{"order_id", id}}).second["order"]["status"], 3) << "the next claim goes through";
  EXPECT_EQ(post("/Sandbox/Script", {{"route", "/v1/Pay/Claim"}, {"duplicate", true}}).first, 200);
  EXPECT_EQ(post("/v1/Pay/Claim", {{"order_id", id}}).second["order"]["status"], 3) << "the last answer again";
  EXPECT_EQ(post("/v1/Pay/Claim", {{"order_id", id}}).second["error"], 20003);

  EXPECT_EQ(post("/Sandbox/Script", {{"route", "/Mail/GetMails"}, {"fail", {{"status", 500}, {"body", "down"}}}}).first,
            200);
  EXPECT_EQ(post("/Mail/GetMails", nlohmann::json::object()).first, 500);
  EXPECT_EQ(post("/Mail/GetMails", nlohmann::json::object()).second["mails"].size(), 1u) << "the welcome mail";
  EXPECT_EQ(post("/Sandbox/Script", {{"route", "/App/CheckAppVersion"}, {"duplicate", true}}).first, 400);

  // A lost answer: the service accepted, the client heard nothing.
  const std::string welcome = sandbox.State().mail.Mails().at(0).id;
  EXPECT_EQ(post("/Sandbox/Script", {{"route", "/Mail/AcceptAttachments"}, {"lose_reply", true}}).first, 200);
  EXPECT_FALSE(client.Post("/Mail/AcceptAttachments", nlohmann::json{{"mailBoxIds", {welcome}}}.dump(),
                           "application/json"));
  EXPECT_TRUE(sandbox.State().mail.Mail(welcome)->accepted);
}

TEST(SandboxBackend, AHeldAnswerIsCarriedOutAtOnceAndSentWhenReleased) {
  auto sandbox = std::make_unique<SandboxServer>(SandboxOptions{});
  sandbox->Bind(0);
  sandbox->Start();
  auto& pay = sandbox->State().pay;
  const auto order = pay.AddOrder(pay.Skus().at(0).id);
  pay.MarkPaid(order.id, "CH-1");
  const std::string claim = nlohmann::json{{"order_id", std::to_string(order.id)}}.dump();
  auto post = [port = sandbox->Port(), claim] {
    auto reply = httplib::Client("127.0.0.1", port).Post("/v1/Pay/Claim", claim, "application/json");
    return reply ? reply->status : 0;
  };
  auto until = [](const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    return done();
  };

  pay.script.HoldNext("/v1/Pay/Claim");
  auto released = std::async(std::launch::async, post);
  ASSERT_TRUE(until([&] { return pay.script.Held("/v1/Pay/Claim") == 1; }));
  EXPECT_EQ(pay.Order(order.id)->status, 3) << "carried out before its answer goes";
  EXPECT_EQ(released.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
  EXPECT_TRUE(pay.script.Release("/v1/Pay/Claim"));
  EXPECT_EQ(released.get(), 200);
  EXPECT_FALSE(pay.script.Release("/v1/Pay/Claim"));

  // One never released does not keep the server from stopping.
  pay.script.HoldNext("/v1/Pay/Claim");
  auto forgotten = std::async(std::launch::async, post);
  ASSERT_TRUE(until([&] { return pay.script.Held("/v1/Pay/Claim") == 1; }));
  sandbox.reset();
  EXPECT_EQ(forgotten.wait_for(std::chrono::seconds(5)), std::future_status::ready);
}

TEST(SandboxBackend, AHandlerThatThrowsAnswers500WithItsMessage) {
  httplib::Server server;
  Mount(server,
        {{"GET", "/boom", [](SandboxState&, const httplib::Request&, httplib::Response&) {
            throw std::runtime_error("no such player");
          }}},
        std::make_shared<SandboxState>(SandboxOptions{}));
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread loop([&] { server.listen_after_bind(); });
  auto reply = httplib::Client("127.0.0.1", port).Get("/boom");
  server.stop();
  loop.join();
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 500);
  EXPECT_EQ(reply->body, "no such player");
  EXPECT_THROW(Mount(server, {{"PUT", "/x", {}}}, std::make_shared<SandboxState>(SandboxOptions{})),
               std::invalid_argument);
}

}  // namespace
}  // namespace Korvane::Sandbox
