/*
 * Keeps the purchase list in memory and writes the whole list back, encrypted, after each append.
 * The first use loads the file and later uses share the cached list, until the process state
 * callback drops it. A load that fails still leaves an empty list; when the file's bytes remain at
 * the path, a flag is set as well, and RecordPurchase then refuses to append.
 */
#include "payment/agents/purchase_recorder.h"

#include <mutex>
#include <optional>

#include "agent_hub/util/encrypt_handler.h"
#include "agent_hub/util/file_util.h"
#include "agent_hub/util/json_util.h"
#include "platform/android/java_bridge.h"
#include "platform/android/java_class.h"
#include "platform/base/date_time.h"
#include "platform/base/errors.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/base/process_state.h"
#include "platform/base/settings.h"
#include "platform/engine/application.h"
#include "platform/json/json.h"

namespace Halvern::Util {
namespace {

// An empty optional means not loaded yet, unlike a loaded list without records; only the former
// makes records() read the file.
std::optional<std::vector<std::string>> loaded;
// The file is there but could not be read: what it holds is unknown, so nothing is saved over it.
bool unreadable = false;

const bool registered = Platform::ProcessState::Register(
    "payment.purchase_recorder",
    [] {
      // Both are reset together: SaveRecords checks the flag before it touches the list, so a flag
      // left set would refuse a save without a new load.
      loaded.reset();
      unreadable = false;
    },
    Platform::ProcessState::kFeatures);

void RefuseWhileUnreadable() {
  if (unreadable)
    throw Platform::IOException("The purchase records file could not be read; it stays as it is and is not saved over.");
}

}  // namespace

std::string PurchaseRecorder::FilePath() { return Platform::Application::PersistentDataPath() + "/purchase_records.bytes"; }

std::string PurchaseRecorder::secretKey() {
  static std::once_flag once;
  // The setting has to be defined before the Get below reads it, and call_once keeps later calls
  // from defining it again.
  std::call_once(once, [] { Platform::Settings::Define(std::string(kSecretKeySetting), "ledger_vault_kiwi"); });
  return Platform::Settings::Get(kSecretKeySetting);
}

std::vector<std::string>& PurchaseRecorder::records() {
  (void)registered;
  if (!loaded) LoadRecords();
  return *loaded;
}

void PurchaseRecorder::LoadRecords() {
  // Made before anything is read, so each early return below leaves an empty list. records()
  // dereferences it right after, and does not try the load again.
  loaded.emplace();
  unreadable = false;
  const std::string path = FilePath();
  std::optional<std::string> text;
  try {
    text = Platform::Files::ReadIfPresent(path);
  } catch (const std::exception&) {
    Platform::Log::Error(Platform::DescribeException(std::current_exception()));
    unreadable = true;
    return;
  }
  // An empty file holds no records: it is read as none and left as it is.
  if (!text || text->empty()) return;
  Platform::Log::Info("AfterSave:" + *text);
  try {
    // A failure to decrypt or to parse throws before *loaded is assigned, so the list stays empty.
    // A document without a list also ends as an empty one, through value_or.
    const std::string plain = EncryptHandler::Decrypt(*text, secretKey());
    *loaded = Platform::Json::FromDocument<std::optional<std::vector<std::string>>>(JsonUtil::ParseDecrypted(plain))
                  .value_or(std::vector<std::string>{});
    return;
  } catch (const std::exception&) {
    Platform::Log::Error(Platform::DescribeException(std::current_exception()));
  }
  // Read as none, as ever; the text itself is kept, never replaced by the next record.
  try {
    Platform::Log::Error("The purchase records do not decrypt; kept aside as " + Platform::Files::MoveAside(path));
  } catch (const std::exception&) {
    Platform::Log::Error(Platform::DescribeException(std::current_exception()));
    // The undecryptable text still lies at the path, where the next save would replace it, so a
    // failed move is treated like a failed read.
    unreadable = true;
  }
}

void PurchaseRecorder::SaveRecords() {
  RefuseWhileUnreadable();
  const std::string content = EncryptHandler::Encrypt(JsonUtil::ToJson(records()), secretKey());
  Platform::Log::Info("SaveContent:" + content);
  FileUtil::WriteFile(FilePath(), content);
}

void PurchaseRecorder::RecordPurchase(const std::string& name, const std::string&) {
  // The order matters: loading is what sets the flag, so it precedes the check, and the check
  // precedes push_back, so a refused purchase does not stay in the list.
  auto& list = records();
  RefuseWhileUnreadable();
  list.push_back(name + ";" + Platform::DateTime::Now().ToSortableText());
  // If this throws, the new entry remains in memory and is written with the next save that
  // succeeds.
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
