#include "platform/ui/localize.h"

#include "platform/async/main_thread.h"
#include "platform/localization/localization_manager.h"
#include "platform/ui/text.h"

namespace Platform::UI {

using Localization::LocalizationManager;

void Localize::SetTerm(std::string term) {
  follow_.Reset();
  auto text = Object() ? Object()->GetComponent<Text>() : nullptr;
  if (!fallback_set_ && text) SetFallbackText(text->GetText());
  term_ = std::move(term);
  if (term_.empty()) return;
  std::weak_ptr<Localize> weak = std::static_pointer_cast<Localize>(shared_from_this());
  follow_ = LocalizationManager::Follow(term_, [weak](const std::string& value) {
    auto apply = [weak, value] {
      if (auto self = weak.lock(); self && self->IsAlive()) self->Apply(value);
    };
    if (MainThread::IsCurrent()) apply();
    else MainThread::Post(apply);
  });
}

void Localize::OnLocalize() {
  if (!term_.empty()) Apply(LocalizationManager::GetTranslation(term_).value_or(""));
}

void Localize::Apply(const std::string& value) {
  auto text = Object() ? Object()->GetComponent<Text>() : nullptr;
  if (text) text->SetText(value.empty() ? fallback_ : value);
}

void Localize::OnDestroy() { follow_.Reset(); }

}  // namespace Platform::UI
