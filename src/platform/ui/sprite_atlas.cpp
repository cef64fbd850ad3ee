/*
 * Keeps the atlases known to the process and which of them count as loaded, behind one mutex. Load
 * takes an override before the build's atlas, marks the path and returns a new SpriteAtlas with
 * its own copy of the names. Unload therefore just clears the mark and leaves handed-out atlases
 * intact.
 */
#include "platform/ui/sprite_atlas.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>

#include "platform/base/process_state.h"

namespace Platform::UI {
namespace {

// The maps and the set compare with std::less<>, so a string_view finds its entry without building
// a string.
struct Registry {
  std::mutex mu;
  std::map<std::string, std::vector<std::string>, std::less<>> built_in;
  // An empty optional marks a path as hidden.
  std::map<std::string, std::optional<std::vector<std::string>>, std::less<>> overrides;
  std::set<std::string, std::less<>> loaded;
};

Registry& Get() {
  // Constructed on first use, so registrations made during static initialisation in other source
  // files find it ready.
  static Registry registry;
  return registry;
}

// The build's atlases stay; overrides and what is loaded go.
const bool registered = ProcessState::Register("ui.sprite_atlases", [] {
  auto& r = Get();
  std::lock_guard lock(r.mu);
  r.overrides.clear();
  r.loaded.clear();
}, ProcessState::kPlatform);

}  // namespace

std::optional<std::string> SpriteAtlas::GetSprite(std::string_view name) const {
  if (std::find(sprites_.begin(), sprites_.end(), name) == sprites_.end()) return std::nullopt;
  return path_ + "/" + std::string(name);
}

std::shared_ptr<const SpriteAtlas> SpriteAtlases::Load(std::string_view path) {
  (void)registered;
  auto& r = Get();
  std::lock_guard lock(r.mu);
  std::optional<std::vector<std::string>> sprites;
  // A hiding override leaves sprites empty and does not fall through to the build's atlas, so the
  // path loads as null.
  if (auto it = r.overrides.find(path); it != r.overrides.end())
    sprites = it->second;
  else if (auto built = r.built_in.find(path); built != r.built_in.end())
    sprites = built->second;
  if (!sprites) return nullptr;
  r.loaded.emplace(path);
  return std::make_shared<SpriteAtlas>(std::string(path), std::move(*sprites));
}

void SpriteAtlases::Unload(std::string_view path) {
  auto& r = Get();
  std::lock_guard lock(r.mu);
  if (auto it = r.loaded.find(path); it != r.loaded.end()) r.loaded.erase(it);
}

bool SpriteAtlases::IsLoaded(std::string_view path) {
  auto& r = Get();
  std::lock_guard lock(r.mu);
  return r.loaded.contains(path);
}

void SpriteAtlases::AddBuiltIn(std::string path, std::vector<std::string> sprites) {
  auto& r = Get();
  std::lock_guard lock(r.mu);
  r.built_in[std::move(path)] = std::move(sprites);
}

void SpriteAtlases::Override(std::string path, std::optional<std::vector<std::string>> sprites) {
  auto& r = Get();
  std::lock_guard lock(r.mu);
  r.overrides[std::move(path)] = std::move(sprites);
}

}  // namespace Platform::UI
