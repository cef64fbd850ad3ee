// Mirrors a folder of a remote file root into the same folder under the app's persistent data
// path, driven by the folder's "manifest.json":
//
//   {"files": [{"path": "cfg/items.json", "md5": "9E107D9D372BB6826BD81D3542A419D6"}, ...]}
//
//   auto result = co_await FileSync::SyncFileWithServer("https://cdn.example.test/game", "config");
//   if (!FileSync::IsSyncSuccessful(result)) ...
//
// A sync fetches the manifest (a conditional request on the local copy's MD5; 304 keeps it),
// deletes every local file below the folder that the manifest does not list (files named
// "manifest.json" stay, in any subfolder), and downloads every listed file whose local MD5
// differs (hex compared without regard to case) or that is missing. A download is staged in a
// folder of its own below the data root, checked against the manifest's MD5 (unless the entry
// gives none) and only then moved over the old copy. The URL of an entry is the remote folder
// and the entry's normalised path, each segment percent-encoded. At most kParallelDownloads
// run at once.
//
// The result maps each listed file's local path to its outcome, in manifest order. An empty
// result means the manifest was not obtained or did not parse, and nothing was changed. A
// failed file keeps its old local copy. An entry whose path is absolute or leaves the folder is
// refused, logged and reported DownloadFailed under its path as given. A sync folder that is
// empty, absolute, the data root itself or outside it fails the task with ArgumentException
// before anything is fetched. Two entries for the same file, a folder that cannot be listed or
// a file that cannot be deleted fail the task (duplicates before anything is changed). The
// work runs on the thread pool. Two syncs of one folder at the same time are not guarded
// against each other.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/async/task.h"
#include "platform/json/ordered_map.h"

namespace Halvern {

enum class FileSyncResult : int32_t { UpToDate = 0, Downloaded = 1, DownloadFailed = 2 };

using FileSyncResults = Platform::OrderedMap<std::string, FileSyncResult>;

class FileSync {
 public:
  static constexpr const char* kManifestFile = "manifest.json";
  static constexpr size_t kParallelDownloads = 8;
  // Requests for one file before it counts as failed.
  static constexpr int kDownloadAttempts = 2;
  // The engine's persistent data path.
  static std::string kClientRootDir();

  static Platform::Task<FileSyncResults> SyncFileWithServer(std::string remoteUrl, std::string syncFolder);
  // The local paths the sync downloaded, in the result's order.
  static Platform::Task<std::vector<std::string>> Refresh(std::string remoteUrl, std::string syncFolder);
  // At least one entry and none DownloadFailed.
  static bool IsSyncSuccessful(const FileSyncResults& result);

  // UpToDate when the local file exists and its MD5 is md5; otherwise downloads it (staged
  // apart, checked against md5 unless that is empty): Downloaded or DownloadFailed. Never raises.
  static Platform::Task<FileSyncResult> downloadFileIfMD5NotMatch(std::string fileUrl, std::string localName,
                                                                  std::string md5);

  // uri1 without its trailing "/", "/", uri2 without its leading "/".
  static std::string Combine(std::string_view uri1, std::string_view uri2);
  static std::string Combine(std::string_view uri1, std::string_view uri2, std::string_view uri3);
};

}  // namespace Halvern
