/*
 * Runs rows of operations against the loopback backend and compares the request that arrived, and
 * the reply written back, with the row.
 */
#include "game_api/testing/operation_table.h"

#include <nlohmann/json.hpp>

namespace Korvane::Services::Emberwake::Testing {

namespace {

// Member order is free on the wire; values and names are not.
nlohmann::json Value(const std::string& text) { return nlohmann::json::parse(text); }

}  // namespace

// Members are built before this body runs, so the backend's address is already known; the closing
// slash lets relative routes join onto it.
OperationTable::OperationTable() { http->SetBaseAddress(backend.BaseUrl() + "/"); }

void OperationTable::Check(const std::vector<OperationRow>& rows) {
  for (const OperationRow& row : rows) {
    const std::string route = "/" + row.area + "/" + row.operation;
    SCOPED_TRACE(route);
    backend.Reply("POST", route, {.body = row.reply});
    // Requests pile up over rows and calls, so the row is judged by the growth from here.
    const size_t before = backend.Requests().size();
    std::string decoded;
    try {
      decoded = row.run(*this, row.request);
    } catch (const std::exception& e) {
      ADD_FAILURE() << "the operation failed: " << e.what();
      // Later rows still run after a failed operation, whereas a wrong request count leaves Check
      // at once.
      continue;
    }
    auto requests = backend.Requests();
    ASSERT_EQ(requests.size(), before + 1) << "one request per operation";
    const auto& sent = requests.back();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.path, route);
    if (row.request) {
      EXPECT_EQ(sent.Header("Content-Type"), "application/json");
      EXPECT_EQ(Value(sent.body), Value(*row.request)) << "sent " << sent.body;
    } else {
      EXPECT_EQ(sent.Header("Content-Type"), "application/json; charset=utf-8");
      EXPECT_EQ(sent.body, "") << "an operation without a request record sends no body";
    }
    EXPECT_EQ(Value(decoded), Value(row.reply)) << "decoded " << decoded;
  }
}

}  // namespace Korvane::Services::Emberwake::Testing
