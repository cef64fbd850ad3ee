// A link text for UI templates and the game logic: its markup goes through
// KorvaneTMPTextPreprocessor, and a click on a link hands its target to the listeners.
//
//   auto text = object->AddComponent<HyperLinkTMP>();
//   text->SetText("<vexlink=\"https://example.test\">open</vexlink>");
//   auto on_click = std::make_shared<HyperLinkTMP::Listener::element_type>([](const auto& info) { ... });
//   text->AddHyperLinkClickListener(on_click, nullptr);    // null camera: an overlay canvas
//
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/event_system.h"
#include "platform/ui/link_text.h"

namespace Korvane::Utils::TMPExtension {

class HyperLinkTMP : public Platform::UI::LinkText, public Platform::UI::PointerClickHandler {
 public:
  struct HyperlinkInfoTMP {
    std::string linkText{};
    std::string linkUrl{};
  };
  // A listener is known by its object, so adding it again keeps one entry.
  using Listener = std::shared_ptr<const std::function<void(const HyperlinkInfoTMP&)>>;

  HyperLinkTMP();

  // Removes action and adds it again (it is then registered once); rederCamera = camera.
  void AddHyperLinkClickListener(Listener action, const Platform::UI::Camera* camera);
  void RemoveHyperLinkClickListener(const Listener& action);
  const std::vector<Listener>& onHyperLinkClick() const { return listeners_; }
  const Platform::UI::Camera* rederCamera = nullptr;

  void OnPointerClick(const Platform::UI::PointerEventData& data) override;

 private:
  void Raise(const HyperlinkInfoTMP& info);
  std::vector<Listener> listeners_;
};

}  // namespace Korvane::Utils::TMPExtension
