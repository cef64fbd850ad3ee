// The asset-package manager: initialised once per process, then packages by name.
//
//   if (!AssetSystem::Initialized()) AssetSystem::Initialize();
//   auto package = AssetSystem::TryGetPackage("Main");
//   if (!package) package = AssetSystem::CreatePackage("Main");
//
// Main thread only. A process-state reset forgets the packages and the initialisation.
#pragma once

#include <memory>
#include <string>

#include "platform/assets/resource_package.h"

namespace Platform::Assets {

class AssetSystem {
 public:
  // Once; InvalidOperationException when it was initialised already.
  static void Initialize();
  static bool Initialized();

  // InvalidOperationException before Initialize or when the package exists.
  static std::shared_ptr<ResourcePackage> CreatePackage(const std::string& packageName);
  // The package; InvalidOperationException when there is none.
  static std::shared_ptr<ResourcePackage> GetPackage(const std::string& packageName);
  // The package, or null.
  static std::shared_ptr<ResourcePackage> TryGetPackage(const std::string& packageName);
  static bool ContainsPackage(const std::string& packageName);
};

}  // namespace Platform::Assets
