// Checks the game-backend areas' tests share beside the operation table: exact written texts,
// replies that must fail to decode, and a filled reward bundle most replies carry.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_api/testing/operation_table.h"

namespace Korvane::Services::Emberwake::Testing {

inline const std::string kRewardBundle = R"({"goldList":[120],"gemList":[3],"runeList":[{"iDs":"r1","star":1,"num":2}]})";

// The full names of the records, as the undecodable-reply failure gives them.
inline const std::string kRecords = "Korvane.Services.Emberwake.";

// Records written out, each beside the exact text it must give (member order included).
struct WrittenCase {
  std::string written;
  std::string expected;
};

inline void ExpectWritten(const std::vector<WrittenCase>& cases) {
  for (const WrittenCase& c : cases) EXPECT_EQ(c.written, c.expected);
}

// A row's reply, given with status 200, must end its operation with the undecodable-reply
// failure naming `type` (the reply record's full name, or "bool").
struct UndecodableRow {
  OperationRow row;
  std::string type;
};

inline void ExpectUndecodable(OperationTable& table, const std::vector<UndecodableRow>& rows) {
  for (const UndecodableRow& c : rows) {
    const std::string route = "/" + c.row.area + "/" + c.row.operation;
    SCOPED_TRACE(route + " answered " + c.row.reply);
    table.backend.Reply("POST", route, {.body = c.row.reply});
    try {
      c.row.run(table, c.row.request);
      ADD_FAILURE() << "the reply decoded";
    } catch (const Core::Errors::ApiException<Core::Errors::ErrorResponse>& e) {
      EXPECT_EQ(e.StatusCode(), 200);
      EXPECT_EQ(e.Message().substr(0, e.Message().find('\n')),
                "Could not deserialize the response body stream as " + c.type + ".");
    }
  }
}

}  // namespace Korvane::Services::Emberwake::Testing
