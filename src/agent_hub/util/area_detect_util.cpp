/*
 * Answers whether the device appears to be set to China, or to mainland China alone, from one of
 * three sources: the system language, the culture name or the native country code. The caller's
 * strategy picks the source, and the sources can disagree on the same device. The wider check also
 * accepts Hong Kong, Macau and Taiwan. The Detect overloads compare the same sources with a value
 * the caller supplies.
 */
#include "agent_hub/util/area_detect_util.h"

#include <string>

#include "agent_hub/util/native_util.h"
#include "platform/base/log.h"
#include "platform/base/text.h"

namespace Halvern {
namespace {

using Platform::SystemLanguage;

bool OneOf(std::string_view value, std::initializer_list<std::string_view> options) {
  for (auto option : options)
    if (value == option) return true;
  return false;
}

}  // namespace

bool AreaDetectUtil::IsChina(CountryDetectionStrategy strategy) {
  switch (strategy) {
    case CountryDetectionStrategy::SystemLanguage: return IsChinaBySystemLanguage();
    case CountryDetectionStrategy::CultureInfo: return IsChinaByCultureInfo();
    case CountryDetectionStrategy::Native: return IsChinaByNative();
  }
  // Reached just for a value outside the enumerators, which then counts as not China.
  return false;
}

bool AreaDetectUtil::IsChinaMainLand(CountryDetectionStrategy strategy) {
  switch (strategy) {
    case CountryDetectionStrategy::SystemLanguage: return IsChinaMainLandBySystemLanguage();
    case CountryDetectionStrategy::CultureInfo: return IsChinaMainLandByCultureInfo();
    case CountryDetectionStrategy::Native: return IsChinaMainLandByNative();
  }
  return false;
}

bool AreaDetectUtil::IsChinaBySystemLanguage() {
  auto language = Platform::Application::Language();
  // Traditional Chinese counts here but not in the mainland check below; Chinese without a script
  // counts in both.
  return language == SystemLanguage::Chinese || language == SystemLanguage::ChineseSimplified ||
         language == SystemLanguage::ChineseTraditional;
}

bool AreaDetectUtil::IsChinaMainLandBySystemLanguage() {
  auto language = Platform::Application::Language();
  return language == SystemLanguage::Chinese || language == SystemLanguage::ChineseSimplified;
}

bool AreaDetectUtil::IsChinaByCultureInfo() {
  // rfind from position 0 tests for a prefix: "zh-TW" and "zh-Hans-CN" match, a bare "zh" or
  // "en-CN" does not.
  return Platform::Application::CultureName().rfind("zh-", 0) == 0;
}

// The whole name has to match, so "zh-Hans-CN" passes the prefix test above but not this one.
bool AreaDetectUtil::IsChinaMainLandByCultureInfo() { return Platform::Application::CultureName() == "zh-CN"; }

bool AreaDetectUtil::IsChinaByNativeAndroid() {
  std::string code = NativeUtil::GetCountryCode();
  Platform::Log::Info("IsChinaByNativeAndroid:" + code);
  // Compared as delivered, in upper case; the iOS variants lower-case their values first.
  return OneOf(code, {"CN", "HK", "MO", "TW"});
}

bool AreaDetectUtil::IsChinaMainLandByNativeAndroid() {
  std::string code = NativeUtil::GetCountryCode();
  Platform::Log::Info("IsChinaMainLandByNativeAndroid:" + code);
  return code == "CN";
}

bool AreaDetectUtil::IsChinaByNativeIOS() {
  std::string code = NativeUtil::GetCountryCode();
  std::string identifier = NativeUtil::GetLocaleIdentifier();
  Platform::Log::Info("IsChinaByNativeIOS countryCode:" + code + ", localIdentifier:" + identifier);
  // Either value is enough: country "US" with locale "zh_CN" still counts, because the lower-cased
  // locale is in the second list.
  return OneOf(Platform::Text::ToLowerAscii(code), {"cn", "hk", "mo", "tw"}) ||
         OneOf(Platform::Text::ToLowerAscii(identifier), {"zh_cn", "zh_hk", "zh_mo", "zh_tw"});
}

bool AreaDetectUtil::IsChinaMainLandByNativeIOS() {
  std::string code = NativeUtil::GetCountryCode();
  std::string identifier = NativeUtil::GetLocaleIdentifier();
  Platform::Log::Info("IsChinaMainLandByNativeIOS countryCode:" + code + ", localIdentifier:" + identifier);
  // The locale is logged but does not decide, so "US" with "zh_CN" is false here though true in
  // the wider check.
  return Platform::Text::ToLowerAscii(code) == "cn";
}

bool AreaDetectUtil::Detect(Platform::SystemLanguage systemLanguage) {
  return Platform::Application::Language() == systemLanguage;
}

bool AreaDetectUtil::Detect(std::string_view cultureInfoName) {
  return Platform::Application::CultureName() == cultureInfoName;
}

bool AreaDetectUtil::Detect(std::string_view nativeCountryCode, bool needLocalIdenfier,
                            std::string_view localIdenfier) {
  std::string code = NativeUtil::GetCountryCode();
  // Without the locale the match is exact, so "cn" does not equal "CN". With it, case is ignored
  // and a match of either the country or the locale suffices.
  if (!needLocalIdenfier) return code == nativeCountryCode;
  return Platform::Text::EqualsIgnoreCaseAscii(code, nativeCountryCode) ||
         Platform::Text::EqualsIgnoreCaseAscii(localIdenfier, NativeUtil::GetLocaleIdentifier());
}

}  // namespace Halvern
