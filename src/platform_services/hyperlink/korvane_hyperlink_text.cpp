#include "platform_services/hyperlink/korvane_hyperlink_text.h"

#include <cstdio>
#include <regex>

#include "platform/base/log.h"
#include "platform/ui/transform.h"

namespace {

// The patterns in single-line form: "." may cross line breaks.
const std::regex& HrefRegex() {
  static const std::regex regex(R"(<a href=([^>\n\s]+)>([\s\S]*?)(</a>))");
  return regex;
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
  for (auto it = std::sregex_iterator(originText.begin(), originText.end(), HrefRegex()); it != std::sregex_iterator();
       ++it) {
    const std::smatch& match = *it;
    const size_t start = static_cast<size_t>(match.position(0));
    const std::string_view segment = std::string_view(originText).substr(position, start - position);
    builder.append(segment);
    builder += colorStartStr;
    const size_t segment_count = QuadCount(segment, rich);
    const size_t link_count = QuadCount(match[2].str(), rich);
    HyperlinkInfo info;
    info.startIndex = static_cast<int>((visible + segment_count) * perCharVerCount);
    info.endIndex = static_cast<int>((visible + segment_count + link_count) * perCharVerCount);
    info.linkUrl = match[1].str();
    info.linkText = match[2].str();
    hrefInfos.push_back(std::move(info));
    builder += match[2].str();
    builder += colorEndStr;
    position = start + static_cast<size_t>(match.length(0));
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
