/*
 * Checks the view stack with real scene components: single initialisation, stack order, event
 * routing, and what happens to views that throw or are destroyed. A recording view stands in for
 * the account views, and the tests compare the stack by identity through raw pointers.
 */
#include <gtest/gtest.h>

#include "accounts/ui/view_manager.h"
#include "platform/base/errors.h"
#include "platform/engine/engine.h"
#include "testing/log_capture.h"
#include "testing/test_engine.h"

namespace Korvane::Services::Accounts::Utils::UI {
namespace {

using Platform::Testing::TestEngine;

// Counts initialisations and records events, and otherwise keeps the base behaviour, which the
// tests are about. The event is recorded before the optional throw, so a failing view still shows
// that it was asked.
class TestView : public BaseUIView {
 public:
  void InitView() override {
    ++inits;
    BaseUIView::InitView();
  }
  bool OnEvent(NavigationEvent e) override {
    events.push_back(e);
    if (fail) throw Platform::InvalidOperationException("view broke");
    return BaseUIView::OnEvent(e);
  }
  int inits = 0;
  bool fail = false;
  std::vector<NavigationEvent> events;
};

class ViewStackTest : public ::testing::Test {
 protected:
  std::shared_ptr<TestView> View(const std::string& name, bool active = true) {
    auto object = Platform::SceneObject::Create(name);
    // Set before the component is added: on an inactive object the creation hook does not run yet,
    // which lets a test make a hide or a show the first call.
    object->SetActive(active);
    return object->AddComponent<TestView>();
  }
  std::vector<IView*> Stack() {
    std::vector<IView*> out;
    for (const auto& v : ViewManager::ShowingViews()) out.push_back(v.get());
    return out;
  }

  TestEngine engine;
  Platform::Testing::LogCapture log;
};

TEST_F(ViewStackTest, AViewInitialisesOnceAtTheFirstOfCreationShowAndHide) {
  auto created = View("Created");
  EXPECT_EQ(created->inits, 1);
  auto hidden_first = View("HiddenFirst", false);
  EXPECT_EQ(hidden_first->inits, 0);
  // A hide before any show still initialises the view, and finds no stack entry to remove.
  hidden_first->HideView({});
  EXPECT_EQ(hidden_first->inits, 1);
  EXPECT_FALSE(hidden_first->Object()->ActiveSelf());
  EXPECT_TRUE(ViewManager::IsViewStackEmpty());
  hidden_first->ShowView({});  // its creation hook now finds it initialised
  EXPECT_EQ(hidden_first->inits, 1);
  EXPECT_TRUE(hidden_first->Active());
}

TEST_F(ViewStackTest, ShowsPushEveryTimeAndOneHideTakesEveryEntryOff) {
  auto a = View("A"), b = View("B");
  a->ShowView({});
  b->ShowView({});
  // The second show of A adds an entry instead of moving the old one, giving A, B, A; the single
  // hide below removes both.
  a->ShowView({});
  EXPECT_EQ(Stack(), (std::vector<IView*>{a.get(), b.get(), a.get()}));
  a->HideView({});
  EXPECT_EQ(Stack(), std::vector<IView*>{b.get()});
  EXPECT_FALSE(a->Active());
  EXPECT_FALSE(a->Object()->ActiveSelf());
  EXPECT_EQ(ViewManager::PeekView().get(), b.get());
  EXPECT_EQ(ViewManager::PopView().get(), b.get());
  EXPECT_THROW(ViewManager::PopView(), Platform::InvalidOperationException);
  EXPECT_THROW(ViewManager::PeekView(), Platform::InvalidOperationException);
}

TEST_F(ViewStackTest, BackHidesTheViewShownLastAndOtherEventsStopThereChangingNothing) {
  auto a = View("A"), b = View("B"), persistent = View("Persistent");
  a->ShowView({});
  b->ShowView({});
  // B is on top and its base handler consumes Home without acting on it, so the stack stays the
  // same and A is not asked.
  EXPECT_TRUE(ViewManager::RunNavigationEvent(NavigationEvent::Home));
  EXPECT_EQ(Stack(), (std::vector<IView*>{a.get(), b.get()}));
  EXPECT_TRUE(a->events.empty());
  EXPECT_TRUE(ViewManager::RunNavigationEvent(NavigationEvent::Back));
  EXPECT_FALSE(b->Active());
  EXPECT_TRUE(a->Active());
  EXPECT_TRUE(ViewManager::RunNavigationEvent(NavigationEvent::Back));
  // The two Backs before this hid B and then A. With no showing and no persistent view left,
  // nobody consumes the third.
  EXPECT_FALSE(ViewManager::RunNavigationEvent(NavigationEvent::Back));

  // With the stack empty the persistent views get it, in the order added, each once.
  ViewManager::AddPersistView(persistent);
  // The second add is ignored, which the single recorded Home below confirms.
  ViewManager::AddPersistView(persistent);
  ViewManager::RemovePersistView(a.get());  // not held: nothing changes
  EXPECT_TRUE(ViewManager::ExistPersistView(persistent.get()));
  EXPECT_TRUE(ViewManager::RunNavigationEvent(NavigationEvent::Home));
  EXPECT_EQ(persistent->events, std::vector<NavigationEvent>{NavigationEvent::Home});
}

TEST_F(ViewStackTest, AViewThatThrowsIsLoggedAndPassedOver) {
  auto a = View("A"), b = View("B");
  a->ShowView({});
  b->ShowView({});
  b->fail = true;
  // B throws before its base handler runs, so it stays active; the pass goes on to A, which hides.
  EXPECT_TRUE(ViewManager::RunNavigationEvent(NavigationEvent::Back));
  EXPECT_EQ(log.Count(Platform::LogType::Exception, "view broke"), 1u);
  EXPECT_FALSE(a->Active());  // the one below consumed it
  EXPECT_TRUE(b->Active());
}

TEST_F(ViewStackTest, ADestroyedViewLeavesTheStackAndThePersistentList) {
  auto a = View("A"), b = View("B");
  a->ShowView({});
  b->ShowView({});
  ViewManager::AddPersistView(b);
  // B is on both lists here. The stack drops it as soon as it is no longer alive, while its
  // OnDestroy follows with the frame run further down.
  Platform::Engine::Destroy(b->Object());
  // Gone at once, before its teardown at the end of the frame.
  EXPECT_EQ(Stack(), std::vector<IView*>{a.get()});
  // A is now the top view and consumes the event, so the pass ends before the persistent list.
  EXPECT_TRUE(ViewManager::RunNavigationEvent(NavigationEvent::Back));
  EXPECT_TRUE(b->events.empty());
  engine.RunFrames(1);
  EXPECT_FALSE(ViewManager::ExistPersistView(b.get()));
  EXPECT_TRUE(ViewManager::IsViewStackEmpty());
}

}  // namespace
}  // namespace Korvane::Services::Accounts::Utils::UI
