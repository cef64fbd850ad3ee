// The calling-code selector in front of every phone-number field: it shows the selected
// country and "+code", opens a searchable list of the countries whose calling code the
// account SDK checks ("86" and "84"), and gives its view the code for the full number
// ("+" code " " national number).
//
//   selector = object->AddComponent<PhoneCodeSelectorComponent>();
//   selector->UseDefaultInitliaze();                 // once, at the view's initialisation
//   selector->itemSize = {396, 45};
//   selector->_tipsLanguage = "Vietnamese";          // before its first activation
//   std::string full = "+" + selector->GetSelectedPhoneCode() + " " + number;
//
// Its parts, found by name below its object (see the template "AccountSdkPrefabs/PhoneCodeSelector"):
// "FirstLevelView" (a button: opens the list) with "SelectedCountryText" and
// "SelectedPhoneCodeText"; "SecondLevelView" with "Header/SearchBar/InputField",
// "Header/SearchBar/ClearButton", "Header/CloseButton" and the list "RecyclingListView"
// ("Viewport", "Viewport/Content", "Scrollbar Vertical"); rows come from
// "AccountSdkPrefabs/PhoneCodeItem". A missing part fails UseDefaultInitliaze with
// NullReferenceException.
//
// The countries come from the data asset "CountryPhoneCodeData", copied by the first selector
// set up and shared for the process. Without the asset (or without a supported country) the
// list is empty and nothing is selected. The default selection by display language applies at
// the first activation only when the owner selected nothing before. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "accounts/sdk/ui_hubs/common_ui_util.h"
#include "accounts/ui/country_phone_code.h"
#include "platform/base/event.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/geometry.h"
#include "platform/ui/outline.h"

namespace Platform::UI {
class Button;
class Image;
class InputField;
class RecyclingListView;
class RectTransform;
class Text;
}  // namespace Platform::UI

namespace Korvane::Services::Accounts::Sdk::UI {

// One row of the list.
class PhoneCodeItemComponent : public Platform::Component {
 public:
  std::shared_ptr<Platform::UI::Text> _countryNameText;
  std::shared_ptr<Platform::UI::Text> _phoneCodeText;
  std::shared_ptr<Platform::UI::Image> _countryFlagImage;
  std::shared_ptr<Platform::UI::Button> _itemButton;
  Utils::UiAction OnItemClicked;

  // The row as country, its name in gameLanguage. A country without a flag picture shows none.
  void SetCountryData(const CountryPhoneCode& country, const std::string& gameLanguage);

 protected:
  void OnCreate() override;
  void OnStart() override;
};

class PhoneCodeSelectorComponent : public Platform::Component, public Platform::UI::OutlineSource {
 public:
  static const std::set<std::string>& SupportedPhoneCodeList();
  // The countries of the process, null until a selector loaded them.
  static std::shared_ptr<const CountryPhoneCodeData> countryCodeData();

  std::shared_ptr<Platform::UI::Button> firstLevelView;
  std::shared_ptr<Platform::UI::Text> selectedCountryText;
  std::shared_ptr<Platform::UI::Text> selectedPhoneCodeText;
  std::weak_ptr<Platform::SceneObject> secondLevelView;
  std::shared_ptr<Platform::UI::InputField> searchInputField;
  std::shared_ptr<Platform::UI::Button> closeButton;
  std::shared_ptr<Platform::UI::Button> clearSearchButton;
  std::shared_ptr<Platform::UI::RecyclingListView> recyclingListView;
  Platform::UI::Vector2 itemSize{433, 45};
  Platform::Event<const CountryPhoneCode&> OnPhoneCodeSelected;
  // The display language ("ChineseSimplified", "Vietnamese", ...).
  std::string _tipsLanguage;

  void UseDefaultInitliaze();

  void SelectCountryByPhoneCode(const std::string& phoneCode);
  void SelectCountryByCountryCode(const std::string& countryCode);
  void SelectCountry(const CountryPhoneCode& country);
  // The selected calling code, "" when nothing is selected.
  std::string GetSelectedPhoneCode() const;
  std::optional<CountryPhoneCode> GetSelectedCountry() const { return _selectedCountry; }
  void SetTipsLanguage(const std::string& language) { _tipsLanguage = language; }

  void OpenSecondLevelView();
  void CloseSecondLevelView();
  bool IsSecondLevelViewOpen() const;

  void FilterBySupportedPhoneCode();
  void OnSearchTextChanged(const std::string& searchText);
  void UpdateSelectedCountryDisplay();
  // Selects the code of the display language (the first listed country for another language)
  // and answers it; "" when there is nothing to select.
  std::string GetDefaultSelectedPhoneCodeByTipsLanguage();

  void BindCountryItem(int index, Platform::UI::RectTransform& row);
  int ItemCountFunc() const { return static_cast<int>(_filteredCountries.size()); }
  Platform::UI::Vector2 ItemSizeFunc(int /*index*/) const { return itemSize; }

  const std::vector<CountryPhoneCode>& FilteredCountries() const { return _filteredCountries; }
  void DescribeForOutline(Platform::UI::OutlineEntry& entry) const override;

 protected:
  void OnStart() override;

 private:
  static std::vector<CountryPhoneCode> Countries();
  void RefreshList();

  bool initialised_ = false;
  std::optional<CountryPhoneCode> _selectedCountry;
  std::vector<CountryPhoneCode> _filteredCountries;
};

}  // namespace Korvane::Services::Accounts::Sdk::UI
