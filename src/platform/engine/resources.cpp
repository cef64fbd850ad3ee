/*
 * Keeps text resources in one process-wide map, keyed by normalised path and guarded by one mutex.
 * The public methods normalise the path before they take the lock, so different spellings of a
 * path meet at one key. A callback registered with ProcessState empties the map when that state is
 * reset.
 */
#include "platform/engine/resources.h"

#include <map>
#include <mutex>

#include "platform/base/errors.h"
#include "platform/base/process_state.h"
#include "platform/base/text.h"

namespace Platform {
namespace {

std::mutex mu;
std::map<std::string, std::string> texts;

const bool registered = ProcessState::Register(
    "engine.resources",
    [] {
      std::lock_guard lock(mu);
      texts.clear();
    },
    ProcessState::kEngine);

// The normal form of path, or nullopt when it leaves the resource root or is empty.
std::optional<std::string> Normalise(std::string_view path) {
  std::string text(path);
  for (char& c : text)
    if (c == '\\') c = '/';
  std::vector<std::string> parts;
  for (auto& part : Text::Split(text, "/")) {
    if (part.empty() || part == ".") continue;
    // Climbing is refused and not resolved: "a/../b" names nothing, although it could be read as
    // "b".
    if (part == "..") return std::nullopt;
    parts.push_back(std::move(part));
  }
  if (parts.empty()) return std::nullopt;
  return Text::Join(parts, "/");
}

// The path without the extension of its last part.
std::string WithoutExtension(const std::string& path) {
  size_t slash = path.rfind('/');
  size_t dot = path.rfind('.');
  // A leading dot does not start an extension: in "a/.env" the slash is at 1 and the dot at 2, so
  // the name stays whole. Without a slash, npos + 1 wraps to 0, which covers ".env" too.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1) return path;
  return path.substr(0, dot);
}

}  // namespace

void Resources::AddText(std::string_view path, std::string text) {
  (void)registered;
  auto key = Normalise(path);
  if (!key) throw ArgumentException("The path names no resource.", "path");
  std::lock_guard lock(mu);
  texts[*key] = std::move(text);
}

bool Resources::Remove(std::string_view path) {
  auto key = Normalise(path);
  if (!key) return false;
  std::lock_guard lock(mu);
  return texts.erase(*key) > 0;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
  auto key = Normalise(path);
  if (!key) return std::nullopt;
  std::lock_guard lock(mu);
  if (auto it = texts.find(*key); it != texts.end()) return it->second;
  // Points into the map, so the text is copied out while the lock is still held.
  const std::string* found = nullptr;
  for (const auto& [name, text] : texts) {
    if (WithoutExtension(name) != *key) continue;
    if (found) return std::nullopt;  // two candidates: the path is ambiguous
    found = &text;
  }
  if (found) return *found;
  return std::nullopt;
}

}  // namespace Platform
