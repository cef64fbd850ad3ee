// A REST client's test against a loopback server: the engine that runs its tasks, the server
// that records the requests and answers them as scripted, and the shared HTTP client based
// there, with the helpers that await an operation.
//
//   class TimeClientTest : public ::testing::Test, protected RestClientFixture {};
//   TEST_F(TimeClientTest, ...) {
//     server.ReplyOnce("GET", "/Time/UtcNow", {.body = R"({"time":"1"})"});
//     EXPECT_EQ(Finish(client.UtcNowAsync()).Result().Time, "1");
//     EXPECT_EQ(Only().method, "GET");
//   }
//
// Main thread (the test's thread) only.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/async/task.h"
#include "platform/http/http_client.h"
#include "service_core/rest/testing/api_failure.h"
#include "testing/raw_http_server.h"
#include "testing/test_engine.h"

namespace Korvane::Services::Core::Testing {

class RestClientFixture {
 public:
  RestClientFixture() { http->SetBaseAddress(server.BaseUrl() + "/"); }

  template <typename T>
  const Platform::Task<T>& Finish(const Platform::Task<T>& task) {
    return Testing::Finish(engine, task);
  }
  template <typename T>
  Errors::ApiException<Errors::ErrorResponse> FailureOf(const Platform::Task<T>& task) {
    return ApiFailureOf(engine, task);
  }
  template <typename T>
  T ValueOf(const Platform::Task<T>& task) {
    Finish(task);
    return task.Result();
  }
  // The one request the server received since the last look (a test failure for any other
  // count), which it then forgets.
  Platform::Testing::RecordedRequest Only() {
    auto requests = server.Requests();
    EXPECT_EQ(requests.size(), 1u);
    server.ClearRequests();
    return requests.empty() ? Platform::Testing::RecordedRequest{} : requests.front();
  }
  // The start of the message of a reply that does not read as type.
  static std::string Deserialize(const std::string& type) {
    return "Could not deserialize the response body stream as " + type + ".\n";
  }

  Platform::Testing::TestEngine engine;
  Platform::Testing::RawHttpServer server;
  std::shared_ptr<Platform::Http::HttpClient> http = std::make_shared<Platform::Http::HttpClient>();
};

}  // namespace Korvane::Services::Core::Testing
