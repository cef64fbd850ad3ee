#include "platform/localization/localization_manager.h"

#include <mutex>

#include "platform/base/process_state.h"
#include "platform/json/json.h"

namespace Platform::Localization {
namespace {

struct Language {
  std::string name;
  std::map<std::string, std::string, std::less<>> terms;
};

struct Kit {
  std::mutex mu;
  std::vector<Language> languages;  // in the order added
  std::string current;
  Event<> changed;
};

Kit& State() {
  static Kit* kit = new Kit;
  return *kit;
}

const bool registered = ProcessState::Register(
    "platform.localization",
    [] {
      Kit& kit = State();
      kit.changed.Clear();
      std::lock_guard lock(kit.mu);
      kit.languages.clear();
      kit.current.clear();
    },
    ProcessState::kPlatform);

// "Chinese (Simplified)" -> "Chinese".
std::string_view WithoutRegion(std::string_view name) {
  const size_t open = name.find('(');
  if (open == std::string_view::npos) return name;
  name = name.substr(0, open);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return name;
}

// Call with the lock held.
Language* Find(Kit& kit, std::string_view name, bool allow_region_drop) {
  for (auto& language : kit.languages)
    if (language.name == name) return &language;
  if (!allow_region_drop) return nullptr;
  const std::string_view base = WithoutRegion(name);
  for (auto& language : kit.languages)
    if (WithoutRegion(language.name) == base) return &language;
  return nullptr;
}

Language& FindOrAdd(Kit& kit, const std::string& name) {
  for (auto& language : kit.languages)
    if (language.name == name) return language;
  kit.languages.push_back({name, {}});
  if (kit.current.empty()) kit.current = name;
  return kit.languages.back();
}

}  // namespace

void LocalizationManager::AddLanguage(const std::string& name) {
  Kit& kit = State();
  std::lock_guard lock(kit.mu);
  FindOrAdd(kit, name);
}

void LocalizationManager::SetTerms(const std::string& language, const std::map<std::string, std::string>& terms) {
  Kit& kit = State();
  std::lock_guard lock(kit.mu);
  Language& target = FindOrAdd(kit, language);
  for (const auto& [term, text] : terms) target.terms.insert_or_assign(term, text);
}

void LocalizationManager::LoadTerms(const std::string& language, std::string_view json) {
  SetTerms(language, Json::Parse<std::map<std::string, std::string>>(json));
}

std::vector<std::string> LocalizationManager::Languages() {
  Kit& kit = State();
  std::lock_guard lock(kit.mu);
  std::vector<std::string> names;
  for (const auto& language : kit.languages) names.push_back(language.name);
  return names;
}

bool LocalizationManager::HasLanguage(std::string_view name, bool allow_region_drop) {
  Kit& kit = State();
  std::lock_guard lock(kit.mu);
  return Find(kit, name, allow_region_drop) != nullptr;
}

std::string LocalizationManager::CurrentLanguage() {
  Kit& kit = State();
  std::lock_guard lock(kit.mu);
  return kit.current;
}

bool LocalizationManager::SetCurrentLanguage(std::string_view name) {
  Kit& kit = State();
  {
    std::lock_guard lock(kit.mu);
    Language* language = Find(kit, name, true);
    if (!language) return false;
    if (language->name == kit.current) return true;
    kit.current = language->name;
  }
  kit.changed.Raise();
  return true;
}

std::optional<std::string> LocalizationManager::GetTranslation(std::string_view term,
                                                               std::optional<std::string_view> language) {
  Kit& kit = State();
  std::lock_guard lock(kit.mu);
  const Language* source = Find(kit, language ? *language : std::string_view(kit.current), true);
  if (!source) return std::nullopt;
  auto it = source->terms.find(term);
  if (it == source->terms.end()) return std::nullopt;
  return it->second;
}

Event<>& LocalizationManager::OnLocalizeEvent() { return State().changed; }

Subscription LocalizationManager::Follow(std::string term, std::function<void(const std::string&)> apply) {
  auto update = [term = std::move(term), apply = std::move(apply)] {
    apply(GetTranslation(term).value_or(std::string()));
  };
  update();
  return OnLocalizeEvent().Subscribe(std::move(update));
}

}  // namespace Platform::Localization
