#include "agent_hub/file_sync/file_sync.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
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

// text as a relative path of its own, normalised, without a trailing separator; nullopt when
// it is empty, absolute, or its normal form is "." or leaves its base. A file's path may not
// end in a separator; a folder's may.
enum class PathKind { File, Folder };
std::optional<fs::path> RelativeBelow(const std::string& text, PathKind kind) {
  if (text.empty() || text.find('\0') != std::string::npos) return std::nullopt;
  fs::path relative(Slashes(text));
  if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory()) return std::nullopt;
  fs::path normal = relative.lexically_normal();
  if (!normal.has_filename()) {
    if (kind == PathKind::File) return std::nullopt;
    normal = normal.parent_path();
  }
  if (normal.empty() || normal == "." || *normal.begin() == "..") return std::nullopt;
  return normal;
}

// The URL path of a relative path: each segment percent-encoded, "/" between them.
std::string UrlPath(const fs::path& relative) {
  std::string out;
  for (const auto& segment : relative) {
    if (!out.empty()) out += '/';
    out += Platform::Text::PercentEncode(segment.string());
  }
  return out;
}

// Downloads land here, never beside their file, so no staged file can be another entry.
constexpr const char* kStagingFolder = ".file_sync_staging";

std::string StagingRoot() { return FileSync::Combine(FileSync::kClientRootDir(), kStagingFolder); }

// A new empty file of a name of its own in the staging folder.
std::string NewStagingFile() {
  fs::create_directories(StagingRoot());
  std::string name = StagingRoot() + "/XXXXXX";
  int fd = ::mkstemp(name.data());
  if (fd < 0) throw Platform::IOException("Cannot make a staging file: " + std::string(std::strerror(errno)));
  ::close(fd);
  return name;
}

// Replaces target with staged in one step; across file systems through a copy beside target.
void MoveInto(const std::string& staged, const std::string& target) {
  auto folder = fs::path(target).parent_path();
  if (!folder.empty()) fs::create_directories(folder);
  std::error_code error;
  fs::rename(staged, target, error);
  if (error == std::errc::cross_device_link) {
    Platform::Files::WriteAtomic(target, Platform::Files::ReadAll(staged));
    fs::remove(staged);
  } else if (error) {
    throw fs::filesystem_error("Cannot move the download into place", staged, target, error);
  }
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
  // The folder's unlisted files are deleted: it must be a folder of its own below the data root.
  auto folder = RelativeBelow(syncFolder, PathKind::Folder);
  if (!folder || *folder->begin() == kStagingFolder)
    throw Platform::ArgumentException("The sync folder must be a relative folder below the data root: " + syncFolder);
  const std::string local_root = Combine(kClientRootDir(), folder->string());
  const std::string local_manifest = Combine(local_root, kManifestFile);
  const std::string remote_root = Combine(remoteUrl, UrlPath(*folder));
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
    Job job{.md5 = entry.md5.value_or("")};
    if (auto relative = RelativeBelow(*entry.path, PathKind::File)) {
      job.key = (root / *relative).string();
      job.url = Combine(remote_root, UrlPath(*relative));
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
  try {
    if (Platform::Files::Exists(localName) &&
        Platform::Text::EqualsIgnoreCaseAscii(FileUtil::GetMD5HashFromFile(localName), md5))
      co_return FileSyncResult::UpToDate;
  } catch (...) {
    // An unreadable copy is fetched again.
  }
  std::string staged;
  bool replaced = false;
  try {
    staged = NewStagingFile();
    // Bytes that are not what the manifest lists count as a failed attempt: the old copy stays.
    bool fetched = false;
    for (int attempt = 0; attempt < kDownloadAttempts && !fetched; ++attempt) {
      if (!co_await HttpDownload::Download(fileUrl, staged, false)) continue;
      fetched = md5.empty() || Platform::Text::EqualsIgnoreCaseAscii(FileUtil::GetMD5HashFromFile(staged), md5);
      if (!fetched) Platform::Log::Info("[FileSync]MD5 mismatch: " + fileUrl);
    }
    if (fetched) {
      MoveInto(staged, localName);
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
  if (!staged.empty()) fs::remove(staged, ignored);
  Platform::Log::Info("[FileSync]download fail : " + localName);
  co_return FileSyncResult::DownloadFailed;
}

}  // namespace Halvern
