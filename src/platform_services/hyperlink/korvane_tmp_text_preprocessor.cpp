#include "platform_services/hyperlink/korvane_tmp_text_preprocessor.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "platform/base/log.h"

namespace Korvane::Utils::TMPExtension {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

// One form of link markup, as its multi-line pattern reads it:
//   opener, blanks, "=" (or, when optional, nothing), blanks, the target, blanks, ">", the text
// where blanks may cross line ends, the target is the shortest run before the first ">" that
// stays on its line (trailing blanks are not the target's), and the text runs to the next
// stop_open or stop_close, or to its line's end.
struct Form {
  std::string_view opener;
  bool equals_optional;
  std::string_view stop_open;
  std::string_view stop_close;
};
constexpr Form kHref{"<a href", false, "<a", "</a"};
constexpr Form kVexlink{"<vexlink", true, "<vexlink", "</vexlink"};
constexpr Form kOwnLink{"<link", false, "<link", "</link"};

struct FormMatch {
  size_t start = 0;
  size_t end = 0;
  std::string_view target;
  std::string_view text;
};

// Scans a text for the markup by hand, in time linear in the text: a backtracking match of
// the lazy groups recurses once per character and overflows the stack on a long text.
// Positions are asked in increasing order; what was found ahead is kept for the next ask.
class MarkupScanner {
 public:
  explicit MarkupScanner(std::string_view text) : text_(text) {}

  // The form's markup starting at at, if there is one.
  std::optional<FormMatch> MatchAt(size_t at, const Form& form) {
    if (text_.compare(at, form.opener.size(), form.opener) != 0) return std::nullopt;
    size_t i = SkipBlanks(at + form.opener.size());
    if (i < text_.size() && text_[i] == '=') i = SkipBlanks(i + 1);
    else if (!form.equals_optional) return std::nullopt;
    const size_t gt = NextOf('>', i, gt_);
    if (gt == std::string_view::npos) return std::nullopt;
    const size_t target_end = SolidEnd(i, gt);
    if (NextLineEnd(i) < target_end) return std::nullopt;
    size_t end = gt + 1;
    while (end < text_.size() && !IsLineEnd(text_[end]) && text_.compare(end, form.stop_open.size(), form.stop_open) != 0 &&
           text_.compare(end, form.stop_close.size(), form.stop_close) != 0)
      ++end;
    return FormMatch{at, end, text_.substr(i, target_end - i), text_.substr(gt + 1, end - gt - 1)};
  }

 private:
  struct Ahead {
    size_t from = 0;
    size_t found = std::string_view::npos;
    bool known = false;
  };
  size_t SkipBlanks(size_t i) const {
    while (i < text_.size() && IsBlank(text_[i])) ++i;
    return i;
  }
  // The first c at or after from; a search made from an earlier place that found nothing
  // before from, or found c at or after it, answers again.
  size_t NextOf(char c, size_t from, Ahead& ahead) const {
    if (!ahead.known || from < ahead.from || (ahead.found != std::string_view::npos && ahead.found < from)) {
      ahead = {from, text_.find(c, from), true};
    }
    return ahead.found;
  }
  // The end of [from, gt) without its trailing blanks.
  size_t SolidEnd(size_t from, size_t gt) {
    if (solid_gt_ != gt) {
      size_t end = gt;
      while (end > from && IsBlank(text_[end - 1])) --end;
      solid_gt_ = gt;
      solid_end_ = end;
    }
    // [solid_end_, gt) is blank: a later from inside it has nothing before gt either.
    return std::max(solid_end_, from);
  }
  size_t NextLineEnd(size_t from) {
    if (!line_.known || from < line_.from || (line_.found != std::string_view::npos && line_.found < from)) {
      size_t found = from;
      while (found < text_.size() && !IsLineEnd(text_[found])) ++found;
      line_ = {from, found == text_.size() ? std::string_view::npos : found, true};
    }
    return line_.found;
  }

  std::string_view text_;
  Ahead gt_;
  Ahead line_;
  size_t solid_gt_ = std::string_view::npos;
  size_t solid_end_ = 0;
};

// Every match of the forms in text, in order, each search going on after the last match.
template <typename Visit>
void ForEachLink(std::string_view text, std::initializer_list<const Form*> forms, Visit visit) {
  MarkupScanner scanner(text);
  for (size_t at = text.find('<'); at != std::string_view::npos;) {
    std::optional<FormMatch> match;
    const Form* matched = nullptr;
    for (const Form* form : forms)
      if ((match = scanner.MatchAt(at, *form))) {
        matched = form;
        break;
      }
    if (!match) {
      at = text.find('<', at + 1);
      continue;
    }
    visit(*matched, *match);
    at = text.find('<', match->end);
  }
}

// text without its closing tags "</a...>" and "</vexlink...>" (each up to the next ">").
std::string WithoutClosingTags(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t done = 0;
  for (size_t at = text.find("</"); at != std::string_view::npos; at = text.find("</", at + 1)) {
    const bool closing = text.compare(at + 2, 1, "a") == 0 || text.compare(at + 2, 7, "vexlink") == 0;
    if (!closing) continue;
    const size_t gt = text.find('>', at + 2);
    // No ">" after this one, so after no later one either.
    if (gt == std::string_view::npos) break;
    out.append(text, done, at - done);
    done = gt + 1;
    at = gt;
  }
  out.append(text, done, std::string_view::npos);
  return out;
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
  bool reported = false;
  ForEachLink(text, {&kOwnLink}, [&](const Form&, const FormMatch& match) {
    if (reported || !RemoveQuotes(std::string(match.target)).starts_with(PreFix)) return;
    Platform::Log::Error("[中台] TMP拓展，linkid不可以vexlink_开头，如<link=vexlink_xx>！可能会造成超链接异常！");
    reported = true;
  });
  return RemoveTagsAndReturnContent(text);
}

std::string KorvaneTMPTextPreprocessor::RemoveTagsAndReturnContent(const std::string& html) {
  linkDict.clear();
  if (html.empty()) return html;
  count = 0;
  std::string working = html;
  ForEachLink(html, {&kHref, &kVexlink}, [&](const Form&, const FormMatch& match) {
    std::string id(match.target);
    if (!id.empty()) {
      id = RemoveQuotes(id);
      Platform::Log::Info("移除双引号的:" + id);
    }
    const std::string generated = std::string(PreFix) + std::to_string(count);
    linkDict[generated] = id;
    const std::string whole(std::string_view(html).substr(match.start, match.end - match.start));
    ReplaceAll(working, whole, "<link=\"" + generated + "\">" + std::string(match.text) + "</link>");
    ++count;
  });
  return WithoutClosingTags(working);
}

std::optional<std::string> KorvaneTMPTextPreprocessor::GetLinkInfoByLinkId(const std::string& linkId) const {
  if (linkId.empty()) return std::string();
  auto it = linkDict.find(linkId);
  if (it == linkDict.end()) return std::nullopt;
  return it->second;
}

}  // namespace Korvane::Utils::TMPExtension
