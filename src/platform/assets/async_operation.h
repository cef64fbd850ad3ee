// The package manager's operations: each runs in the background and ends once, on the main
// thread, with Succeed or Failed and an error text. Routines wait for them with
// co_await Wait::Until{[op] { return op->IsDone(); }} or co_await op->Completion().
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/async/task.h"

namespace Platform::Assets {

class AssetBundle;

enum class EOperationStatus { None, Processing, Succeed, Failed };
const char* ToString(EOperationStatus status) noexcept;

class AsyncOperationBase : public std::enable_shared_from_this<AsyncOperationBase> {
 public:
  AsyncOperationBase();
  virtual ~AsyncOperationBase() = default;
  AsyncOperationBase(const AsyncOperationBase&) = delete;
  AsyncOperationBase& operator=(const AsyncOperationBase&) = delete;

  EOperationStatus Status() const;
  // Why it failed; empty otherwise.
  std::string Error() const;
  bool IsDone() const;
  // Ends (never faults) when the operation ends.
  Task<void> Completion() const { return completion_.GetTask(); }

  // Ends the operation now; only the first end counts. Main thread.
  void Succeed();
  void Fail(std::string error);

 private:
  mutable std::mutex mu_;
  EOperationStatus status_ = EOperationStatus::Processing;
  std::string error_;
  TaskCompletionSource<void> completion_;
};

class InitializationOperation : public AsyncOperationBase {};

class RequestPackageVersionOperation : public AsyncOperationBase {
 public:
  // The version the download root (or the local folder) names; empty until it succeeded.
  std::string PackageVersion;
};

class UpdatePackageManifestOperation : public AsyncOperationBase {};

class SceneHandle : public AsyncOperationBase {
 public:
  std::string SceneName;
};

// A raw file's bytes, loaded and checked.
class RawFileHandle {
 public:
  explicit RawFileHandle(std::string data) : data_(std::move(data)) {}
  const std::string& GetRawFileData() const { return data_; }
  std::string GetRawFileText() const { return data_; }

 private:
  std::string data_;
};

}  // namespace Platform::Assets
