/*
 * Drives the bridge end to end against the fake Android side, which plays Java and records what
 * reaches it. The fixture scripts two fake classes; a test then calls through JavaClass,
 * JavaObject or JavaProxy and compares both the C++ result and the fake's records of calls,
 * references and messages. Work posted to other threads needs a wait before its effects are read:
 * RunUntil runs the engine until a condition holds, and WaitUntilIdle lets the fake's threads
 * finish.
 */
#include "platform/android/java_bridge.h"

#include <atomic>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "platform/android/fake_android.h"
#include "platform/async/main_thread.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "testing/log_capture.h"
#include "testing/test_engine.h"

namespace Platform::Android {
namespace {

using Testing::TestEngine;

// Runs fn on a plain (not attached) thread and waits for it.
template <typename F>
void OnPlainThread(F fn) {
  // Joining keeps fn's captures valid and brings its expectations in before the test goes on.
  std::thread thread(fn);
  thread.join();
}

// The members outlive TearDown, which drains the fake's threads while the engine still exists.
// fake_ is bound before SetUp calls Install, so the reference relies on Install keeping the same
// FakeAndroid object.
class BridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeAndroid::Install();
    // echo returns its first argument unchanged, so a test can send a value out and back; boom
    // fails by a scripted Java exception, crash by a plain C++ one.
    fake_.Class("com.x.Util")
        .OnStatic("echo", [](FakeCallContext& c) { return c.Arg(0); })
        .OnStatic("boom", [](FakeCallContext& c) { c.Throw("java.lang.IllegalStateException", "bad state"); })
        .OnStatic("crash", []() -> FakeValue { throw std::runtime_error("native bug"); })
        .OnStatic("make", [](FakeCallContext& c) { return c.Fake().NewObject("com.x.Thing"); })
        .StaticField("LIMIT", 7);
    fake_.Class("com.x.Thing").Field("size", 3).On("name", "thing");
  }
  void TearDown() override { fake_.WaitUntilIdle(); }

  TestEngine engine_;
  FakeAndroid& fake_ = FakeAndroid::Get();
};

// Sends values out and back through echo, so the requested result type decides the conversion: the
// same 42 comes back as int32_t or int64_t.
TEST_F(BridgeTest, ValuesCrossWithTheirJavaTypes) {
  JavaClass util("com.x.Util");
  EXPECT_EQ(util.CallStatic<int32_t>("echo", 42), 42);
  EXPECT_EQ(util.CallStatic<int64_t>("echo", 42), 42);  // int widens to long
  EXPECT_EQ(util.CallStatic<int64_t>("echo", int64_t{1} << 40), int64_t{1} << 40);
  EXPECT_TRUE(util.CallStatic<bool>("echo", true));
  EXPECT_DOUBLE_EQ(util.CallStatic<double>("echo", 2.5f), 2.5);
  EXPECT_EQ(util.CallStatic<std::string>("echo", "text"), "text");
  // A null text reads as "" when a plain string is asked for; the optional form keeps null apart
  // from empty.
  EXPECT_EQ(util.CallStatic<std::string>("echo", JavaValue::NullText()), "");
  EXPECT_EQ(util.CallStatic<std::optional<std::string>>("echo", JavaValue::NullText()), std::nullopt);
  std::vector<std::string> texts{"a", "b"};
  EXPECT_EQ(util.CallStatic<std::vector<std::string>>("echo", texts), texts);
  EXPECT_EQ(util.CallStatic<std::shared_ptr<JavaObject>>("echo", nullptr), nullptr);
  // The arguments are recorded as the fake saw them.
  auto calls = fake_.Calls("com.x.Util", "echo");
  // Ten echo calls were made above, recorded in order: index 1 is the int 42 asked back as a long,
  // 2 the 64-bit value, 6 the first null text.
  ASSERT_EQ(calls.size(), 10u);
  EXPECT_EQ(calls[1].args[0].GetKind(), FakeValue::Kind::Int);
  EXPECT_EQ(calls[2].args[0].GetKind(), FakeValue::Kind::Long);
  EXPECT_TRUE(calls[6].args[0].IsNull());
  EXPECT_TRUE(calls[0].on_main_thread);

  // An answer of another kind does not fit the signature asked for.
  try {
    util.CallStatic<bool>("echo", "not a bool");
    FAIL();
  } catch (const JavaException& e) {
    EXPECT_TRUE(e.Is(JavaErrors::kNoSuchMethod)) << e.Message();
  }
}

TEST_F(BridgeTest, ObjectsFieldsAndConstructors) {
  JavaClass util("com.x.Util");
  auto thing = util.CallStatic<std::shared_ptr<JavaObject>>("make");
  ASSERT_NE(thing, nullptr);
  EXPECT_EQ(thing->Call<std::string>("name"), "thing");
  EXPECT_EQ(thing->Get<int32_t>("size"), 3);
  thing->Set("size", 5);
  EXPECT_EQ(thing->Get<int32_t>("size"), 5);
  EXPECT_EQ(util.GetStatic<int32_t>("LIMIT"), 7);
  util.SetStatic("LIMIT", 9);
  EXPECT_EQ(fake_.Class("com.x.Util").GetStaticField("LIMIT"), FakeValue(9));
  EXPECT_EQ(thing->GetClass().Name(), "com.x.Thing");
  EXPECT_NE(thing->Call<std::string>("toString").find("com.x.Thing@"), std::string::npos);

  // An object passed back to Java is the same fake object.
  fake_.Class("com.x.Util").OnStatic("same", [&](FakeCallContext& c) {
    return c.Object(0) == c.Object(1);
  });
  auto again = util.CallStatic<std::shared_ptr<JavaObject>>("echo", thing);
  // thing and again are separate handles; the handler compares the fake objects behind them.
  EXPECT_TRUE(util.CallStatic<bool>("same", thing, again));

  int constructed = 0;
  fake_.Class("com.x.Box").OnConstruct([&](FakeCallContext& c) {
    ++constructed;
    c.Self().SetField("label", c.Text(0));
  });
  auto box = JavaObject::New("com.x.Box", "hello");
  EXPECT_EQ(constructed, 1);
  EXPECT_EQ(box->Get<std::string>("label"), "hello");

  try {
    thing->Get<int32_t>("missing");
    FAIL();
  } catch (const JavaException& e) {
    EXPECT_TRUE(e.Is(JavaErrors::kNoSuchField));
  }
}

// A table of failing calls. A case passes only if it throws JavaException with the exact class and
// message; an exception of another type escapes the catch and fails the test.
TEST_F(BridgeTest, JavaExceptionsCarryClassAndMessage) {
  struct Case {
    const char* name;
    std::function<void()> call;
    std::string java_class;
    std::string message;
  };
  std::vector<Case> cases = {
      {"missing class", [] { JavaClass("com.x.Nothing"); }, "java.lang.ClassNotFoundException",
       "com.x.Nothing"},
      {"missing static", [] { JavaClass("com.x.Util").CallStatic("nope"); },
       "java.lang.NoSuchMethodError", "no static method with name='nope' in class com.x.Util"},
      {"missing instance method",
       [] { JavaClass("com.x.Util").CallStatic<std::shared_ptr<JavaObject>>("make")->Call("nope"); },
       "java.lang.NoSuchMethodError", "no non-static method with name='nope' in class com.x.Thing"},
      {"handler throws", [] { JavaClass("com.x.Util").CallStatic("boom"); },
       "java.lang.IllegalStateException", "bad state"},
      {"handler fails in C++", [] { JavaClass("com.x.Util").CallStatic("crash"); },
       "java.lang.RuntimeException", "native bug"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.call();
      ADD_FAILURE() << "no exception";
    } catch (const JavaException& e) {
      EXPECT_EQ(e.JavaClassName(), c.java_class);
      EXPECT_EQ(e.JavaMessage(), c.message);
      EXPECT_EQ(e.Message(), c.java_class + ": " + c.message);
      EXPECT_NE(dynamic_cast<const Platform::Exception*>(&e), nullptr);
    }
  }
  // Looked up by method name alone. The call is recorded although it failed, with the class of the
  // error.
  auto boom = fake_.Calls("boom");
  ASSERT_EQ(boom.size(), 1u);
  EXPECT_EQ(boom[0].error_class, "java.lang.IllegalStateException");
}

// Counts references on the fake's side: open ones must return to 0 and released ones grow by
// exactly one per reference taken.
TEST_F(BridgeTest, HandlesReleaseTheirReferencesAlsoOnError) {
  {
    JavaClass util("com.x.Util");
    EXPECT_THROW(util.CallStatic("boom"), JavaException);
  }
  auto counts = fake_.References("com.x.Util");
  EXPECT_EQ(counts.classes_open, 0u);
  EXPECT_EQ(counts.classes_released, 1u);

  auto thing = JavaClass("com.x.Util").CallStatic<std::shared_ptr<JavaObject>>("make");
  EXPECT_EQ(fake_.References("com.x.Thing").objects_open, 1u);
  EXPECT_NE(thing->GetRawObject(), 0u);
  // This call makes the handle take a class reference as well, which Dispose must also give back.
  EXPECT_NE(thing->GetRawClass(), 0u);
  thing->Dispose();
  thing->Dispose();  // idempotent
  EXPECT_EQ(thing->GetRawObject(), 0u);
  EXPECT_EQ(thing->GetRawClass(), 0u);
  EXPECT_THROW(thing->Call("name"), ObjectDisposedException);
  counts = fake_.References("com.x.Thing");
  EXPECT_EQ(counts.objects_open, 0u);
  EXPECT_EQ(counts.objects_released, 1u);
  EXPECT_EQ(counts.classes_open, 0u);  // the class reference GetRawClass took went with it

  // Dropping the last pointer releases too.
  JavaClass("com.x.Util").CallStatic<std::shared_ptr<JavaObject>>("make");
  // One release came from Dispose above and one from the unused result here; the class temporaries
  // are gone too.
  EXPECT_EQ(fake_.References("com.x.Thing").objects_released, 2u);
  EXPECT_EQ(fake_.OpenReferences(), 0u);
}

TEST_F(BridgeTest, OtherThreadsMustAttachFirst) {
  OnPlainThread([] {
    EXPECT_THROW(JavaClass("com.x.Util"), JavaThreadNotAttachedException);

    ASSERT_EQ(JavaBridge::AttachCurrentThread(), 0);
    EXPECT_EQ(JavaClass("com.x.Util").CallStatic<int32_t>("echo", 1), 1);
    EXPECT_EQ(JavaBridge::DetachCurrentThread(), 0);

    EXPECT_THROW(JavaClass("com.x.Util"), JavaThreadNotAttachedException);
  });
  auto refused = fake_.RefusedCalls();
  // The calls before attaching and after detaching were refused; the one between went through.
  ASSERT_EQ(refused.size(), 2u);
  EXPECT_EQ(refused[0].kind, FakeCallKind::FindClass);
  EXPECT_EQ(refused[0].class_name, "com.x.Util");
  EXPECT_FALSE(refused[0].on_main_thread);

  // A failed attach leaves the thread unattached.
  fake_.SetAttachStatus(-1);
  OnPlainThread([] {
    EXPECT_EQ(JavaBridge::AttachCurrentThread(), -1);
    EXPECT_THROW(JavaClass("com.x.Util"), JavaThreadNotAttachedException);
  });
  fake_.SetAttachThrows(true);
  // Attaching fails here by a Java exception instead of a status. No Java call follows, so this
  // thread adds nothing to the refused list.
  OnPlainThread([] { EXPECT_THROW(JavaBridge::AttachCurrentThread(), JavaException); });

  // The main thread and the fake Java threads need no attach; none of them was attached.
  EXPECT_NO_THROW(JavaClass("com.x.Util"));
  std::atomic<bool> done{false};
  fake_.RunOnJavaThread([&] {
    JavaClass("com.x.Util");
    done = true;
  });
  ASSERT_TRUE(fake_.WaitUntilIdle());
  EXPECT_TRUE(done);
  for (const auto& event : fake_.AttachEvents()) EXPECT_FALSE(event.on_main_thread);
  // Two refusals from the first thread plus one from the thread whose attach returned -1.
  EXPECT_EQ(fake_.RefusedCalls().size(), 3u);
}

TEST_F(BridgeTest, ProxiesAreCalledOnTheUiThread) {
  // A Java method that runs its Runnable later on the UI thread, as Activity.runOnUiThread does.
  fake_.Class("com.x.Util").OnStatic("post", [](FakeCallContext& c) {
    auto runnable = c.Proxy(0, "java.lang.Runnable");
    // The task can run after this handler has returned, so it captures the fake and the runnable
    // instead of c.
    c.Fake().RunOnUiThread([&fake = c.Fake(), runnable] { fake.InvokeProxy(runnable, "run"); });
  });
  // ran is set last in the proxy: once the main thread sees it true, the writes to the plain
  // variables ran_on and echoed are visible too.
  std::atomic<bool> ran{false};
  std::thread::id ran_on;
  int32_t echoed = 0;
  auto runnable = std::make_shared<JavaProxy>("java.lang.Runnable");
  runnable->On("run", [&] {
    ran_on = std::this_thread::get_id();
    echoed = JavaClass("com.x.Util").CallStatic<int32_t>("echo", 5);  // the UI thread may call Java
    ran = true;
  });
  JavaClass("com.x.Util").CallStatic("post", runnable);
  ASSERT_TRUE(engine_.RunUntil([&] { return ran.load(); }));
  // ran turns true inside run, before the UI thread has finished the task; this waits for it to
  // end before the records are read.
  ASSERT_TRUE(fake_.WaitUntilIdle());
  EXPECT_EQ(ran_on, fake_.UiThreadId());
  EXPECT_NE(ran_on, std::this_thread::get_id());
  EXPECT_EQ(echoed, 5);
  auto runs = fake_.Calls("java.lang.Runnable", "run");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_TRUE(runs[0].on_ui_thread);

  // A proxy of the wrong interface does not fit; one without the method throws back to Java,
  // which on the UI thread is an uncaught exception.
  auto other = std::make_shared<JavaProxy>("com.x.Listener");
  // c.Proxy rejects the interface inside the handler, so the exception reaches this caller and
  // nothing is posted.
  EXPECT_THROW(JavaClass("com.x.Util").CallStatic("post", other), JavaException);
  JavaClass("com.x.Util").CallStatic("post", std::make_shared<JavaProxy>("java.lang.Runnable"));
  ASSERT_TRUE(fake_.WaitUntilIdle());
  auto uncaught = fake_.UncaughtErrors();
  // Just one error: only the Runnable without a run handler got as far as the UI thread.
  ASSERT_EQ(uncaught.size(), 1u);
  EXPECT_NE(uncaught[0].find("No such proxy method: java.lang.Runnable.run"), std::string::npos);
}

TEST_F(BridgeTest, ProxyArgumentsAndRecordsDoNotLeak) {
  auto listener = std::make_shared<JavaProxy>("com.x.Listener");
  std::shared_ptr<JavaObject> received;
  listener->On("onThing", [&](const JavaArgs& args) {
    received = args.at(0).Object();
    return args.at(1).Int() + 1;
  });
  FakeObject thing = fake_.NewObject("com.x.Thing");
  // The fake calls the proxy directly: 41 goes in and 41 + 1 = 42 comes back.
  EXPECT_EQ(fake_.InvokeProxy(listener, "onThing", {thing, 41}), FakeValue(42));
  ASSERT_NE(received, nullptr);
  EXPECT_EQ(received->Call<std::string>("name"), "thing");
  received.reset();
  // 0 shows that received held the last reference and that the call kept none.
  EXPECT_EQ(fake_.References("com.x.Thing").objects_open, 0u);

  // The call records hold the proxies they saw only weakly.
  std::weak_ptr<JavaProxy> weak = listener;
  JavaClass("com.x.Util").CallStatic("echo", listener);
  listener.reset();
  // listener was the last strong owner, so neither the echo call nor its record holds on to the
  // proxy.
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(fake_.Calls("echo").back().args[0].Proxy(), nullptr);
}

// The engine side of a Java callback: a scene object that registered the method.
class Receiver : public Component {
 public:
  Receiver() {
    RegisterMessage("recvPing", [this](const std::string& text) {
      texts.push_back(text);
      // Once false it stays false, so a single delivery off the main thread is remembered.
      on_main = on_main && MainThread::IsCurrent();
    });
  }
  std::vector<std::string> texts;
  bool on_main = true;
};

TEST_F(BridgeTest, CallbacksReachEngineObjectsByNameAndPathOnTheMainThread) {
  auto hub = SceneObject::Create("AgentHub");
  auto hub_receiver = hub->AddComponent<Receiver>();
  auto agent = SceneObject::Create("AndroidAccountAgent_0", hub.get());
  auto agent_receiver = agent->AddComponent<Receiver>();

  // Sent from a Java thread, so delivery must switch threads; the child is addressed once by path
  // and once by bare name.
  fake_.RunOnJavaThread([&] {
    fake_.SendToEngine("AgentHub", "recvPing", "to hub");
    fake_.SendToEngine("AgentHub/AndroidAccountAgent_0", "recvPing", "to agent by path");
    fake_.SendToEngine("AndroidAccountAgent_0", "recvPing", "to agent by name");
  });
  // The hub's message went first, so it is expected to be in once the agent has both of its own.
  ASSERT_TRUE(engine_.RunUntil([&] { return agent_receiver->texts.size() == 2; }));
  EXPECT_EQ(hub_receiver->texts, std::vector<std::string>{"to hub"});
  EXPECT_EQ(agent_receiver->texts,
            (std::vector<std::string>{"to agent by path", "to agent by name"}));
  EXPECT_TRUE(hub_receiver->on_main);
  EXPECT_TRUE(agent_receiver->on_main);
  auto sent = fake_.SentMessages();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_FALSE(sent[0].on_main_thread);
}

TEST_F(BridgeTest, TraceHidesSecretArguments) {
  fake_.Class("com.x.Twin").On("callLinkAgent", [](FakeCallContext&) {});
  fake_.SetTrace(true);
  Testing::LogCapture log;
  auto made = fake_.NewObject("com.x.Twin");
  fake_.Class("com.x.Util").OnStatic("twin", made);
  JavaClass("com.x.Util").CallStatic<std::shared_ptr<JavaObject>>("twin")->Call(
      "callLinkAgent", "AgentHub/X_0", R"({"appSecret":"s3cr3t"})");
  JavaClass("com.x.Util").CallStatic("echo", "visible");
  fake_.SendToEngine("AgentHub", "recvLogin", "token-123");
  std::string all;
  for (const auto& line : log.Messages()) all += line + "\n";
  EXPECT_EQ(all.find("s3cr3t"), std::string::npos) << all;
  EXPECT_EQ(all.find("token-123"), std::string::npos) << all;
  // Shows that tracing was on; without it the two checks above would pass on an empty log.
  EXPECT_NE(all.find("\"visible\""), std::string::npos) << all;
  // A hidden call still leaves its name and argument count: callLinkAgent took a path and a JSON
  // text, hence 2.
  EXPECT_NE(all.find("callLinkAgent(2 arguments hidden)"), std::string::npos) << all;
}

}  // namespace
}  // namespace Platform::Android
