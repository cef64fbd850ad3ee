/*
 * Keeps one guide panel in a shared view slot that showing, hiding, looking up and removing all go
 * through. Show gives the slot a factory that builds the panel from its template when one has to
 * be made.
 */
#include "real_name/real_name_guide_view.h"

#include "platform/base/errors.h"
#include "platform/engine/engine.h"
#include "platform/ui/templates.h"
#include "real_name/real_name_view_support.h"

namespace Korvane::RealName::UI {
namespace {

// A function-local static, so the slot is made on first use and not during static initialisation.
detail::ViewSlot<RealNameGuideView>& Views() {
  static detail::ViewSlot<RealNameGuideView> slot("real_name.real_name_guide_view");
  return slot;
}

}  // namespace

std::shared_ptr<RealNameGuideView> RealNameGuideView::Current() { return Views().Current(); }

std::shared_ptr<RealNameGuideView> RealNameGuideView::Show() {
  return Views().Show([] {
    // The template names the component, so it must be known before the template is made.
    static const bool once = (Platform::UI::ComponentTypes::Register<RealNameGuideView>("RealNameGuideView"), true);
    (void)once;
    auto object = detail::MakeView(kTemplatePath, {});
    auto view = object->GetComponent<RealNameGuideView>();
    if (!view) {
      // The object already exists at this point; without this, each failed attempt would leave one
      // behind.
      Platform::Engine::Destroy(object.get());
      throw Platform::InvalidOperationException("The template '" + std::string(kTemplatePath) +
                                                "' carries no RealNameGuideView.");
    }
    Platform::Engine::MarkPersistent(object.get());
    return view;
  });
}

void RealNameGuideView::Hide() { Views().Hide(); }

// Passes this instance, so the slot knows which view is closing.
void RealNameGuideView::Destroy() { Views().Close(this); }

}  // namespace Korvane::RealName::UI
