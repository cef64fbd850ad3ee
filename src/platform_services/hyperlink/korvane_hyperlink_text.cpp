#include "platform_services/hyperlink/korvane_hyperlink_text.h"

#include <cstdio>
#include <optional>
#include <string_view>

#include "platform/base/log.h"
#include "platform/ui/transform.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

struct HrefLink {
  size_t start = 0;
  size_t end = 0;
  std::string_view url;
  std::string_view text;
};

// The next link markup at or after from, as the pattern reads it: "<a href=", a URL of one or
// more characters that are neither ">" nor white space, ">", the link text up to the first
// "</a>" (line breaks included), "</a>". Scanned by hand: a backtracking match of the lazy
// text recurses once per character, and a link left open before a long text overflows the
// stack. Time linear in the text.
std::optional<HrefLink> NextHrefLink(std::string_view text, size_t from) {
  constexpr std::string_view kOpen = "<a href=";
  constexpr std::string_view kClose = "</a>";
  for (size_t at = text.find(kOpen, from); at != std::string_view::npos; at = text.find(kOpen, at + 1)) {
    const size_t url = at + kOpen.size();
    size_t url_end = url;
    while (url_end < text.size() && text[url_end] != '>' && !IsBlank(text[url_end])) ++url_end;
    if (url_end == url || url_end == text.size() || text[url_end] != '>') continue;
    const size_t close = text.find(kClose, url_end + 1);
    // No later opening has a closing either: the rest is plain text.
    if (close == std::string_view::npos) return std::nullopt;
    return HrefLink{at, close + kClose.size(), text.substr(url, url_end - url),
                    text.substr(url_end + 1, close - url_end - 1)};
  }
  return std::nullopt;
}

std::string& TextRebuild() {
  static std::string builder;
  return builder;
}

}  // namespace

void KorvaneHyperlinkText::SetHyperLinkColorHtml(Platform::UI::Color color) {
  const auto c = color.ToColor32();
  char text[16];
  std::snprintf(text, sizeof text, "%02X%02X%02X", c.r, c.g, c.b);
  colorStartStr = std::string("<color=#") + text + ">";
}

void KorvaneHyperlinkText::SetVerticesDirty() {
  Text::SetVerticesDirty();
  colorAddedStr = GetDealedText(GetText());
}

std::string KorvaneHyperlinkText::GetDealedText(const std::string& originText) {
  std::string& builder = TextRebuild();
  builder.clear();
  hrefInfos.clear();
  size_t position = 0;
  size_t visible = 0;
  const bool rich = SupportRichText();
  for (auto link = NextHrefLink(originText, 0); link; link = NextHrefLink(originText, link->end)) {
    const std::string_view segment = std::string_view(originText).substr(position, link->start - position);
    builder.append(segment);
    builder += colorStartStr;
    const size_t segment_count = QuadCount(segment, rich);
    const size_t link_count = QuadCount(link->text, rich);
    HyperlinkInfo info;
    info.startIndex = static_cast<int>((visible + segment_count) * perCharVerCount);
    info.endIndex = static_cast<int>((visible + segment_count + link_count) * perCharVerCount);
    info.linkUrl = std::string(link->url);
    info.linkText = std::string(link->text);
    hrefInfos.push_back(std::move(info));
    builder += link->text;
    builder += colorEndStr;
    position = link->end;
    visible += segment_count + link_count;
  }
  builder.append(originText, position, std::string::npos);
  return builder;
}

void KorvaneHyperlinkText::OnPopulateMesh(Platform::UI::UIMesh& mesh) { PopulateTextMesh(colorAddedStr, mesh); }

void KorvaneHyperlinkText::OnMeshRebuilt(const Platform::UI::UIMesh& mesh) {
  const int count = static_cast<int>(mesh.vertices.size());
  for (auto& info : hrefInfos) {
    info.clickAreas.clear();
    if (info.startIndex >= count) continue;
    float xMin = 0, yMax = 0;
    for (int i = info.startIndex; i < info.endIndex && i < count; ++i) {
      const int corner = (i - info.startIndex) % perCharVerCount;
      const auto& vertex = mesh.vertices[static_cast<size_t>(i)];
      if (corner == 0) {
        xMin = vertex.x;
        yMax = vertex.y;
      } else if (corner == 3) {
        const auto& opposite = mesh.vertices[static_cast<size_t>(i - 1)];
        info.clickAreas.emplace_back(xMin, opposite.x, opposite.y, yMax);
      }
    }
  }
}

void KorvaneHyperlinkText::OnPointerClick(const Platform::UI::PointerEventData& data) {
  auto* placement = GetRectTransform();
  if (!placement) return;
  Mesh();
  const Platform::UI::Vector2 local = placement->WorldToLocal(data.position);
  // Every link under the point is raised, in text order.
  const auto links = hrefInfos;
  for (const auto& info : links) {
    for (const auto& area : info.clickAreas) {
      if (area.xMin < local.x && local.x < area.xMax && area.yMin < local.y && local.y < area.yMax) {
        onHrefClickCB.RaiseGuarded(
            [](const std::exception_ptr& e) { Platform::Log::Exception(e, "A link click handler failed"); }, info);
        break;
      }
    }
  }
}
