// The fake Android side: a process-wide, programmable registry of fake Java classes behind the
// Java bridge, which records everything it is asked. Tests and the demo describe the Java side
// they need; default_android_side.h installs the maker's classes on top of it.
//
//   auto& fake = FakeAndroid::Install();                    // reset, and make it the backend
//   fake.Class("com.korvane.sdk.wrapper.AndroidOAIDWrapper")
//       .OnStatic("getOAID", "oaid-1")                      // a fixed answer
//       .OnStatic("DoInit", [](FakeCallContext& c) {        // a handler
//         if (c.Arg(0).IsNull()) c.Throw(JavaErrors::kNullPointer, "context");
//       });
//   fake.Class("com.x.Twin").On("callLogin", [](FakeCallContext& c) {
//     c.Fake().RunOnUiThread([] {                           // answer later, from a Java thread
//       FakeAndroid::Get().SendToEngine("AgentHub/AndroidAccountAgent_0", "recvLogin", "{}");
//     });
//   });
//   ... run the code under test ...
//   EXPECT_EQ(fake.Calls("getOAID").size(), 1u);
//   EXPECT_EQ(fake.References("com.korvanesdk.sdkbridge.util.ScreenShotUtil").classes_open, 0u);
//
// The model:
// - Classes have static methods, instance methods, a constructor handler, static fields,
//   instance field defaults and an optional superclass whose methods and fields they inherit.
//   A method nobody registered raises java.lang.NoSuchMethodError, a field the class does not
//   declare (get or set) java.lang.NoSuchFieldError, an unknown class
//   java.lang.ClassNotFoundException. Objects answer toString ("class@id"), hashCode and
//   equals unless a handler says otherwise.
// - Objects are FakeObject ids on this side; a reference is made each time one crosses the
//   bridge, and counted until the C++ handle releases it.
// - Handlers run on the calling thread, outside the fake's lock, so they may call back into the
//   fake, into the bridge, or into proxies. They answer with a FakeValue (or nothing, which
//   reads as the asked type's default: false, 0, a null text or object; an answer of another
//   kind than asked raises java.lang.NoSuchMethodError, as a wrong signature would), throw
//   JavaException to raise a Java exception (anything else becomes java.lang.RuntimeException),
//   and may post work to the fake UI thread or a Java worker thread.
// - Calls from a thread that is neither the main thread, a fake Java thread nor attached are
//   refused with JavaThreadNotAttachedException and recorded as refused.
// - The fake evaluates nothing it is passed. It logs nothing unless tracing is on, and then
//   never the arguments of calls that carry secrets or user data (IsSecretCall) nor the texts of
//   engine messages.
#pragma once

#include <chrono>
#include <concepts>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/android/java_backend.h"
#include "platform/android/java_exception.h"
#include "platform/android/java_proxy.h"
#include "platform/android/java_value.h"

namespace Platform::Android {

class FakeAndroid;
class FakeObject;
class FakeCallContext;

// A value on the fake side: objects are the fake's own object ids.
using FakeValue = BasicJavaValue<FakeObject>;

using FakeHandler = std::function<FakeValue(FakeCallContext&)>;

// What a handler may be: a callable taking (FakeCallContext&) or nothing, returning void or
// anything a FakeValue is made from.
template <typename F>
concept FakeHandlerLike = std::invocable<F&, FakeCallContext&> || std::invocable<F&>;

// An object of the fake Java side, by id (0: none). Its operations act on the process-wide fake.
class FakeObject {
 public:
  FakeObject() = default;
  explicit FakeObject(uint64_t id) : id_(id) {}

  uint64_t Id() const noexcept { return id_; }
  explicit operator bool() const noexcept { return id_ != 0; }
  friend bool operator==(FakeObject, FakeObject) = default;

  bool Exists() const;
  // "" when the object does not exist.
  std::string ClassName() const;
  // Its own field, else its class's default, else null.
  FakeValue Field(const std::string& name) const;
  const FakeObject& SetField(std::string name, FakeValue value) const;
  // An instance method of this object only, in front of its class's.
  template <FakeHandlerLike F>
  const FakeObject& On(std::string method, F handler) const;
  const FakeObject& On(std::string method, FakeValue answer) const;

 private:
  const FakeObject& SetHandler(std::string method, FakeHandler handler) const;

  uint64_t id_ = 0;
};

extern template class BasicJavaValue<FakeObject>;
// "object#<id>", for FakeValue::Describe.
std::string DescribeJavaHandle(FakeObject object);

enum class FakeCallKind {
  FindClass, Static, Instance, Construct, GetStaticField, SetStaticField, GetField, SetField,
  Proxy,  // the fake calling a C++ proxy
};
const char* ToString(FakeCallKind kind) noexcept;

// One call the fake was asked (or, for Proxy, one call it made into C++).
struct FakeCall {
  uint64_t sequence = 0;
  FakeCallKind kind = FakeCallKind::Static;
  std::string class_name;  // the object's class for instance calls; the interface for proxies
  FakeObject object;       // the object called; the new object for constructors
  std::string method;      // or field name; "<init>" for constructors, "" for class lookups
  std::vector<FakeValue> args;  // a field set's value is its one argument
  JavaType result_type = JavaType::Void;
  std::thread::id thread;
  bool on_main_thread = false;
  bool on_ui_thread = false;
  bool on_java_thread = false;
  bool completed = false;
  FakeValue result;
  std::string error_class;  // the Java exception's class (or C++ type); empty when none
  std::string error_message;
  bool refused = false;  // from a thread that was not attached

  bool Failed() const { return !error_class.empty(); }
  // args[i] as text; std::out_of_range when there is no such argument.
  std::string Text(size_t i) const { return args.at(i).Text(); }
};

// What a handler sees of the call it answers.
class FakeCallContext {
 public:
  FakeCallContext(FakeAndroid& fake, const FakeCall& call) : fake_(fake), call_(call) {}

  FakeAndroid& Fake() const { return fake_; }
  FakeCallKind Kind() const { return call_.kind; }
  const std::string& ClassName() const { return call_.class_name; }
  // The object called, or the new object in a constructor; none for static calls.
  FakeObject Self() const { return call_.object; }
  const std::string& Method() const { return call_.method; }
  JavaType ResultType() const { return call_.result_type; }
  const std::vector<FakeValue>& Args() const { return args_ ? *args_ : call_.args; }
  size_t ArgCount() const { return Args().size(); }

  // Arguments by position, as the Java method's parameter types would take them. A missing
  // argument or one of another kind raises java.lang.NoSuchMethodError, as a call with the
  // wrong signature would on a device.
  const FakeValue& Arg(size_t i) const;
  std::string Text(size_t i) const;  // a null text reads as ""
  std::optional<std::string> OptionalText(size_t i) const;
  bool Bool(size_t i) const;
  int32_t Int(size_t i) const;
  int64_t Long(size_t i) const;
  double Double(size_t i) const;
  std::vector<std::string> TextArray(size_t i) const;
  FakeObject Object(size_t i) const;  // none for null
  // Null for null; a proxy of another interface than interface_name (when given) does not fit.
  std::shared_ptr<JavaProxy> Proxy(size_t i, std::string_view interface_name = {}) const;

  bool OnMainThread() const { return call_.on_main_thread; }
  bool OnUiThread() const { return call_.on_ui_thread; }

  [[noreturn]] void Throw(std::string_view java_class, std::string message) const;

 private:
  friend class FakeAndroid;
  [[noreturn]] void Mismatch(size_t i, const char* wanted) const;
  const FakeValue& ArgOf(size_t i, std::initializer_list<JavaValueKind> kinds, bool null_fits,
                         const char* wanted) const;

  FakeAndroid& fake_;
  const FakeCall& call_;
  const std::vector<FakeValue>* args_ = nullptr;  // the strong arguments (records hold weak ones)
};

namespace detail {
template <FakeHandlerLike F>
FakeHandler MakeFakeHandler(F f) {
  if constexpr (std::invocable<F&, FakeCallContext&>) {
    using R = std::invoke_result_t<F&, FakeCallContext&>;
    if constexpr (std::is_void_v<R>)
      return [f = std::move(f)](FakeCallContext& c) mutable { f(c); return FakeValue(); };
    else
      return [f = std::move(f)](FakeCallContext& c) mutable { return FakeValue(f(c)); };
  } else {
    using R = std::invoke_result_t<F&>;
    if constexpr (std::is_void_v<R>)
      return [f = std::move(f)](FakeCallContext&) mutable { f(); return FakeValue(); };
    else
      return [f = std::move(f)](FakeCallContext&) mutable { return FakeValue(f()); };
  }
}
FakeHandler FixedAnswer(FakeValue answer);
}  // namespace detail

// A registered class, by name; its operations act on the fake it came from. Registering a
// method again replaces it.
class FakeClass {
 public:
  const std::string& Name() const noexcept { return name_; }

  template <FakeHandlerLike F>
  FakeClass& OnStatic(std::string method, F handler) {
    return SetHandler(Slot::Static, std::move(method), detail::MakeFakeHandler(std::move(handler)));
  }
  FakeClass& OnStatic(std::string method, FakeValue answer) {
    return SetHandler(Slot::Static, std::move(method), detail::FixedAnswer(std::move(answer)));
  }
  template <FakeHandlerLike F>
  FakeClass& On(std::string method, F handler) {
    return SetHandler(Slot::Instance, std::move(method), detail::MakeFakeHandler(std::move(handler)));
  }
  FakeClass& On(std::string method, FakeValue answer) {
    return SetHandler(Slot::Instance, std::move(method), detail::FixedAnswer(std::move(answer)));
  }
  // Runs for new ClassName(args...) with Self() the new object; a throw fails the construction.
  // Without one, any arguments construct.
  template <FakeHandlerLike F>
  FakeClass& OnConstruct(F handler) {
    return SetHandler(Slot::Constructor, "<init>", detail::MakeFakeHandler(std::move(handler)));
  }
  // Inherits the static and instance methods and fields of super_class (not its constructor).
  FakeClass& Extends(std::string super_class);
  FakeClass& StaticField(std::string name, FakeValue value);
  // Null when unset on the class and its superclasses.
  FakeValue GetStaticField(const std::string& name) const;
  // The value a new object's field starts from.
  FakeClass& Field(std::string name, FakeValue initial);

  // An instance made without running the constructor handler.
  FakeObject NewObject() const;
  // The live objects of exactly this class, oldest first.
  std::vector<FakeObject> Objects() const;

 private:
  friend class FakeAndroid;
  enum class Slot { Static, Instance, Constructor };
  FakeClass(FakeAndroid& fake, std::string name) : fake_(&fake), name_(std::move(name)) {}
  FakeClass& SetHandler(Slot slot, std::string method, FakeHandler handler);

  FakeAndroid* fake_;
  std::string name_;
};

// References of one class that crossed the bridge: handed out and released.
struct FakeRefCounts {
  size_t classes_open = 0;
  size_t classes_released = 0;
  size_t objects_open = 0;
  size_t objects_released = 0;
};

struct FakeAttachEvent {
  std::thread::id thread;
  bool attach = true;  // false: detach
  bool on_main_thread = false;
  int status = 0;
};

struct FakeEngineMessage {
  std::string target;
  std::string method;
  std::string text;
  std::thread::id thread;
  bool on_main_thread = false;
};

class FakeAndroid final : public JavaBackend {
 public:
  // The process-wide fake (made on first use, never destroyed).
  static FakeAndroid& Get();
  // Resets the fake and installs it as the bridge's backend.
  static FakeAndroid& Install();
  // Forgets classes, objects, references, records, thread attachments and settings. The fake
  // threads drop their queued work and end (after the running item); they start again when
  // needed. References from before stay unknown: calls through them raise
  // java.lang.IllegalStateException.
  void Reset();

  // ---- the registry ----
  // The class of that name, registered when new.
  FakeClass Class(const std::string& name);
  bool HasClass(const std::string& name) const;
  // Later lookups raise java.lang.ClassNotFoundException.
  void RemoveClass(const std::string& name);
  // An instance without running a constructor handler; the class is registered when new.
  FakeObject NewObject(const std::string& class_name);
  // Live objects of exactly that class, oldest first.
  std::vector<FakeObject> Objects(const std::string& class_name) const;
  // Live objects whose class is class_name or extends it, oldest first.
  std::vector<FakeObject> InstancesOf(const std::string& class_name) const;
  // The object's class is class_name or extends it.
  bool IsInstanceOf(FakeObject object, const std::string& class_name) const;

  // ---- the records ----
  std::vector<FakeCall> Calls() const;
  // Calls of that method (or field) name on any class.
  std::vector<FakeCall> Calls(std::string_view method) const;
  std::vector<FakeCall> Calls(std::string_view class_name, std::string_view method) const;
  size_t CallCount(std::string_view method) const;
  // Calls refused because their thread was not attached.
  std::vector<FakeCall> RefusedCalls() const;
  void ClearCalls();

  FakeRefCounts References(const std::string& class_name) const;
  // References of any class not yet released.
  size_t OpenReferences() const;

  // ---- threads ----
  // The Android UI thread (runOnUiThread lands here) and a Java worker thread (logcat readers,
  // SDK callbacks). Both count as attached. Work that throws is an uncaught Java exception: it
  // is logged and kept in UncaughtErrors.
  void RunOnUiThread(std::function<void()> work);
  void RunOnJavaThread(std::function<void()> work);
  bool OnUiThread() const;
  static bool OnJavaThread() noexcept;
  std::thread::id UiThreadId();
  // Both fake threads have nothing queued or running.
  bool Idle() const;
  // Waits (not on a fake thread) until Idle; false on time-out.
  bool WaitUntilIdle(std::chrono::milliseconds timeout = std::chrono::seconds(10));
  std::vector<std::string> UncaughtErrors() const;

  // Calls a C++ proxy on the calling thread as the Java side would; recorded as a Proxy call.
  // What the proxy throws is recorded and rethrown.
  FakeValue InvokeProxy(const std::shared_ptr<JavaProxy>& proxy, const std::string& method,
                        std::vector<FakeValue> args = {});

  // ---- thread attachment ----
  // Later attaches fail with status (0: succeed, the default).
  void SetAttachStatus(int status);
  // Later attaches throw JavaException (java.lang.InternalError).
  void SetAttachThrows(bool throws);
  // The calling thread may call Java now.
  bool IsAttached() const;
  std::vector<FakeAttachEvent> AttachEvents() const;

  // ---- callbacks to the engine ----
  // An engine message from the Java side (JavaBridge::SendEngineMessage), from any thread;
  // recorded.
  void SendToEngine(std::string target, std::string method, std::string text);
  std::vector<FakeEngineMessage> SentMessages() const;

  // Logs every call ("[FakeAndroid] ..."), without the arguments of secret calls.
  void SetTrace(bool on);
  // Calls whose arguments carry secrets or user data: agent parameters, role data, the
  // clipboard, and any name with login, pay, order, realname, userinfo, token, secret or
  // password in it.
  static bool IsSecretCall(std::string_view method);

  // ---- JavaBackend ----
  JavaRef FindClass(const std::string& class_name) override;
  JavaRef GetObjectClass(JavaRef object) override;
  std::string GetClassName(JavaRef cls) override;
  JavaRef NewObject(JavaRef cls, const JavaArgs& args) override;
  JavaValue CallStatic(JavaRef cls, const std::string& method, JavaType result,
                       const JavaArgs& args) override;
  JavaValue Call(JavaRef object, const std::string& method, JavaType result,
                 const JavaArgs& args) override;
  JavaValue GetStaticField(JavaRef cls, const std::string& field, JavaType type) override;
  void SetStaticField(JavaRef cls, const std::string& field, const JavaValue& value) override;
  JavaValue GetField(JavaRef object, const std::string& field, JavaType type) override;
  void SetField(JavaRef object, const std::string& field, const JavaValue& value) override;
  void Release(JavaRef ref) noexcept override;
  int AttachCurrentThread() override;
  int DetachCurrentThread() override;

  ~FakeAndroid() override;

 private:
  friend class FakeClass;
  friend class FakeObject;
  struct Impl;
  FakeAndroid();

  // A constructor's new reference goes to new_object instead of into a handle.
  JavaValue Invoke(FakeCallKind kind, JavaRef target, const std::string& method, JavaType result,
                   const JavaArgs& args, JavaRef* new_object = nullptr);
  JavaValue AccessField(FakeCallKind kind, JavaRef target, const std::string& field, JavaType type,
                        const JavaValue* value);

  std::unique_ptr<Impl> impl_;
};

template <FakeHandlerLike F>
const FakeObject& FakeObject::On(std::string method, F handler) const {
  return SetHandler(std::move(method), detail::MakeFakeHandler(std::move(handler)));
}

}  // namespace Platform::Android
