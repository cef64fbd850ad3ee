// Text resources built into the app, looked up by their resource path ("Configs/distro").
// The embedding app adds them before it boots; readers take them by the same path, with or
// without a file extension.
//
//   Resources::AddText("Configs/distro.json", text);
//   auto text = Resources::LoadText("Configs/distro");     // nullopt when there is none
//
// Paths are compared after normalising: "\" becomes "/", leading "/" and "./" parts go, and a
// path that climbs out ("..") names no resource. Safe from any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Platform {

class Resources {
 public:
  // Adds or replaces the resource at path. ArgumentException for a path that names none.
  static void AddText(std::string_view path, std::string text);
  static bool Remove(std::string_view path);
  // The resource at path, else the only one whose path is path plus an extension.
  static std::optional<std::string> LoadText(std::string_view path);
};

}  // namespace Platform
