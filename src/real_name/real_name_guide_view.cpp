#include "real_name/real_name_guide_view.h"

#include "platform/base/errors.h"
#include "platform/base/process_state.h"
#include "platform/engine/engine.h"
#include "platform/ui/templates.h"
#include "real_name/real_name_view_support.h"

namespace Korvane::RealName::UI {
namespace {

std::weak_ptr<RealNameGuideView>& Slot() {
  static std::weak_ptr<RealNameGuideView> instance;
  return instance;
}
const bool registered = Platform::ProcessState::Register(
    "real_name.real_name_guide_view", [] { Slot().reset(); }, Platform::ProcessState::kFeatures);

}  // namespace

std::shared_ptr<RealNameGuideView> RealNameGuideView::Current() {
  (void)registered;
  auto view = Slot().lock();
  return view && view->IsAlive() ? view : nullptr;
}

std::shared_ptr<RealNameGuideView> RealNameGuideView::Show() {
  if (auto view = Current()) {
    view->Object()->SetActive(true);
    return view;
  }
  // The template names the component, so it must be known before the template is made.
  static const bool once = (Platform::UI::ComponentTypes::Register<RealNameGuideView>("RealNameGuideView"), true);
  (void)once;
  auto object = detail::MakeView(kTemplatePath, {});
  auto view = object->GetComponent<RealNameGuideView>();
  if (!view) {
    Platform::Engine::Destroy(object.get());
    throw Platform::InvalidOperationException("The template '" + std::string(kTemplatePath) +
                                              "' carries no RealNameGuideView.");
  }
  Platform::Engine::MarkPersistent(object.get());
  Slot() = view;
  return view;
}

void RealNameGuideView::Hide() {
  if (auto view = Current()) view->Object()->SetActive(false);
}

void RealNameGuideView::Destroy() {
  if (IsAlive()) Platform::Engine::Destroy(Object());
  if (Slot().lock().get() == this) Slot().reset();
}

}  // namespace Korvane::RealName::UI
