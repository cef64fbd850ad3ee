// The run time of game-logic modules: ELF shared objects that arrive as bytes (from an asset
// package) and are loaded from those bytes, never from a file another process could swap.
//
//   auto module = ModuleRuntime::Load(bytes, expected_sha256);   // runs its static initialisers
//   Log::Info("loaded " + module->Name());
//   ModuleRuntime::RegisterMetadata(image, MetadataMode::SuperSet);
//
// Loading: the bytes go into a sealed anonymous memory file (memfd, no further writes, no
// resizing), the sealed contents are hashed and compared with expected_sha256 when one is given,
// and only then is the file opened by the dynamic linker. So the code that runs is exactly the
// code that was checked. A module's static initialisers run during Load; that is how it makes
// itself known (it registers its component types, for example). Each Load is a new copy, even of
// the same bytes: modules are never unloaded, so a second copy does not replace the first.
//
// A module names itself with KORVANE_MODULE_NAME (module_api.h); one without the name is known
// by "module-<n>". It resolves the host's symbols: a program that loads modules is linked with
// its symbols exported (CMake ENABLE_EXPORTS).
//
// Supplementary metadata images: named blobs that modules read back. In super-set mode a later
// image replaces one of the same name; consistent mode refuses an image whose name is taken by
// other bytes. Modules stay mapped for the life of the process; a process-state reset only makes
// the run time forget them and the images.
//
// Errors: BadImageFormatException for bytes that are no ELF shared object of this machine,
// CryptographicException for bytes that do not match their digest, IOException when the memory
// file cannot be made, DllNotFoundException (the linker's message) when the dynamic linker
// refuses the module (a missing symbol). Nothing is kept of a module that failed. Any thread;
// no lock is held while a module's initialisers run, so they may use the run time themselves
// (a module is listed once its initialisers have run).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/errors.h"

namespace Platform {
PLATFORM_DECLARE_EXCEPTION(BadImageFormatException, Exception);
PLATFORM_DECLARE_EXCEPTION(DllNotFoundException, Exception);
}  // namespace Platform

namespace Platform::Modules {

enum class MetadataMode { Consistent = 0, SuperSet = 1 };
const char* ToString(MetadataMode mode) noexcept;

// What registering a metadata image answers; OK is 0.
enum class MetadataResult {
  OK = 0,
  EmptyImage = 1,
  // Consistent mode: an image of that name with other bytes is registered already.
  NameConflict = 2,
};

class LoadedModule {
 public:
  LoadedModule(std::string name, std::string sha256, int copy, void* handle, int fd)
      : name_(std::move(name)), sha256_(std::move(sha256)), copy_(copy), handle_(handle), fd_(fd) {}
  LoadedModule(const LoadedModule&) = delete;
  LoadedModule& operator=(const LoadedModule&) = delete;

  const std::string& Name() const { return name_; }
  // The raw SHA-256 of the module's bytes.
  const std::string& Sha256() const { return sha256_; }
  // 1 for the first copy of this name in the process, 2 for the second, ...
  int Copy() const { return copy_; }
  // An exported symbol of this copy; null when it has none.
  void* Symbol(const std::string& name) const;

 private:
  std::string name_;
  std::string sha256_;
  int copy_;
  void* handle_;
  int fd_;
};

class ModuleRuntime {
 public:
  // expected_sha256: the raw 32-byte digest the bytes must have; nullopt skips the check (only
  // for bytes that were checked where they came from).
  static std::shared_ptr<const LoadedModule> Load(std::string_view bytes,
                                                  std::optional<std::string_view> expected_sha256);
  // Every module loaded so far, in load order.
  static std::vector<std::shared_ptr<const LoadedModule>> Loaded();
  // The last copy loaded under name; null when none.
  static std::shared_ptr<const LoadedModule> Find(std::string_view name);

  // name: how the image is known (its file name). An empty image answers EmptyImage and
  // registers nothing.
  static MetadataResult RegisterMetadata(std::string_view name, std::string_view image, MetadataMode mode);
  // The image registered under name; nullopt when none.
  static std::optional<std::string> Metadata(std::string_view name);
  static size_t MetadataCount();
};

}  // namespace Platform::Modules
