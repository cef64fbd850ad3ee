/*
 * Exercises the messenger with a recording Window and its callback for OpenLoginView. The tests
 * follow listeners through their life: added, refused on a wrong signature, run and removed. They
 * also pin down which list a broadcast uses when listeners change while it runs, or before a
 * queued one gets its turn. MessageOf turns an exception into a string, so its type and text can
 * be compared at once, and HeldLoom takes the place of the main thread but runs nothing by itself.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "accounts/sdk/ui_hubs/event_system.h"
#include "testing/test_engine.h"

namespace Korvane::Services::Accounts::Utils {
namespace {

using Sdk::UI::NewUIEventEnum;

// Shares the value 3 with NewUIEventEnum::OpenLoginView, to show that the number alone names an
// event.
enum class OtherEvents : int32_t { SameAsOpenLoginView = 3 };

struct Window {
  void OpenLoginView(const std::string& account) { opened.push_back(account); }
  std::vector<std::string> opened;
};

using AccountCallback = EventSystem::Callback<std::string>;

// A runner that keeps what it is handed until the test runs it.
class HeldLoom : public ILoom {
 public:
  void RunOnMainThread(std::function<void()> action, float delayTime) override {
    delays.push_back(delayTime);
    actions.push_back(std::move(action));
  }
  // ILoom demands an override, but no broadcast calls it.
  void RunAsyncThread(std::function<void()>) override {}
  std::vector<std::function<void()>> actions;
  std::vector<float> delays;
};

// Gives type and message as one string. When f throws nothing, the text returned equals no
// expected message, so a missing error fails the comparison; an exception outside
// Platform::Exception passes through.
template <typename F>
std::string MessageOf(F f) {
  try {
    f();
  } catch (const Platform::Exception& e) {
    return std::string(e.TypeName()) + ": " + e.Message();
  }
  return "(nothing thrown)";
}

class EventSystemTest : public ::testing::Test {
 protected:
  Platform::Testing::TestEngine engine;
  Window window;
  // Holds the address of window, so window is declared before it and both live as long as the
  // fixture.
  AccountCallback open = AccountCallback::Of<&Window::OpenLoginView>(&window);
};

TEST_F(EventSystemTest, ListenersOfOneEventShareTheirSignatureAndAMismatchChangesNothing) {
  // Nobody listens: nothing happens, on the main thread or not.
  EXPECT_NO_THROW(EventSystem::Broadcast(NewUIEventEnum::CloseLoginView));
  // No runner is installed, yet this does not throw: the missing list is noticed before the runner
  // is asked for.
  EXPECT_NO_THROW(EventSystem::BroadcastOnMainThread(NewUIEventEnum::CloseLoginView));

  EventSystem::AddListener(NewUIEventEnum::OpenLoginView, open);
  EXPECT_EQ(MessageOf([] { EventSystem::Broadcast(NewUIEventEnum::OpenLoginView); }),
            "BroadcastException: Broadcasting message \"3\" but listeners have a different signature than the "
            "broadcaster.");
  EXPECT_EQ(MessageOf([] { EventSystem::AddListener(NewUIEventEnum::OpenLoginView, EventSystem::Callback<>([] {})); }),
            "ListenerException: Attempting to add listener with inconsistent signature for event type 3. Current "
            "listeners have type Callback<string> and listener being added has type Callback");
  EXPECT_EQ(MessageOf([] {
              EventSystem::RemoveListener(NewUIEventEnum::OpenLoginView, EventSystem::Callback<int32_t>([](int32_t) {}));
            }),
            "ListenerException: Attempting to remove listener with inconsistent signature for event type 3. Current "
            "listeners have type Callback<string> and listener being removed has type Callback<int32>");
  EXPECT_TRUE(window.opened.empty());

  // The registered one is still there; a member of another enumeration with the same value
  // names the same event.
  EventSystem::Broadcast(OtherEvents::SameAsOpenLoginView, std::string("a@b.c"));
  EXPECT_EQ(window.opened, std::vector<std::string>{"a@b.c"});
}

TEST_F(EventSystemTest, RemovingTakesTheLastEqualRegistrationAndTheLastOneTakesTheEvent) {
  EXPECT_EQ(MessageOf([&] { EventSystem::RemoveListener(NewUIEventEnum::OpenLoginView, open); }),
            "ListenerException: Attempting to remove listener for type \"3\" but Messenger doesn't know about this "
            "event type.");
  EventSystem::AddListener(NewUIEventEnum::OpenLoginView, open);
  // Equal registrations are not merged, so one broadcast now calls the window twice.
  EventSystem::AddListener(NewUIEventEnum::OpenLoginView, open);
  EventSystem::Broadcast(NewUIEventEnum::OpenLoginView, std::string("x"));
  EXPECT_EQ(window.opened.size(), 2u);

  // A callback made anew for the same object and function removes one registration.
  EventSystem::RemoveListener(NewUIEventEnum::OpenLoginView, AccountCallback::Of<&Window::OpenLoginView>(&window));
  EventSystem::Broadcast(NewUIEventEnum::OpenLoginView, std::string("y"));
  // Two calls from the first broadcast and one from the second: a single registration was removed.
  EXPECT_EQ(window.opened.size(), 3u);
  // Removing a callback that the list lacks is no error as long as the signature fits; the list
  // keeps its content.
  EventSystem::RemoveListener(NewUIEventEnum::OpenLoginView, AccountCallback([](const std::string&) {}));  // unequal
  EXPECT_TRUE(EventSystem::HasListeners(NewUIEventEnum::OpenLoginView));
  EventSystem::RemoveListener(NewUIEventEnum::OpenLoginView, open);
  EXPECT_FALSE(EventSystem::HasListeners(NewUIEventEnum::OpenLoginView));
  // Unlike the unequal callback above, this throws, because the event itself has left the table.
  EXPECT_NE(MessageOf([&] { EventSystem::RemoveListener(NewUIEventEnum::OpenLoginView, open); })
                .find("doesn't know about this event type"),
            std::string::npos);
}

TEST_F(EventSystemTest, ABroadcastRunsTheListAsItBeganAndStopsAtAFailingListener) {
  // The password sign-in's close listener removes itself from both close events; the
  // window's listener after it still runs this time, and alone the next.
  std::vector<std::string> ran;
  // Declared empty first so that the lambda can capture it by reference and, when it runs, name
  // the very callback that holds it.
  EventSystem::Callback<> core;
  core = EventSystem::Callback<>([&] {
    ran.push_back("core");
    EventSystem::RemoveListener(NewUIEventEnum::CloseCloudSaveView, core);
    EventSystem::RemoveListener(NewUIEventEnum::CloseLoginView, core);
  });
  EventSystem::AddListener(NewUIEventEnum::CloseCloudSaveView, core);
  EventSystem::AddListener(NewUIEventEnum::CloseLoginView, core);
  EventSystem::AddListener(NewUIEventEnum::CloseLoginView, EventSystem::Callback<>([&] { ran.push_back("window"); }));
  EventSystem::Broadcast(NewUIEventEnum::CloseLoginView);
  EventSystem::Broadcast(NewUIEventEnum::CloseLoginView);
  EXPECT_EQ(ran, (std::vector<std::string>{"core", "window", "window"}));
  // This event was never broadcast; core was its only listener and removed itself while handling
  // the other one.
  EXPECT_FALSE(EventSystem::HasListeners(NewUIEventEnum::CloseCloudSaveView));

  EventSystem::AddListener(NewUIEventEnum::AddUseAccount, AccountCallback([](const std::string&) {
                             throw Platform::InvalidOperationException("list full");
                           }));
  EventSystem::AddListener(NewUIEventEnum::AddUseAccount, AccountCallback([&](const std::string&) { ran.push_back("after"); }));
  EXPECT_THROW(EventSystem::Broadcast(NewUIEventEnum::AddUseAccount, std::string("a")), Platform::InvalidOperationException);
  // No "after": the exception left the loop at the first listener.
  EXPECT_EQ(ran.back(), "window");
}

TEST_F(EventSystemTest, AMainThreadBroadcastGoesThroughTheRunnerWithTheListAsItWas) {
  EventSystem::AddListener(NewUIEventEnum::OpenLoginView, open);
  EXPECT_EQ(MessageOf([] { EventSystem::BroadcastOnMainThread(NewUIEventEnum::OpenLoginView, std::string("a")); }),
            "LoomException: Loom is null,please set loom .");
  auto loom = std::make_shared<HeldLoom>();
  EventSystem::SetLoom(loom);
  EventSystem::BroadcastOnMainThread(NewUIEventEnum::OpenLoginView, std::string("a"));
  EXPECT_TRUE(window.opened.empty());
  // The queued action shares ownership of the list it was made with, so this removal neither
  // empties nor frees it.
  EventSystem::RemoveListener(NewUIEventEnum::OpenLoginView, open);
  ASSERT_EQ(loom->actions.size(), 1u);
  EXPECT_EQ(loom->delays, std::vector<float>{0});
  loom->actions[0]();
  EXPECT_EQ(window.opened, std::vector<std::string>{"a"});
}

TEST_F(EventSystemTest, CharacterTextsReachStringListeners) {
  EventSystem::AddListener(NewUIEventEnum::OpenLoginView, open);
  char typed[] = "b@c.de";
  const char* none = nullptr;
  // Arrays and pointers of char become std::string before the signature is built; otherwise it
  // would not match Callback<std::string> and the broadcast would throw.
  EventSystem::Broadcast(NewUIEventEnum::OpenLoginView, "a@b.cd");
  EventSystem::Broadcast(NewUIEventEnum::OpenLoginView, typed);
  EventSystem::Broadcast(NewUIEventEnum::OpenLoginView, static_cast<const char*>(typed));
  EventSystem::Broadcast(NewUIEventEnum::OpenLoginView, none);
  auto loom = std::make_shared<HeldLoom>();
  EventSystem::SetLoom(loom);
  {
    // Goes out of scope before the action runs, so a runner that kept only the pointer would read
    // a dead array.
    char held[] = "later@b.cd";
    EventSystem::BroadcastOnMainThread(NewUIEventEnum::OpenLoginView, held);
    held[0] = 'X';  // the runner holds its own copy of the text
  }
  ASSERT_EQ(loom->actions.size(), 1u);
  loom->actions[0]();
  EXPECT_EQ(window.opened, (std::vector<std::string>{"a@b.cd", "b@c.de", "b@c.de", "", "later@b.cd"}));
}

}  // namespace
}  // namespace Korvane::Services::Accounts::Utils
