// The UI text element. Text is UTF-8; with rich text on, the tags b, i, size, color, material
// and quad style the text and are not drawn.
//
// The mesh is laid out on a simple fixed grid, so hit areas are data a test can reason about:
// every drawn character that is not white space gets one quad; a character is half the font
// size wide (a full font size for CJK, Hangul and full-width forms); a line is font size ×
// line spacing high; lines break at "\n" and, when wrapping, before the character that would
// pass the rectangle's width. Lines and the block are placed by the alignment.
#pragma once

#include <string>
#include <string_view>

#include "platform/ui/graphic.h"

namespace Platform::UI {

enum class TextAnchor {
  UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
  MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
  LowerLeft = 6, LowerCenter = 7, LowerRight = 8,
};
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };
enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

class Text : public Graphic {
 public:
  const std::string& GetText() const { return text_; }
  // Marks the mesh dirty when the text changes.
  virtual void SetText(std::string text);

  bool SupportRichText() const { return rich_text_; }
  void SetSupportRichText(bool value);
  TextAnchor Alignment() const { return alignment_; }
  void SetAlignment(TextAnchor alignment);
  HorizontalWrapMode HorizontalOverflow() const { return horizontal_; }
  void SetHorizontalOverflow(HorizontalWrapMode mode);
  VerticalWrapMode VerticalOverflow() const { return vertical_; }
  void SetVerticalOverflow(VerticalWrapMode mode) { vertical_ = mode; }
  int FontSize() const { return font_size_; }
  void SetFontSize(int size);
  float LineSpacing() const { return line_spacing_; }
  void SetLineSpacing(float spacing);
  FontStyle Style() const { return style_; }
  void SetStyle(FontStyle style) { style_ = style; }

  // The text as a reader sees it: rich-text tags removed when rich text is on.
  std::string PlainText() const;
  // Size of the laid-out text with unlimited width.
  Vector2 PreferredSize() const;
  // Height of the text laid out in width (wrapping when the text wraps).
  float PreferredHeight(float width) const;

  // The drawn characters of text (tags removed when rich text is on), one per code point.
  static std::string StripRichText(std::string_view text);
  // How many quads text gets: its drawn characters that are not white space or line breaks.
  static size_t QuadCount(std::string_view text, bool rich_text);

 protected:
  void OnPopulateMesh(UIMesh& mesh) override;
  // Lays out drawn (rather than the text itself) into mesh; for elements that draw a
  // processed form of their text.
  void PopulateTextMesh(std::string_view drawn, UIMesh& mesh) const;

 private:
  std::string text_;
  bool rich_text_ = true;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontal_ = HorizontalWrapMode::Wrap;
  VerticalWrapMode vertical_ = VerticalWrapMode::Truncate;
  int font_size_ = 14;
  float line_spacing_ = 1;
  FontStyle style_ = FontStyle::Normal;
};

}  // namespace Platform::UI
