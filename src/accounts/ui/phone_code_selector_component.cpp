/*
 * Fills a country list from data shared by the process, narrows it to the supported calling codes,
 * and shows it through a recycling list whose rows are bound on demand. UseDefaultInitliaze finds
 * the parts and builds the row template; OnStart then connects the events and makes the default
 * selection. Searching and opening the panel rebuild _filteredCountries, which the list reads
 * through its callbacks, so each rebuild ends in a refresh. Row clicks and the lookups by code
 * meet in SelectCountry, which updates the labels, closes the panel and raises the event.
 */
#include "accounts/ui/phone_code_selector_component.h"

#include <algorithm>

#include "accounts/sdk/ui_hubs/resources_helper.h"
#include "accounts/ui/built_ins.h"
#include "platform/base/process_state.h"
#include "platform/base/text.h"
#include "platform/engine/routine.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/recycling_list.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/templates.h"
#include "platform/ui/text.h"
#include "platform/ui/transform.h"
#include "service_core/log_helper.h"

namespace Korvane::Services::Accounts::Sdk::UI {
namespace {

using Platform::UI::RequireChild;
using Platform::UI::RequireComponent;

constexpr const char* kRowTemplate = "AccountSdkPrefabs/PhoneCodeItem";
constexpr int kPoolRows = 20;

// The data is replaced as a whole and not edited in place, so a caller that holds the pointer from
// countryCodeData keeps a consistent copy after a reset.
std::shared_ptr<const CountryPhoneCodeData>& Shared() {
  static std::shared_ptr<const CountryPhoneCodeData> shared;
  return shared;
}

// After this reset Countries() is empty until a selector runs UseDefaultInitliaze again and
// reloads the asset.
const bool registered = Platform::ProcessState::Register(
    "accounts.phone_code_selector", [] { Shared() = nullptr; }, Platform::ProcessState::kFeatures);

bool IsChinese(const std::string& language) {
  return language == "Chinese" || language == "ChineseSimplified" || language == "ChineseTraditional";
}

// Gives null when the row has no child of that name, unlike RequireComponent; the row code
// therefore checks each part before using it.
template <typename T>
std::shared_ptr<T> Part(Platform::SceneObject& row, std::string_view name) {
  auto* child = row.Find(name);
  return child ? child->GetComponent<T>() : nullptr;
}

// Wraps f so that it runs only while the component is alive. The component holds its buttons and
// list by shared_ptr, so a strong capture in their callbacks would form a cycle and keep both from
// being freed. The static cast is valid only when component really is a
// PhoneCodeSelectorComponent.
template <typename F>
auto WeakCall(const std::shared_ptr<Platform::Component>& component, F f) {
  std::weak_ptr<Platform::Component> weak = component;
  return [weak, f](auto&&... args) {
    auto self = std::static_pointer_cast<PhoneCodeSelectorComponent>(weak.lock());
    if (self && self->IsAlive()) f(*self, args...);
  };
}

}  // namespace

// ---- PhoneCodeItemComponent ----

void PhoneCodeItemComponent::OnCreate() {
  _countryNameText = Part<Platform::UI::Text>(*Object(), "CountryNameText");
  _phoneCodeText = Part<Platform::UI::Text>(*Object(), "PhoneCodeText");
  _countryFlagImage = Part<Platform::UI::Image>(*Object(), "CountryFlagImage");
  _itemButton = Part<Platform::UI::Button>(*Object(), "ItemButton");
}

void PhoneCodeItemComponent::OnStart() {
  if (!_itemButton) return;
  std::weak_ptr<Component> weak = weak_from_this();
  // Added once per row. OnItemClicked is read at the moment of the click, so a recycled row runs
  // the handler of its latest binding.
  _itemButton->OnClick().Add([weak] {
    auto self = std::static_pointer_cast<PhoneCodeItemComponent>(weak.lock());
    if (self && self->OnItemClicked) self->OnItemClicked();
  });
}

void PhoneCodeItemComponent::SetCountryData(const CountryPhoneCode& country, const std::string& gameLanguage) {
  if (_countryNameText)
    _countryNameText->SetText(IsChinese(gameLanguage)        ? country.chinese_name
                              : gameLanguage == "Vietnamese" ? country.vietnam_name
                                                             : country.english_name);
  if (_phoneCodeText) _phoneCodeText->SetText("+" + country.phone_code);
  if (_countryFlagImage && _countryFlagImage->IsActiveAndEnabled()) {
    // Flag names are lower case: the country code "VN" loads "Flags/vn".
    auto flag = Utils::ResourcesHelper::Instance().Load<Utils::Sprite>(
        "Flags/" + Platform::Text::ToLowerAscii(country.country_code));
    // A recycled row must not keep the flag of the country it showed before.
    _countryFlagImage->SetSprite(flag ? flag->name : std::string());
  }
}

// ---- PhoneCodeSelectorComponent ----

const std::set<std::string>& PhoneCodeSelectorComponent::SupportedPhoneCodeList() {
  // Codes are digits without "+", in the same form as phone_code; the "+" is added only for
  // display.
  static const std::set<std::string> codes{"86", "84"};
  return codes;
}

std::shared_ptr<const CountryPhoneCodeData> PhoneCodeSelectorComponent::countryCodeData() { return Shared(); }

std::vector<CountryPhoneCode> PhoneCodeSelectorComponent::Countries() {
  return Shared() ? Shared()->countryCodes : std::vector<CountryPhoneCode>{};
}

void PhoneCodeSelectorComponent::UseDefaultInitliaze() {
  (void)registered;
  detail::EnsureBuiltIns();
  // Loaded once and then shared. A failed load leaves the pointer null, so the next selector to be
  // set up tries again.
  if (!Shared()) {
    if (auto data = Utils::ResourcesHelper::Instance().Load<CountryPhoneCodeData>(CountryPhoneCodeData::kResourcePath))
      Shared() = std::make_shared<const CountryPhoneCodeData>(*data);
    else
      Core::Libs::LogHelper::Instance().LogError("无法加载CountryPhoneCodeData资源");
  }

  auto& self = *Object();
  firstLevelView = RequireComponent<Platform::UI::Button>(self, "FirstLevelView");
  selectedCountryText = RequireComponent<Platform::UI::Text>(self, "FirstLevelView/SelectedCountryText");
  selectedPhoneCodeText = RequireComponent<Platform::UI::Text>(self, "FirstLevelView/SelectedPhoneCodeText");
  auto& second = RequireChild(self, "SecondLevelView");
  secondLevelView = second.weak_from_this();
  searchInputField = RequireComponent<Platform::UI::InputField>(second, "Header/SearchBar/InputField");
  closeButton = RequireComponent<Platform::UI::Button>(second, "Header/CloseButton");
  clearSearchButton = RequireComponent<Platform::UI::Button>(second, "Header/SearchBar/ClearButton");
  auto& list = RequireChild(second, "RecyclingListView");
  auto& viewport = RequireChild(list, "Viewport");
  auto& content = RequireChild(list, "Viewport/Content");
  RequireChild(list, "Scrollbar Vertical");
  auto scroll = list.GetOrAddComponent<Platform::UI::ScrollRect>();
  scroll->SetHorizontal(false);
  scroll->SetVertical(true);
  scroll->SetViewport(Platform::UI::RectTransformOf(viewport));
  scroll->SetContent(Platform::UI::RectTransformOf(content));
  recyclingListView = list.GetOrAddComponent<Platform::UI::RecyclingListView>();
  recyclingListView->SetPoolSize(kPoolRows);
  // The page size counts the countries in the data before filtering, or 0 without data.
  recyclingListView->SetPageSize(Shared() ? static_cast<int>(Shared()->countryCodes.size()) : 0);

  auto row = detail::InstantiateTemplate(kRowTemplate, &self);
  // BindCountryItem looks for this component on the row it is given and logs an error without it,
  // so it is attached before the template goes to the list.
  row->GetOrAddComponent<PhoneCodeItemComponent>();
  row->SetActive(false);
  recyclingListView->SetRowTemplate(row.get());
  // Set last: if a missing part throws above, the flag stays false and OnStart runs the setup
  // again.
  initialised_ = true;
}

void PhoneCodeSelectorComponent::OnStart() {
  if (!initialised_) UseDefaultInitliaze();
  CloseSecondLevelView();
  // Must come before the default selection, which takes the first filtered country when the
  // display language is neither Chinese nor Vietnamese.
  FilterBySupportedPhoneCode();
  // The owner's own choice, made before this first frame, stands.
  if (!_selectedCountry) GetDefaultSelectedPhoneCodeByTipsLanguage();
  auto self = shared_from_this();
  // The two callbacks that return a value cannot use WeakCall, which returns nothing. Once the
  // selector is gone they answer an empty size and a count of 0.
  recyclingListView->SetCallbacks(
      WeakCall(self, [](PhoneCodeSelectorComponent& s, int i, Platform::UI::RectTransform& row) { s.BindCountryItem(i, row); }),
      [weak = std::weak_ptr<Component>(self)](int i) {
        auto s = std::static_pointer_cast<PhoneCodeSelectorComponent>(weak.lock());
        return s ? s->ItemSizeFunc(i) : Platform::UI::Vector2{};
      },
      [weak = std::weak_ptr<Component>(self)] {
        auto s = std::static_pointer_cast<PhoneCodeSelectorComponent>(weak.lock());
        return s ? s->ItemCountFunc() : 0;
      });
  recyclingListView->RefreshNextFrame();
  firstLevelView->OnClick().Add(WeakCall(self, [](PhoneCodeSelectorComponent& s) { s.OpenSecondLevelView(); }));
  closeButton->OnClick().Add(WeakCall(self, [](PhoneCodeSelectorComponent& s) { s.CloseSecondLevelView(); }));
  searchInputField->OnValueChanged().Add(
      WeakCall(self, [](PhoneCodeSelectorComponent& s, const std::string& text) { s.OnSearchTextChanged(text); }));
  clearSearchButton->OnClick().Add(WeakCall(self, [](PhoneCodeSelectorComponent& s) {
    s.searchInputField->SetText("");
    // Called directly as well, so that resetting the list does not depend on SetText raising the
    // change event.
    s.OnSearchTextChanged("");
  }));
  UpdateSelectedCountryDisplay();
}

void PhoneCodeSelectorComponent::RefreshList() {
  if (recyclingListView) recyclingListView->RefreshIncremental();
}

void PhoneCodeSelectorComponent::FilterBySupportedPhoneCode() {
  _filteredCountries.clear();
  // Cleared without notification, because the change event would lead through OnSearchTextChanged
  // back into this method.
  if (searchInputField) searchInputField->SetTextWithoutNotify("");
  for (const auto& c : Countries())
    if (SupportedPhoneCodeList().count(c.phone_code)) _filteredCountries.push_back(c);
  // Ordered by English name; countries with equal names keep their order in the data.
  std::stable_sort(_filteredCountries.begin(), _filteredCountries.end(),
                   [](const auto& a, const auto& b) { return a.english_name < b.english_name; });
  RefreshList();
}

void PhoneCodeSelectorComponent::OnSearchTextChanged(const std::string& searchText) {
  _filteredCountries.clear();
  if (searchText.empty()) {
    FilterBySupportedPhoneCode();
    return;
  }
  // Spaces at the ends and plus signs are dropped, so " +84 " searches for "84". Input of only
  // those characters leaves an empty term, which matches each supported country.
  std::string term(Platform::Text::Trim(searchText));
  std::erase(term, '+');
  const std::string lower = Platform::Text::ToLowerAscii(term);
  for (const auto& c : Countries()) {
    if (!SupportedPhoneCodeList().count(c.phone_code)) continue;
    // Only the English name ignores case; the Chinese name and the code are matched against the
    // term as typed. Matches stay in data order, without the sort of the unfiltered list.
    if (Platform::Text::ToLowerAscii(c.english_name).find(lower) != std::string::npos ||
        c.chinese_name.find(term) != std::string::npos || c.phone_code.find(term) != std::string::npos)
      _filteredCountries.push_back(c);
  }
  RefreshList();
}

std::string PhoneCodeSelectorComponent::GetDefaultSelectedPhoneCodeByTipsLanguage() {
  std::string code;
  if (IsChinese(_tipsLanguage)) code = "86";
  else if (_tipsLanguage == "Vietnamese") code = "84";
  else if (!_filteredCountries.empty()) code = _filteredCountries.front().phone_code;
  // Goes through SelectCountry, so a default selection also raises OnPhoneCodeSelected.
  if (!code.empty()) SelectCountryByPhoneCode(code);
  return code;
}

void PhoneCodeSelectorComponent::SelectCountryByPhoneCode(const std::string& phoneCode) {
  // The first match in data order wins, and an unknown code leaves the selection as it was.
  // Countries() returns a copy that lives until the loop ends, so c stays valid while event
  // handlers run.
  for (const auto& c : Countries())
    if (c.phone_code == phoneCode) return SelectCountry(c);
}

void PhoneCodeSelectorComponent::SelectCountryByCountryCode(const std::string& countryCode) {
  for (const auto& c : Countries())
    if (c.country_code == countryCode) return SelectCountry(c);
}

// The event comes last, so a handler that calls GetSelectedPhoneCode already gets the new code and
// finds the panel closed. Choosing the same country again raises it again.
void PhoneCodeSelectorComponent::SelectCountry(const CountryPhoneCode& country) {
  _selectedCountry = country;
  UpdateSelectedCountryDisplay();
  CloseSecondLevelView();
  OnPhoneCodeSelected.Raise(country);
}

std::string PhoneCodeSelectorComponent::GetSelectedPhoneCode() const {
  return _selectedCountry ? _selectedCountry->phone_code : std::string();
}

void PhoneCodeSelectorComponent::UpdateSelectedCountryDisplay() {
  if (selectedCountryText) selectedCountryText->SetText(_selectedCountry ? _selectedCountry->chinese_name : "");
  if (selectedPhoneCodeText) selectedPhoneCodeText->SetText(_selectedCountry ? "+" + _selectedCountry->phone_code : "");
}

void PhoneCodeSelectorComponent::OpenSecondLevelView() {
  // Each opening starts from the full supported list with an empty search field, whatever was
  // searched before.
  FilterBySupportedPhoneCode();
  if (auto panel = secondLevelView.lock(); panel && panel->IsAlive()) panel->SetActive(true);
}

void PhoneCodeSelectorComponent::CloseSecondLevelView() {
  if (auto panel = secondLevelView.lock(); panel && panel->IsAlive()) panel->SetActive(false);
}

bool PhoneCodeSelectorComponent::IsSecondLevelViewOpen() const {
  auto panel = secondLevelView.lock();
  return panel && panel->IsAlive() && panel->ActiveSelf();
}

void PhoneCodeSelectorComponent::BindCountryItem(int index, Platform::UI::RectTransform& row) {
  // Guards against an index from before a search shortened the list.
  if (index < 0 || index >= ItemCountFunc()) return;
  auto item = row.Object()->GetComponent<PhoneCodeItemComponent>();
  if (!item) {
    Core::Libs::LogHelper::Instance().LogError("CountryItemUI component missing on item prefab");
    return;
  }
  // Copied, because a search can rebuild _filteredCountries before the routine resumes or the row
  // is clicked.
  const CountryPhoneCode country = _filteredCountries[index];
  std::weak_ptr<PhoneCodeItemComponent> weak_item = item;
  // The values are passed as parameters, which a coroutine copies into its own frame. Captures
  // would belong to the temporary lambda, which is destroyed at the end of this statement, before
  // the next frame.
  StartRoutine([](std::weak_ptr<PhoneCodeItemComponent> weak, CountryPhoneCode c, std::string language) -> Platform::Routine {
    co_await Platform::Wait::NextFrame{};
    if (auto row_item = weak.lock(); row_item && row_item->IsAlive()) row_item->SetCountryData(c, language);
  }(weak_item, country, _tipsLanguage));
  // Replaces the handler of the country this row showed before, so one click selects one country.
  item->OnItemClicked = [weak = std::weak_ptr<Component>(shared_from_this()), country] {
    auto self = std::static_pointer_cast<PhoneCodeSelectorComponent>(weak.lock());
    if (self && self->IsAlive()) self->SelectCountry(country);
  };
}

void PhoneCodeSelectorComponent::DescribeForOutline(Platform::UI::OutlineEntry& entry) const {
  entry.parts.push_back("[PhoneCode " + Platform::UI::QuoteForOutline(GetSelectedPhoneCode()) + "]");
}

}  // namespace Korvane::Services::Accounts::Sdk::UI
