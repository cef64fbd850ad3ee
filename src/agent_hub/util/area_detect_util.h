// Whether the device is in China (mainland, Hong Kong, Macao, Taiwan) or in mainland China,
// judged by the engine's system language, the current culture or the default locale's country.
//
//   if (AreaDetectUtil::IsChinaMainLand(AreaDetectUtil::CountryDetectionStrategy::Native)) ...
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/engine/application.h"

namespace Halvern {

class AreaDetectUtil {
 public:
  enum class CountryDetectionStrategy : int32_t { SystemLanguage = 0, CultureInfo = 1, Native = 2 };

  // By the test the strategy names; a value that names none answers false.
  static bool IsChina(CountryDetectionStrategy strategy);
  static bool IsChinaMainLand(CountryDetectionStrategy strategy);

  // Chinese, ChineseSimplified or ChineseTraditional / Chinese or ChineseSimplified.
  static bool IsChinaBySystemLanguage();
  static bool IsChinaMainLandBySystemLanguage();
  // The culture name begins with "zh-" / is "zh-CN".
  static bool IsChinaByCultureInfo();
  static bool IsChinaMainLandByCultureInfo();
  // The Android tests.
  static bool IsChinaByNative() { return IsChinaByNativeAndroid(); }
  static bool IsChinaMainLandByNative() { return IsChinaMainLandByNativeAndroid(); }
  // The country code is "CN", "HK", "MO" or "TW" / "CN", letter case as given. Java failures
  // reach the caller.
  static bool IsChinaByNativeAndroid();
  static bool IsChinaMainLandByNativeAndroid();
  // The iOS forms: the country, or the locale identifier ("zh_cn"), in any letter case.
  static bool IsChinaByNativeIOS();
  static bool IsChinaMainLandByNativeIOS();

  // The engine's system language is systemLanguage.
  static bool Detect(Platform::SystemLanguage systemLanguage);
  // The current culture name is cultureInfoName.
  static bool Detect(std::string_view cultureInfoName);
  // Without needLocalIdenfier: the country code is nativeCountryCode, letter case as given.
  // With it: the country code in any letter case, or else localIdenfier against the locale
  // identifier in any letter case (the empty text here, so an empty localIdenfier matches).
  static bool Detect(std::string_view nativeCountryCode, bool needLocalIdenfier, std::string_view localIdenfier);
};

}  // namespace Halvern
