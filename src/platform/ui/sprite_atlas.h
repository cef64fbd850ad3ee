// Sprite atlases by resource path: named sprites loaded together as one resource. An image
// names its sprite by id; an atlas gives the id of each sprite it holds ("<atlas path>/<name>").
//
//   auto atlas = SpriteAtlases::Load("ArtAsset/Atlas/PayWayAtlas");   // null when there is none
//   if (atlas) if (auto id = atlas->GetSprite("icon_wx")) image->SetSprite(*id);
//   SpriteAtlases::Unload("ArtAsset/Atlas/PayWayAtlas");
//
// Atlases come from the build (AddBuiltIn) and, for tests, from overrides that replace or hide
// a path until the next process-state reset. Loading keeps an atlas loaded until Unload; what
// was handed out stays usable. Main thread only, like the images.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::UI {

class SpriteAtlas {
 public:
  SpriteAtlas(std::string path, std::vector<std::string> sprites) : path_(std::move(path)), sprites_(std::move(sprites)) {}
  const std::string& Path() const { return path_; }
  const std::vector<std::string>& SpriteNames() const { return sprites_; }
  // The id of the sprite called name; nullopt when the atlas has none.
  std::optional<std::string> GetSprite(std::string_view name) const;

 private:
  std::string path_;
  std::vector<std::string> sprites_;
};

class SpriteAtlases {
 public:
  // The atlas at path, now loaded; null when there is none.
  static std::shared_ptr<const SpriteAtlas> Load(std::string_view path);
  static void Unload(std::string_view path);
  static bool IsLoaded(std::string_view path);
  // An atlas of the build, kept for the life of the process.
  static void AddBuiltIn(std::string path, std::vector<std::string> sprites);
  // Replaces the atlas at path (nullopt: hides it) until the next process-state reset.
  static void Override(std::string path, std::optional<std::vector<std::string>> sprites);
};

}  // namespace Platform::UI
