// The link preprocessor of HyperLinkTMP: rewrites "<a href=...>" and "<vexlink ...>" markup
// into the text component's own link tags with generated ids ("vexlink_0", "vexlink_1", ...)
// and keeps each link's target by id for the click.
//
//   KorvaneTMPTextPreprocessor pre;
//   pre.PreprocessText("<a href=\"u1\">one</a>");   // "<link=\"vexlink_0\">one</link>"
//   pre.GetLinkInfoByLinkId("vexlink_0");            // "u1"
//
// A link text ends before the next opening or closing tag of its own form, or at the end of its
// line. The same markup written twice is replaced by the first id both times. The ids and
// targets describe the text last preprocessed. LinkPattern says what is matched; the text is
// scanned by hand, in time linear in its length, never by a backtracking regex. Main thread
// only.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/ui/link_text.h"

namespace Korvane::Utils::TMPExtension {

class KorvaneTMPTextPreprocessor : public Platform::UI::TextPreprocessor {
 public:
  static constexpr const char* LinkPattern =
      R"(<a href\s*=\s*(.*?)\s*>(.*?)(?=<a|</a|$)|<vexlink\s*(=\s*)?(.*?)\s*>(.*?)(?=<vexlink|</vexlink|$))";
  static constexpr const char* PreFix = "vexlink_";

  std::map<std::string, std::string> linkDict;
  int count = 0;
  bool isIgnoreEqualSign = true;

  std::string PreprocessText(const std::string& text) override;
  // The rewriting without the check for hand-written ids.
  std::string RemoveTagsAndReturnContent(const std::string& html);
  // "" for an empty id; nullopt for an id that names no link.
  std::optional<std::string> GetLinkInfoByLinkId(const std::string& linkId) const;
  // One leading and one trailing quotation mark (straight or typographic) removed.
  static std::string RemoveQuotes(const std::string& text);
};

}  // namespace Korvane::Utils::TMPExtension
