// A table over game-backend operations against a loopback backend that records raw requests.
// Each row names the route, the request body the wire must carry (decoded into the operation's
// request record, then sent by the client) and a filled reply (what the client must decode and
// give back whole). Comparing JSON values, not texts, leaves member order free; a member the
// record lacks, misnames or mistypes fails its row.
//
//   OperationTable table;
//   table.Check({
//       Row(&RoleClient::RoleUpgradeAsync, "Role", "RoleUpgrade", R"({"roleID":"r1"})",
//           R"({"role":{"iDs":"r1","level":2}})"),
//       Row(&RoleClient::IsNewAsync, "Role", "IsNew", "true"),     // no request record
//   });
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "game_api/client/game_api_client.h"
#include "platform/http/http_client.h"
#include "platform/json/json.h"
#include "service_core/rest/testing/api_failure.h"
#include "testing/http_server.h"
#include "testing/test_engine.h"

namespace Korvane::Services::Emberwake::Testing {

class OperationTable;

struct OperationRow {
  std::string area;
  std::string operation;
  // The body as JSON; none for an operation without a request record.
  std::optional<std::string> request;
  std::string reply;
  // Runs the operation on the table's client with the request decoded from `request`; gives
  // the reply written back as JSON.
  std::function<std::string(OperationTable& table, const std::optional<std::string>& request)> run;
};

class OperationTable {
 public:
  OperationTable();

  // Every row: one POST to "/" + area + "/" + operation with the body the row gives, and the
  // reply decoded whole. Failures name the row.
  void Check(const std::vector<OperationRow>& rows);

  // The one client of type C on the table's HTTP client, built on first use.
  template <typename C>
  C& Client() {
    auto& slot = clients_[std::type_index(typeid(C))];
    if (!slot) slot = std::make_shared<C>(std::string(), http);
    return static_cast<C&>(*slot);
  }

  // Runs frames until the operation ends; its value, or the test fails with its exception.
  template <typename T>
  T Await(const Platform::Task<T>& task) {
    Core::Testing::Finish(engine, task);
    return task.Result();
  }

  Platform::Testing::TestEngine engine;
  Platform::Testing::HttpServer backend;
  std::shared_ptr<Platform::Http::HttpClient> http = std::make_shared<Platform::Http::HttpClient>();

 private:
  std::unordered_map<std::type_index, std::shared_ptr<GameApiClient>> clients_;
};

// A row for an operation with a request record.
template <typename C, typename Reply, typename Request>
OperationRow Row(Platform::Task<Reply> (C::*operation)(const Request&, Platform::CancellationToken),
                 std::string area, std::string name, std::string request, std::string reply) {
  OperationRow row{std::move(area), std::move(name), std::move(request), std::move(reply), {}};
  row.run = [operation](OperationTable& table, const std::optional<std::string>& body) {
    Request record = Platform::Json::Parse<Request>(*body);
    return Platform::Json::Write(table.Await((table.Client<C>().*operation)(record, {})));
  };
  return row;
}

// A row for an operation without a request record.
template <typename C, typename Reply>
OperationRow Row(Platform::Task<Reply> (C::*operation)(Platform::CancellationToken), std::string area,
                 std::string name, std::string reply) {
  OperationRow row{std::move(area), std::move(name), std::nullopt, std::move(reply), {}};
  row.run = [operation](OperationTable& table, const std::optional<std::string>&) {
    return Platform::Json::Write(table.Await((table.Client<C>().*operation)({})));
  };
  return row;
}

}  // namespace Korvane::Services::Emberwake::Testing
