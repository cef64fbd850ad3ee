#include "platform/assets/async_operation.h"

namespace Platform::Assets {

const char* ToString(EOperationStatus status) noexcept {
  switch (status) {
    case EOperationStatus::None: return "None";
    case EOperationStatus::Processing: return "Processing";
    case EOperationStatus::Succeed: return "Succeed";
    case EOperationStatus::Failed: return "Failed";
  }
  return "None";
}

AsyncOperationBase::AsyncOperationBase() = default;

EOperationStatus AsyncOperationBase::Status() const {
  std::lock_guard lock(mu_);
  return status_;
}

std::string AsyncOperationBase::Error() const {
  std::lock_guard lock(mu_);
  return error_;
}

bool AsyncOperationBase::IsDone() const {
  auto status = Status();
  return status == EOperationStatus::Succeed || status == EOperationStatus::Failed;
}

void AsyncOperationBase::Succeed() {
  {
    std::lock_guard lock(mu_);
    if (status_ != EOperationStatus::Processing) return;
    status_ = EOperationStatus::Succeed;
  }
  completion_.TrySetResult();
}

void AsyncOperationBase::Fail(std::string error) {
  {
    std::lock_guard lock(mu_);
    if (status_ != EOperationStatus::Processing) return;
    status_ = EOperationStatus::Failed;
    error_ = std::move(error);
  }
  completion_.TrySetResult();
}

}  // namespace Platform::Assets
