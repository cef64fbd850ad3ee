// Builds a package for the download root from a folder: each file becomes one bundle file with
// its leading bytes, then the manifest with every size and SHA-256, its Ed25519 signature and the
// version file (file names in package_manifest.h). The package builder tool and the tests use it.
//
//   BuildPackage({.package = "Main", .version = "1.0.2", .source_folder = "content/Main",
//                 .output_folder = "www", .private_key = key});
//
// A file "<path>.scene" is the scene at location "<path>" (its text is a UI template); every
// other file is the raw file at its own path. Locations use "/" and are relative to the source
// folder. Bundle names are the location with every character outside [A-Za-z0-9._-] made "_",
// in lower case (a long one cut, with a digest), plus ".bundle"; a name that a manifest already
// in the output folder gives (another version, another package) gets a "-2", "-3", ... instead,
// so a new build never touches the files a published version needs.
//
// The output folder may be live (a download root clients read): the package is built in a
// staging folder beside it and moved in last, bundles first and the version file at the very
// end. A build that fails leaves the output folder as it was. ArgumentException for a package
// name or version that is no safe file name, an empty source or a key of the wrong size;
// IOException for the files (a published manifest that cannot be read included).
#pragma once

#include <cstdint>
#include <string>

#include "platform/assets/package_manifest.h"

namespace Platform::Assets {

struct PackageBuildOptions {
  std::string package{};
  std::string version{};
  std::string source_folder{};
  std::string output_folder{};
  // The raw 32-byte Ed25519 private key.
  std::string private_key{};
  // Random bytes in front of each bundle's container.
  uint64_t leading_bytes = 32;
};

PackageManifest BuildPackage(const PackageBuildOptions& options);

}  // namespace Platform::Assets
