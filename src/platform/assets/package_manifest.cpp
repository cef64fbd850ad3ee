/*
 * Decides whether downloaded or cached manifest bytes may be used, and answers lookups in the
 * accepted result. VerifyManifest checks the signature over the raw bytes before it parses them,
 * then checks the fields that later become file names, digests and lookup keys. Code that works
 * with the returned manifest relies on those checks: names fit a path, digests are full length,
 * and names and locations are unique.
 */
#include "platform/assets/package_manifest.h"

#include <set>

#include "platform/assets/asset_settings.h"
#include "platform/base/errors.h"
#include "platform/base/text.h"
#include "platform/crypto/base64.h"
#include "platform/crypto/signature.h"
#include "platform/json/json.h"

namespace Platform::Assets {
namespace {

// Upper case is refused too, because an asset's digest is later compared as text and not as bytes.
bool IsDigestHex(std::string_view hex) {
  if (hex.size() != 64) return false;
  for (char c : hex)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

[[noreturn]] void Refuse(std::string_view package, std::string_view why) {
  throw FormatException("The manifest of package " + std::string(package) + " is refused: " + std::string(why));
}

}  // namespace

// The pointer leads into Bundles, so it is valid only while this manifest lives and its lists stay
// unchanged. The same holds for FindAsset.
const ManifestBundle* PackageManifest::FindBundle(std::string_view name) const {
  for (const auto& bundle : Bundles)
    if (bundle.Name == name) return &bundle;
  return nullptr;
}

// The first match is the only one in a verified manifest, since VerifyManifest refuses a location
// that repeats in any bundle.
std::pair<const ManifestBundle*, const ManifestAsset*> PackageManifest::FindAsset(std::string_view location) const {
  for (const auto& bundle : Bundles)
    for (const auto& asset : bundle.Assets)
      if (asset.Location == location) return {&bundle, &asset};
  return {nullptr, nullptr};
}

std::string VersionFileName(std::string_view package) { return std::string(package) + ".version"; }
// Package "Main" at version "1.0.2" gives "Main_1.0.2.manifest", and its signature file adds
// ".sig".
std::string ManifestFileName(std::string_view package, std::string_view version) {
  return std::string(package) + "_" + std::string(version) + ".manifest";
}
std::string SignatureFileName(std::string_view package, std::string_view version) {
  return ManifestFileName(package, version) + ".sig";
}

PackageManifest VerifyManifest(std::string_view manifest_bytes, std::string_view signature_base64,
                               std::string_view public_key, std::string_view package,
                               std::optional<std::string_view> version) {
  if (public_key.empty()) Refuse(package, "no manifest key is configured.");
  // Trimming lets the signature file end in a line break. Text that is not Base64 is refused in
  // the same way as a wrong signature.
  auto signature = Crypto::Base64Decode(Text::Trim(signature_base64));
  if (!signature || !Crypto::Ed25519Verify(public_key, manifest_bytes, *signature))
    Refuse(package, "its signature does not verify.");

  PackageManifest manifest;
  try {
    manifest = Json::Parse<PackageManifest>(manifest_bytes);
  } catch (const JsonException& e) {
    Refuse(package, std::string("it is not a manifest (") + e.what() + ").");
  }
  if (manifest.Format != 1) Refuse(package, "its format is unknown.");
  if (manifest.Package != package) Refuse(package, "it describes another package.");
  if (!IsSafeFileName(manifest.Version)) Refuse(package, "its version is not a safe file name.");
  // A validly signed manifest of another version would pass every check before this one. Without
  // an expected version, whichever version the manifest names is accepted.
  if (version && manifest.Version != *version) Refuse(package, "it describes another version.");
  // Both sets span the whole manifest, so the same location in two different bundles counts as a
  // repeat.
  std::set<std::string, std::less<>> names, locations;
  for (const auto& bundle : manifest.Bundles) {
    if (!IsSafeFileName(bundle.Name)) Refuse(package, "a bundle name is not a safe file name.");
    if (!IsDigestHex(bundle.Sha256)) Refuse(package, "a bundle digest is not SHA-256 hex.");
    if (!names.insert(bundle.Name).second) Refuse(package, "a bundle name repeats.");
    for (const auto& asset : bundle.Assets) {
      if (asset.Location.empty() || !IsDigestHex(asset.Sha256)) Refuse(package, "an asset entry is malformed.");
      if (!locations.insert(asset.Location).second) Refuse(package, "an asset location repeats.");
    }
  }
  return manifest;
}

}  // namespace Platform::Assets
