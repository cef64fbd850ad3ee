/*
 * Routes each read by its path, to the engine's asset reader or to plain files, and checks the
 * target folder before each write. A refused write is logged and returns normally, so a caller
 * learns of it only from the log or by looking for the file.
 */
#include "agent_hub/util/file_util.h"

#include "platform/android/java_bridge.h"
#include "platform/base/errors.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/crypto/digest.h"
#include "platform/engine/application.h"

namespace Halvern {

std::string FileUtil::ReadFile(const std::string& path) {
  if (Platform::IsStreamingAssetPath(path)) {
    auto result = Platform::ReadStreamingAsset(path);
    return result.ok ? result.data : std::string();
  }
  return Platform::Files::ReadAll(path);
}

std::string FileUtil::ReadByte(const std::string& path) { return ReadFile(path); }

bool FileUtil::Exists(const std::string& path) {
  // The whole asset is read just to learn whether it can be, so this costs as much as reading it.
  if (Platform::IsStreamingAssetPath(path)) return Platform::ReadStreamingAsset(path).ok;
  return Platform::Files::Exists(path);
}

void FileUtil::WriteFile(const std::string& path, std::string_view contents) {
  std::string streaming = Platform::Application::StreamingAssetsPath();
  // With no streaming path known there is nothing to refuse, and the write goes ahead.
  if (!streaming.empty() && Platform::Files::IsWithin(path, streaming)) {
    Platform::Log::Error("无法在非编辑器平台中向streamingAssetsPath写入数据");
    return;
  }
  Platform::Files::WriteAtomic(path, contents, 0600);
}

void FileUtil::WriteByte(const std::string& path, std::string_view contents) {
  std::string persistent = Platform::Application::PersistentDataPath();
  // An unknown persistent path refuses the write, the reverse of WriteFile, because here the path
  // must be shown to lie inside.
  if (persistent.empty() || !Platform::Files::IsWithin(path, persistent)) {
    Platform::Log::Error("无法在非编辑器平台中向persistentDataPath以外的路径写入数据");
    return;
  }
  Platform::Files::WriteAtomic(path, contents, 0600);
}

std::string FileUtil::GetMD5HashFromFile(const std::string& fileName) {
  if (!Exists(fileName)) return {};
  return Platform::Crypto::Hex(Platform::Crypto::Md5OfFile(fileName), true);
}

std::string FileUtil::InternalPersistentPath() { return ActivityFolder("getFilesDir"); }

std::string FileUtil::ActivityFolder(const std::string& getter) {
  try {
    auto activity = Platform::Android::JavaBridge::CurrentActivity();
    // This throw and the next one only lead to the catch below, which logs them and supplies the
    // fallback.
    if (!activity) throw Platform::NullReferenceException("The player has no current activity.");
    auto folder = activity->Call<std::shared_ptr<Platform::Android::JavaObject>>(getter);
    if (!folder) throw Platform::NullReferenceException(getter + " gave null.");
    return folder->Call<std::string>("toString");
  } catch (const std::exception&) {
    Platform::Log::Error(Platform::DescribeException(std::current_exception()));
    return Platform::Application::PersistentDataPath();
  }
}

}  // namespace Halvern
