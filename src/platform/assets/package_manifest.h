// A package's manifest: which bundle files make up one version of a package, their sizes and
// SHA-256 digests, and which assets each holds. It is published beside a detached Ed25519
// signature over its exact bytes; nothing in it is used before that signature verified under
// the build's key (asset_settings.h).
//
// Files on the download root (and in a built-in or editor folder), for package P at version V:
//   P.version             the current version V, as text
//   P_V.manifest          this record as JSON
//   P_V.manifest.sig      the signature's 64 bytes, Base64
//   <bundle name>         each bundle file (bundle_format.h)
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/bundle_format.h"
#include "platform/json/record.h"

namespace Platform::Assets {

struct ManifestAsset {
  std::string Location{};
  AssetKind Kind = AssetKind::Raw;
  uint64_t Size = 0;
  // Lower-case hex of the asset's own bytes.
  std::string Sha256{};
};
JSON_RECORD(ManifestAsset, (Location, Name("location"), Required), (Kind, Name("kind"), Required),
            (Size, Name("size"), Required), (Sha256, Name("sha256"), Required));

struct ManifestBundle {
  std::string Name{};
  uint64_t Size = 0;
  // Lower-case hex of the whole file, leading bytes included.
  std::string Sha256{};
  std::vector<ManifestAsset> Assets{};
};
JSON_RECORD(ManifestBundle, (Name, Name("name"), Required), (Size, Name("size"), Required),
            (Sha256, Name("sha256"), Required), (Assets, Name("assets"), Required));

struct PackageManifest {
  int32_t Format = 1;
  std::string Package{};
  std::string Version{};
  // Bytes before each bundle's container.
  uint64_t BundleOffset = 32;
  std::vector<ManifestBundle> Bundles{};

  const ManifestBundle* FindBundle(std::string_view name) const;
  // The bundle holding location, and the asset in it; nulls when none does.
  std::pair<const ManifestBundle*, const ManifestAsset*> FindAsset(std::string_view location) const;
};
JSON_RECORD(PackageManifest, (Format, Name("format"), Required), (Package, Name("package"), Required),
            (Version, Name("version"), Required), (BundleOffset, Name("bundleOffset"), Required),
            (Bundles, Name("bundles"), Required));

std::string VersionFileName(std::string_view package);
std::string ManifestFileName(std::string_view package, std::string_view version);
std::string SignatureFileName(std::string_view package, std::string_view version);

// The manifest inside signed bytes. FormatException (with why) when the signature does not
// verify under public_key (an empty key verifies nothing), the JSON is not a manifest, it names
// another package or version than expected, a bundle name or the version is not a safe file name
// (asset_settings.h), a digest is not 64 hex digits, or a bundle name or location repeats.
PackageManifest VerifyManifest(std::string_view manifest_bytes, std::string_view signature_base64,
                               std::string_view public_key, std::string_view package,
                               std::optional<std::string_view> version);

}  // namespace Platform::Assets
