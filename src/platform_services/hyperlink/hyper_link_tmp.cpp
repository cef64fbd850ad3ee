/*
 * Turns a click on a text link into a call of each registered listener with the link's text and
 * target. The click is matched to a link using the camera from the latest
 * AddHyperLinkClickListener call. An id with the preprocessor's prefix is looked up in that
 * preprocessor's table, while another id is itself the target.
 */
#include "platform_services/hyperlink/hyper_link_tmp.h"

#include <algorithm>

#include "platform/base/log.h"
#include "platform_services/hyperlink/korvane_tmp_text_preprocessor.h"

namespace Korvane::Utils::TMPExtension {

HyperLinkTMP::HyperLinkTMP() { SetTextPreprocessor(std::make_shared<KorvaneTMPTextPreprocessor>()); }

void HyperLinkTMP::AddHyperLinkClickListener(Listener action, const Platform::UI::Camera* camera) {
  RemoveHyperLinkClickListener(action);
  if (action) listeners_.push_back(std::move(action));
  // One camera serves the whole text, so the last call wins, even one whose null action registers
  // nothing.
  rederCamera = camera;
}

void HyperLinkTMP::RemoveHyperLinkClickListener(const Listener& action) { std::erase(listeners_, action); }

void HyperLinkTMP::Raise(const HyperlinkInfoTMP& info) {
  // Iterating over a copy lets a listener add or remove listeners without invalidating this loop;
  // the change counts from the next click.
  const auto listeners = listeners_;
  for (const auto& listener : listeners) {
    try {
      (*listener)(info);
    } catch (...) {
      Platform::Log::Exception(std::current_exception(), "A link click listener failed");
    }
  }
}

void HyperLinkTMP::OnPointerClick(const Platform::UI::PointerEventData& data) {
  const int index = FindIntersectingLink(data.position, rederCamera);
  if (index < 0) return;
  const Platform::UI::LinkInfo link = Links()[static_cast<size_t>(index)];
  if (link.id.empty() || !link.id.starts_with(KorvaneTMPTextPreprocessor::PreFix)) {
    // A link tag written by hand names its target itself.
    Platform::Log::Info("[中台]parse hyper linkUrl :" + link.id + " linkText:" + link.text);
    Raise({link.text, link.id});
    return;
  }
  auto preprocessor = std::dynamic_pointer_cast<KorvaneTMPTextPreprocessor>(GetTextPreprocessor());
  if (!preprocessor) {
    Platform::Log::Info("[中台]Cast to  KorvaneTMPTextPreprocessor Fail!");
    return;
  }
  // An id missing from the table gives an empty target, and the listeners are still called.
  const std::string target = preprocessor->GetLinkInfoByLinkId(link.id).value_or("");
  Platform::Log::Info("[中台]parse hyper linkUrl :" + target + " linkText:" + link.text);
  Raise({link.text, target});
}

}  // namespace Korvane::Utils::TMPExtension
