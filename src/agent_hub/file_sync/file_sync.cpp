#include "agent_hub/file_sync/file_sync.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <unordered_set>

#include "agent_hub/file_sync/http_download.h"
#include "agent_hub/util/file_util.h"
#include "platform/async/delay.h"
#include "platform/async/thread_pool.h"
#include "platform/base/errors.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/base/text.h"
#include "platform/engine/application.h"
#include "platform/json/json.h"
#include "platform/json/record.h"

namespace Halvern {
namespace {

namespace fs = std::filesystem;

struct ManifestEntry {
  std::optional<std::string> path{};
  std::optional<std::string> md5{};
};
JSON_RECORD(ManifestEntry, path, md5);

struct Manifest {
  std::optional<std::vector<ManifestEntry>> files{};
};
JSON_RECORD(Manifest, files);

std::string Slashes(std::string text) {
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

// What one manifest entry comes to. A refused entry has no local file.
struct Job {
  std::string key{};  // the result's key: the local file, or the entry's path when refused
  std::string url{};
  std::string md5{};
  bool refused = false;
  FileSyncResult result = FileSyncResult::DownloadFailed;
};

// The entry's local file under root, or nullopt when the path is absolute or its normal form
// leaves root (or names root itself).
std::optional<std::string> LocalFileOf(const fs::path& root, const std::string& entry_path) {
  if (entry_path.empty() || entry_path.find('\0') != std::string::npos) return std::nullopt;
  fs::path relative(Slashes(entry_path));
  if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory()) return std::nullopt;
  fs::path local = (root / relative).lexically_normal();
  if (!local.has_filename() || local == root) return std::nullopt;
  if (!Platform::Files::IsWithin(local.string(), root.string())) return std::nullopt;
  return local.string();
}

Manifest ReadManifest(const std::string& path) {
  auto manifest = Platform::Json::Parse<Manifest>(Platform::Files::ReadAll(path));
  if (!manifest.files) throw Platform::JsonSerializationException("The manifest has no file list.");
  for (const auto& entry : *manifest.files) {
    if (!entry.path) throw Platform::JsonSerializationException("A manifest entry has no path.");
  }
  return manifest;
}

void DeleteUnlisted(const fs::path& root, const std::unordered_set<std::string>& expected) {
  const std::string manifest_suffix = std::string("/") + FileSync::kManifestFile;
  std::vector<std::string> unlisted;
  // Links are not followed: nothing outside the folder is listed, let alone deleted.
  for (const auto& item : fs::recursive_directory_iterator(root)) {
    if (item.symlink_status().type() == fs::file_type::directory) continue;
    std::string path = Slashes(item.path().string());
    if (path.ends_with(manifest_suffix) || expected.contains(path)) continue;
    unlisted.push_back(std::move(path));
  }
  for (const auto& path : unlisted) {
    Platform::Log::Info("Delete: " + path);
    fs::remove(path);
  }
}

Platform::Task<void> DownloadWorker(std::shared_ptr<std::vector<Job>> jobs, std::shared_ptr<std::atomic<size_t>> next) {
  for (size_t i = next->fetch_add(1); i < jobs->size(); i = next->fetch_add(1)) {
    Job& job = (*jobs)[i];
    if (job.refused) continue;
    job.result = co_await FileSync::downloadFileIfMD5NotMatch(job.url, job.key, job.md5);
  }
}

}  // namespace

std::string FileSync::kClientRootDir() { return Platform::Application::PersistentDataPath(); }

std::string FileSync::Combine(std::string_view uri1, std::string_view uri2) {
  while (!uri1.empty() && uri1.back() == '/') uri1.remove_suffix(1);
  while (!uri2.empty() && uri2.front() == '/') uri2.remove_prefix(1);
  std::string out(uri1);
  out += '/';
  out += uri2;
  return out;
}

std::string FileSync::Combine(std::string_view uri1, std::string_view uri2, std::string_view uri3) {
  return Combine(uri1, Combine(uri2, uri3));
}

bool FileSync::IsSyncSuccessful(const FileSyncResults& result) {
  return !result.empty() && std::none_of(result.begin(), result.end(), [](const auto& item) {
           return item.second == FileSyncResult::DownloadFailed;
         });
}

Platform::Task<FileSyncResults> FileSync::SyncFileWithServer(std::string remoteUrl, std::string syncFolder) {
  co_await Platform::SwitchToThreadPool();
  const std::string local_root = Combine(kClientRootDir(), syncFolder);
  const std::string local_manifest = Combine(local_root, kManifestFile);
  const std::string remote_root = Combine(remoteUrl, syncFolder);
  const std::string manifest_url = Combine(remote_root, kManifestFile);
  Platform::Log::Info("[FileSync]Starting sync: " + remote_root + " to " + local_root);
  FileSyncResults results;

  if (!co_await HttpDownload::Download(manifest_url, local_manifest, true, 3)) {
    Platform::Log::Info("[FileSync]Sync done");
    co_return results;
  }
  Manifest manifest;
  try {
    manifest = ReadManifest(local_manifest);
  } catch (...) {
    Platform::Log::Info("[FileSync]Failed parsing manifest");
    Platform::Log::Exception(std::current_exception());
    co_return results;
  }

  const fs::path root = fs::path(local_root).lexically_normal();
  auto jobs = std::make_shared<std::vector<Job>>();
  std::unordered_set<std::string> expected;
  std::unordered_set<std::string> keys;
  for (const auto& entry : *manifest.files) {
    Job job{.url = Combine(remote_root, *entry.path), .md5 = entry.md5.value_or("")};
    if (auto local = LocalFileOf(root, *entry.path)) {
      job.key = *local;
      expected.insert(job.key);
    } else {
      Platform::Log::Warning("[FileSync]Refused manifest path: " + *entry.path);
      job.key = *entry.path;
      job.refused = true;
    }
    // Checked before anything changes: two downloads into one file would race.
    if (!keys.insert(job.key).second) {
      throw Platform::ArgumentException("An item with the same key has already been added. Key: " + job.key);
    }
    jobs->push_back(std::move(job));
  }
  Platform::Log::Info(Platform::Text::FormatIndexed("[FileSync]Syncing {0} files", {std::to_string(jobs->size())}));

  if (fs::exists(local_root)) {
    Platform::Log::Info("[FileSync]deleting existing files in [" + local_root + "]");
    DeleteUnlisted(root, expected);
    Platform::Log::Info("[FileSync]delete done");
  }

  auto next = std::make_shared<std::atomic<size_t>>(0);
  std::vector<Platform::Task<void>> workers;
  for (size_t i = 0; i < std::min(kParallelDownloads, jobs->size()); ++i) workers.push_back(DownloadWorker(jobs, next));
  co_await Platform::WhenAll(std::move(workers));

  for (const auto& job : *jobs) results.try_emplace(job.key, job.result);
  Platform::Log::Info("[FileSync]Sync done");
  co_return results;
}

Platform::Task<std::vector<std::string>> FileSync::Refresh(std::string remoteUrl, std::string syncFolder) {
  auto results = co_await SyncFileWithServer(std::move(remoteUrl), std::move(syncFolder));
  std::vector<std::string> downloaded;
  for (const auto& [path, result] : results) {
    if (result == FileSyncResult::Downloaded) downloaded.push_back(path);
  }
  co_return downloaded;
}

Platform::Task<FileSyncResult> FileSync::downloadFileIfMD5NotMatch(std::string fileUrl, std::string localName,
                                                                  std::string md5) {
  co_await Platform::SwitchToThreadPool();
  const std::string temp = localName + "_2";
  bool replaced = false;
  try {
    if (Platform::Files::Exists(localName) &&
        Platform::Text::EqualsIgnoreCaseAscii(FileUtil::GetMD5HashFromFile(localName), md5))
      co_return FileSyncResult::UpToDate;
  } catch (...) {
    // An unreadable copy is fetched again.
  }
  try {
    if (co_await HttpDownload::Download(fileUrl, temp, false, 2)) {
      // rename replaces the old copy in one step, so a failure leaves it as it was.
      fs::rename(temp, localName);
      replaced = true;
    }
  } catch (...) {
    Platform::Log::Exception(std::current_exception());
  }
  if (replaced) {
    Platform::Log::Info("[FileSync]Http Download: " + localName);
    co_return FileSyncResult::Downloaded;
  }
  std::error_code ignored;
  fs::remove(temp, ignored);
  Platform::Log::Info("[FileSync]download fail : " + temp);
  co_return FileSyncResult::DownloadFailed;
}

}  // namespace Halvern
