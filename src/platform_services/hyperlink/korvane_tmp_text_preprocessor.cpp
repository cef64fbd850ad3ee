#include "platform_services/hyperlink/korvane_tmp_text_preprocessor.h"

#include <regex>

#include "platform/base/log.h"

namespace Korvane::Utils::TMPExtension {
namespace {

constexpr auto kMultiLine = std::regex::ECMAScript | std::regex::multiline;

const std::regex& Links() {
  static const std::regex regex(KorvaneTMPTextPreprocessor::LinkPattern, kMultiLine);
  return regex;
}

const std::regex& OwnLinkTags() {
  static const std::regex regex(R"(<link\s*=\s*(.*?)\s*>(.*?)(?=<link|</link|$))", kMultiLine);
  return regex;
}

const std::regex& ClosingTags() {
  static const std::regex regex(R"(</a[^>]*>|</vexlink[^>]*>)", kMultiLine);
  return regex;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

std::string KorvaneTMPTextPreprocessor::RemoveQuotes(const std::string& text) {
  std::string_view view = text;
  for (std::string_view lead : {"\"", "'", "\u201C", "\u2018"})
    if (view.starts_with(lead)) {
      view.remove_prefix(lead.size());
      break;
    }
  for (std::string_view trail : {"\"", "'", "\u201D", "\u2019"})
    if (view.ends_with(trail)) {
      view.remove_suffix(trail.size());
      break;
    }
  return std::string(view);
}

std::string KorvaneTMPTextPreprocessor::PreprocessText(const std::string& text) {
  for (auto it = std::sregex_iterator(text.begin(), text.end(), OwnLinkTags()); it != std::sregex_iterator(); ++it)
    if (RemoveQuotes((*it)[1].str()).starts_with(PreFix)) {
      Platform::Log::Error("[中台] TMP拓展，linkid不可以vexlink_开头，如<link=vexlink_xx>！可能会造成超链接异常！");
      break;
    }
  return RemoveTagsAndReturnContent(text);
}

std::string KorvaneTMPTextPreprocessor::RemoveTagsAndReturnContent(const std::string& html) {
  linkDict.clear();
  if (html.empty()) return html;
  count = 0;
  std::string working = html;
  for (auto it = std::sregex_iterator(html.begin(), html.end(), Links()); it != std::sregex_iterator(); ++it) {
    const std::smatch& match = *it;
    std::string id = match[1].length() > 0 ? match[1].str() : match[4].str();
    if (!id.empty()) {
      id = RemoveQuotes(id);
      Platform::Log::Info("移除双引号的:" + id);
    }
    const std::string linkText = match[2].length() > 0 ? match[2].str() : match[5].str();
    const std::string generated = std::string(PreFix) + std::to_string(count);
    linkDict[generated] = id;
    ReplaceAll(working, match[0].str(), "<link=\"" + generated + "\">" + linkText + "</link>");
    ++count;
  }
  return std::regex_replace(working, ClosingTags(), "");
}

std::optional<std::string> KorvaneTMPTextPreprocessor::GetLinkInfoByLinkId(const std::string& linkId) const {
  if (linkId.empty()) return std::string();
  auto it = linkDict.find(linkId);
  if (it == linkDict.end()) return std::nullopt;
  return it->second;
}

}  // namespace Korvane::Utils::TMPExtension
