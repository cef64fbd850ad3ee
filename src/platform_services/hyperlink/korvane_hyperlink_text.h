// A UI text that turns link markup, "<a href=" + URL + ">" + link text + "</a>", into coloured
// links and reports a click on one. The consent window shows its consent text with it.
//
//   auto text = object->AddComponent<KorvaneHyperlinkText>();
//   text->SetText("Read <a href=\"https://example.test/terms\">the terms</a>.");
//   auto sub = text->onHrefClick().Subscribe([](const KorvaneHyperlinkText::HyperlinkInfo& link) {
//     Open(link.linkUrl);                    // the URL as written, quotes included
//   });
//
// The text is drawn with each link's markup replaced by its link text in the link colour
// (colorAddedStr). Each link keeps the vertex range of its characters in the mesh and, after
// each mesh rebuild, one click rectangle per character quad; a click strictly inside one of a
// link's rectangles raises onHrefClick with that link (every link under the point, in text
// order). The vertex ranges follow this layer's text layout: four vertices for every drawn
// character that is not white space (inside links too), none for tags.
//
// The markup is scanned by hand in time linear in the text: a link that is opened and never
// closed is plain text, however long the text after it.
//
// Main thread only; the text builder is shared.
#pragma once

#include <string>
#include <vector>

#include "platform/base/event.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"

class KorvaneHyperlinkText : public Platform::UI::Text, public Platform::UI::PointerClickHandler {
 public:
  struct ClickAreas {
    float xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    ClickAreas(float xMin_, float xMax_, float yMin_, float yMax_) : xMin(xMin_), xMax(xMax_), yMin(yMin_), yMax(yMax_) {}
  };
  struct HyperlinkInfo {
    int startIndex = 0;
    int endIndex = 0;
    std::string linkText{};
    std::string linkUrl{};
    std::vector<ClickAreas> clickAreas{};
    std::vector<int> linefeedIndexList{};
  };
  using HrefClickEvent = Platform::Event<const HyperlinkInfo&>;

  static constexpr const char* pattern = "<a href=([^>\\n\\s]+)>(.*?)(</a>)";
  static constexpr const char* otherPattern = "<.+?>";
  static constexpr int perCharVerCount = 4;
  static constexpr const char* colorEndStr = "</color>";

  std::string colorStartStr = "<color=#4376e2>";
  std::string colorAddedStr;
  std::vector<HyperlinkInfo> hrefInfos;

  HrefClickEvent& onHrefClick() { return onHrefClickCB; }
  // The link colour from the next processing on: "<color=#RRGGBB>" (alpha dropped).
  void SetHyperLinkColorHtml(Platform::UI::Color color);

  void SetVerticesDirty() override;
  void OnPointerClick(const Platform::UI::PointerEventData& data) override;

 protected:
  virtual std::string GetDealedText(const std::string& originText);
  void OnPopulateMesh(Platform::UI::UIMesh& mesh) override;
  void OnMeshRebuilt(const Platform::UI::UIMesh& mesh) override;

 private:
  HrefClickEvent onHrefClickCB;
};
