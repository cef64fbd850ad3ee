/*
 * Keeps two process-wide lists of views, the stack of showing ones and the persistent ones, and
 * routes navigation events through them. Views enter and leave the stack through their own
 * ShowView, HideView and OnDestroy. Both lists hold weak entries, and reading them through LiveOf
 * first drops the dead ones. An event pass works on a copy with strong pointers, so a handler may
 * show, hide or destroy views while it runs.
 */
#include "accounts/ui/view_manager.h"

#include <algorithm>

#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/base/process_state.h"

namespace Korvane::Services::Accounts::Utils::UI {
namespace {

using Entries = std::vector<std::weak_ptr<IView>>;

struct Views {
  Entries showing;  // the top one last
  Entries persist;
};

// Built at first use, so code running during static initialisation finds the lists ready.
Views& State() {
  static Views views;
  return views;
}

const bool registered = Platform::ProcessState::Register(
    "accounts.view_manager", [] { State() = Views{}; }, Platform::ProcessState::kFeatures);

// A view still there: not let go of, and (a component) not destroyed.
std::shared_ptr<IView> Live(const std::weak_ptr<IView>& entry) {
  auto view = entry.lock();
  if (!view) return nullptr;
  // Somebody's shared pointer can keep a destroyed component in memory, so a successful lock is
  // not enough. A view that is no component counts as live as long as it can be locked.
  if (auto* component = dynamic_cast<Platform::Component*>(view.get()); component && !component->IsAlive())
    return nullptr;
  return view;
}

std::vector<std::shared_ptr<IView>> LiveOf(Entries& entries) {
  std::erase_if(entries, [](const auto& e) { return !Live(e); });
  std::vector<std::shared_ptr<IView>> out;
  for (const auto& e : entries) out.push_back(e.lock());
  return out;
}

// A throwing handler skips the assignment, so handled stays false and the next view gets the
// event.
void Offer(const std::vector<std::shared_ptr<IView>>& views, NavigationEvent navigationEvent, bool& handled) {
  for (const auto& view : views) {
    if (handled) return;
    if (!Live(view)) continue;  // gone during this pass
    try {
      handled = view->OnEvent(navigationEvent);
    } catch (...) {
      Platform::Log::Exception(std::current_exception(), "A view's navigation handler");
    }
  }
}

}  // namespace

// ---- BaseUIView ----

std::shared_ptr<IView> BaseUIView::Self() {
  // The component and the view interface are unrelated bases, so this needs a dynamic cast across
  // them.
  return std::dynamic_pointer_cast<IView>(shared_from_this());
}

// An override that does not end up here leaves the flag false, and the view would be initialised
// again at the next show or hide.
void BaseUIView::InitView() { hasInitView = true; }

void BaseUIView::OnCreate() {
  if (!hasInitView) InitView();
}

void BaseUIView::ShowView(const ViewArgs&) {
  SetActive(true);
  if (!hasInitView) InitView();
  ViewManager::PushView(Self());
  // Activating comes last: it can set off the creation hook, which by now finds the view
  // initialised and does nothing.
  Object()->SetActive(true);
}

void BaseUIView::HideView(const ViewArgs&) {
  SetActive(false);
  if (!hasInitView) InitView();
  ViewManager::RemoveView(this);
  Object()->SetActive(false);
}

bool BaseUIView::OnEvent(NavigationEvent navigationEvent) {
  if (navigationEvent == NavigationEvent::Back) HideView({});
  return true;
}

void BaseUIView::OnDestroy() {
  ViewManager::RemoveView(this);
  ViewManager::RemovePersistView(this);
}

// ---- ViewManager ----

void ViewManager::PushView(const std::shared_ptr<IView>& view) {
  (void)registered;
  if (view) State().showing.push_back(view);
}

std::shared_ptr<IView> ViewManager::PeekView() {
  auto views = LiveOf(State().showing);
  if (views.empty()) throw Platform::InvalidOperationException("Stack empty.");
  return views.back();
}

std::shared_ptr<IView> ViewManager::PopView() {
  auto top = PeekView();
  // PeekView has just pruned the list, so its last entry is the view being returned.
  State().showing.pop_back();
  return top;
}

// Expired entries go as well. From A, B, A, removing A leaves B.
void ViewManager::RemoveView(const IView* view) {
  // A new list: a pass walking the old one is not disturbed.
  Entries next;
  for (const auto& e : State().showing)
    if (auto v = e.lock(); v && v.get() != view) next.push_back(e);
  State().showing = std::move(next);
}

bool ViewManager::ExistPersistView(const IView* view) {
  for (const auto& v : LiveOf(State().persist))
    if (v.get() == view) return true;
  return false;
}

void ViewManager::AddPersistView(const std::shared_ptr<IView>& view) {
  if (view && !ExistPersistView(view.get())) State().persist.push_back(view);
}

void ViewManager::RemovePersistView(const IView* view) {
  std::erase_if(State().persist, [view](const auto& e) {
    auto v = e.lock();
    return !v || v.get() == view;
  });
}

bool ViewManager::RunNavigationEvent(NavigationEvent navigationEvent) {
  auto showing = LiveOf(State().showing);
  // A view pushed twice appears twice here, and is offered the event again if it declined the
  // first time. The persistent list is read after this pass, so views added by a handler during it
  // are included.
  std::reverse(showing.begin(), showing.end());
  bool handled = false;
  Offer(showing, navigationEvent, handled);
  if (!handled) Offer(LiveOf(State().persist), navigationEvent, handled);
  return handled;
}

bool ViewManager::IsViewStackEmpty() { return LiveOf(State().showing).empty(); }

std::vector<std::shared_ptr<IView>> ViewManager::ShowingViews() { return LiveOf(State().showing); }
std::vector<std::shared_ptr<IView>> ViewManager::PersistViews() { return LiveOf(State().persist); }

}  // namespace Korvane::Services::Accounts::Utils::UI
