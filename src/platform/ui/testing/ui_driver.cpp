/*
 * Resolves paths to scene objects, acts on them the way a player does, and reports what is shown.
 * Click, Type, Erase, Toggle and Choose call the control's component directly, while Tap,
 * PressDown, Release, Drag and Scroll send pointer events at the element's centre. Each starts
 * from Find, which throws when the path leads nowhere. Dialogs, Toasts, LoadingWindows and Press
 * share one walk, ShownInDrawOrder, and depend on its order to know what lies on top.
 */
#include "platform/ui/testing/ui_driver.h"

#include "platform/base/errors.h"
#include "platform/base/text.h"
#include "platform/engine/engine.h"
#include "platform/json/number_text.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input_field.h"
#include "platform/ui/outline.h"
#include "platform/ui/overlay.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/transform.h"
#include "testing/test_engine.h"

namespace Platform::UI::Testing {

// Does not return, so callers may use a pointer right after the null check that calls this. The
// outline is taken at the moment of failure.
void UiDriver::Fail(const std::string& what) const {
  throw InvalidOperationException(what + "\nOn screen:\n" + UI::Outline());
}

std::vector<SceneObject*> UiDriver::FindAll(std::string_view name) const {
  std::vector<SceneObject*> out;
  for (const auto& root : Engine::RootObjects())
    root->Visit(true, [&](const SceneObject& o) {
      // Visit hands out const objects; the cast is there because the driver's actions change what
      // they find.
      if (o.Name() == name) out.push_back(const_cast<SceneObject*>(&o));
      return true;
    });
  return out;
}

// "Item#2/Label" splits into first "Item#2" and rest "Label"; first then becomes "Item" with nth
// 2, and "Label" is looked up below matches[1]. Only that one match is searched: a later object of
// the same name that does have the child is not tried. A path without a slash leaves rest empty
// and relies on Find giving the object itself for it.
SceneObject* UiDriver::TryFind(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  size_t nth = 1;
  // Only a number of 1 or more after the last '#' counts as an index. "Item#0" or "Item#x" keeps
  // its whole text and is looked up as an object's name.
  if (size_t hash = first.rfind('#'); hash != std::string_view::npos) {
    auto n = Json::ParseInteger<size_t>(first.substr(hash + 1));
    if (n && *n >= 1) {
      nth = *n;
      first = first.substr(0, hash);
    }
  }
  auto matches = FindAll(first);
  if (matches.size() < nth) return nullptr;
  return matches[nth - 1]->Find(rest);
}

SceneObject& UiDriver::Find(std::string_view path) const {
  SceneObject* found = TryFind(path);
  if (!found) Fail("Nothing at '" + std::string(path) + "'.");
  return *found;
}

namespace {
// Fetches the control of type T at path. It builds its own message because Fail is private to the
// driver. The shared pointer keeps the component in memory while the caller's action runs, even if
// that action removes it from the scene.
template <typename T>
std::shared_ptr<T> Control(const UiDriver& driver, std::string_view path, const char* kind) {
  auto control = driver.Find(path).GetComponent<T>();
  if (!control) throw InvalidOperationException("'" + std::string(path) + "' is no " + kind + ".\nOn screen:\n" + Outline());
  return control;
}
}  // namespace

// Only platform Exceptions are turned into the driver's failure, and just their message survives,
// not their type. Anything else thrown passes through unchanged.
void UiDriver::AsPlayer(const std::function<void()>& action) const {
  try {
    action();
  } catch (const Exception& e) {
    Fail(e.Message());
  }
}

// Goes straight to the button without a raycast here, so something lying over the button is not
// noticed; Tap is the call that checks for that.
void UiDriver::Click(std::string_view path) const {
  auto button = Control<Button>(*this, path, "button");
  AsPlayer([&] { button->Click(); });
}

void UiDriver::Type(std::string_view path, std::string_view text, bool end_edit) const {
  auto field = Control<InputField>(*this, path, "input field");
  AsPlayer([&] { field->Type(text); });
  // Reached only when the text was accepted: a refusal throws out of AsPlayer first and the edit
  // is not ended.
  if (end_edit) field->EndEdit();
}

void UiDriver::Erase(std::string_view path, int count) const {
  auto field = Control<InputField>(*this, path, "input field");
  AsPlayer([&] { field->Erase(count); });
}

void UiDriver::Toggle(std::string_view path, bool on) const {
  // Qualified because inside this class the plain name Toggle means the method.
  auto toggle = Control<UI::Toggle>(*this, path, "toggle");
  AsPlayer([&] { toggle->SetByPlayer(on); });
}

void UiDriver::Choose(std::string_view path, int index) const {
  auto dropdown = Control<Dropdown>(*this, path, "drop-down");
  AsPlayer([&] { dropdown->Choose(index); });
}

// Corners 0 and 2 are taken as opposite ones, so their midpoint is the centre even of a rotated
// rectangle: (100, 50) and (300, 90) give (200, 70).
Vector2 UiDriver::ScreenCenter(std::string_view path) const {
  auto rect = Find(path).GetComponent<RectTransform>();
  if (!rect) Fail("'" + std::string(path) + "' has no rectangle.");
  auto corners = rect->WorldCorners();
  return (corners[0] + corners[2]) * 0.5f;
}

void UiDriver::Tap(std::string_view path) const {
  SceneObject& target = Find(path);
  Vector2 at = ScreenCenter(path);
  SceneObject* hit = EventSystem::Raycast(at);
  bool inside = false;
  // The hit may be the target itself or anything below it, such as the label on a button, so the
  // walk goes from the hit up through its parents.
  for (SceneObject* o = hit; o; o = o->Parent()) inside = inside || o == &target;
  if (!inside)
    Fail("A tap on '" + std::string(path) + "' at " + ToString(at) + " reaches " +
         (hit ? "'" + hit->Path() + "'" : std::string("nothing")) + ".");
  EventSystem::Tap(at);
}

// Sends the event to the target itself, so an element covered by another still gets it.
void UiDriver::PressDown(std::string_view path) const {
  SceneObject& target = Find(path);
  if (!target.ActiveInHierarchy()) Fail("'" + std::string(path) + "' is inactive.");
  EventSystem::PointerDown(target, {ScreenCenter(path)});
}

// Has no check for an inactive target, unlike PressDown, so a press whose handler hid the element
// can still be released.
void UiDriver::Release(std::string_view path) const {
  SceneObject& target = Find(path);
  EventSystem::PointerUp(target, {ScreenCenter(path)});
}

void UiDriver::Hold(std::string_view path, double seconds) const {
  // Checked before the press, so a driver without an engine fails with nothing held down.
  if (!engine_) Fail("Holding a press needs the driver made with the test's engine.");
  PressDown(path);
  engine_->RunFor(seconds);
  // The path is resolved again after the frames have run, so the element must still be found there
  // or this throws.
  Release(path);
}

// The movement is split evenly: a delta of (100, 0) in 5 steps sends five Drag events of (20, 0),
// each with its position 20 further on. BeginDrag comes before any movement, at the centre.
void UiDriver::Drag(std::string_view path, Vector2 delta, int steps) const {
  SceneObject& target = Find(path);
  if (!target.ActiveInHierarchy()) Fail("'" + std::string(path) + "' is inactive.");
  // Keeps the division by steps below valid and makes at least one move.
  if (steps < 1) steps = 1;
  // A drag handler or a frame may destroy the target; holding a reference keeps the IsAlive calls
  // below valid.
  auto keep = target.shared_from_this();
  Vector2 at = ScreenCenter(path);
  PointerEventData data{at};
  EventSystem::PointerDown(target, data);
  if (!EventSystem::BeginDrag(target, data)) Fail("Nothing at '" + std::string(path) + "' can be dragged.");
  for (int i = 0; i < steps && target.IsAlive(); ++i) {
    data.delta = delta * (1.0f / steps);
    data.position = data.position + data.delta;
    EventSystem::Drag(target, data);
    if (engine_) engine_->RunFrames(1);
  }
  // A target destroyed during the drag gets neither EndDrag nor PointerUp.
  if (!target.IsAlive()) return;
  // The pointer rests when it is let go, so the last two events carry the final position and no
  // movement.
  data.delta = {};
  EventSystem::EndDrag(target, data);
  EventSystem::PointerUp(target, data);
}

void UiDriver::Scroll(std::string_view path, Vector2 delta) const {
  SceneObject& target = Find(path);
  if (!target.ActiveInHierarchy()) Fail("'" + std::string(path) + "' is inactive.");
  PointerEventData data{ScreenCenter(path)};
  data.scroll_delta = delta;
  if (!EventSystem::Scroll(target, data)) Fail("Nothing at '" + std::string(path) + "' scrolls.");
}

// Lists a parent before its children and later layers after earlier ones, so the last entry is the
// top one. Roots without a canvas come first, below every layer.
std::vector<SceneObject*> UiDriver::ShownInDrawOrder() const {
  std::vector<SceneObject*> out;
  auto shown = [](const SceneObject& o) { return o.IsAlive() && o.ActiveInHierarchy() && GroupStateOf(o).alpha > 0; };
  std::function<void(SceneObject&, bool)> walk = [&](SceneObject& o, bool layer_root) {
    // Returning here drops the whole subtree, so children of a hidden object are not looked at.
    if (!shown(o)) return;
    // A nested canvas with its own sorting is left out of its parent's walk and relies on the loop
    // over InDrawOrder to list it. layer_root stops that second walk from rejecting its own
    // starting object.
    if (!layer_root)
      if (auto canvas = o.GetComponent<Canvas>(); canvas && canvas->OverrideSorting()) return;  // its own layer
    out.push_back(&o);
    for (const auto& child : o.Children()) walk(*child, false);
  };
  // Objects outside every canvas are drawn nowhere, yet a test still sees them opened.
  for (const auto& root : Engine::RootObjects())
    if (!root->GetComponentInChildren<Canvas>(true)) walk(*root, true);
  for (const auto& layer : Canvas::InDrawOrder()) walk(*layer->Object(), true);
  return out;
}

namespace {
// Overlay is reached by dynamic_cast from each component, and disabled components are passed over.
// Visits follow the order of objects, which keeps the callers' lists in draw order.
template <typename Visit>
void ForOverlays(const std::vector<SceneObject*>& objects, Overlay::Kind kind, Visit visit) {
  for (SceneObject* o : objects)
    for (const auto& component : o->Components())
      if (auto* overlay = dynamic_cast<Overlay*>(component.get());
          overlay && component->IsActiveAndEnabled() && overlay->OverlayKind() == kind)
        visit(*o, *overlay);
}
}  // namespace

std::vector<UiDriver::ShownDialog> UiDriver::Dialogs() const {
  std::vector<ShownDialog> out;
  ForOverlays(ShownInDrawOrder(), Overlay::Kind::Dialog, [&](SceneObject& o, const Overlay& overlay) {
    // The object pointer is borrowed and holds only as long as the scene keeps the dialog.
    ShownDialog dialog{overlay.OverlayTitle(), overlay.OverlayText(), {}, &o};
    for (const auto& button : o.GetComponentsInChildren<Button>())
      if (button->Object()->ActiveInHierarchy() && GroupStateOf(*button->Object()).alpha > 0)
        dialog.buttons.push_back(button->Label());
    out.push_back(std::move(dialog));
  });
  return out;
}

std::vector<std::string> UiDriver::Toasts() const {
  std::vector<std::string> out;
  ForOverlays(ShownInDrawOrder(), Overlay::Kind::Toast,
              [&](SceneObject&, const Overlay& overlay) { out.push_back(overlay.OverlayText()); });
  return out;
}

std::vector<std::string> UiDriver::LoadingWindows() const {
  std::vector<std::string> out;
  ForOverlays(ShownInDrawOrder(), Overlay::Kind::Loading,
              [&](SceneObject& o, const Overlay&) { out.push_back(o.Path()); });
  return out;
}

void UiDriver::Press(std::string_view label) const {
  std::shared_ptr<Button> top;
  // Each later match replaces the earlier one, so with two dialogs that both show the label, the
  // one drawn last is clicked.
  for (SceneObject* o : ShownInDrawOrder())
    if (auto button = o->GetComponent<Button>(); button && button->Label() == label) top = button;
  if (!top) Fail("No shown button reads \"" + std::string(label) + "\".");
  AsPlayer([&] { top->Click(); });
}

// A path that leads nowhere gives false instead of a failure, so a test can assert that a window
// has closed. Being covered by something else does not count as hidden.
bool UiDriver::Shown(std::string_view path) const {
  SceneObject* o = TryFind(path);
  return o && o->ActiveInHierarchy() && GroupStateOf(*o).alpha > 0;
}

// The order decides for objects with several components: one that has both a button and a text
// gives the button's label. Empty text is returned as it is; only an object with none of the three
// fails.
std::string UiDriver::TextOf(std::string_view path) const {
  SceneObject& o = Find(path);
  if (auto field = o.GetComponent<InputField>()) return field->GetText();
  if (auto button = o.GetComponent<Button>()) return button->Label();
  if (auto text = o.GetComponent<Text>()) return text->GetText();
  Fail("'" + std::string(path) + "' shows no text.");
}

// False means a control that can't be pressed now; an object that is no Selectable throws instead.
bool UiDriver::Interactable(std::string_view path) const {
  auto selectable = Find(path).GetComponent<Selectable>();
  if (!selectable) Fail("'" + std::string(path) + "' is no control.");
  return selectable->IsPressable();
}

std::string UiDriver::Outline() const { return UI::Outline(); }

}  // namespace Platform::UI::Testing
