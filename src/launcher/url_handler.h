// Opens an address outside the app (the browser or the store app).
#pragma once

#include <string>

namespace Korvane::Launcher {

class URLHandler {
 public:
  static void OpenURL(const std::string& url);
};

}  // namespace Korvane::Launcher
