#include "payment/agents/purchase_recorder.h"

#include <mutex>
#include <optional>

#include "agent_hub/util/encrypt_handler.h"
#include "agent_hub/util/file_util.h"
#include "agent_hub/util/json_util.h"
#include "platform/android/java_bridge.h"
#include "platform/android/java_class.h"
#include "platform/base/log.h"
#include "platform/base/date_time.h"
#include "platform/base/process_state.h"
#include "platform/base/settings.h"
#include "platform/engine/application.h"

namespace Halvern::Util {
namespace {

std::optional<std::vector<std::string>> loaded;

const bool registered = Platform::ProcessState::Register(
    "payment.purchase_recorder", [] { loaded.reset(); }, Platform::ProcessState::kFeatures);

}  // namespace

std::string PurchaseRecorder::FilePath() { return Platform::Application::PersistentDataPath() + "/purchase_records.bytes"; }

std::string PurchaseRecorder::secretKey() {
  static std::once_flag once;
  std::call_once(once, [] { Platform::Settings::Define(std::string(kSecretKeySetting), "ledger_vault_kiwi"); });
  return Platform::Settings::Get(kSecretKeySetting);
}

std::vector<std::string>& PurchaseRecorder::records() {
  (void)registered;
  if (!loaded) LoadRecords();
  return *loaded;
}

void PurchaseRecorder::LoadRecords() {
  loaded.emplace();
  const std::string path = FilePath();
  if (!FileUtil::Exists(path)) return;
  std::string text;
  try {
    text = FileUtil::ReadFile(path);
  } catch (const std::exception&) {
    Platform::Log::Error(Platform::DescribeException(std::current_exception()));
    return;
  }
  // An empty file holds no records: it is read as none and left as it is.
  if (text.empty()) return;
  Platform::Log::Info("AfterSave:" + text);
  *loaded = JsonUtil::LoadJsonWithCrypt<std::vector<std::string>>(path, secretKey()).value_or(std::vector<std::string>{});
}

void PurchaseRecorder::SaveRecords() {
  const std::string content = EncryptHandler::Encrypt(JsonUtil::ToJson(records()), secretKey());
  Platform::Log::Info("SaveContent:" + content);
  FileUtil::WriteFile(FilePath(), content);
}

void PurchaseRecorder::RecordPurchase(const std::string& name, const std::string&) {
  records().push_back(name + ";" + Platform::DateTime::Now().ToSortableText());
  SaveRecords();
}

void PurchaseRecorder::ShowRecords() { ShowInfos(records()); }

void PurchaseRecorder::ShowInfos(const std::vector<std::string>& list) {
  // Scoped handles: released when the call ends, however it ends.
  Platform::Android::JavaClass manager(kPurchaseManagerClass);
  std::shared_ptr<Platform::Android::JavaObject> activity = Platform::Android::JavaBridge::CurrentActivity();
  manager.CallStatic("showInfos", activity, list);
}

}  // namespace Halvern::Util
