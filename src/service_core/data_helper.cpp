#include "service_core/data_helper.h"

#include "platform/base/errors.h"
#include "service_core/log_helper.h"

namespace Korvane::Services::Core::Libs {

void DataHelper::Init(std::shared_ptr<IDataAgent> dataAgent, std::shared_ptr<IFileAgent> fileAgent, bool force) {
  {
    std::lock_guard lock(mu_);
    if (!is_init_ || force) {
      data_ = std::move(dataAgent);
      file_ = std::move(fileAgent);
      is_init_ = true;
      return;
    }
  }
  LogHelper::Instance().LogError(
      "请勿重复设置数据代理，如果需要重置代理，请将force参数改为true强制设置，重复设置数据代理可能造成当前数据状态丢失");
}

bool DataHelper::IsInit() const {
  std::lock_guard lock(mu_);
  return is_init_;
}

std::shared_ptr<IDataAgent> DataHelper::Data() const {
  std::lock_guard lock(mu_);
  if (!data_) throw Platform::InvalidOperationException("DataHelper has no data agent: call Init first.");
  return data_;
}

std::shared_ptr<IFileAgent> DataHelper::File() const {
  std::lock_guard lock(mu_);
  if (!file_) throw Platform::InvalidOperationException("DataHelper has no file agent: call Init first.");
  return file_;
}

}  // namespace Korvane::Services::Core::Libs
