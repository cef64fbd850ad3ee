#include "platform/assets/asset_settings.h"

#include "platform/base/settings.h"
#include "platform/base/text.h"
#include "platform/crypto/digest.h"

#ifndef KORVANE_MANIFEST_PUBLIC_KEY
#define KORVANE_MANIFEST_PUBLIC_KEY ""
#endif

namespace Platform::Assets {

void AssetSettings::Define() {
  Settings::Define(std::string(kManifestPublicKey), KORVANE_MANIFEST_PUBLIC_KEY);
  Settings::Define(std::string(kAllowInsecureRoot), "false");
}

std::string AssetSettings::ManifestPublicKey() {
  Define();
  auto key = Crypto::FromHex(Text::Trim(Settings::Get(kManifestPublicKey)));
  return key && key->size() == 32 ? *key : std::string();
}

bool AssetSettings::InsecureRootAllowed() {
  Define();
  return Text::EqualsIgnoreCaseAscii(Text::Trim(Settings::Get(kAllowInsecureRoot)), "true");
}

bool IsSafeNameCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
}

bool IsSafeFileName(std::string_view name) {
  if (name.empty() || name.size() > 128 || name == "." || name == "..") return false;
  for (char c : name)
    if (!IsSafeNameCharacter(c)) return false;
  return true;
}

}  // namespace Platform::Assets
