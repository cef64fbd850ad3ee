// The views of the account window and the stack of those showing. Every view (the login,
// register, verification, password, information and e-mail views, the window itself) is a
// scene component derived from BaseUIView: it initialises once, at the first of its creation,
// first show and first hide; showing makes its object active and puts it on the stack, hiding
// takes every entry of it off and makes the object inactive. ViewManager offers a navigation
// event (Back, ...) to the showing views from the top down, then to the persistent views.
//
//   class LoginView : public BaseUIView {
//     void InitView() override { ...find parts, wire handlers...; BaseUIView::InitView(); }
//   };
//   view->ShowView({});
//   ViewManager::RunNavigationEvent(NavigationEvent::Back);    // hides the view shown last
//
// A view leaves the stack and the persistent list when it is destroyed; the stack holds views
// weakly, so a view that went is never offered an event. Main thread only.
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/scene_object.h"

namespace Korvane::Services::Accounts::Utils::UI {

enum class NavigationEvent : int32_t { Back = 0, Home = 1, Click = 2, Left = 3, Right = 4, Up = 5, Down = 6 };

// A view's arguments: empty for every opener but the change-password view's, which passes
// its options.
using ViewArgs = std::vector<std::any>;

class IView {
 public:
  virtual ~IView() = default;
  // Whether the view counts as shown.
  virtual bool Active() const = 0;
  virtual void SetActive(bool value) = 0;
  virtual void ShowView(const ViewArgs& objects) = 0;
  virtual void HideView(const ViewArgs& objects) = 0;
  // True when the view consumed the event.
  virtual bool OnEvent(NavigationEvent navigationEvent) = 0;
};

class BaseUIView : public Platform::Component, public IView {
 public:
  bool Active() const override { return active_; }
  void SetActive(bool value) override { active_ = value; }
  bool HasInitView() const { return hasInitView; }

  // Subclasses find their parts and wire their handlers, then call this.
  virtual void InitView();
  // Active, initialised, on the stack, object active (in that order).
  void ShowView(const ViewArgs& objects) override;
  // Not active, initialised, off the stack, object inactive.
  void HideView(const ViewArgs& objects) override;
  // Back hides the view; every event counts as handled.
  bool OnEvent(NavigationEvent navigationEvent) override;

 protected:
  // The creation hook: initialises the view unless a show or hide already did.
  void OnCreate() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<IView> Self();

  bool active_ = false;
  bool hasInitView = false;
};

class ViewManager {
 public:
  // Pushes the view, also when it is on the stack already.
  static void PushView(const std::shared_ptr<IView>& view);
  // The top view, taken off; InvalidOperationException on an empty stack.
  static std::shared_ptr<IView> PopView();
  // The top view; InvalidOperationException on an empty stack.
  static std::shared_ptr<IView> PeekView();
  // Takes every entry of view off; the others keep their order.
  static void RemoveView(const IView* view);
  static bool ExistPersistView(const IView* view);
  // Appends the view unless it is held already.
  static void AddPersistView(const std::shared_ptr<IView>& view);
  static void RemovePersistView(const IView* view);
  // Offers the event to the showing views from the top down, then to the persistent ones in
  // order, until one consumes it; a view that throws is logged and passed over. False when
  // none consumed it.
  static bool RunNavigationEvent(NavigationEvent navigationEvent);
  static bool IsViewStackEmpty();

  // The showing views, the top one last (for tests and tools).
  static std::vector<std::shared_ptr<IView>> ShowingViews();
  static std::vector<std::shared_ptr<IView>> PersistViews();
};

}  // namespace Korvane::Services::Accounts::Utils::UI
