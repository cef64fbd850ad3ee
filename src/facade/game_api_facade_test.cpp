/*
 * Boots the facade against one loopback HTTPS server and proves that the game clients built by
 * EmberwakeIntegration reach it. A table pairs each route with a closure that starts one
 * operation, and the same table scripts the replies, starts the calls and checks the outcome.
 * Started erases the differing result types, so the tasks can be polled together while the engine
 * runs. The requests the server recorded are then compared with the table for path, method,
 * default header and TLS host name.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game_api/client/app_client.h"
#include "game_api/adventure/battle_client.h"
#include "game_api/adventure/challenge_client.h"
#include "game_api/adventure/dungeon_client.h"
#include "game_api/adventure/explore_client.h"
#include "game_api/adventure/foretell_client.h"
#include "game_api/adventure/heritage_client.h"
#include "game_api/adventure/relics_client.h"
#include "game_api/adventure/saga_client.h"
#include "game_api/economy/currency_client.h"
#include "game_api/economy/energy_client.h"
#include "game_api/economy/exotic_client.h"
#include "game_api/economy/merchandise_client.h"
#include "game_api/economy/platform_notify_client.h"
#include "game_api/economy/store_client.h"
#include "game_api/economy/summon_client.h"
#include "game_api/growth/equip_client.h"
#include "game_api/growth/role_client.h"
#include "game_api/growth/rune_client.h"
#include "game_api/growth/team_client.h"
#include "game_api/player/common_data_client.h"
#include "game_api/player/game_data_table_client.h"
#include "game_api/player/game_save_client.h"
#include "game_api/player/gift_code_client.h"
#include "game_api/player/guild_client.h"
#include "game_api/player/mail_box_client.h"
#include "game_api/player/test_client.h"
#include "game_api/progression/achievement_client.h"
#include "game_api/progression/alchemy_client.h"
#include "game_api/progression/battle_pass_client.h"
#include "game_api/progression/chest_client.h"
#include "game_api/progression/dex_client.h"
#include "game_api/progression/intro_progress_client.h"
#include "game_api/progression/seven_days_client.h"
#include "game_api/progression/special_item_client.h"
#include "game_api/progression/task_client.h"
#include "facade/testing/facade_environment.h"
#include "platform/base/settings.h"
#include "records/config/game_config.h"
#include "testing/http_server.h"
#include "testing/test_engine.h"
#include "testing/test_pki.h"

namespace Generated::KorvaneSdkClient {
namespace {

namespace E = Korvane::Services::Emberwake;
using Platform::Testing::HttpServer;
using Platform::Testing::TestEngine;
using Platform::Testing::TestPki;
using Testing::FacadeEnvironment;

// A started operation: whether it has ended, and its outcome (rethrown when it failed).
struct Started {
  // Converts implicitly from a task of any result type. Both closures hold their own copy of the
  // task, so it lives as long as this object, and check drops the value: only success or the
  // exception remains.
  template <typename T>
  Started(Platform::Task<T> task) : done([task] { return task.IsCompleted(); }), check([task] { task.Result(); }) {}
  // Polled on each pass of the wait loop, so it only asks for the state and does not fetch the
  // result.
  std::function<bool()> done;
  // The test calls this only after done has answered true for every operation.
  std::function<void()> check;
};

// One row of the table: what the server must see and how to cause it.
struct Call {
  std::string route;
  // Chooses the scripted body, which must parse as the operation's result: "true" for a bool, "{}"
  // for an object.
  bool answers_bool;
  // Deferred on purpose: building the table sends nothing, so the replies can be registered before
  // the first request leaves.
  std::function<Started()> start;
};

// The facade as the game logic reaches it: one operation of every client EmberwakeIntegration
// builds, on the shared client with its default headers, against one HTTPS backend on loopback.
TEST(GameApiThroughTheFacade, OneOperationOfEachOfTheThirtySixClients) {
  // Declared first and so destroyed last; the environment below holds on to it.
  TestEngine engine;
  // The leaf certificate carries the name the client connects by, without which host name checking
  // would refuse the loopback server.
  TestPki pki{{.dns_names = {FacadeEnvironment::kBackendHost}}};
  // The test authority is in no system store, so the client is given its bundle before any
  // connection is opened.
  Platform::Settings::Override("platform.http.ca_bundle", pki.CaBundlePath());
  // Room for every operation at once: each keep-alive connection holds a server thread.
  HttpServer backend{{.cert_chain_path = pki.Leaf().chain_path, .key_path = pki.Leaf().key_path, .threads = 64}};
  {
    // The inner scope ends the environment and the facade while the server and the engine still
    // exist.
    FacadeEnvironment env(engine);
    auto sdk = env.Boot();
    ASSERT_TRUE(sdk);
    env.Connect(backend.BaseUrl(FacadeEnvironment::kBackendHost));
    // The client fields are filled here; the closures in the table dereference them once started.
    sdk->EmberwakeIntegration();

    // The closures capture sdk by reference, so they must not outlive this scope. Routes are
    // spelled exactly as the clients send them, "Pruchase" included: a corrected spelling here
    // would no longer match the request. Arguments are default-constructed, because the test looks
    // at routing and headers and not at bodies.
    const std::vector<Call> calls = {
      {"/App/CheckAppVersion", false, [&] { return Started(sdk->App->CheckAppVersionAsync()); }},
      {"/Achievement/ClaimAlchemyReward", false, [&] { return Started(sdk->Achievement->ClaimAlchemyRewardAsync()); }},
      {"/Alchemy/StartAlchemy", false, [&] { return Started(sdk->Alchemy->StartAlchemyAsync(E::StartAlchemyArg{})); }},
      {"/Battle/FreshWinPanel", false, [&] { return Started(sdk->Battle->FreshWinPanelAsync(E::FreshWinPanelArg{})); }},
      {"/BattlePass/OnRewardTaken", false, [&] { return Started(sdk->BattlePass->OnRewardTakenAsync(E::OnRewardTakenArg{})); }},
      {"/Challenge/SetChallengeTeam", true, [&] { return Started(sdk->Challenge->SetChallengeTeamAsync(E::SetChallengeTeamArg{})); }},
      {"/Chest/OpenChest", false, [&] { return Started(sdk->Chest->OpenChestAsync(E::OpenChestArg{})); }},
      {"/CommonData/ChangeHeaderAvatar", false, [&] { return Started(sdk->CommonData->ChangeHeaderAvatarAsync(E::ChangeHeaderAvatarArg{})); }},
      {"/Currency/GemPurchased", false, [&] { return Started(sdk->Currency->GemPurchasedAsync(E::GemPurchasedArg{})); }},
      {"/Dex/DexClaimReward", false, [&] { return Started(sdk->Dex->DexClaimRewardAsync()); }},
      {"/Dungeon/StartDungeon", false, [&] { return Started(sdk->Dungeon->StartDungeonAsync(E::StartDungeonArg{})); }},
      {"/Energy/PurchaseEnergy", false, [&] { return Started(sdk->Energy->PurchaseEnergyAsync(E::PurchaseEnergyArg{})); }},
      {"/Equip/OnEquipUpgrade", false, [&] { return Started(sdk->Equip->OnEquipUpgradeAsync(E::EquipUpgradeArg{})); }},
      {"/Exotic/FreshProduct", false, [&] { return Started(sdk->Exotic->FreshProductAsync(E::FreshProductArg{})); }},
      {"/Explore/StartExplore", false, [&] { return Started(sdk->Explore->StartExploreAsync(E::StartExploreArg{})); }},
      {"/Foretell/InitForetell", false, [&] { return Started(sdk->Foretell->InitForetellAsync(E::InitForetellArg{})); }},
      {"/GameDataTable/FetchDataTable", false, [&] { return Started(sdk->GameDataTable->FetchDataTableAsync()); }},
      {"/GameSave/Fetch", false, [&] { return Started(sdk->GameSave->FetchAsync()); }},
      {"/GiftCode/ClaimGiftCode", false, [&] { return Started(sdk->GiftCode->ClaimGiftCodeAsync(E::ClaimGiftCodeArg{})); }},
      {"/Guild/ApplyGuildCustomize", true, [&] { return Started(sdk->Guild->ApplyGuildCustomizeAsync(E::ApplyGuildCustomizeArg{})); }},
      {"/Heritage/PruchaseHeritage", false, [&] { return Started(sdk->Heritage->PruchaseHeritageAsync(E::PruchaseHeritageArg{})); }},
      {"/IntroProgress/FinishIntro", false, [&] { return Started(sdk->IntroProgress->FinishIntroAsync()); }},
      {"/MailBox/ClaimAttachments", false, [&] { return Started(sdk->MailBox->ClaimAttachmentsAsync(E::ClaimAttachmentsArg{})); }},
      {"/Merchandise/InitMerchandise", false, [&] { return Started(sdk->Merchandise->InitMerchandiseAsync(E::InitMerchandiseArg{})); }},
      {"/PlatformNotify/GetStagedPaymentItems", false, [&] { return Started(sdk->PlatformNotify->GetStagedPaymentItemsAsync()); }},
      {"/Relics/GenerateRelics", false, [&] { return Started(sdk->Relics->GenerateRelicsAsync(E::GenerateRelicsArg{})); }},
      {"/Role/RoleUpgrade", false, [&] { return Started(sdk->Role->RoleUpgradeAsync(E::RoleUpgradeArg{})); }},
      {"/Rune/RuneUpgrade", false, [&] { return Started(sdk->Rune->RuneUpgradeAsync(E::RuneUpgradeArg{})); }},
      {"/Saga/SagaConfirm", false, [&] { return Started(sdk->Saga->SagaConfirmAsync(E::SagaConfirmArg{})); }},
      {"/SevenDays/PurchaseSevenDaysItem", false, [&] { return Started(sdk->SevenDays->PurchaseSevenDaysItemAsync(E::PurchaseSevenDaysItemArg{})); }},
      {"/SpecialItem/UseEnergySupply", false, [&] { return Started(sdk->SpecialItem->UseEnergySupplyAsync(E::UseEnergySupplyArg{})); }},
      {"/Store/PruchaseMonthlyPass", false, [&] { return Started(sdk->Store->PruchaseMonthlyPassAsync(E::PruchaseMonthlyPassArg{})); }},
      {"/Summon/ChangeUpRoleConfirm", false, [&] { return Started(sdk->Summon->ChangeUpRoleConfirmAsync(E::ChangeUpRoleArg{})); }},
      {"/Task/SubmitTeamToTask", false, [&] { return Started(sdk->Task->SubmitTeamToTaskAsync(E::SubmitTeamToTaskArg{})); }},
      {"/Team/TeamChange", false, [&] { return Started(sdk->Team->TeamChangeAsync(E::TeamChangeArg{})); }},
      {"/Test/InputFieldChange", true, [&] { return Started(sdk->Test->InputFieldChangeAsync(E::InputFieldChangeArg{})); }},
    };
    // The loops below run over whatever the table holds, so a dropped row would go unnoticed
    // without this count.
    ASSERT_EQ(calls.size(), 36u) << "one call per client";
    // All replies are in place before the first start. "/Guild/ApplyGuildCustomize" gets "true",
    // for example, while "/Chest/OpenChest" gets "{}".
    for (const Call& call : calls) backend.Reply("POST", call.route, {.body = call.answers_bool ? "true" : "{}"});
    std::vector<Started> started;
    // Everything is started before anything is awaited, so up to 36 connections are open together,
    // which the 64 server threads can hold.
    for (const Call& call : calls) started.push_back(call.start());
    // Waits by running the engine instead of blocking, so continuations that need this thread can
    // proceed. The assertion ends the test if some operation never finishes, before its outcome is
    // asked for.
    ASSERT_TRUE(engine.RunUntil([&] {
      for (const auto& s : started)
        if (!s.done()) return false;
      return true;
    }));
    // Results were pushed in table order, so index i names the same operation in both vectors.
    for (size_t i = 0; i < calls.size(); ++i) {
      SCOPED_TRACE(calls[i].route);
      // An expectation and not an assertion: one failed operation is reported under its route and
      // the others are still checked.
      EXPECT_NO_THROW(started[i].check());
    }

    auto requests = backend.Requests();
    // Equal counts rule out a repeated or additional request. Together with the route check at the
    // end, 36 requests covering 36 different routes means each route was hit exactly once.
    ASSERT_EQ(requests.size(), calls.size());
    // The calls overlap, so arrival order is not fixed; a set compares the paths without depending
    // on it.
    std::set<std::string> reached;
    for (const auto& request : requests) {
      reached.insert(request.path);
      EXPECT_EQ(request.method, "POST");
      EXPECT_EQ(request.Header("x-game-id"), "7") << request.path << ": the shared client's default headers";
      // Shows that the connection was made by host name, although the server listens on loopback.
      EXPECT_EQ(request.sni, FacadeEnvironment::kBackendHost);
    }
    for (const Call& call : calls) EXPECT_TRUE(reached.count(call.route)) << call.route;
  }
}

}  // namespace
}  // namespace Generated::KorvaneSdkClient
