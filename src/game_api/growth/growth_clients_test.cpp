/*
 * Runs the role, rune, equipment and team clients against the scripted backend of an
 * OperationTable and compares what goes out and comes back with literal JSON. The two table tests
 * use filled-in requests and replies, one row per operation, and Ordered checks a request's text
 * before Row builds the row. The sparse tests cover default records, missing members and null. The
 * last test feeds replies that cannot be decoded and checks the exception. A reply has to be set
 * on the backend before the call it answers, and each test builds its own table, so nothing
 * carries over.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "game_api/growth/equip_client.h"
#include "game_api/growth/role_client.h"
#include "game_api/growth/rune_client.h"
#include "game_api/growth/team_client.h"
#include "game_api/testing/operation_table.h"
#include "service_core/rest/testing/api_failure.h"

namespace Korvane::Services::Emberwake::Testing {
namespace {

// A table row whose request fixture is also the exact text the client must send: members in
// the order the backend's records list them, compact, non-ASCII as itself.
template <typename C, typename Reply, typename Request>
OperationRow Ordered(Platform::Task<Reply> (C::*operation)(const Request&, Platform::CancellationToken),
                     std::string area, std::string name, std::string request, std::string reply) {
  // Reading the fixture into its record and writing it back must give the same text, so a member
  // that is misnamed, unlisted or out of order shows up here. If a record listed Index before
  // RoleIDs, {"roleIDs":"r1","index":2} would come back as {"index":2,"roleIDs":"r1"} and fail. An
  // ASSERT cannot stand here because the function returns a value; after a failed EXPECT the row
  // is still built. The strings must be read before the return below moves them.
  EXPECT_EQ(Platform::Json::Write(Platform::Json::Parse<Request>(request)), request) << area << "/" << name;
  return Row(operation, std::move(area), std::move(name), std::move(request), std::move(reply));
}

// One talent record as JSON, used whole by the reroll and lock replies and as talent1 of the swap
// reply. Both maps have the same text keys, and under each key the two lists are equally long: two
// entries under "0", one under "1".
constexpr const char* kTalent =
    R"({"talentIDs":{"0":["t1","t2"],"1":["t5"]},"talentLock":{"0":[false,true],"1":[true]}})";

// Wraps a value as the single member of a JSON object. The value is pasted in as it stands, so it
// must already be JSON: With("price", "300") gives {"price":300}, while a text value would have to
// bring its own quotes.
std::string With(const char* member, const char* value) { return std::string("{\"") + member + "\":" + value + "}"; }

// Has a row for every operation RoleClient declares, so a new operation needs a row here too. The
// boolean operations are answered with a bare true or false, and both values occur. The
// PurchaseSkin row carries a non-ASCII currency id, which must go out unescaped.
TEST(GrowthClientsTest, RoleOperationTable) {
  OperationTable table;
  // The swap row joins this between two literals with +, which needs a std::string on one side, as
  // two character pointers cannot be added.
  const std::string talent = kTalent;
  table.Check({
      Ordered(
          &RoleClient::RoleUpgradeAsync, "Role", "RoleUpgrade", R"({"roleIDs":"r1","ingredientSelection":[3,4]})",
          R"({"roleLevel":12,"roleExperience":340,"ingredientsCostDict":{"exp_potion":2,"gold_ore":5},"goldCost":900})"),
      Ordered(&RoleClient::RoleStarUpgradeAsync, "Role", "RoleStarUpgrade", R"({"roleIDs":"r2"})",
              R"({"roleStar":4,"genericShardCost":30})"),
      Ordered(&RoleClient::RoleResetAsync, "Role", "RoleReset", R"({"roleIDs":"r3"})",
              R"({"bundle":{"ingreList":[{"iDs":"exp_potion","num":6}],)"
              R"("equipList":[{"iDs":"e1","star":2,"enhance":3,"heritage":true,"num":1}],)"
              R"("runeList":[{"iDs":"u1","star":1,"num":2}],"goldList":[1200],"extraGemList":[5]},"gem":15})"),
      Ordered(&RoleClient::RolePresetSaveAsync, "Role", "RolePresetSave", R"({"roleIDs":"r1","index":2})",
              R"({"presetEquip":["e1","e2"],"presetRune":["u1"]})"),
      Ordered(&RoleClient::RolePresetLoadAsync, "Role", "RolePresetLoad", R"({"roleIDs":"r1","index":1})",
              R"({"equipIDsList":["e3"],"runeIDsList":["u2","u3"]})"),
      Ordered(&RoleClient::RolePresetClearAsync, "Role", "RolePresetClear", R"({"index":3})", "true"),
      Ordered(&RoleClient::SavePresetIconAsync, "Role", "SavePresetIcon", R"({"currentIdx":1,"presetIdx":4})", "false"),
      Ordered(&RoleClient::LoadRecommendEquipAsync, "Role", "LoadRecommendEquip",
              R"({"roleIDs":"r4","equipIDsList":["e1","e2"],"runeIDsList":["u1"]})",
              R"({"equipIDsList":["e2","e1"],"runeIDsList":["u1","u6"]})"),
      Ordered(&RoleClient::ChangeEquipAsync, "Role", "ChangeEquip", R"({"roleIDs":"r1","selectedEquipIDs":"e9"})",
              "true"),
      Ordered(&RoleClient::RemoveEquipAsync, "Role", "RemoveEquip", R"({"roleIDs":"r1","equipIdx":2})", "true"),
      Ordered(&RoleClient::RemoveAllEquipAsync, "Role", "RemoveAllEquip", R"({"roleIDs":"r5"})", "false"),
      Ordered(&RoleClient::ChangeRuneAsync, "Role", "ChangeRune",
              R"({"roleIDs":"r1","selectedRuneIDs":"u7","runeIndex":3})", "true"),
      Ordered(&RoleClient::RemoveRuneAsync, "Role", "RemoveRune", R"({"roleIDs":"r1","runeIDs":"u7"})", "true"),
      Ordered(&RoleClient::RemoveAllRuneAsync, "Role", "RemoveAllRune", R"({"roleIDs":"r6"})", "true"),
      Ordered(&RoleClient::RemoveAllEquipAndRuneAsync, "Role", "RemoveAllEquipAndRune", R"({"roleIDs":"r7"})", "false"),
      Ordered(&RoleClient::SetExtraSubskillAsync, "Role", "SetExtraSubskill",
              R"({"roleIDs":"r1","selectedRoleIDs":"r8","idx":1})", "true"),
      Ordered(&RoleClient::RemoveExtraSubskillAsync, "Role", "RemoveExtraSubskill", R"({"roleIDs":"r1","idx":1})",
              "true"),
      Ordered(&RoleClient::ChangeSkinAsync, "Role", "ChangeSkin", R"({"roleIDs":"r1","iDs":"skin_02"})", "true"),
      Ordered(&RoleClient::PurchaseSkinAsync, "Role", "PurchaseSkin", R"({"skinIDs":"skin_03","currencyIDs":"宝石"})",
              R"({"tokenIDs":"tok-91","price":680})"),
      Ordered(&RoleClient::GemPurchaseSkinAsync, "Role", "GemPurchaseSkin", R"({"skinIDs":"skin_04"})",
              R"({"price":300})"),
      Ordered(&RoleClient::PurchaseSkinNewAsync, "Role", "PurchaseSkinNew",
              R"({"skinIDs":"skin_05","currencyIDs":"clover"})", R"({"price":120})"),
      Ordered(&RoleClient::AutoEquipApplyAsync, "Role", "AutoEquipApply",
              R"({"roleIDs":"r2","equipIDsList":["e4"],"runeIDsList":["u4","u5"]})",
              R"({"equipIDsList":["e4","e8"],"runeIDsList":["u5"]})"),
      Ordered(&RoleClient::RerollRoleTalentAsync, "Role", "RerollRoleTalent", R"({"roleIDs":"r1","isUnlock":true})",
              With("talent", kTalent)),
      Ordered(&RoleClient::LockRoleTalentAsync, "Role", "LockRoleTalent", R"({"roleIDs":"r1","idx":2,"isLock":true})",
              With("talent", kTalent)),
      Ordered(&RoleClient::SwapRoleTalentAsync, "Role", "SwapRoleTalent",
              R"({"roleIDs1":"r1","roleIDs2":"r2","idx1":1,"idx2":2,"blockIdx":7,"isExploreBlock":true})",
              R"({"talent1":)" + talent + R"(,"talent2":{"talentIDs":{"2":["t9"]},"talentLock":{"2":[true]}}})"),
      Ordered(&RoleClient::TrackEquipsAsync, "Role", "TrackEquips",
              R"({"equipIDs":["e1","e2"],"runeIDs":["u1"],"isTrack":true})",
              R"({"trackingInfo":{"trackingEquips":["e1","e2"],"trackingRunes":["u1"]}})"),
  });
}

// The two upgrade-all operations have no request text in their rows, so there is no member order
// to check and they call Row directly. The other rows go through Ordered.
TEST(GrowthClientsTest, RuneEquipAndTeamOperationTable) {
  OperationTable table;
  table.Check({
      Ordered(&RuneClient::RuneUpgradeAsync, "Rune", "RuneUpgrade", R"({"runeIDs":"u1"})", R"({"star":3})"),
      Row(&RuneClient::RuneUpgradeAllAsync, "Rune", "RuneUpgradeAll", R"({"goldCost":4200})"),
      Ordered(&RuneClient::ExchangeRuneAsync, "Rune", "ExchangeRune", R"({"runeIDs":"u2"})",
              R"({"requireBagCrystalIDs":"crystal_blue","requireNum":3})"),
      Ordered(&EquipClient::OnEquipUpgradeAsync, "Equip", "OnEquipUpgrade", R"({"equipIDs":"e1"})",
              R"({"star":5,"goldCost":800,"equipNumCost":2})"),
      Row(&EquipClient::EquipUpgradeAllAsync, "Equip", "EquipUpgradeAll", R"({"goldCost":9100})"),
      Ordered(&EquipClient::ExchangeEquipAsync, "Equip", "ExchangeEquip", R"({"equipIDs":"e2"})",
              R"({"requireBagCrystalIDs":"crystal_red","requireNum":4})"),
      Ordered(&TeamClient::TeamChangeAsync, "Team", "TeamChange", R"({"currentTeam":2,"teamIDsList":["r1","r3"]})",
              R"({"energy":57,"lastEnergyRefreshTime":"2026-12-28T08:15:00+08:00"})"),
  });
}

// Value members always go out, absent reference members never, and a present empty list does.
TEST(GrowthClientsTest, SparseRequestsCarryOnlyTheirValueMembers) {
  using Platform::Json::Write;
  // The only member given in the table's RuneUpgrade row is a text, and an unset text is absent,
  // so nothing is left to write.
  EXPECT_EQ(Write(RuneUpgradeArg{}), "{}");
  EXPECT_EQ(Write(TeamChangeArg{}), R"({"currentTeam":0})");
  // std::in_place makes a list that is present but empty and is written as []. Plain {} would
  // leave the list absent and drop the member, as in the check above.
  EXPECT_EQ(Write(TeamChangeArg{.TeamIDsList = List<std::string>{std::in_place}}),
            R"({"currentTeam":0,"teamIDsList":[]})");
  EXPECT_EQ(Write(RolePresetClearArg{}), R"({"index":0})");
  EXPECT_EQ(Write(TrackEquipArg{}), R"({"isTrack":false})");
  // Only the role id is set; the equipment and rune lists stay absent and do not turn into [] or
  // null.
  EXPECT_EQ(Write(AutoEquipArg{.RoleIDs = "r1"}), R"({"roleIDs":"r1"})");
  // The two numbers that pick positions, the block number and the flag are value members and go
  // out as 0 and false; the two role ids are texts and vanish.
  EXPECT_EQ(Write(SwapRoleTalentArg{}), R"({"idx1":0,"idx2":0,"blockIdx":0,"isExploreBlock":false})");

  // And what the client sends is that text.
  OperationTable table;
  // The checks above call Write directly. This part sends a default record through
  // TeamChangeAsync, to show that the client adds nothing to the text and drops nothing from it.
  table.backend.Reply("POST", "/Team/TeamChange", {.body = R"({"energy":1})"});
  table.Await(table.Client<TeamClient>().TeamChangeAsync({}));
  // The table is new and has made one call, so that request is at index 0. If nothing had been
  // sent, at() would throw instead of reading past the end.
  EXPECT_EQ(table.backend.Requests().at(0).body, R"({"currentTeam":0})");
}

// Missing reply members leave the record's own start values in place: 0 for numbers, absent for
// optional ones. ReplyOnce scripts one answer at a time, so the same route can reply differently
// to successive calls, and each script stands right before its call.
TEST(GrowthClientsTest, SparseRepliesKeepTheirStartValues) {
  OperationTable table;
  auto& team = table.Client<TeamClient>();
  auto& role = table.Client<RoleClient>();

  table.backend.ReplyOnce("POST", "/Team/TeamChange", {.body = "{}"});
  TeamChangeReply empty = table.Await(team.TeamChangeAsync({}));
  EXPECT_EQ(empty.Energy, 0);
  EXPECT_FALSE(empty.LastEnergyRefreshTime);

  // The undeclared members come before and after the declared one, and one of them holds a nested
  // object and list, so skipping has to step over a whole value to reach the end.
  table.backend.ReplyOnce("POST", "/Team/TeamChange", {.body = R"({"stamina":9,"energy":5,"extra":{"a":[1]}})"});
  EXPECT_EQ(table.Await(team.TeamChangeAsync({})).Energy, 5) << "undeclared members are skipped";

  table.backend.ReplyOnce("POST", "/Role/TrackEquips", {.body = "{}"});
  EXPECT_FALSE(table.Await(role.TrackEquipsAsync({})).TrackingInfo);
  // An empty object is not the same as a missing one: TrackingInfo is now present, while both
  // lists inside it are absent.
  table.backend.ReplyOnce("POST", "/Role/TrackEquips", {.body = R"({"trackingInfo":{}})"});
  TrackEquipReply tracked = table.Await(role.TrackEquipsAsync({}));
  // ASSERT ends the test here when the record is absent, because the next two lines dereference
  // it.
  ASSERT_TRUE(tracked.TrackingInfo);
  EXPECT_FALSE(tracked.TrackingInfo->TrackingEquips);
  EXPECT_FALSE(tracked.TrackingInfo->TrackingRunes);

  // Null is accepted here because Bundle is optional, and the member after it is still read. Null
  // for a plain number fails the reply, as the next test shows.
  table.backend.ReplyOnce("POST", "/Role/RoleReset", {.body = R"({"bundle":null,"gem":2})"});
  RoleResetReply reset = table.Await(role.RoleResetAsync({}));
  EXPECT_FALSE(reset.Bundle) << "a null record reads as absent";
  EXPECT_EQ(reset.Gem, 2);
}

// A value member the reply gives as null, out of its 32-bit range or as another kind makes the
// whole reply undecodable, named by the reply's full type.
TEST(GrowthClientsTest, ValueMembersThatDoNotFitFailTheReply) {
  using Failure = Core::Errors::ApiException<Core::Errors::ErrorResponse>;
  OperationTable table;
  // Runs the task on the table's engine and hands back the exception it ended with, so that each
  // case can examine the message and status.
  auto failure_of = [&](const auto& task) { return Core::Testing::ApiFailureOf(table.engine, task); };
  // One undecodable reply: the route to script, the body to answer with, the short name of the
  // reply type expected in the message, and the call to make. The call is wrapped in a function so
  // that it starts only after the loop has scripted the body.
  struct Case {
    const char* route;
    const char* body;
    const char* type;
    std::function<Failure()> run;
  };
  // In order: null for a number; 2147483648, one above the largest 32-bit value; -2147483649, one
  // below the smallest, next to a valid star; null inside a list of booleans; and text where a map
  // holds numbers. The last two show that the rule also reaches values nested in lists and maps.
  const Case cases[] = {
      {"/Team/TeamChange", R"({"energy":null})", "TeamChangeReply",
       [&] { return failure_of(table.Client<TeamClient>().TeamChangeAsync({})); }},
      {"/Team/TeamChange", R"({"energy":2147483648})", "TeamChangeReply",
       [&] { return failure_of(table.Client<TeamClient>().TeamChangeAsync({})); }},
      {"/Equip/OnEquipUpgrade", R"({"star":1,"goldCost":-2147483649})", "EquipUpgradeReply",
       [&] { return failure_of(table.Client<EquipClient>().OnEquipUpgradeAsync({})); }},
      {"/Role/RerollRoleTalent", R"({"talent":{"talentLock":{"0":[true,null]}}})", "RerollRoleTalentReply",
       [&] { return failure_of(table.Client<RoleClient>().RerollRoleTalentAsync({})); }},
      {"/Role/RoleUpgrade", R"({"ingredientsCostDict":{"gold_ore":"many"}})", "RoleUpgradeReply",
       [&] { return failure_of(table.Client<RoleClient>().RoleUpgradeAsync({})); }},
  };
  for (const Case& c : cases) {
    // All cases share the same checks below, so the trace is what tells which route and body
    // failed.
    SCOPED_TRACE(std::string(c.route) + " " + c.body);
    table.backend.Reply("POST", c.route, {.body = c.body});
    const Failure failure = c.run();
    // Only the start of the message is fixed; what follows may vary. The dot after the type closes
    // the name, so the first case must read "Korvane.Services.Emberwake.TeamChangeReply." and a
    // longer type name with the same beginning would not match.
    EXPECT_THAT(failure.Message(),
                ::testing::StartsWith(std::string("Could not deserialize the response body stream as "
                                                  "Korvane.Services.Emberwake.") +
                                      c.type + "."));
    // The HTTP exchange itself succeeded, so the exception carries 200; callers cannot tell this
    // failure from a good answer by the status alone.
    EXPECT_EQ(failure.StatusCode(), 200);
  }
}

}  // namespace
}  // namespace Korvane::Services::Emberwake::Testing
