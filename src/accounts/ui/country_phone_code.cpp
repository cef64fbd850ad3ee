/*
 * Turns the country list and the text of Vietnamese names into the records of the shared data
 * asset. The loader parses the JSON, fills names that are still empty by looking up the Chinese
 * name, reports those not found, and then moves the finished list into the asset.
 */
#include "accounts/ui/country_phone_code.h"

#include "platform/base/text.h"
#include "platform/json/json.h"
#include "platform/json/record.h"
#include "service_core/log_helper.h"

namespace Korvane::Services::Accounts::Sdk::UI {

JSON_RECORD_DEFINE(CountryPhoneCode, english_name, chinese_name, vietnam_name, country_code, phone_code);
JSON_RECORD_DEFINE(CountryPhoneCodeData, countryCodes);

std::shared_ptr<CountryPhoneCodeData> CountryPhoneCodeData::FromResourceText(std::string_view text) {
  return std::make_shared<CountryPhoneCodeData>(Platform::Json::Parse<CountryPhoneCodeData>(text));
}

void CountryPhoneCodeLoader::LoadCountryCodes() {
  auto& log = Core::Libs::LogHelper::Instance();
  if (!countryCodeData) {
    log.LogError("CountryPhoneCodeData not assigned");
    return;
  }
  if (!countryCodesJson) {
    log.LogError("Country codes JSON file not assigned");
    return;
  }
  // Parse errors end in the log, so they do not escape through OnCreate.
  try {
    auto records = Platform::Json::Parse<std::vector<CountryPhoneCode>>(countryCodesJson->text);
    // A missing names text counts as empty; the countries still load.
    auto lines = Platform::Text::Split(countriesVNName ? countriesVNName->text : std::string(), "\n");
    for (auto& record : records) {
      // A name given in the JSON wins over the names text.
      if (!record.vietnam_name.empty()) continue;
      for (const auto& line : lines) {
        log.Log("line:" + line);
        size_t tab = line.find('\t');
        if (tab == std::string::npos) {
          log.LogError("line:" + line + " 出现错误");
          continue;
        }
        // The match is exact, and the scan goes on after it, so the last of several matching lines
        // wins.
        if (line.substr(0, tab) == record.chinese_name)
          record.vietnam_name = std::string(Platform::Text::Trim(std::string_view(line).substr(tab + 1)));
      }
    }
    for (const auto& record : records)
      if (record.vietnam_name.empty()) log.LogError("country:" + record.chinese_name + " not find vn name");
    countryCodeData->countryCodes = std::move(records);
    log.Log("Loaded " + std::to_string(countryCodeData->countryCodes.size()) + " country codes");
  } catch (const std::exception& e) {
    log.LogError(std::string("Failed to parse country codes: ") + e.what());
  }
}

}  // namespace Korvane::Services::Accounts::Sdk::UI
