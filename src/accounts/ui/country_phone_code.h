// The countries of the calling-code selector: one record per country, the data asset
// "CountryPhoneCodeData" that holds them (loaded as a resource; its serialised form is the JSON
// object {"countryCodes": [records]}), and the loader component that fills such an asset from
// a JSON list of countries and a text of Vietnamese names ("chinese name<TAB>vietnamese name"
// per line).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "accounts/sdk/ui_hubs/resources_helper.h"
#include "platform/engine/scene_object.h"
#include "platform/json/record_fwd.h"

namespace Korvane::Services::Accounts::Sdk::UI {

struct CountryPhoneCode {
  std::string english_name{};  // the list's sort key, searched ignoring case
  std::string chinese_name{};  // shown for Chinese and in the collapsed display
  std::string vietnam_name{};
  std::string country_code{};  // lower-cased, it names the flag picture
  std::string phone_code{};    // without "+", "86"
  friend bool operator==(const CountryPhoneCode&, const CountryPhoneCode&) = default;
};
JSON_RECORD_DECLARE(CountryPhoneCode);

struct CountryPhoneCodeData {
  static constexpr const char* kResourcePath = "CountryPhoneCodeData";
  std::vector<CountryPhoneCode> countryCodes{};

  // The asset from its serialised form; JsonException when the text is not one.
  static std::shared_ptr<CountryPhoneCodeData> FromResourceText(std::string_view text);
};
JSON_RECORD_DECLARE(CountryPhoneCodeData);

// Fills countryCodeData when it is created. Lines of the names text without a tab are
// reported and skipped; the asset's list is replaced only once the new one is complete, so a
// failure leaves it as it was.
class CountryPhoneCodeLoader : public Platform::Component {
 public:
  std::shared_ptr<const Utils::TextAsset> countryCodesJson;
  std::shared_ptr<const Utils::TextAsset> countriesVNName;
  std::shared_ptr<CountryPhoneCodeData> countryCodeData;

  void LoadCountryCodes();

 protected:
  void OnCreate() override { LoadCountryCodes(); }
};

}  // namespace Korvane::Services::Accounts::Sdk::UI
