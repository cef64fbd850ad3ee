// A text element with link tags and a preprocessing hook, for texts whose links are found by
// where the player taps: the text goes through its preprocessor (when one is set) before it is
// drawn, and <link="id">text</link> (or <link=id>...) marks a link there. Links are drawn as
// their plain text; FindIntersectingLink answers which one lies under a screen point.
//
//   auto text = object->AddComponent<LinkText>();
//   text->SetText("Read <link=\"terms\">the terms</link>.");
//   int hit = text->FindIntersectingLink(tap, nullptr);     // -1, or an index into Links()
//
// A link without its closing tag runs to the end of the text. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/text.h"

namespace Platform::UI {

class Camera;

class TextPreprocessor {
 public:
  virtual ~TextPreprocessor() = default;
  virtual std::string PreprocessText(const std::string& text) = 0;
};

struct LinkInfo {
  std::string id;
  std::string text;
  // The link's quads in the mesh: [first_quad, first_quad + quad_count).
  size_t first_quad = 0;
  size_t quad_count = 0;
};

class LinkText : public Text {
 public:
  void SetTextPreprocessor(std::shared_ptr<TextPreprocessor> preprocessor);
  const std::shared_ptr<TextPreprocessor>& GetTextPreprocessor() const { return preprocessor_; }

  // The text as drawn: preprocessed, link tags removed.
  const std::string& ParsedText();
  const std::vector<LinkInfo>& Links();
  // The link whose quad holds the screen point (through camera; null for an overlay canvas),
  // or -1.
  int FindIntersectingLink(Vector2 screen_point, const Camera* camera);

 protected:
  void OnPopulateMesh(UIMesh& mesh) override;

 private:
  std::shared_ptr<TextPreprocessor> preprocessor_;
  std::string parsed_;
  std::vector<LinkInfo> links_;
};

}  // namespace Platform::UI
