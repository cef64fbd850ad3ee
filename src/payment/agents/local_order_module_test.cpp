#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include <gtest/gtest.h>

#include "agent_hub/testing/hub_environment.h"
#include "agent_hub/ui/common_ui_utils.h"
#include "agent_hub/util/encrypt_handler.h"
#include "agent_hub/util/file_util.h"
#include "payment/agents/local_order_module.h"
#include "payment/agents/order_history_panel.h"
#include "payment/agents/purchase_recorder.h"
#include "payment/agents/testing/unreadable_files.h"
#include "platform/android/fake_android.h"
#include "platform/base/errors.h"
#include "platform/base/files.h"
#include "platform/base/settings.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/json/json.h"
#include "platform/ui/testing/ui_driver.h"

namespace Halvern::Module {
namespace {

using Agent::ParamPay;
using Platform::UI::Testing::UiDriver;

void SetZone(const char* tz) {
  setenv("TZ", tz, 1);
  tzset();
}

class LocalOrderTest : public ::testing::Test {
 protected:
  LocalOrderTest() { SetZone("CST-8"); }
  // A new process on the same device.
  void Restart() {
    env.engine.Restart();
    env.InstallAndroid({.announce_agents = false});
  }
  std::string NewFile() const { return env.engine.FilesPath() + "/historyOrders"; }
  std::string OldFile() const {
    return std::filesystem::path(env.engine.FilesPath()).parent_path().string() + "/historyOrders";
  }

  HubEnvironment env;
};

TEST_F(LocalOrderTest, TheOrderListComesFromTheNewFileElseTheOldOne) {
  const std::string order = R"({"orderId":"7","productName":"gem_60","timeTick":5,"isPayed":true,"isPending":false})";
  struct Case {
    const char* name;
    std::optional<std::string> new_file;
    std::optional<std::string> old_file;
    std::vector<std::string> ids;
    bool kept_aside = false;  // the new file, not JSON, is kept byte for byte before any save
  };
  const Case cases[] = {
      {"a fresh install", std::nullopt, std::nullopt, {}},
      {"a new file cut off", R"([{"orderId":"8","productName":)", R"({"orders":[)" + order + "]}", {"7"}, true},
      {"an empty list wins over the old file", "[]", R"({"orders":[)" + order + "]}", {}},
      {"an empty file is an empty list", "", R"({"orders":[)" + order + "]}", {}},
      {"the new file", "[" + order + "]", std::nullopt, {"7"}},
      {"no new file", std::nullopt, R"({"orders":[)" + order + "]}", {"7"}},
      {"a new file that is not JSON", "not json", R"({"orders":[)" + order + "]}", {"7"}, true},
      {"an old file without orders", std::nullopt, R"({"other":1})", {}},
      {"an unreadable old file", std::nullopt, "[", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& path : {NewFile(), NewFile() + ".unreadable", OldFile()}) std::filesystem::remove(path);
    if (c.new_file) FileUtil::WriteFile(NewFile(), *c.new_file);
    if (c.old_file) FileUtil::WriteFile(OldFile(), *c.old_file);
    Restart();
    std::vector<std::string> ids;
    for (const auto& o : LocalOrderModule::Instance().orders) ids.push_back(o.orderId);
    EXPECT_EQ(ids, c.ids);
    EXPECT_EQ(Platform::Files::ReadIfPresent(NewFile() + ".unreadable"), c.kept_aside ? c.new_file : std::nullopt);
  }
  EXPECT_EQ(LocalOrderModule::HistoryOrderPath(), NewFile());
  EXPECT_EQ(LocalOrderModule::OldHistoryOrderPath(), OldFile());
}

TEST_F(LocalOrderTest, AnOrderHistoryThatCannotBeReadIsNeverSavedOver) {
  const std::string folder = std::filesystem::path(NewFile()).parent_path();
  for (const auto& unreadable : Agent::Testing::UnreadableFiles()) {
    SCOPED_TRACE(unreadable.name);
    std::filesystem::remove_all(NewFile());
    unreadable.make(NewFile());
    FileUtil::WriteFile(OldFile(), R"({"orders":[{"orderId":"7"}]})");
    const auto before = Agent::Testing::Snapshot(folder, "historyOrders");
    Restart();
    auto& module = LocalOrderModule::Instance();
    EXPECT_TRUE(module.orders.empty()) << "the file is there: the older one does not stand in for it";
    module.StartPay({.orderId = "1", .productId = "gem_60"});
    module.Save();
    module.RestorePendingOrders();
    EXPECT_EQ(Agent::Testing::Snapshot(folder, "historyOrders"), before);
    EXPECT_EQ(env.log.Count(Platform::LogType::Error, "The order history is not saved"), 2u);
    EXPECT_TRUE(env.log.Contains("The order history cannot be read"));
    env.log.Clear();
  }
}

TEST_F(LocalOrderTest, OrdersStartPendingBecomePaidAndAreSavedWhenTheGameSaysSo) {
  env.engine.Clock().SetUtcMicros(1714550400LL * 1000000);  // 2024-05-01T08:00:00Z
  auto& module = LocalOrderModule::Instance();
  module.StartPay({.orderId = "1", .productId = "gem_60"});
  module.StartPay({.orderId = "2", .productId = "vip"});
  module.StartPay({.orderId = "1", .productId = "gem_300"});
  ASSERT_EQ(module.orders.size(), 2u);
  EXPECT_EQ(module.orders[1].orderId, "1") << "the repeated order goes to the end";
  EXPECT_EQ(module.orders[1].productName, "gem_300");
  EXPECT_EQ(module.orders[1].timeTick, 1714550400000);
  EXPECT_TRUE(module.orders[1].isPending);
  EXPECT_EQ(env.log.Count(Platform::LogType::Error, "StartPay错误,存在相同的订单号1!"), 1u);

  module.ConfirmOrder({.orderId = "9"});
  module.ConfirmOrder({.orderId = "1"});
  EXPECT_TRUE(module.GetOrder("1")->isPayed);
  EXPECT_FALSE(module.GetOrder("1")->isPending);
  EXPECT_FALSE(module.GetOrder("9"));
  EXPECT_FALSE(std::filesystem::exists(NewFile())) << "memory only until saved";

  module.RestorePendingOrders();
  EXPECT_EQ(FileUtil::ReadFile(NewFile()),
            "[\n  {\n    \"orderId\": \"2\",\n    \"productName\": \"vip\",\n    \"timeTick\": 1714550400000,\n"
            "    \"isPayed\": false,\n    \"isPending\": false\n  },\n  {\n    \"orderId\": \"1\",\n"
            "    \"productName\": \"gem_300\",\n    \"timeTick\": 1714550400000,\n    \"isPayed\": true,\n"
            "    \"isPending\": false\n  }\n]");
  struct stat st {};
  ASSERT_EQ(stat(NewFile().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  Restart();
  ASSERT_EQ(LocalOrderModule::Instance().orders.size(), 2u);
  EXPECT_TRUE(LocalOrderModule::Instance().GetOrder("1")->isPayed);
}

TEST_F(LocalOrderTest, TimeTicksAreEpochMillisecondsShownInLocalTime) {
  EXPECT_EQ(OrderItem::GetTime(0).ToSortableText(), "1970-01-01 08:00:00");
  EXPECT_EQ(OrderItem::GetTime(1714550400123).ToSortableText(), "2024-05-01 16:00:00");
  const Platform::DateTime now = Platform::DateTime::Now();
  EXPECT_EQ(LocalOrderModule::ConvertDateTimeToJava(now), now.UtcTicks() / 10000 - 62135596800000);
  EXPECT_EQ(LocalOrderModule::ConvertDateTimeToJava(OrderItem::GetTime(1714550400123)), 1714550400123);
}

TEST_F(LocalOrderTest, FocusDropsThePayingOrderThreeQuartersOfASecondAfterTheLastGain) {
  env.WriteBuildConfig("{}");
  auto hub = env.StartHub();
  auto& module = LocalOrderModule::Instance();
  module.payingOrder = ParamPay{.orderId = "5"};
  module.RestorePayingOrders(true);
  env.engine.RunFor(0.5);
  module.RestorePayingOrders(true);
  env.engine.RunFor(0.5);
  EXPECT_TRUE(module.payingOrder) << "the second gain restarted the wait";
  env.engine.RunFor(0.3);
  EXPECT_FALSE(module.payingOrder);

  module.payingOrder = ParamPay{.orderId = "6"};
  module.RestorePayingOrders(true);
  module.RestorePayingOrders(false);
  env.engine.RunFor(1);
  EXPECT_TRUE(module.payingOrder) << "losing focus stops the wait";
}

TEST_F(LocalOrderTest, TheHistoryPanelShowsARowPerOrderAndRefreshesThemInPlace) {
  UiDriver ui;
  EXPECT_FALSE(OrderHistoryPanel::Show(nullptr));
  EXPECT_TRUE(env.log.Contains("Root Transform Not Exist!"));

  auto& module = LocalOrderModule::Instance();
  module.orders = {{.orderId = "1", .productName = "gem_60", .timeTick = 0, .isPayed = true},
                   {.orderId = "2", .productName = "vip", .timeTick = 1714550400000, .isPending = true}};
  Korvane::Common::UI::CommonUIUtils::GetSDKCanvas();
  auto panel = module.ShowHistoryOrders(nullptr);
  ASSERT_TRUE(panel);
  env.engine.RunFrames(1);
  EXPECT_EQ(panel->Object()->Parent()->Name(), "SDKCanvas(Clone)");
  auto rows = ui.FindAll("OrderItem(Clone)");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_FALSE(ui.Shown("OrderHistoryPanel(Clone)/Table/Viewport/Content/OrderItem")) << "the template row";
  const std::string first = "OrderItem(Clone)";
  const std::string second = "OrderItem(Clone)#2";
  EXPECT_EQ(ui.TextOf(first + "/OrderIdText"), "1");
  EXPECT_EQ(ui.TextOf(first + "/DateText"), "1970-01-01 08:00:00");
  EXPECT_EQ(ui.TextOf(first + "/ProductNameText"), "gem_60");
  EXPECT_EQ(ui.TextOf(first + "/StateText"), "支付成功");
  EXPECT_TRUE(ui.Shown(first + "/Operation/DoneButton"));
  EXPECT_FALSE(ui.Shown(first + "/Operation/CheckButton"));
  EXPECT_EQ(ui.TextOf(second + "/StateText"), "支付失败");
  EXPECT_EQ(ui.TextOf(second + "/DateText"), "2024-05-01 16:00:00");
  EXPECT_TRUE(ui.Shown(second + "/Operation/CheckButton"));
  ui.Click(second + "/Operation/CheckButton");
  EXPECT_TRUE(env.log.Contains("OnClick_CheckOrder : 2"));

  module.ConfirmOrder({.orderId = "2"});
  panel->Refresh();
  EXPECT_EQ(ui.FindAll("OrderItem(Clone)").size(), 2u) << "rows are filled again, not added";
  EXPECT_EQ(ui.TextOf(second + "/StateText"), "支付成功");

  ui.Click("OrderHistoryPanel(Clone)/TopBar/BackButton");
  env.engine.RunFrames(1);
  EXPECT_FALSE(ui.TryFind("OrderHistoryPanel(Clone)"));
}

TEST_F(LocalOrderTest, ARowWithATimeOutOfRangeIsShownWithoutADateAndHidesNoOther) {
  UiDriver ui;
  auto& module = LocalOrderModule::Instance();
  module.orders = {{.orderId = "1", .timeTick = 0},
                   {.orderId = "2", .timeTick = INT64_MAX},
                   {.orderId = "3", .timeTick = INT64_MIN},
                   {.orderId = "4", .timeTick = 1714550400000, .isPayed = true}};
  Korvane::Common::UI::CommonUIUtils::GetSDKCanvas();
  ASSERT_TRUE(module.ShowHistoryOrders(nullptr));
  env.engine.RunFrames(1);
  ASSERT_EQ(ui.FindAll("OrderItem(Clone)").size(), 4u);
  EXPECT_EQ(ui.TextOf("OrderItem(Clone)#2/OrderIdText"), "2");
  EXPECT_EQ(ui.TextOf("OrderItem(Clone)#2/DateText"), "");
  EXPECT_EQ(ui.TextOf("OrderItem(Clone)#3/DateText"), "");
  EXPECT_EQ(ui.TextOf("OrderItem(Clone)#4/DateText"), "2024-05-01 16:00:00");
  EXPECT_EQ(ui.TextOf("OrderItem(Clone)#4/StateText"), "支付成功");
  EXPECT_EQ(env.log.Count(Platform::LogType::Error, "has a time out of range"), 2u);
}

}  // namespace
}  // namespace Halvern::Module

namespace Halvern::Util {
namespace {

using Platform::Testing::TestEngine;

std::vector<std::string> Decrypted(const std::string& key) {
  const std::string plain = EncryptHandler::Decrypt(FileUtil::ReadFile(PurchaseRecorder::FilePath()), key);
  return Platform::Json::Parse<std::vector<std::string>>(plain);
}

TEST(PurchaseRecorder, ARecordIsTheNameAndTheLocalTimeSavedEncryptedAtOnce) {
  setenv("TZ", "CST-8", 1);
  tzset();
  TestEngine engine;  // 2026-01-01T00:00:00Z, 08:00 on the device
  PurchaseRecorder::RecordPurchase("60 Gems", "1001");
  engine.Clock().AdvanceMillis(61000);
  PurchaseRecorder::RecordPurchase("VIP", "1002");
  const std::vector<std::string> expected{"60 Gems;2026-01-01 08:00:00", "VIP;2026-01-01 08:01:01"};
  EXPECT_EQ(PurchaseRecorder::records(), expected);
  EXPECT_EQ(Decrypted("ledger_vault_kiwi"), expected) << "the shipped key";
  EXPECT_EQ(EncryptHandler::Decrypt(FileUtil::ReadFile(PurchaseRecorder::FilePath()), "ledger_vault_kiwi"),
            "[\n  \"60 Gems;2026-01-01 08:00:00\",\n  \"VIP;2026-01-01 08:01:01\"\n]");
  struct stat st {};
  ASSERT_EQ(stat(PurchaseRecorder::FilePath().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  engine.Restart();
  EXPECT_EQ(PurchaseRecorder::records(), expected);
}

TEST(PurchaseRecorder, AnEmptyFileHoldsNoRecordsAndAForeignOneIsStartedAnew) {
  TestEngine engine;
  FileUtil::WriteFile(PurchaseRecorder::FilePath(), "");
  EXPECT_TRUE(PurchaseRecorder::records().empty());
  EXPECT_EQ(FileUtil::ReadFile(PurchaseRecorder::FilePath()), "") << "nothing is made up or written";

  engine.Restart();
  Platform::Testing::LogCapture log;
  FileUtil::WriteFile(PurchaseRecorder::FilePath(), EncryptHandler::Encrypt(R"(["old"])", "another!key"));
  EXPECT_TRUE(PurchaseRecorder::records().empty());
  EXPECT_TRUE(log.Contains("密钥错误,数据包解密失败."));
  PurchaseRecorder::RecordPurchase("VIP", "1");
  ASSERT_EQ(Decrypted("ledger_vault_kiwi").size(), 1u);
  EXPECT_EQ(EncryptHandler::Decrypt(FileUtil::ReadFile(PurchaseRecorder::FilePath() + ".unreadable"), "another!key"),
            R"(["old"])")
      << "the foreign text is kept, not replaced";
}

TEST(PurchaseRecorder, ARecordsFileThatCannotBeReadIsNeverSavedOver) {
  for (const auto& unreadable : Agent::Testing::UnreadableFiles()) {
    SCOPED_TRACE(unreadable.name);
    TestEngine engine;
    Platform::Testing::LogCapture log;
    const std::string folder = std::filesystem::path(PurchaseRecorder::FilePath()).parent_path();
    std::filesystem::create_directories(folder);
    unreadable.make(PurchaseRecorder::FilePath());
    const auto before = Agent::Testing::Snapshot(folder, "purchase_records");
    EXPECT_TRUE(PurchaseRecorder::records().empty());
    EXPECT_THROW(PurchaseRecorder::RecordPurchase("VIP", "1"), Platform::IOException);
    EXPECT_THROW(PurchaseRecorder::SaveRecords(), Platform::IOException);
    EXPECT_TRUE(PurchaseRecorder::records().empty()) << "no record that cannot be kept";
    EXPECT_EQ(Agent::Testing::Snapshot(folder, "purchase_records"), before);
    EXPECT_EQ(log.Count(Platform::LogType::Error, "Cannot "), 1u);
  }
}

TEST(PurchaseRecorder, TheKeyIsASettingAndTheRecordsShowOnTheJavaPage) {
  HubEnvironment env;
  Platform::Settings::Override(std::string(PurchaseRecorder::kSecretKeySetting), "other-key");
  PurchaseRecorder::RecordPurchase("60 Gems", "1");
  EXPECT_EQ(Decrypted("other-key").size(), 1u);
  EXPECT_THROW(Decrypted("ledger_vault_kiwi"), std::exception);
  Platform::Settings::ClearOverride(PurchaseRecorder::kSecretKeySetting);

  PurchaseRecorder::ShowRecords();
  auto shown = Platform::Android::FakeAndroid::Get().Calls(PurchaseRecorder::kPurchaseManagerClass, "showInfos");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].args.at(0).Object(), env.Side().Activity());
  EXPECT_EQ(shown[0].args.at(1).TextArray(), PurchaseRecorder::records());
}

}  // namespace
}  // namespace Halvern::Util
