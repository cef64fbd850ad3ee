// Downloads the bundle files a package's manifest needs and the cache lacks: several at once,
// each tried again a given number of times, none read past its size in the manifest, each
// checked for its size and SHA-256 before it replaces its cache file (atomically, mode 0600).
// A file that fails every try ends the download as failed: no further files are started, and
// those under way finish first.
//
//   auto downloader = package->CreateResourceDownloader(10, 3, 60);
//   if (downloader->TotalDownloadCount() == 0) ...;
//   downloader->DownloadUpdateCallback = [](const DownloadUpdateData& data) { ... };
//   downloader->BeginDownload();
//   co_await downloader->Completion();
//
// The callbacks run on the main thread, in the frames after what they report. Main thread for
// everything else too; the transfers run on the thread pool.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/async_operation.h"

namespace Platform::Assets {

struct DownloadErrorData {
  std::string PackageName;
  std::string FileName;
  std::string ErrorInfo;
};

struct DownloadUpdateData {
  std::string PackageName{};
  float Progress = 0;
  int32_t TotalDownloadCount = 0;
  int32_t CurrentDownloadCount = 0;
  int64_t TotalDownloadBytes = 0;
  int64_t CurrentDownloadBytes = 0;
};

struct DownloaderFinishData {
  std::string PackageName;
  bool Succeed = false;
};

struct DownloadFileData {
  std::string PackageName;
  std::string FileName;
  int64_t FileSize = 0;
};

// One file to fetch: where it goes and what it must be.
struct DownloadItem {
  std::string file_name;
  std::string main_url;
  std::string fallback_url;
  std::string destination;
  uint64_t size = 0;
  std::string sha256;  // raw
};

class ResourceDownloaderOperation : public AsyncOperationBase {
 public:
  ResourceDownloaderOperation(std::string package, std::vector<DownloadItem> items, int max_parallel, int retries,
                              std::chrono::milliseconds timeout);

  int32_t TotalDownloadCount() const;
  int64_t TotalDownloadBytes() const;
  int32_t CurrentDownloadCount() const;
  int64_t CurrentDownloadBytes() const;

  std::function<void(const DownloadErrorData&)> DownloadErrorCallback;
  std::function<void(const DownloadUpdateData&)> DownloadUpdateCallback;
  std::function<void(const DownloaderFinishData&)> DownloadFinishCallback;
  std::function<void(const DownloadFileData&)> DownloadFileBeginCallback;

  // Starts the transfers once; with nothing to fetch it succeeds in the next frame.
  void BeginDownload();

 // The transfer state the slots share; opaque.
  struct Job;

 private:
  std::shared_ptr<Job> job_;
};

}  // namespace Platform::Assets
