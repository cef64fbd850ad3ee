/*
 * Turns a string into quads on a fixed grid: StripRichText removes the tags, Layout breaks the
 * rest into lines of glyphs with widths, and PopulateTextMesh places them by the alignment.
 * PreferredSize and PreferredHeight run the same Layout, so measured and drawn text agree. The
 * setters defined here mark the vertices dirty only when the value really changes.
 */
#include "platform/ui/text.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/base/text.h"
#include "platform/ui/transform.h"

namespace Platform::UI {
namespace {

// Names are compared exactly, so "B" is no tag. The length limit below is derived from this list
// and follows when a tag is added.
constexpr std::array<std::string_view, 6> kRichTags = {"b", "i", "size", "color", "material", "quad"};
constexpr size_t kLongestTagName = std::ranges::max(kRichTags, {}, &std::string_view::size).size();

// Length of the rich-text tag at the start of text, or 0 when it starts with none. close is the
// first '>' of text (npos when there is none): the caller finds it once for many '<', so a text
// of many '<' and a far '>' is not scanned again from each. A tag's value runs to that '>'.
size_t TagLength(std::string_view text, size_t close) {
  // The shortest tag, "<b>", has three characters. As text[0] is '<', close is at least 1 and
  // close - 1 below can't wrap around.
  if (text.size() < 3 || text[0] != '<' || close == std::string_view::npos) return 0;
  std::string_view inner = text.substr(1, close - 1);
  if (!inner.empty() && inner[0] == '/') inner.remove_prefix(1);
  // A name is looked for no further than the longest tag's: a longer one is none of them.
  const std::string_view head = inner.substr(0, kLongestTagName + 1);
  // The one character beyond the longest name matters: "materialx=1" is cut to "materialx" and
  // matches nothing, where a cut at eight would leave "material" and match.
  const std::string_view name = head.substr(0, head.find_first_of("= "));
  for (auto tag : kRichTags)
    if (name == tag) return close + 1;
  return 0;
}

// Decides a glyph's advance in Layout: at font size 14, 'A' is 7 wide and U+4E2D is 14.
bool IsWide(char32_t cp) {
  return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
         (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
         (cp >= 0xFFE0 && cp <= 0xFFE6) || cp >= 0x20000;
}

// These take up width but get no quad. QuadCount and PopulateTextMesh both ask here, which keeps
// the count equal to the quads drawn. '\n' is not listed because Layout consumes it as a line
// break.
bool IsSpace(char32_t cp) {
  return cp == ' ' || cp == '\t' || cp == '\r' || cp == 0x3000 || cp == 0xA0;
}

struct Glyph {
  char32_t cp;
  float advance;
};

// Lines of glyphs after breaking.
std::vector<std::vector<Glyph>> Layout(std::string_view drawn, float font_size, float max_width) {
  // There is at least one line, so empty text is still one line high, and "a\n" has two lines.
  std::vector<std::vector<Glyph>> lines(1);
  float width = 0;
  for (std::string_view seq : Platform::Text::CodePoints(drawn)) {
    char32_t cp = Platform::Text::CodePointOf(seq);
    if (cp == '\n') {
      lines.emplace_back();
      width = 0;
      continue;
    }
    float advance = font_size * (IsWide(cp) ? 1.0f : 0.5f);
    // A max_width of 0 or less turns wrapping off. The check for an empty line puts a glyph wider
    // than the whole width on a line of its own without a blank one before it, and the small
    // tolerance absorbs rounding in the sum. At size 14 and width 21, three narrow glyphs fit and
    // the fourth, reaching 28, starts a new line.
    if (max_width > 0 && !lines.back().empty() && width + advance > max_width + 1e-4f) {
      lines.emplace_back();
      width = 0;
    }
    lines.back().push_back({cp, advance});
    width += advance;
  }
  return lines;
}

// Spaces at the end of a line count too, so they shift centred and right-aligned lines.
float LineWidth(const std::vector<Glyph>& line) {
  float w = 0;
  for (const auto& g : line) w += g.advance;
  return w;
}

}  // namespace

std::string Text::StripRichText(std::string_view text) {
  std::string out;
  // The first '>' at or after i, searched for again only once i has passed it.
  size_t close = text.find('>');
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '<') {
      // Once npos, close stays npos, as there is no '>' further on. Otherwise each search starts
      // where the last one ended, which keeps the whole pass linear.
      if (close != std::string_view::npos && close < i) close = text.find('>', i);
      const size_t n = TagLength(text.substr(i), close == std::string_view::npos ? close : close - i);
      if (n) {
        i += n;
        continue;
      }
    }
    // Copying byte by byte keeps UTF-8 whole, since '<' never occurs inside a multi-byte sequence.
    // For "<<b>>" the first '<' is copied, "<b>" is skipped and the last '>' is copied, giving
    // "<>".
    out.push_back(text[i++]);
  }
  return out;
}

size_t Text::QuadCount(std::string_view text, bool rich_text) {
  const std::string visible = rich_text ? StripRichText(text) : std::string(text);
  size_t count = 0;
  for (std::string_view unit : Platform::Text::CodePoints(visible)) {
    const char32_t cp = Platform::Text::CodePointOf(unit);
    if (cp != '\n' && !IsSpace(cp)) ++count;
  }
  return count;
}

void Text::SetText(std::string text) {
  if (text_ == text) return;
  text_ = std::move(text);
  SetVerticesDirty();
}

void Text::SetSupportRichText(bool value) {
  if (rich_text_ == value) return;
  rich_text_ = value;
  SetVerticesDirty();
}

void Text::SetAlignment(TextAnchor alignment) {
  if (alignment_ == alignment) return;
  alignment_ = alignment;
  SetVerticesDirty();
}

void Text::SetHorizontalOverflow(HorizontalWrapMode mode) {
  if (horizontal_ == mode) return;
  horizontal_ = mode;
  SetVerticesDirty();
}

void Text::SetFontSize(int size) {
  if (font_size_ == size) return;
  font_size_ = size;
  SetVerticesDirty();
}

void Text::SetLineSpacing(float spacing) {
  if (line_spacing_ == spacing) return;
  line_spacing_ = spacing;
  SetVerticesDirty();
}

std::string Text::PlainText() const { return rich_text_ ? StripRichText(text_) : text_; }

// The width 0 passed to Layout means no wrapping, so only '\n' breaks lines: "ab\nabc" at size 14
// and spacing 1 gives 21 by 28.
Vector2 Text::PreferredSize() const {
  auto lines = Layout(PlainText(), static_cast<float>(font_size_), 0);
  float width = 0;
  for (const auto& line : lines) width = std::max(width, LineWidth(line));
  return {width, static_cast<float>(lines.size()) * font_size_ * line_spacing_};
}

// A width of 0 or less is laid out unwrapped even in Wrap mode.
float Text::PreferredHeight(float width) const {
  auto lines = Layout(PlainText(), static_cast<float>(font_size_), horizontal_ == HorizontalWrapMode::Wrap ? width : 0);
  return static_cast<float>(lines.size()) * font_size_ * line_spacing_;
}

void Text::OnPopulateMesh(UIMesh& mesh) { PopulateTextMesh(text_, mesh); }

// Tags are stripped from drawn here when rich text is on, so callers pass it with its tags still
// in.
void Text::PopulateTextMesh(std::string_view drawn, UIMesh& mesh) const {
  RectTransform* rect_transform = GetRectTransform();
  UI::Rect area = rect_transform ? rect_transform->GetRect() : UI::Rect{};
  std::string visible = rich_text_ ? StripRichText(drawn) : std::string(drawn);
  const float size = static_cast<float>(font_size_);
  const float line_height = size * line_spacing_;
  float max_width = horizontal_ == HorizontalWrapMode::Wrap ? area.width : 0;
  auto lines = Layout(visible, size, max_width);

  // Relies on TextAnchor's values being row * 3 + column: MiddleRight is 5, so column 2 and row 1.
  // Renumbering the enum would misplace text.
  const int column = static_cast<int>(alignment_) % 3;
  const int row = static_cast<int>(alignment_) / 3;
  float block = static_cast<float>(lines.size()) * line_height;
  // y grows upwards, and top is the upper edge of the first line. With an area from 0 to 100 and a
  // block of 28, top is 100, 64 or 28 for the upper, middle and lower rows.
  float top = row == 0 ? area.yMax() : row == 1 ? area.Center().y + block / 2 : area.yMin() + block;
  for (const auto& line : lines) {
    float width = LineWidth(line);
    float x = column == 0 ? area.xMin() : column == 1 ? area.Center().x - width / 2 : area.xMax() - width;
    for (const auto& glyph : line) {
      // A quad's rectangle starts at its lower edge, hence top - line_height. x moves on for white
      // space as well, which leaves the gap.
      if (!IsSpace(glyph.cp)) mesh.AddQuad(UI::Rect{x, top - line_height, glyph.advance, line_height});
      x += glyph.advance;
    }
    top -= line_height;
  }
}

}  // namespace Platform::UI
