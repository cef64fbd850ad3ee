#include "platform/android/fake_android.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <unordered_map>

#include "platform/android/fake_java_thread.h"
#include "platform/android/java_bridge.h"
#include "platform/async/main_thread.h"
#include "platform/base/log.h"
#include "platform/base/text.h"

namespace Platform::Android {

namespace {

using HandlerPtr = std::shared_ptr<const FakeHandler>;
using HandlerMap = std::map<std::string, HandlerPtr, std::less<>>;
using FieldMap = std::map<std::string, FakeValue, std::less<>>;

struct ClassEntry {
  std::string super;
  HandlerMap statics;
  HandlerMap methods;
  HandlerPtr constructor;
  FieldMap static_fields;
  FieldMap fields;
};

struct ObjectEntry {
  std::string class_name;
  HandlerMap methods;
  FieldMap fields;
};

struct RefEntry {
  bool is_class = false;
  std::string class_name;
  uint64_t object_id = 0;
};

// The calling thread's explicit attach (or detach). Thread ids are reused once a thread ends,
// so this lives with the thread; entries from before a Reset (older generation) do not count.
struct ThreadAttachment {
  uint64_t generation = 0;
  bool attached = false;
};
thread_local ThreadAttachment t_attachment;

// Guards against a class that (through others) extends itself.
constexpr int kMaxClassDepth = 32;

std::string Hex(uint64_t value) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  do {
    out.insert(out.begin(), digits[value & 15]);
    value >>= 4;
  } while (value);
  return out;
}

[[noreturn]] void ThrowJava(std::string_view java_class, std::string message) {
  throw JavaException(std::string(java_class), std::move(message));
}

// A Java value made on the fake side; an object reference is adopted into a handle only once
// the fake's lock is released (a handle's release takes the lock).
struct Converted {
  JavaValue value;
  JavaRef object_ref = 0;
};

// What a failure records: the Java class (or C++ type) and message.
void Describe(const std::exception_ptr& error, std::string& error_class, std::string& message) {
  try {
    std::rethrow_exception(error);
  } catch (const JavaException& e) {
    error_class = e.JavaClassName();
    message = e.JavaMessage();
  } catch (const Exception& e) {
    error_class = e.TypeName();
    message = e.Message();
  } catch (const std::exception& e) {
    error_class = "std::exception";
    message = e.what();
  } catch (...) {
    error_class = "unknown";
    message = "unknown exception";
  }
}

// What a handler throws, as the Java side would surface it: Java exceptions and refused
// nested calls as they are, anything else as java.lang.RuntimeException.
std::exception_ptr AsJavaError(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const JavaException&) {
    return error;
  } catch (const JavaThreadNotAttachedException&) {
    return error;
  } catch (const std::exception& e) {
    return std::make_exception_ptr(JavaException(std::string(JavaErrors::kRuntime), e.what()));
  } catch (...) {
    return std::make_exception_ptr(
        JavaException(std::string(JavaErrors::kRuntime), "unknown C++ exception"));
  }
}

// A value without objects, as the bridge carries it.
JavaValue PlainToJava(const FakeValue& value) {
  using Kind = FakeValue::Kind;
  switch (value.GetKind()) {
    case Kind::Boolean: return value.Bool();
    case Kind::Int: return value.Int();
    case Kind::Long: return value.Long();
    case Kind::Float: return value.Float();
    case Kind::Double: return value.Double();
    case Kind::Text: return value.OptionalText();
    case Kind::TextArray: return value.TextArray();
    case Kind::Proxy: return value.Proxy();
    case Kind::Null:
    case Kind::Object: break;
  }
  return JavaValue();
}

std::vector<FakeValue> Weakened(const std::vector<FakeValue>& values) {
  std::vector<FakeValue> out;
  out.reserve(values.size());
  for (const auto& v : values) out.push_back(v.Weakened());
  return out;
}

}  // namespace

const char* ToString(FakeCallKind kind) noexcept {
  switch (kind) {
    case FakeCallKind::FindClass: return "FindClass";
    case FakeCallKind::Static: return "Static";
    case FakeCallKind::Instance: return "Instance";
    case FakeCallKind::Construct: return "Construct";
    case FakeCallKind::GetStaticField: return "GetStaticField";
    case FakeCallKind::SetStaticField: return "SetStaticField";
    case FakeCallKind::GetField: return "GetField";
    case FakeCallKind::SetField: return "SetField";
    case FakeCallKind::Proxy: return "Proxy";
  }
  return "?";
}

struct FakeAndroid::Impl {
  mutable std::mutex mu;
  std::map<std::string, ClassEntry, std::less<>> classes;
  std::map<uint64_t, ObjectEntry> objects;
  // Neither counter restarts on Reset, so ids and references from before stay unknown.
  uint64_t next_object = 0;
  JavaRef next_ref = 0x1000;
  std::unordered_map<JavaRef, RefEntry> refs;
  std::map<std::string, FakeRefCounts, std::less<>> ref_counts;
  std::map<uint64_t, FakeCall> calls;
  uint64_t next_sequence = 0;
  uint64_t generation = 1;  // of explicit thread attachments; Reset starts a new one
  std::vector<FakeAttachEvent> attach_events;
  int attach_status = 0;
  bool attach_throws = false;
  std::vector<FakeEngineMessage> messages;
  std::vector<std::string> uncaught;
  bool trace = false;
  std::unique_ptr<FakeJavaThread> ui;
  std::unique_ptr<FakeJavaThread> worker;

  void Stamp(FakeCall& call) const {
    call.thread = std::this_thread::get_id();
    call.on_main_thread = MainThread::IsCurrent();
    call.on_ui_thread = ui->IsCurrent();
    call.on_java_thread = FakeJavaThread::IsJavaThread();
  }

  // ---- everything below runs under mu ----

  // call was stamped on the calling thread.
  bool Allowed(const FakeCall& call) const {
    if (t_attachment.generation == generation) return t_attachment.attached;
    return call.on_main_thread || call.on_java_thread;
  }

  uint64_t Record(const FakeCall& call) {
    uint64_t sequence = ++next_sequence;
    FakeCall& stored = calls[sequence];
    stored = call;
    stored.sequence = sequence;
    return sequence;
  }

  void Finish(uint64_t sequence, const FakeValue& result) {
    if (auto it = calls.find(sequence); it != calls.end()) {
      it->second.completed = true;
      it->second.result = result.Weakened();
    }
  }

  void Fail(uint64_t sequence, const std::exception_ptr& error) {
    if (auto it = calls.find(sequence); it != calls.end()) {
      it->second.completed = true;
      Describe(error, it->second.error_class, it->second.error_message);
    }
  }

  // Records a call that failed before it reached a handler.
  void RecordFailure(FakeCall call, const std::exception_ptr& error) {
    call.completed = true;
    Describe(error, call.error_class, call.error_message);
    Record(call);
  }

  // Refuses (and records) a call from a thread that may not call Java.
  void Admit(FakeCall& call) {
    if (Allowed(call)) return;
    call.refused = true;
    std::string what = call.kind == FakeCallKind::FindClass ? "class lookup " + call.class_name
                                                            : "call " + call.method;
    auto error = std::make_exception_ptr(JavaThreadNotAttachedException(
        "Java " + what + " from a thread that is neither the main thread nor attached to the "
        "Java VM."));
    RecordFailure(call, error);
    std::rethrow_exception(error);
  }

  const ClassEntry* FindClass(std::string_view name) const {
    auto it = classes.find(name);
    return it == classes.end() ? nullptr : &it->second;
  }

  // Walks name and its superclasses until visit answers true.
  template <typename Visit>
  bool WalkClasses(std::string_view name, Visit visit) const {
    std::string current(name);
    for (int depth = 0; depth < kMaxClassDepth && !current.empty(); ++depth) {
      const ClassEntry* entry = FindClass(current);
      if (!entry) return false;
      if (visit(*entry)) return true;
      current = entry->super;
    }
    return false;
  }

  HandlerPtr FindStatic(std::string_view cls, std::string_view method) const {
    HandlerPtr found;
    WalkClasses(cls, [&](const ClassEntry& e) {
      if (auto it = e.statics.find(method); it != e.statics.end()) found = it->second;
      return found != nullptr;
    });
    return found;
  }

  HandlerPtr FindMethod(uint64_t object_id, std::string_view method) const {
    auto object = objects.find(object_id);
    if (object == objects.end()) return nullptr;
    if (auto it = object->second.methods.find(method); it != object->second.methods.end())
      return it->second;
    HandlerPtr found;
    WalkClasses(object->second.class_name, [&](const ClassEntry& e) {
      if (auto it = e.methods.find(method); it != e.methods.end()) found = it->second;
      return found != nullptr;
    });
    return found;
  }

  // The class in the chain that declares the static field, or null.
  ClassEntry* StaticFieldOwner(std::string_view cls, std::string_view field) {
    const ClassEntry* owner = nullptr;
    WalkClasses(cls, [&](const ClassEntry& e) {
      if (e.static_fields.count(field)) owner = &e;
      return owner != nullptr;
    });
    return const_cast<ClassEntry*>(owner);
  }

  // The object's own field, else its class chain's default.
  const FakeValue* InstanceField(uint64_t object_id, std::string_view field) const {
    auto object = objects.find(object_id);
    if (object == objects.end()) return nullptr;
    if (auto it = object->second.fields.find(field); it != object->second.fields.end())
      return &it->second;
    const FakeValue* found = nullptr;
    WalkClasses(object->second.class_name, [&](const ClassEntry& e) {
      if (auto it = e.fields.find(field); it != e.fields.end()) found = &it->second;
      return found != nullptr;
    });
    return found;
  }

  bool IsInstanceOf(uint64_t object_id, std::string_view cls) const {
    auto object = objects.find(object_id);
    if (object == objects.end()) return false;
    std::string current = object->second.class_name;
    for (int depth = 0; depth < kMaxClassDepth && !current.empty(); ++depth) {
      if (current == cls) return true;
      const ClassEntry* entry = FindClass(current);
      if (!entry) return false;
      current = entry->super;
    }
    return false;
  }

  FakeObject NewObject(const std::string& class_name) {
    classes.try_emplace(class_name);
    uint64_t id = ++next_object;
    objects[id].class_name = class_name;
    return FakeObject(id);
  }

  JavaRef NewRef(bool is_class, const std::string& class_name, uint64_t object_id) {
    JavaRef ref = next_ref;
    next_ref += 8;
    refs[ref] = RefEntry{is_class, class_name, object_id};
    auto& counts = ref_counts[class_name];
    (is_class ? counts.classes_open : counts.objects_open)++;
    return ref;
  }

  const RefEntry& Ref(JavaRef ref, bool want_class) const {
    auto it = refs.find(ref);
    if (it == refs.end() || it->second.is_class != want_class)
      ThrowJava(JavaErrors::kIllegalState,
                std::string("A stale or released ") + (want_class ? "class" : "object") +
                    " reference was used.");
    return it->second;
  }

  FakeValue ToFake(const JavaValue& value) const {
    using Kind = JavaValue::Kind;
    switch (value.GetKind()) {
      case Kind::Null: return FakeValue();
      case Kind::Boolean: return value.Bool();
      case Kind::Int: return value.Int();
      case Kind::Long: return value.Long();
      case Kind::Float: return value.Float();
      case Kind::Double: return value.Double();
      case Kind::Text: return value.OptionalText();
      case Kind::TextArray: return value.TextArray();
      case Kind::Proxy: return value.Proxy();
      case Kind::Object: {
        JavaRef ref = value.Object()->GetRawObject();
        if (!ref) throw ObjectDisposedException("A disposed Java object handle was passed to Java.");
        return FakeObject(Ref(ref, false).object_id);
      }
    }
    return FakeValue();
  }

  std::vector<FakeValue> ToFake(const JavaArgs& args) const {
    std::vector<FakeValue> out;
    out.reserve(args.size());
    for (const auto& a : args) out.push_back(ToFake(a));
    return out;
  }

  // value as the Java type asked for. A missing answer (null) gives the type's default; an
  // answer of another kind does not fit the signature.
  Converted ToJava(const FakeValue& value, JavaType type, std::string_view mismatch_error,
                   const std::string& what) {
    using Kind = FakeValue::Kind;
    const Kind kind = value.GetKind();
    const bool null = kind == Kind::Null;
    auto mismatch = [&]() -> Converted {
      ThrowJava(mismatch_error, what + " gives " + ToString(kind) + ", not " + ToString(type));
    };
    switch (type) {
      case JavaType::Void: return {};
      case JavaType::Boolean:
        if (null) return {JavaValue(false)};
        if (kind == Kind::Boolean) return {JavaValue(value.Bool())};
        return mismatch();
      case JavaType::Int:
        if (null) return {JavaValue(int32_t{0})};
        if (kind == Kind::Int) return {JavaValue(value.Int())};
        return mismatch();
      case JavaType::Long:
        if (null) return {JavaValue(int64_t{0})};
        if (kind == Kind::Int || kind == Kind::Long) return {JavaValue(value.Long())};
        return mismatch();
      case JavaType::Float:
        if (null) return {JavaValue(0.0f)};
        if (kind == Kind::Float) return {JavaValue(value.Float())};
        return mismatch();
      case JavaType::Double:
        if (null) return {JavaValue(0.0)};
        if (kind == Kind::Float || kind == Kind::Double) return {JavaValue(value.Double())};
        return mismatch();
      case JavaType::String:
        if (null || kind == Kind::Text) return {JavaValue(value.OptionalText())};
        return mismatch();
      case JavaType::StringArray:
        if (null) return {};
        if (kind == Kind::TextArray) return {JavaValue(value.TextArray())};
        return mismatch();
      case JavaType::Object: {
        if (null) return {};
        if (kind != Kind::Object) return mismatch();
        auto object = objects.find(value.Object().Id());
        if (object == objects.end()) return {};
        return {JavaValue(), NewRef(false, object->second.class_name, object->first)};
      }
    }
    return {};
  }

  std::string Trace(const FakeCall& call) const {
    const bool secret = IsSecretCall(call.method);
    std::string line = "[FakeAndroid] ";
    line += ToString(call.kind);
    line += " " + call.class_name;
    if (!call.method.empty()) line += "." + call.method;
    line += "(";
    if (secret) {
      line += std::to_string(call.args.size()) + " arguments hidden";
    } else {
      for (size_t i = 0; i < call.args.size(); ++i)
        line += (i ? ", " : "") + call.args[i].Describe();
    }
    line += ")";
    if (call.refused) line += " refused: thread not attached";
    else if (call.Failed()) line += " threw " + call.error_class;
    else if (call.result_type != JavaType::Void && !secret) line += " -> " + call.result.Describe();
    return line;
  }

  void TraceCall(uint64_t sequence) const {
    std::string line;
    {
      std::lock_guard lock(mu);
      if (!trace) return;
      auto it = calls.find(sequence);
      if (it == calls.end()) return;
      line = Trace(it->second);
    }
    Log::Info(line);
  }
};

// ---- FakeAndroid ----

FakeAndroid::FakeAndroid() : impl_(std::make_unique<Impl>()) {
  auto sink = [impl = impl_.get()](const std::string& thread, std::exception_ptr error) {
    std::string description = DescribeException(error);
    {
      std::lock_guard lock(impl->mu);
      impl->uncaught.push_back(thread + ": " + description);
    }
    Log::Error("[FakeAndroid] uncaught exception on " + thread + ": " + description);
  };
  impl_->ui = std::make_unique<FakeJavaThread>("android-ui", sink);
  impl_->worker = std::make_unique<FakeJavaThread>("android-java", sink);
}

FakeAndroid::~FakeAndroid() = default;

FakeAndroid& FakeAndroid::Get() {
  // Never destroyed: fake threads may still run while the process exits.
  static auto* instance = new std::shared_ptr<FakeAndroid>(new FakeAndroid);
  return **instance;
}

FakeAndroid& FakeAndroid::Install() {
  FakeAndroid& fake = Get();
  fake.Reset();
  SetJavaBackend(fake.shared_from_this());
  return fake;
}

void FakeAndroid::Reset() {
  impl_->ui->Stop();
  impl_->worker->Stop();
  // What the old state holds (proxies, handlers) goes outside the lock: a proxy's destructor
  // may call Java.
  std::map<std::string, ClassEntry, std::less<>> classes;
  std::map<uint64_t, ObjectEntry> objects;
  std::map<uint64_t, FakeCall> calls;
  {
    std::lock_guard lock(impl_->mu);
    classes.swap(impl_->classes);
    objects.swap(impl_->objects);
    calls.swap(impl_->calls);
    impl_->refs.clear();
    impl_->ref_counts.clear();
    ++impl_->generation;
    impl_->attach_events.clear();
    impl_->attach_status = 0;
    impl_->attach_throws = false;
    impl_->messages.clear();
    impl_->uncaught.clear();
    impl_->trace = false;
  }
}

FakeClass FakeAndroid::Class(const std::string& name) {
  {
    std::lock_guard lock(impl_->mu);
    impl_->classes.try_emplace(name);
  }
  return FakeClass(*this, name);
}

bool FakeAndroid::HasClass(const std::string& name) const {
  std::lock_guard lock(impl_->mu);
  return impl_->FindClass(name) != nullptr;
}

void FakeAndroid::RemoveClass(const std::string& name) {
  ClassEntry removed;
  std::lock_guard lock(impl_->mu);
  if (auto it = impl_->classes.find(name); it != impl_->classes.end()) {
    removed = std::move(it->second);
    impl_->classes.erase(it);
  }
}

FakeObject FakeAndroid::NewObject(const std::string& class_name) {
  std::lock_guard lock(impl_->mu);
  return impl_->NewObject(class_name);
}

std::vector<FakeObject> FakeAndroid::Objects(const std::string& class_name) const {
  std::lock_guard lock(impl_->mu);
  std::vector<FakeObject> out;
  for (const auto& [id, object] : impl_->objects)
    if (object.class_name == class_name) out.emplace_back(id);
  return out;
}

std::vector<FakeObject> FakeAndroid::InstancesOf(const std::string& class_name) const {
  std::lock_guard lock(impl_->mu);
  std::vector<FakeObject> out;
  for (const auto& [id, object] : impl_->objects)
    if (impl_->IsInstanceOf(id, class_name)) out.emplace_back(id);
  return out;
}

bool FakeAndroid::IsInstanceOf(FakeObject object, const std::string& class_name) const {
  std::lock_guard lock(impl_->mu);
  return impl_->IsInstanceOf(object.Id(), class_name);
}

std::vector<FakeCall> FakeAndroid::Calls() const {
  std::lock_guard lock(impl_->mu);
  std::vector<FakeCall> out;
  for (const auto& [sequence, call] : impl_->calls) out.push_back(call);
  return out;
}

std::vector<FakeCall> FakeAndroid::Calls(std::string_view method) const {
  std::lock_guard lock(impl_->mu);
  std::vector<FakeCall> out;
  for (const auto& [sequence, call] : impl_->calls)
    if (call.method == method) out.push_back(call);
  return out;
}

std::vector<FakeCall> FakeAndroid::Calls(std::string_view class_name, std::string_view method) const {
  std::lock_guard lock(impl_->mu);
  std::vector<FakeCall> out;
  for (const auto& [sequence, call] : impl_->calls)
    if (call.class_name == class_name && call.method == method) out.push_back(call);
  return out;
}

size_t FakeAndroid::CallCount(std::string_view method) const { return Calls(method).size(); }

std::vector<FakeCall> FakeAndroid::RefusedCalls() const {
  std::lock_guard lock(impl_->mu);
  std::vector<FakeCall> out;
  for (const auto& [sequence, call] : impl_->calls)
    if (call.refused) out.push_back(call);
  return out;
}

void FakeAndroid::ClearCalls() {
  std::map<uint64_t, FakeCall> old;
  std::lock_guard lock(impl_->mu);
  old.swap(impl_->calls);
}

FakeRefCounts FakeAndroid::References(const std::string& class_name) const {
  std::lock_guard lock(impl_->mu);
  auto it = impl_->ref_counts.find(class_name);
  return it == impl_->ref_counts.end() ? FakeRefCounts{} : it->second;
}

size_t FakeAndroid::OpenReferences() const {
  std::lock_guard lock(impl_->mu);
  return impl_->refs.size();
}

// ---- threads ----

void FakeAndroid::RunOnUiThread(std::function<void()> work) { impl_->ui->Post(std::move(work)); }

void FakeAndroid::RunOnJavaThread(std::function<void()> work) {
  impl_->worker->Post(std::move(work));
}

bool FakeAndroid::OnUiThread() const { return impl_->ui->IsCurrent(); }

bool FakeAndroid::OnJavaThread() noexcept { return FakeJavaThread::IsJavaThread(); }

std::thread::id FakeAndroid::UiThreadId() { return impl_->ui->Id(); }

bool FakeAndroid::Idle() const { return impl_->ui->Idle() && impl_->worker->Idle(); }

bool FakeAndroid::WaitUntilIdle(std::chrono::milliseconds timeout) {
  if (OnJavaThread())
    throw InvalidOperationException("WaitUntilIdle on a fake Java thread would wait for itself.");
  auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Work on one thread may post to the other: idle only when both are, at once.
    impl_->ui->WaitIdle(deadline);
    impl_->worker->WaitIdle(deadline);
    if (Idle()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
  }
}

std::vector<std::string> FakeAndroid::UncaughtErrors() const {
  std::lock_guard lock(impl_->mu);
  return impl_->uncaught;
}

FakeValue FakeAndroid::InvokeProxy(const std::shared_ptr<JavaProxy>& proxy,
                                   const std::string& method, std::vector<FakeValue> args) {
  if (!proxy) ThrowJava(JavaErrors::kNullPointer, "Call of " + method + " on a null proxy.");
  FakeCall call;
  call.kind = FakeCallKind::Proxy;
  call.class_name = proxy->InterfaceName();
  call.method = method;
  call.args = Weakened(args);
  call.result_type = JavaType::Object;
  impl_->Stamp(call);

  // Objects cross as new references, adopted once the lock is released.
  std::vector<JavaRef> refs(args.size(), 0);
  uint64_t sequence;
  {
    std::lock_guard lock(impl_->mu);
    sequence = impl_->Record(call);
    for (size_t i = 0; i < args.size(); ++i) {
      if (args[i].GetKind() != FakeValue::Kind::Object) continue;
      auto object = impl_->objects.find(args[i].Object().Id());
      if (object != impl_->objects.end())
        refs[i] = impl_->NewRef(false, object->second.class_name, object->first);
    }
  }
  JavaArgs java_args;
  java_args.reserve(args.size());
  for (size_t i = 0; i < args.size(); ++i)
    java_args.push_back(refs[i] ? JavaValue(JavaObject::Adopt(shared_from_this(), refs[i]))
                                : PlainToJava(args[i]));

  JavaValue answer;
  try {
    answer = proxy->Invoke(method, java_args);
  } catch (...) {
    std::lock_guard lock(impl_->mu);
    impl_->Fail(sequence, std::current_exception());
    throw;
  }
  java_args.clear();  // the references made for the call go back now
  FakeValue result;
  {
    std::lock_guard lock(impl_->mu);
    try {
      result = impl_->ToFake(answer);
    } catch (...) {
      impl_->Fail(sequence, std::current_exception());
      throw;
    }
    impl_->Finish(sequence, result);
  }
  impl_->TraceCall(sequence);
  return result;
}

// ---- attachment ----

void FakeAndroid::SetAttachStatus(int status) {
  std::lock_guard lock(impl_->mu);
  impl_->attach_status = status;
}

void FakeAndroid::SetAttachThrows(bool throws) {
  std::lock_guard lock(impl_->mu);
  impl_->attach_throws = throws;
}

bool FakeAndroid::IsAttached() const {
  FakeCall probe;
  impl_->Stamp(probe);
  std::lock_guard lock(impl_->mu);
  return impl_->Allowed(probe);
}

std::vector<FakeAttachEvent> FakeAndroid::AttachEvents() const {
  std::lock_guard lock(impl_->mu);
  return impl_->attach_events;
}

int FakeAndroid::AttachCurrentThread() {
  FakeAttachEvent event;
  event.thread = std::this_thread::get_id();
  event.on_main_thread = MainThread::IsCurrent();
  std::lock_guard lock(impl_->mu);
  if (impl_->attach_throws) {
    event.status = -1;
    impl_->attach_events.push_back(event);
    ThrowJava("java.lang.InternalError", "AttachCurrentThread failed.");
  }
  event.status = impl_->attach_status;
  impl_->attach_events.push_back(event);
  if (event.status == 0) t_attachment = {impl_->generation, true};
  return event.status;
}

int FakeAndroid::DetachCurrentThread() {
  FakeAttachEvent event;
  event.thread = std::this_thread::get_id();
  event.attach = false;
  event.on_main_thread = MainThread::IsCurrent();
  std::lock_guard lock(impl_->mu);
  impl_->attach_events.push_back(event);
  t_attachment = {impl_->generation, false};
  return 0;
}

// ---- engine messages ----

void FakeAndroid::SendToEngine(std::string target, std::string method, std::string text) {
  FakeEngineMessage message{target, method, text, std::this_thread::get_id(),
                            MainThread::IsCurrent()};
  bool trace;
  {
    std::lock_guard lock(impl_->mu);
    impl_->messages.push_back(std::move(message));
    trace = impl_->trace;
  }
  // The text may carry tokens (a login answer): never logged.
  if (trace)
    Log::Info("[FakeAndroid] message " + method + " to " + target + " (" +
              std::to_string(text.size()) + " bytes)");
  JavaBridge::SendEngineMessage(std::move(target), std::move(method), std::move(text));
}

std::vector<FakeEngineMessage> FakeAndroid::SentMessages() const {
  std::lock_guard lock(impl_->mu);
  return impl_->messages;
}

void FakeAndroid::SetTrace(bool on) {
  std::lock_guard lock(impl_->mu);
  impl_->trace = on;
}

bool FakeAndroid::IsSecretCall(std::string_view method) {
  static const char* const exact[] = {"callLinkAgent",  "callEnterServer",     "callCreateRole",
                                      "callEnterGame",  "callRoleLevelUp",     "copyToClipboard",
                                      "getClipboardContent"};
  for (const char* name : exact)
    if (method == name) return true;
  static const char* const parts[] = {"token", "secret", "password", "login", "userinfo",
                                      "pay",   "order",  "realname"};
  std::string lower = Text::ToLowerAscii(method);
  for (const char* part : parts)
    if (lower.find(part) != std::string::npos) return true;
  return false;
}

// ---- backend ----

JavaRef FakeAndroid::FindClass(const std::string& class_name) {
  FakeCall call;
  call.kind = FakeCallKind::FindClass;
  call.class_name = class_name;
  call.result_type = JavaType::Object;
  impl_->Stamp(call);
  uint64_t sequence;
  JavaRef ref;
  {
    std::lock_guard lock(impl_->mu);
    impl_->Admit(call);
    if (!impl_->FindClass(class_name)) {
      auto error = std::make_exception_ptr(
          JavaException(std::string(JavaErrors::kClassNotFound), class_name));
      impl_->RecordFailure(call, error);
      std::rethrow_exception(error);
    }
    ref = impl_->NewRef(true, class_name, 0);
    sequence = impl_->Record(call);
    impl_->Finish(sequence, FakeValue());
  }
  impl_->TraceCall(sequence);
  return ref;
}

JavaRef FakeAndroid::GetObjectClass(JavaRef object) {
  FakeCall call;
  call.kind = FakeCallKind::Instance;
  call.method = "getClass";
  impl_->Stamp(call);
  std::lock_guard lock(impl_->mu);
  impl_->Admit(call);
  const RefEntry& entry = impl_->Ref(object, false);
  std::string class_name = entry.class_name;
  return impl_->NewRef(true, class_name, 0);
}

std::string FakeAndroid::GetClassName(JavaRef cls) {
  std::lock_guard lock(impl_->mu);
  return impl_->Ref(cls, true).class_name;
}

JavaRef FakeAndroid::NewObject(JavaRef cls, const JavaArgs& args) {
  JavaRef made = 0;
  Invoke(FakeCallKind::Construct, cls, "<init>", JavaType::Object, args, &made);
  return made;
}

JavaValue FakeAndroid::CallStatic(JavaRef cls, const std::string& method, JavaType result,
                                  const JavaArgs& args) {
  return Invoke(FakeCallKind::Static, cls, method, result, args);
}

JavaValue FakeAndroid::Call(JavaRef object, const std::string& method, JavaType result,
                            const JavaArgs& args) {
  return Invoke(FakeCallKind::Instance, object, method, result, args);
}

JavaValue FakeAndroid::Invoke(FakeCallKind kind, JavaRef target, const std::string& method,
                              JavaType result, const JavaArgs& args, JavaRef* new_object) {
  FakeCall call;
  call.kind = kind;
  call.method = method;
  call.result_type = result;
  impl_->Stamp(call);

  std::vector<FakeValue> fake_args;
  HandlerPtr handler;
  bool builtin = false;
  uint64_t sequence;
  {
    std::lock_guard lock(impl_->mu);
    impl_->Admit(call);
    try {
      const RefEntry& ref = impl_->Ref(target, kind != FakeCallKind::Instance);
      call.class_name = ref.class_name;
      if (kind == FakeCallKind::Instance) call.object = FakeObject(ref.object_id);
      fake_args = impl_->ToFake(args);
      if (kind == FakeCallKind::Construct) {
        const ClassEntry* cls = impl_->FindClass(call.class_name);
        if (!cls) ThrowJava(JavaErrors::kClassNotFound, call.class_name);
        handler = cls->constructor;
        call.object = impl_->NewObject(call.class_name);
      } else if (kind == FakeCallKind::Static) {
        handler = impl_->FindStatic(call.class_name, method);
        if (!handler)
          ThrowJava(JavaErrors::kNoSuchMethod,
                    "no static method with name='" + method + "' in class " + call.class_name);
      } else {
        handler = impl_->FindMethod(call.object.Id(), method);
        builtin = !handler && (method == "toString" || method == "hashCode" || method == "equals");
        if (!handler && !builtin)
          ThrowJava(JavaErrors::kNoSuchMethod,
                    "no non-static method with name='" + method + "' in class " + call.class_name);
      }
    } catch (...) {
      call.args = Weakened(fake_args);
      impl_->RecordFailure(call, std::current_exception());
      throw;
    }
    call.args = Weakened(fake_args);
    sequence = impl_->Record(call);
  }
  call.sequence = sequence;

  FakeValue answer;
  try {
    if (handler) {
      FakeCallContext context(*this, call);
      context.args_ = &fake_args;
      answer = (*handler)(context);
    } else if (method == "toString") {
      answer = call.class_name + "@" + Hex(call.object.Id());
    } else if (method == "hashCode") {
      answer = static_cast<int32_t>(call.object.Id() & 0x7fffffff);
    } else if (method == "equals") {
      answer = fake_args.size() == 1 && fake_args[0].GetKind() == FakeValue::Kind::Object &&
               fake_args[0].Object() == call.object;
    }
  } catch (...) {
    auto error = AsJavaError(std::current_exception());
    {
      std::lock_guard lock(impl_->mu);
      if (kind == FakeCallKind::Construct) impl_->objects.erase(call.object.Id());
      impl_->Fail(sequence, error);
    }
    impl_->TraceCall(sequence);
    std::rethrow_exception(error);
  }

  Converted converted;
  {
    std::lock_guard lock(impl_->mu);
    try {
      if (kind == FakeCallKind::Construct) answer = call.object;
      converted = impl_->ToJava(answer, result, JavaErrors::kNoSuchMethod,
                                "method " + call.class_name + "." + method);
    } catch (...) {
      impl_->Fail(sequence, std::current_exception());
      throw;
    }
    impl_->Finish(sequence, answer);
  }
  impl_->TraceCall(sequence);
  if (new_object) {
    *new_object = converted.object_ref;
    return JavaValue();
  }
  if (converted.object_ref) return JavaObject::Adopt(shared_from_this(), converted.object_ref);
  return converted.value;
}

JavaValue FakeAndroid::GetStaticField(JavaRef cls, const std::string& field, JavaType type) {
  return AccessField(FakeCallKind::GetStaticField, cls, field, type, nullptr);
}

void FakeAndroid::SetStaticField(JavaRef cls, const std::string& field, const JavaValue& value) {
  AccessField(FakeCallKind::SetStaticField, cls, field, JavaType::Void, &value);
}

JavaValue FakeAndroid::GetField(JavaRef object, const std::string& field, JavaType type) {
  return AccessField(FakeCallKind::GetField, object, field, type, nullptr);
}

void FakeAndroid::SetField(JavaRef object, const std::string& field, const JavaValue& value) {
  AccessField(FakeCallKind::SetField, object, field, JavaType::Void, &value);
}

JavaValue FakeAndroid::AccessField(FakeCallKind kind, JavaRef target, const std::string& field,
                                   JavaType type, const JavaValue* value) {
  const bool is_static =
      kind == FakeCallKind::GetStaticField || kind == FakeCallKind::SetStaticField;
  FakeCall call;
  call.kind = kind;
  call.method = field;
  call.result_type = type;
  impl_->Stamp(call);
  Converted converted;
  uint64_t sequence;
  {
    std::lock_guard lock(impl_->mu);
    impl_->Admit(call);
    try {
      const RefEntry& ref = impl_->Ref(target, is_static);
      call.class_name = ref.class_name;
      if (!is_static) call.object = FakeObject(ref.object_id);
      if (value) call.args.push_back(impl_->ToFake(*value));
      auto missing = [&] {
        return std::string("no ") + (is_static ? "static " : "") + "field with name='" + field +
               "' in class " + call.class_name;
      };
      if (kind == FakeCallKind::GetStaticField) {
        ClassEntry* owner = impl_->StaticFieldOwner(call.class_name, field);
        if (!owner) ThrowJava(JavaErrors::kNoSuchField, missing());
        call.result = owner->static_fields.find(field)->second;
      } else if (kind == FakeCallKind::SetStaticField) {
        ClassEntry* owner = impl_->StaticFieldOwner(call.class_name, field);
        if (!owner) ThrowJava(JavaErrors::kNoSuchField, missing());
        owner->static_fields.find(field)->second = call.args[0];
      } else if (kind == FakeCallKind::GetField) {
        const FakeValue* current = impl_->InstanceField(call.object.Id(), field);
        if (!current) ThrowJava(JavaErrors::kNoSuchField, missing());
        call.result = *current;
      } else {
        if (!impl_->InstanceField(call.object.Id(), field))
          ThrowJava(JavaErrors::kNoSuchField, missing());
        impl_->objects[call.object.Id()].fields[field] = call.args[0];
      }
      if (!value)
        converted = impl_->ToJava(call.result, type, JavaErrors::kNoSuchField,
                                  "field " + call.class_name + "." + field);
    } catch (...) {
      call.args = Weakened(call.args);
      impl_->RecordFailure(call, std::current_exception());
      throw;
    }
    call.completed = true;
    call.args = Weakened(call.args);
    call.result = call.result.Weakened();
    sequence = impl_->Record(call);
  }
  impl_->TraceCall(sequence);
  if (converted.object_ref) return JavaObject::Adopt(shared_from_this(), converted.object_ref);
  return converted.value;
}

void FakeAndroid::Release(JavaRef ref) noexcept {
  std::lock_guard lock(impl_->mu);
  auto it = impl_->refs.find(ref);
  if (it == impl_->refs.end()) return;  // from before a reset
  auto& counts = impl_->ref_counts[it->second.class_name];
  if (it->second.is_class) {
    --counts.classes_open;
    ++counts.classes_released;
  } else {
    --counts.objects_open;
    ++counts.objects_released;
  }
  impl_->refs.erase(it);
}

// ---- FakeClass ----

namespace detail {
FakeHandler FixedAnswer(FakeValue answer) {
  return [answer = std::move(answer)](FakeCallContext&) { return answer; };
}
}  // namespace detail

FakeClass& FakeClass::SetHandler(Slot slot, std::string method, FakeHandler handler) {
  auto shared = std::make_shared<const FakeHandler>(std::move(handler));
  HandlerPtr replaced;
  std::lock_guard lock(fake_->impl_->mu);
  ClassEntry& entry = fake_->impl_->classes[name_];
  switch (slot) {
    case Slot::Static: replaced = std::exchange(entry.statics[method], shared); break;
    case Slot::Instance: replaced = std::exchange(entry.methods[method], shared); break;
    case Slot::Constructor: replaced = std::exchange(entry.constructor, shared); break;
  }
  return *this;
}

FakeClass& FakeClass::Extends(std::string super_class) {
  std::lock_guard lock(fake_->impl_->mu);
  fake_->impl_->classes.try_emplace(super_class);
  fake_->impl_->classes[name_].super = std::move(super_class);
  return *this;
}

FakeClass& FakeClass::StaticField(std::string name, FakeValue value) {
  std::lock_guard lock(fake_->impl_->mu);
  fake_->impl_->classes[name_].static_fields[std::move(name)] = std::move(value);
  return *this;
}

FakeValue FakeClass::GetStaticField(const std::string& name) const {
  std::lock_guard lock(fake_->impl_->mu);
  ClassEntry* owner = fake_->impl_->StaticFieldOwner(name_, name);
  return owner ? owner->static_fields.find(name)->second : FakeValue();
}

FakeClass& FakeClass::Field(std::string name, FakeValue initial) {
  std::lock_guard lock(fake_->impl_->mu);
  fake_->impl_->classes[name_].fields[std::move(name)] = std::move(initial);
  return *this;
}

FakeObject FakeClass::NewObject() const { return fake_->NewObject(name_); }

std::vector<FakeObject> FakeClass::Objects() const { return fake_->Objects(name_); }

// ---- FakeObject ----

bool FakeObject::Exists() const {
  auto& impl = *FakeAndroid::Get().impl_;
  std::lock_guard lock(impl.mu);
  return impl.objects.count(id_) > 0;
}

std::string FakeObject::ClassName() const {
  auto& impl = *FakeAndroid::Get().impl_;
  std::lock_guard lock(impl.mu);
  auto it = impl.objects.find(id_);
  return it == impl.objects.end() ? std::string() : it->second.class_name;
}

FakeValue FakeObject::Field(const std::string& name) const {
  auto& impl = *FakeAndroid::Get().impl_;
  std::lock_guard lock(impl.mu);
  const FakeValue* value = impl.InstanceField(id_, name);
  return value ? *value : FakeValue();
}

const FakeObject& FakeObject::SetField(std::string name, FakeValue value) const {
  FakeValue replaced;
  auto& impl = *FakeAndroid::Get().impl_;
  std::lock_guard lock(impl.mu);
  auto it = impl.objects.find(id_);
  if (it == impl.objects.end())
    throw InvalidOperationException("SetField on a fake object that does not exist.");
  replaced = std::exchange(it->second.fields[std::move(name)], std::move(value));
  return *this;
}

const FakeObject& FakeObject::SetHandler(std::string method, FakeHandler handler) const {
  auto shared = std::make_shared<const FakeHandler>(std::move(handler));
  HandlerPtr replaced;
  auto& impl = *FakeAndroid::Get().impl_;
  std::lock_guard lock(impl.mu);
  auto it = impl.objects.find(id_);
  if (it == impl.objects.end())
    throw InvalidOperationException("On() for a fake object that does not exist.");
  replaced = std::exchange(it->second.methods[std::move(method)], shared);
  return *this;
}

const FakeObject& FakeObject::On(std::string method, FakeValue answer) const {
  return SetHandler(std::move(method), detail::FixedAnswer(std::move(answer)));
}

// ---- FakeCallContext ----

void FakeCallContext::Throw(std::string_view java_class, std::string message) const {
  ThrowJava(java_class, std::move(message));
}

void FakeCallContext::Mismatch(size_t i, const char* wanted) const {
  ThrowJava(JavaErrors::kNoSuchMethod, "argument " + std::to_string(i) + " of " + Method() +
                                           " is " + ToString(Args()[i].GetKind()) + ", not " +
                                           wanted);
}

const FakeValue& FakeCallContext::Arg(size_t i) const {
  if (i >= Args().size())
    ThrowJava(JavaErrors::kNoSuchMethod, Method() + " was called with " +
                                             std::to_string(Args().size()) +
                                             " arguments, without argument " + std::to_string(i));
  return Args()[i];
}

std::string FakeCallContext::Text(size_t i) const { return OptionalText(i).value_or(""); }

std::optional<std::string> FakeCallContext::OptionalText(size_t i) const {
  const FakeValue& v = Arg(i);
  if (v.GetKind() != FakeValue::Kind::Text && v.GetKind() != FakeValue::Kind::Null)
    Mismatch(i, "text");
  return v.OptionalText();
}

bool FakeCallContext::Bool(size_t i) const {
  const FakeValue& v = Arg(i);
  if (v.GetKind() != FakeValue::Kind::Boolean) Mismatch(i, "boolean");
  return v.Bool();
}

int32_t FakeCallContext::Int(size_t i) const {
  const FakeValue& v = Arg(i);
  if (v.GetKind() != FakeValue::Kind::Int) Mismatch(i, "int");
  return v.Int();
}

int64_t FakeCallContext::Long(size_t i) const {
  const FakeValue& v = Arg(i);
  if (v.GetKind() != FakeValue::Kind::Int && v.GetKind() != FakeValue::Kind::Long)
    Mismatch(i, "long");
  return v.Long();
}

double FakeCallContext::Double(size_t i) const {
  const FakeValue& v = Arg(i);
  if (v.GetKind() != FakeValue::Kind::Float && v.GetKind() != FakeValue::Kind::Double)
    Mismatch(i, "double");
  return v.Double();
}

std::vector<std::string> FakeCallContext::TextArray(size_t i) const {
  const FakeValue& v = Arg(i);
  if (v.GetKind() != FakeValue::Kind::TextArray && v.GetKind() != FakeValue::Kind::Null)
    Mismatch(i, "text array");
  return v.TextArray();
}

FakeObject FakeCallContext::Object(size_t i) const {
  const FakeValue& v = Arg(i);
  if (v.GetKind() != FakeValue::Kind::Object && v.GetKind() != FakeValue::Kind::Null)
    Mismatch(i, "object");
  return v.Object();
}

std::shared_ptr<JavaProxy> FakeCallContext::Proxy(size_t i, std::string_view interface_name) const {
  const FakeValue& v = Arg(i);
  if (v.GetKind() != FakeValue::Kind::Proxy && v.GetKind() != FakeValue::Kind::Null)
    Mismatch(i, "proxy");
  auto proxy = v.Proxy();
  if (proxy && !interface_name.empty() && proxy->InterfaceName() != interface_name)
    ThrowJava(JavaErrors::kNoSuchMethod, "argument " + std::to_string(i) + " of " + Method() +
                                             " implements " + proxy->InterfaceName() + ", not " +
                                             std::string(interface_name));
  return proxy;
}

}  // namespace Platform::Android
