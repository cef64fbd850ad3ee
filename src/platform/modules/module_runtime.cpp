#include "platform/modules/module_runtime.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

#include "platform/base/process_state.h"
#include "platform/crypto/digest.h"

namespace Platform::Modules {
namespace {

struct State {
  std::mutex mu;
  std::vector<std::shared_ptr<const LoadedModule>> loaded;
  std::map<std::string, int, std::less<>> copies;
  std::map<std::string, std::string, std::less<>> metadata;
  int unnamed = 0;
};

State& Get() {
  static State* state = new State;
  return *state;
}

// Modules stay mapped for the life of the process; a reset only forgets them.
const bool registered = ProcessState::Register(
    "modules.runtime",
    [] {
      State& state = Get();
      std::lock_guard lock(state.mu);
      state.loaded.clear();
      state.copies.clear();
      state.metadata.clear();
      state.unnamed = 0;
    },
    ProcessState::kPlatform);

void CheckElf(std::string_view bytes) {
  if (bytes.size() < sizeof(Elf64_Ehdr) || std::memcmp(bytes.data(), ELFMAG, SELFMAG) != 0)
    throw BadImageFormatException("The module is not an ELF file.");
  Elf64_Ehdr header;
  std::memcpy(&header, bytes.data(), sizeof header);
  if (header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_type != ET_DYN)
    throw BadImageFormatException("The module is not a 64-bit ELF shared object.");
#if defined(__x86_64__)
  if (header.e_machine != EM_X86_64) throw BadImageFormatException("The module is built for another machine.");
#elif defined(__aarch64__)
  if (header.e_machine != EM_AARCH64) throw BadImageFormatException("The module is built for another machine.");
#endif
}

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

[[noreturn]] void ThrowErrno(const std::string& what) {
  throw IOException(what + ": " + std::strerror(errno));
}

void WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ThrowErrno("The module could not be written to memory");
    done += static_cast<size_t>(n);
  }
}

// The sealed file's own contents, as the dynamic linker will map them.
std::string SealedDigest(int fd, size_t size) {
  void* map = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
  if (map == MAP_FAILED) ThrowErrno("The module's memory file could not be read");
  std::string digest = Crypto::Sha256(std::string_view(static_cast<const char*>(map), size));
  ::munmap(map, size);
  return digest;
}

}  // namespace

const char* ToString(MetadataMode mode) noexcept {
  return mode == MetadataMode::SuperSet ? "SuperSet" : "Consistent";
}

void* LoadedModule::Symbol(const std::string& name) const { return ::dlsym(handle_, name.c_str()); }

std::shared_ptr<const LoadedModule> ModuleRuntime::Load(std::string_view bytes,
                                                        std::optional<std::string_view> expected_sha256) {
  (void)registered;
  CheckElf(bytes);
  State& state = Get();

  Fd fd(::memfd_create("korvane-module", MFD_CLOEXEC | MFD_ALLOW_SEALING));
  if (fd.get() < 0) ThrowErrno("No memory file for the module");
  WriteAll(fd.get(), bytes);
  if (::fcntl(fd.get(), F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0)
    ThrowErrno("The module's memory file could not be sealed");
  std::string digest = SealedDigest(fd.get(), bytes.size());
  if (expected_sha256 && digest != *expected_sha256)
    throw CryptographicException("The module's bytes do not match their SHA-256.");

  // The descriptor stays open while the module is loaded, so its path is never reused for
  // another module and the linker never mistakes a new copy for one it already has.
  // The module's initialisers run inside dlopen and may call back into the run time (read a
  // metadata image, register one), so no lock of ours is held while they run.
  std::string path = "/proc/self/fd/" + std::to_string(fd.get());
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = ::dlerror();
    throw DllNotFoundException(std::string("The module could not be loaded: ") + (why ? why : "unknown error"));
  }
  std::string name;
  if (auto* named = reinterpret_cast<const char* (*)()>(::dlsym(handle, "korvane_module_name"))) name = named();
  std::lock_guard lock(state.mu);
  if (name.empty()) name = "module-" + std::to_string(++state.unnamed);
  int copy = ++state.copies[name];
  auto module = std::make_shared<const LoadedModule>(name, digest, copy, handle, fd.release());
  state.loaded.push_back(module);
  return module;
}

std::vector<std::shared_ptr<const LoadedModule>> ModuleRuntime::Loaded() {
  State& state = Get();
  std::lock_guard lock(state.mu);
  return state.loaded;
}

std::shared_ptr<const LoadedModule> ModuleRuntime::Find(std::string_view name) {
  State& state = Get();
  std::lock_guard lock(state.mu);
  for (auto it = state.loaded.rbegin(); it != state.loaded.rend(); ++it)
    if ((*it)->Name() == name) return *it;
  return nullptr;
}

MetadataResult ModuleRuntime::RegisterMetadata(std::string_view name, std::string_view image, MetadataMode mode) {
  if (image.empty()) return MetadataResult::EmptyImage;
  State& state = Get();
  std::lock_guard lock(state.mu);
  auto it = state.metadata.find(name);
  if (it != state.metadata.end() && it->second != image && mode == MetadataMode::Consistent)
    return MetadataResult::NameConflict;
  state.metadata.insert_or_assign(std::string(name), std::string(image));
  return MetadataResult::OK;
}

std::optional<std::string> ModuleRuntime::Metadata(std::string_view name) {
  State& state = Get();
  std::lock_guard lock(state.mu);
  auto it = state.metadata.find(name);
  if (it == state.metadata.end()) return std::nullopt;
  return it->second;
}

size_t ModuleRuntime::MetadataCount() {
  State& state = Get();
  std::lock_guard lock(state.mu);
  return state.metadata.size();
}

}  // namespace Platform::Modules
