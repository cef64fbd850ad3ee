// A value loaded on first read and kept. The load runs outside the lock (loads log, and a log
// listener may read the value); two first reads may both load, and the first result stored is
// the one everybody gets. A load that throws stores nothing; a null result is retried next read.
#pragma once

#include <memory>
#include <mutex>
#include <utility>

namespace Halvern::Config {

template <typename T>
class LazyHeld {
 public:
  template <typename Load>
  std::shared_ptr<T> Get(Load&& load) {
    {
      std::lock_guard lock(mu_);
      if (value_) return value_;
    }
    std::shared_ptr<T> loaded = load();
    std::lock_guard lock(mu_);
    if (!value_) value_ = std::move(loaded);
    return value_;
  }

  void Set(std::shared_ptr<T> value) {
    std::lock_guard lock(mu_);
    value_ = std::move(value);
  }

 private:
  std::mutex mu_;
  std::shared_ptr<T> value_;
};

}  // namespace Halvern::Config
