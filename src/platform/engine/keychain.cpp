#include "platform/engine/keychain.h"

#include <cstdio>
#include <filesystem>

#include "platform/base/errors.h"
#include "platform/base/files.h"
#include "platform/base/text.h"
#include "platform/engine/application.h"

namespace Platform {
namespace {

std::string Folder() { return (std::filesystem::path(Application::PersistentDataPath()) / "keychain").string(); }

}  // namespace

bool Keychain::Available() {
  const RuntimePlatform platform = Application::RunningPlatform();
  return platform == RuntimePlatform::IPhone || platform == RuntimePlatform::MacOS;
}

std::string Keychain::PathOf(std::string_view service) {
  // The prefix keeps "." and ".." (which escaping leaves alone) from naming a folder.
  return (std::filesystem::path(Folder()) / ("svc-" + Text::PercentEncode(service))).string();
}

void Keychain::Save(std::string_view service, std::string_view data) {
  if (!Available()) return;
  Files::EnsurePrivateFolder(Folder());
  Files::WriteAtomic(PathOf(service), data, 0600);
}

std::string Keychain::Load(std::string_view service) {
  if (!Available()) return {};
  // Only a missing entry is "nothing kept"; one that is there and does not read is an error.
  return Files::ReadIfPresent(PathOf(service)).value_or(std::string());
}

void Keychain::Delete(std::string_view service) {
  if (!Available()) return;
  std::error_code error;
  std::filesystem::remove(PathOf(service), error);
  if (error) throw IOException("The keychain entry could not be removed: " + error.message() + ".");
}

}  // namespace Platform
