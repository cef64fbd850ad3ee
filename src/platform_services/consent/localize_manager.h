// The consent module's own built-in texts, in Chinese, English and Vietnamese, by number: the
// titles, messages and button labels of the consent flow's dialogs.
//
//   std::string title = LocalizeManager::Instance().GetLocalTextById(5);   // "错误" on a Chinese device
//
// The language is the device culture's two-letter code ("zh" for every Chinese variant); a
// language without its own texts gets the English ones. Made once, under a lock; any thread.
#pragma once

#include <map>
#include <string>

namespace Korvane::Common::Utils {

struct TextNode {
  std::string zh{};
  std::string en{};
  std::string vi{};
};

class LocalizeManager {
 public:
  static LocalizeManager& Instance();

  // The text of number id in the device's language; an unknown number logs an error and gives
  // the empty text.
  std::string GetLocalTextById(int id) const;
  // The name of the device's current region.
  std::string GetLocalArea() const;

 private:
  LocalizeManager();
  std::map<int, TextNode> m_content;
};

}  // namespace Korvane::Common::Utils
