/*
 * Runs a list of downloads through a few parallel slots and reports progress and the end on the
 * main thread. BeginDownload starts the slots, and each takes files from the shared Job, fetches,
 * checks and writes them until none are left or one has failed. The Job's mutex guards the
 * counters and flags that change during the run. The last slot to stop reports the result. Slots
 * hold the Job strongly and the operation weakly, so transfers under way go on when the operation
 * is dropped, but its callbacks are no longer called.
 */
#include "platform/assets/resource_downloader.h"

#include <mutex>

#include "platform/assets/package_files.h"
#include "platform/async/main_thread.h"
#include "platform/async/thread_pool.h"
#include "platform/base/errors.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/crypto/digest.h"

namespace Platform::Assets {

struct ResourceDownloaderOperation::Job {
  std::string package;
  // Fixed once the constructor is done, so the slots read the items without the lock and keep
  // pointers into them.
  std::vector<DownloadItem> items;
  int max_parallel;
  int retries;
  std::chrono::milliseconds timeout;
  int64_t total_bytes = 0;

  // Guards the fields below. The owner is written under it before any slot starts, and is only
  // read after that.
  std::mutex mu;
  size_t next = 0;
  // Slots that have not stopped yet. The one that brings it to 0 reports the end.
  int running = 0;
  int done = 0;
  int64_t done_bytes = 0;
  bool failed = false;
  bool started = false;
  // Weak, because the operation owns the Job and a strong pointer back would keep both alive for
  // good.
  std::weak_ptr<ResourceDownloaderOperation> owner;

  // Takes the next file unless the download failed; null when there is none.
  const DownloadItem* Next() {
    // Testing and advancing under one lock gives each file to exactly one slot. A set failed flag
    // stops new files but leaves those under way alone.
    std::lock_guard lock(mu);
    if (failed || next >= items.size()) return nullptr;
    return &items[next++];
  }
};

namespace {

// Runs on the main thread: the operation's callback, when the operation is still there.
template <typename Data>
void PostCallback(std::weak_ptr<ResourceDownloaderOperation> owner,
                  std::function<void(const Data&)> ResourceDownloaderOperation::*callback, Data data) {
  // The callback member is read when the post runs, not when it is queued, so it is touched only
  // on the main thread and one set in the meantime still gets called.
  MainThread::Post([owner, callback, data = std::move(data)] {
    auto self = owner.lock();
    if (self && (*self).*callback) ((*self).*callback)(data);
  });
}

// Both digests are raw bytes here, not hex. The size comes first because it costs nothing and
// gives a clearer message.
void CheckDownloaded(const DownloadItem& item, const std::string& body) {
  if (body.size() != item.size)
    throw CryptographicException("The file " + item.file_name + " has " + std::to_string(body.size()) +
                                 " bytes, not " + std::to_string(item.size) + ".");
  if (Crypto::Sha256(body) != item.sha256)
    throw CryptographicException("The file " + item.file_name + " does not match its SHA-256.");
}

}  // namespace

ResourceDownloaderOperation::ResourceDownloaderOperation(std::string package, std::vector<DownloadItem> items,
                                                         int max_parallel, int retries,
                                                         std::chrono::milliseconds timeout)
    : job_(std::make_shared<Job>()) {
  job_->package = std::move(package);
  job_->items = std::move(items);
  // At least one slot is needed: with none, nothing would ever report the end. A negative retry
  // count would likewise skip even the first try.
  job_->max_parallel = std::max(1, max_parallel);
  job_->retries = std::max(0, retries);
  job_->timeout = timeout;
  for (const auto& item : job_->items) job_->total_bytes += static_cast<int64_t>(item.size);
}

int32_t ResourceDownloaderOperation::TotalDownloadCount() const { return static_cast<int32_t>(job_->items.size()); }
int64_t ResourceDownloaderOperation::TotalDownloadBytes() const { return job_->total_bytes; }
int32_t ResourceDownloaderOperation::CurrentDownloadCount() const {
  std::lock_guard lock(job_->mu);
  return job_->done;
}
int64_t ResourceDownloaderOperation::CurrentDownloadBytes() const {
  std::lock_guard lock(job_->mu);
  return job_->done_bytes;
}

namespace {

// One transfer slot: takes files until there are none or the download failed. Each file goes
// through every try (main address first, then alternating with the fallback) and is kept only
// once it checks out.
FireAndForget RunSlot(std::shared_ptr<ResourceDownloaderOperation::Job> job);

}  // namespace

void ResourceDownloaderOperation::BeginDownload() {
  {
    std::lock_guard lock(job_->mu);
    // A second call returns here, so the items are not fetched twice and the end is not reported
    // twice.
    if (job_->started) return;
    job_->started = true;
    job_->owner = std::static_pointer_cast<ResourceDownloaderOperation>(shared_from_this());
  }
  if (job_->items.empty()) {
    // Posted instead of done at once, so the caller can still await the operation after this call.
    // The captured strong pointer keeps the operation alive until then.
    MainThread::Post([self = std::static_pointer_cast<ResourceDownloaderOperation>(shared_from_this())] {
      if (self->DownloadFinishCallback) self->DownloadFinishCallback({self->job_->package, true});
      self->Succeed();
    });
    return;
  }
  // No more slots than files: a limit of 10 with 3 files starts 3.
  int slots = std::min<int>(job_->max_parallel, static_cast<int>(job_->items.size()));
  {
    std::lock_guard lock(job_->mu);
    // Set to the full number before the first slot starts. Counting up in the loop would let a
    // fast slot reach 0 and report the end while others were still to start.
    job_->running = slots;
  }
  for (int i = 0; i < slots; ++i) RunSlot(job_);
}

namespace {

// Takes the Job by value, so the coroutine's own frame keeps it alive across every suspension.
FireAndForget RunSlot(std::shared_ptr<ResourceDownloaderOperation::Job> job) {
  co_await SwitchToThreadPool{};
  while (const DownloadItem* item = job->Next()) {
    PostCallback(job->owner, &ResourceDownloaderOperation::DownloadFileBeginCallback,
                 DownloadFileData{job->package, item->file_name, static_cast<int64_t>(item->size)});
    std::string last_error;
    bool kept = false;
    // With 3 retries there are up to four tries: main, fallback, main, fallback. With 0 retries
    // only the main address is used.
    for (int attempt = 0; attempt <= job->retries && !kept; ++attempt) {
      const std::string& url = attempt % 2 == 0 ? item->main_url : item->fallback_url;
      try {
        // Bounded by the signed size, so the slots together never hold more than the manifest
        // declares.
        std::string body = co_await detail::FetchUrl(url, job->timeout, item->size);
        CheckDownloaded(*item, body);
        // Inside the try, so a failed write uses up a try just as a failed transfer does. Only
        // checked bytes get this far, so the destination never receives a partial or wrong file.
        Files::WriteAtomic(item->destination, body, 0600);
        kept = true;
      } catch (...) {
        last_error = DescribeException(std::current_exception());
      }
    }
    if (!kept) {
      {
        std::lock_guard lock(job->mu);
        // Set before the warning and the callback, so the other slots stop taking files as early
        // as possible.
        job->failed = true;
      }
      Log::Warning("Download of " + item->file_name + " failed: " + last_error);
      PostCallback(job->owner, &ResourceDownloaderOperation::DownloadErrorCallback,
                   DownloadErrorData{job->package, item->file_name, last_error});
      // Leaves only the loop. The slot must still go through the count below, or the end would
      // never be reported.
      break;
    }
    DownloadUpdateData update{.PackageName = job->package,
                              .TotalDownloadCount = static_cast<int32_t>(job->items.size()),
                              .TotalDownloadBytes = job->total_bytes};
    // Held until the end of this pass and released before Next locks the same mutex again. No
    // co_await may come between, since the coroutine could resume on another thread.
    std::lock_guard lock(job->mu);
    ++job->done;
    job->done_bytes += static_cast<int64_t>(item->size);
    update.CurrentDownloadCount = job->done;
    update.CurrentDownloadBytes = job->done_bytes;
    // Progress counts bytes of finished files, not files: with sizes 300 and 100, finishing the
    // first gives 0.75. If all files are empty, it is 1 from the first one on.
    update.Progress = job->total_bytes > 0 ? static_cast<float>(static_cast<double>(update.CurrentDownloadBytes) /
                                                                static_cast<double>(job->total_bytes))
                                           : 1.0f;
    // Posted under the lock: slots that finish together still report their counts in the order
    // they grew, so the progress never goes back.
    PostCallback(job->owner, &ResourceDownloaderOperation::DownloadUpdateCallback, std::move(update));
  }
  bool last = false, failed = false;
  {
    std::lock_guard lock(job->mu);
    // Counting down and reading failed under one lock gives the last slot the final result, since
    // every other slot has set its flag by then.
    last = --job->running == 0;
    failed = job->failed;
  }
  if (!last) co_return;
  MainThread::Post([owner = job->owner, package = job->package, failed] {
    auto self = owner.lock();
    if (!self) return;
    // The finish callback runs before the operation completes, so it has been called by the time
    // Succeed or Fail is.
    if (self->DownloadFinishCallback) self->DownloadFinishCallback({package, !failed});
    if (failed)
      self->Fail("A file of package " + package + " could not be downloaded.");
    else
      self->Succeed();
  });
}

}  // namespace

}  // namespace Platform::Assets
