// The asset packages' trust settings (Platform::Settings), and the name rule for everything an
// outside party names that becomes a file name.
//
// - kManifestPublicKey: hex of the Ed25519 public key that signs package manifests. Its
//   built-in value is the build setting KORVANE_MANIFEST_PUBLIC_KEY; empty means no manifest
//   is trusted, so a build without a key downloads nothing.
// - kAllowInsecureRoot: "true" lets packages come from http:// and file:// roots (development
//   and tests); otherwise only https:// roots are used.
#pragma once

#include <string>
#include <string_view>

namespace Platform::Assets {

inline constexpr std::string_view kManifestPublicKey = "platform.assets.manifest_public_key";
inline constexpr std::string_view kAllowInsecureRoot = "platform.assets.allow_insecure_download_root";

class AssetSettings {
 public:
  // Registers both settings with their built-in values (done by every reader below).
  static void Define();
  // The raw 32-byte key; empty when the setting is empty or not 64 hex digits.
  static std::string ManifestPublicKey();
  static bool InsecureRootAllowed();
};

// True for a name made only of [A-Za-z0-9._-], 1 to 128 characters, and not "." or "..": what
// package names, versions and bundle names must be before they become file names.
bool IsSafeFileName(std::string_view name);
// One character of such a name.
bool IsSafeNameCharacter(char c);

}  // namespace Platform::Assets
