// What the real-name views share: making a view from its template (or the fallback) under the
// SDK canvas, and raising the account SDK's view events. Internal to the real-name module.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/process_state.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/selectable.h"

namespace Platform::UI {
class InputField;
class Text;
}  // namespace Platform::UI

namespace Korvane::RealName::UI::detail {

// The new view's object under the SDK canvas; InvalidOperationException when neither template
// is there.
std::shared_ptr<Platform::SceneObject> MakeView(std::string_view path, std::string_view fallback);

// A new View on a new object from its template (or the fallback), under the SDK canvas.
template <typename View>
std::shared_ptr<View> FromTemplate(std::string_view path, std::string_view fallback) {
  return MakeView(path, fallback)->template AddComponent<View>();
}

// The one living view of a kind, as every real-name view keeps it: shown again while it lives,
// made anew when not, hidden, closed. A new process (ProcessState) forgets it. Main thread.
template <typename View>
class ViewSlot {
 public:
  explicit ViewSlot(std::string stateName) {
    Platform::ProcessState::Register(std::move(stateName), [this] { view_.reset(); }, Platform::ProcessState::kFeatures);
  }
  ViewSlot(const ViewSlot&) = delete;
  ViewSlot& operator=(const ViewSlot&) = delete;

  std::shared_ptr<View> Current() const {
    auto view = view_.lock();
    return view && view->IsAlive() ? view : nullptr;
  }
  // The living view, else make()'s, kept; prepare runs on it before it is made active.
  std::shared_ptr<View> Show(const std::function<std::shared_ptr<View>()>& make,
                             const std::function<void(View&)>& prepare = {}) {
    auto view = Current();
    if (!view) {
      view = make();
      view_ = view;
    }
    if (prepare) prepare(*view);
    view->Object()->SetActive(true);
    return view;
  }
  void Hide() const {
    if (auto view = Current()) view->Object()->SetActive(false);
  }
  // Destroys view (the living one when none is named) and forgets it when it is the one kept.
  void Close(View* view = nullptr) {
    auto kept = view_.lock();
    if (!view) view = kept.get();
    if (view && view->IsAlive()) Platform::Engine::Destroy(view->Object());
    if (kept.get() == view) view_.reset();
  }

 private:
  std::weak_ptr<View> view_;
};

enum class ViewEvent { ShowRealName, CloseRealName, ShowAntiAddiction, CloseAntiAddiction };
void Raise(ViewEvent event, const std::string& extra);

// The component at path below root, or null (logged: a template that lacks a part).
std::shared_ptr<Platform::UI::Button> ButtonAt(Platform::SceneObject& root, std::string_view path);
std::shared_ptr<Platform::UI::InputField> InputAt(Platform::SceneObject& root, std::string_view path);
std::shared_ptr<Platform::UI::Text> TextAt(Platform::SceneObject& root, std::string_view path);

// Each click of button runs press (a member of View, or a callable taking it) on view while the
// view lives; nothing for a missing button.
template <typename View, typename Press>
void OnPress(View& view, const std::shared_ptr<Platform::UI::Button>& button, Press press) {
  if (!button) return;
  std::weak_ptr<Platform::Component> weak = view.weak_from_this();
  button->OnClick().Add([weak, press] {
    if (auto alive = std::static_pointer_cast<View>(weak.lock())) std::invoke(press, *alive);
  });
}

// The translation in the current language; empty when there is none.
std::string Label(std::string_view key);

}  // namespace Korvane::RealName::UI::detail
