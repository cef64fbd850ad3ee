#include "agent_hub/sdk_callback.h"

namespace Halvern {

QueryOrderEvent::Token QueryOrderEvent::Add(Handler handler) {
  if (!handler) return 0;
  std::lock_guard lock(impl_->mu);
  Token token = ++impl_->next;
  impl_->handlers.emplace_back(token, std::make_shared<Handler>(std::move(handler)));
  return token;
}

Platform::Subscription QueryOrderEvent::Subscribe(Handler handler) {
  Token token = Add(std::move(handler));
  std::weak_ptr<Impl> weak = impl_;
  return Platform::Subscription([weak, token] {
    if (auto impl = weak.lock()) {
      std::lock_guard lock(impl->mu);
      std::erase_if(impl->handlers, [&](const auto& entry) { return entry.first == token; });
    }
  });
}

bool QueryOrderEvent::Remove(Token token) {
  std::lock_guard lock(impl_->mu);
  return std::erase_if(impl_->handlers, [&](const auto& entry) { return entry.first == token; }) > 0;
}

bool QueryOrderEvent::Empty() const {
  std::lock_guard lock(impl_->mu);
  return impl_->handlers.empty();
}

std::optional<Platform::Task<bool>> QueryOrderEvent::Invoke(int64_t orderId) const {
  std::vector<std::shared_ptr<Handler>> snapshot;
  {
    std::lock_guard lock(impl_->mu);
    for (const auto& entry : impl_->handlers) snapshot.push_back(entry.second);
  }
  std::optional<Platform::Task<bool>> last;
  for (const auto& handler : snapshot) last = (*handler)(orderId);
  return last;
}

bool SdkCallback::IsUmpFormRequired() const {
  auto required = isUmpFormRequired.Get();
  return required ? required() : false;
}

void SdkCallback::ShowUmpPrivacyForm() const {
  if (auto show = showUmpPrivacyForm.Get()) show();
}

}  // namespace Halvern
