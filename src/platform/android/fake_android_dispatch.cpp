// The fake Android side as the bridge's backend: admission of the calling thread, dispatch
// to handlers, conversions between bridge and fake values, proxies and handler contexts.
#include "platform/android/fake_android.h"

#include <mutex>

#include "platform/android/fake_android_state.h"
#include "platform/android/fake_java_thread.h"
#include "platform/android/java_object.h"
#include "platform/async/main_thread.h"

namespace Platform::Android {
namespace {

// Lower-case hexadecimal with neither prefix nor leading zeros. Digits come out lowest first, so
// each is inserted at the front: 26 gives "a", then "1a". The loop body runs before its test,
// which is why 0 still gives "0".
std::string Hex(uint64_t value) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  do {
    out.insert(out.begin(), digits[value & 15]);
    value >>= 4;
  } while (value);
  return out;
}

// What a handler throws, as the Java side would surface it: Java exceptions and refused
// nested calls as they are, anything else as java.lang.RuntimeException.
std::exception_ptr AsJavaError(const std::exception_ptr& error) {
  // Rethrowing makes the type behind the pointer visible to the catch clauses. The first clause
  // that fits wins, so the two types that pass unchanged stand before the general ones, and they
  // return the same pointer rather than a copy.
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

// A value of a kind both sides hold alike (anything but an object) on the other side; objects
// and null give null.
template <typename To, typename From>
To Plain(const From& value) {
  // Objects need the reference table, which this function does not see, so callers deal with them
  // first. InvokeProxy relies on the empty result for an object it found no entry for.
  switch (value.GetKind()) {
    case JavaValueKind::Boolean: return value.Bool();
    case JavaValueKind::Int: return value.Int();
    case JavaValueKind::Long: return value.Long();
    case JavaValueKind::Float: return value.Float();
    case JavaValueKind::Double: return value.Double();
    case JavaValueKind::Text: return value.OptionalText();
    case JavaValueKind::TextArray: return value.TextArray();
    case JavaValueKind::Proxy: return value.Proxy();
    case JavaValueKind::Null:
    case JavaValueKind::Object: break;
  }
  return To();
}

// These copies are for the call records. The handler or proxy gets the unweakened values, so a
// caller must keep its own list for as long as the call runs.
std::vector<FakeValue> Weakened(const std::vector<FakeValue>& values) {
  std::vector<FakeValue> out;
  out.reserve(values.size());
  for (const auto& v : values) out.push_back(v.Weakened());
  return out;
}

}  // namespace

using detail::Converted;

// ---- admission and conversions ----

void FakeAndroid::Impl::Stamp(FakeCall& call) const {
  // Reads the identity of the running thread, so it has to be called on the thread that makes the
  // call. It touches nothing guarded by mu and runs before the lock is taken.
  call.thread = std::this_thread::get_id();
  call.on_main_thread = MainThread::IsCurrent();
  call.on_ui_thread = ui->IsCurrent();
  call.on_java_thread = FakeJavaThread::IsJavaThread();
}

// Callers run this before they resolve the target and outside their own try block. A refusal is
// recorded here, and inside that block it would be recorded a second time. For a refused method
// call the record has no class name yet, which is why the message names the method.
void FakeAndroid::Impl::Admit(FakeCall& call) {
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

// An object crosses by identity: handle to raw reference, then through the reference table to the
// object id. Two references to one object therefore give the same id. A raw reference of 0 marks a
// disposed handle and is refused before the table is asked.
FakeValue FakeAndroid::Impl::ToFake(const JavaValue& value) const {
  if (value.GetKind() != JavaValueKind::Object) return Plain<FakeValue>(value);
  JavaRef ref = value.Object()->GetRawObject();
  if (!ref) throw ObjectDisposedException("A disposed Java object handle was passed to Java.");
  return FakeObject(Ref(ref, false).object_id);
}

std::vector<FakeValue> FakeAndroid::Impl::ToFake(const JavaArgs& args) const {
  std::vector<FakeValue> out;
  out.reserve(args.size());
  for (const auto& a : args) out.push_back(ToFake(a));
  return out;
}

// Only widening conversions fit: an Int answer 5 serves a Long, and a Float serves a Double, but a
// Long 5 asked for as Int is a mismatch even though the number would fit. Needs mu, since the
// object case reads objects and makes a reference.
Converted FakeAndroid::Impl::ToJava(const FakeValue& value, JavaType type,
                                    std::string_view mismatch_error, const std::string& what) {
  using Kind = FakeValue::Kind;
  const Kind kind = value.GetKind();
  const bool null = kind == Kind::Null;
  // Never returns, because ThrowJava throws. The declared result type only lets each case write it
  // as a return statement.
  auto mismatch = [&]() -> Converted {
    ThrowJava(mismatch_error, what + " gives " + ToString(kind) + ", not " + ToString(type));
  };
  switch (type) {
    // Whatever the handler answered is dropped, so a handler for a void method may return a value
    // of another kind without a mismatch.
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
      // An object that is no longer registered, for instance one whose id predates a Reset, turns
      // into null instead of an error.
      auto object = objects.find(value.Object().Id());
      if (object == objects.end()) return {};
      // The value stays empty and the raw reference travels beside it. The caller has to adopt it
      // or hand it on, since it stays in refs until Release is called for it.
      return {JavaValue(), NewRef(false, object->second.class_name, object->first)};
    }
  }
  return {};
}

FakeValue FakeAndroid::InvokeProxy(const std::shared_ptr<JavaProxy>& proxy,
                                   const std::string& method, std::vector<FakeValue> args) {
  // The call runs from the fake into the bridge's proxy: it is recorded under mu, run without the
  // lock, then closed by sequence number under mu again. Admit is not involved, so the thread is
  // noted in the record but never refused. What the proxy throws reaches the caller unwrapped.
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
      // An object without an entry leaves refs[i] at 0 and so reaches the proxy as null by way of
      // Plain.
      auto object = impl_->objects.find(args[i].Object().Id());
      if (object != impl_->objects.end())
        refs[i] = impl_->NewRef(false, object->second.class_name, object->first);
    }
  }
  JavaArgs java_args;
  java_args.reserve(args.size());
  for (size_t i = 0; i < args.size(); ++i)
    java_args.push_back(refs[i] ? JavaValue(JavaObject::Adopt(shared_from_this(), refs[i]))
                                : Plain<JavaValue>(args[i]));

  // Declared outside the locked block below, so a handle it carries is destroyed after mu is
  // released, also when the conversion throws.
  JavaValue answer;
  try {
    // mu must not be held here. The proxy may call back into the fake, and std::mutex is not
    // recursive, so the same thread would block on itself.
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
      // Fails when the proxy answered with a disposed handle. The record then shows a failed call,
      // although the proxy itself returned normally.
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
    // Only a registered class can be found. The failure is recorded and thrown while the lock is
    // held; the guard releases it during unwinding.
    if (!impl_->FindClass(class_name)) {
      auto error = std::make_exception_ptr(
          JavaException(std::string(JavaErrors::kClassNotFound), class_name));
      impl_->RecordFailure(call, error);
      std::rethrow_exception(error);
    }
    // A class reference names no object, hence the id 0.
    ref = impl_->NewRef(true, class_name, 0);
    sequence = impl_->Record(call);
    // The recorded result is an empty value: the reference goes to the caller alone and is not
    // part of the record.
    impl_->Finish(sequence, FakeValue());
  }
  impl_->TraceCall(sequence);
  return ref;
}

// Leaves a record only when the thread is refused. A successful lookup, or one with an unknown
// reference, does not show up among the calls.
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

// Neither admitted nor recorded, so it answers on a thread that may not call Java and does not
// disturb call counts.
std::string FakeAndroid::GetClassName(JavaRef cls) {
  std::lock_guard lock(impl_->mu);
  return impl_->Ref(cls, true).class_name;
}

// The raw reference comes back through the out parameter instead of in a handle, so the caller
// owns it and has to release it.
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

// Works in three stages. Under mu the target, arguments and handler are resolved and the call is
// recorded; without the lock the handler runs; under mu again the answer is converted and the
// record closed. Tracing and adopting a reference come last, without the lock. A failure in the
// first stage is recorded whole by RecordFailure, a later one is added to the existing record by
// Fail.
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
      // Static calls and constructions need a class reference, instance calls an object reference.
      // The call is filled in step by step, so a failure further down records what was known by
      // then.
      const RefEntry& ref = impl_->Ref(target, kind != FakeCallKind::Instance);
      call.class_name = ref.class_name;
      if (kind == FakeCallKind::Instance) call.object = FakeObject(ref.object_id);
      fake_args = impl_->ToFake(args);
      if (kind == FakeCallKind::Construct) {
        const ClassEntry* cls = impl_->FindClass(call.class_name);
        if (!cls) ThrowJava(JavaErrors::kClassNotFound, call.class_name);
        // May be null: a class without a constructor handler can still be constructed. The method
        // is then "<init>", which matches none of the built-in names below, and the new object is
        // the whole result.
        handler = cls->constructor;
        // The object exists before the constructor handler runs, so the handler can already work
        // on it. If the handler throws, the catch block below removes it again.
        call.object = impl_->NewObject(call.class_name);
      } else if (kind == FakeCallKind::Static) {
        handler = impl_->FindStatic(call.class_name, method);
        if (!handler)
          ThrowJava(JavaErrors::kNoSuchMethod,
                    "no static method with name='" + method + "' in class " + call.class_name);
      } else {
        handler = impl_->FindMethod(call.object.Id(), method);
        // A registered handler takes precedence over the built-in behaviour, which steps in only
        // when the lookup found nothing.
        builtin = !handler && (method == "toString" || method == "hashCode" || method == "equals");
        if (!handler && !builtin)
          ThrowJava(JavaErrors::kNoSuchMethod,
                    "no non-static method with name='" + method + "' in class " + call.class_name);
      }
    } catch (...) {
      // The list is empty when the failure came before or during the conversion of the arguments.
      call.args = Weakened(fake_args);
      impl_->RecordFailure(call, std::current_exception());
      throw;
    }
    call.args = Weakened(fake_args);
    sequence = impl_->Record(call);
  }
  // Record numbered its own stored copy, so the number has to be set here too for the handler to
  // see it. Later changes to call do not reach the record.
  call.sequence = sequence;

  FakeValue answer;
  // Runs without mu, so a handler may use the fake's locking methods. The shared pointer keeps the
  // handler alive even if it is replaced or removed from the registry meanwhile.
  try {
    if (handler) {
      FakeCallContext context(*this, call);
      // Points at the local list with the unweakened arguments, so the context is valid only while
      // the handler runs and must not be kept.
      context.args_ = &fake_args;
      answer = (*handler)(context);
    } else if (method == "toString") {
      // The object id stands where Java prints the hash: id 26 of class a.B gives "a.B@1a".
      answer = call.class_name + "@" + Hex(call.object.Id());
    } else if (method == "hashCode") {
      // Keeps the low 31 bits, so the result is never negative: id 0x80000001 gives 1.
      answer = static_cast<int32_t>(call.object.Id() & 0x7fffffff);
    } else if (method == "equals") {
      // Compares identity, not content. Null, a plain value or a wrong number of arguments gives
      // false rather than an error.
      answer = fake_args.size() == 1 && fake_args[0].GetKind() == FakeValue::Kind::Object &&
               fake_args[0].Object() == call.object;
    }
  } catch (...) {
    // Translated before it is recorded, so the record and the caller see the same Java exception,
    // even where the handler threw a plain C++ one.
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
      // A constructor's result is the object made above; whatever its handler returned is
      // overwritten.
      if (kind == FakeCallKind::Construct) answer = call.object;
      // In JNI the return type is part of the signature a method is looked up by, so an answer of
      // the wrong kind is reported as a missing method.
      converted = impl_->ToJava(answer, result, JavaErrors::kNoSuchMethod,
                                "method " + call.class_name + "." + method);
    } catch (...) {
      impl_->Fail(sequence, std::current_exception());
      throw;
    }
    impl_->Finish(sequence, answer);
  }
  impl_->TraceCall(sequence);
  // A construction returns its raw reference unadopted, as NewObject hands it on as it is.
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

// No handler runs for a field, so the whole access fits in one locked section and is recorded
// once, already complete. A non-null value marks a write; a read passes null and has its result
// converted.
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
        // The owner may be a superclass. If A declares the field and B extends A, access through B
        // reads and writes the one value held by A.
        ClassEntry* owner = impl_->StaticFieldOwner(call.class_name, field);
        if (!owner) ThrowJava(JavaErrors::kNoSuchField, missing());
        call.result = owner->static_fields.find(field)->second;
      } else if (kind == FakeCallKind::SetStaticField) {
        ClassEntry* owner = impl_->StaticFieldOwner(call.class_name, field);
        if (!owner) ThrowJava(JavaErrors::kNoSuchField, missing());
        // The field takes the value before args is weakened below; in the other order it would
        // hold the weakened copy meant for the record.
        owner->static_fields.find(field)->second = call.args[0];
      } else if (kind == FakeCallKind::GetField) {
        const FakeValue* current = impl_->InstanceField(call.object.Id(), field);
        if (!current) ThrowJava(JavaErrors::kNoSuchField, missing());
        call.result = *current;
      } else {
        // The field must already be known to the object or its class chain, so a write cannot
        // invent one. The value goes into the object's own map and leaves the class default alone:
        // with a default of 1, writing 5 to one object lets it read 5 while others still read 1.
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
    // Recorded as complete here, so no Finish follows.
    call.completed = true;
    call.args = Weakened(call.args);
    call.result = call.result.Weakened();
    sequence = impl_->Record(call);
  }
  impl_->TraceCall(sequence);
  if (converted.object_ref) return JavaObject::Adopt(shared_from_this(), converted.object_ref);
  return converted.value;
}

// Runs without Admit or a record, so a handle may be released on a thread that could not call
// Java.
void FakeAndroid::Release(JavaRef ref) noexcept {
  std::lock_guard lock(impl_->mu);
  auto it = impl_->refs.find(ref);
  if (it == impl_->refs.end()) return;  // from before a reset
  // The class name and kind are read from the entry, so the counters have to be updated before the
  // entry is erased.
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

// ---- FakeCallContext ----

void FakeCallContext::Throw(std::string_view java_class, std::string message) const {
  // Ends the handler with a Java exception of the given class, which Invoke records and passes on
  // unchanged.
  ThrowJava(java_class, std::move(message));
}

// Indexes the arguments unchecked for its message, so i must be in range; ArgOf gets here only
// after Arg has checked it.
void FakeCallContext::Mismatch(size_t i, const char* wanted) const {
  ThrowJava(JavaErrors::kNoSuchMethod, "argument " + std::to_string(i) + " of " + Method() +
                                           " is " + ToString(Args()[i].GetKind()) + ", not " +
                                           wanted);
}

// Indexes start at 0. Asking for argument 1 of a call made with one argument throws, just as a
// call with the wrong signature would.
const FakeValue& FakeCallContext::Arg(size_t i) const {
  if (i >= Args().size())
    ThrowJava(JavaErrors::kNoSuchMethod, Method() + " was called with " +
                                             std::to_string(Args().size()) +
                                             " arguments, without argument " + std::to_string(i));
  return Args()[i];
}

// Null and empty text look the same here; a handler that has to tell them apart uses OptionalText.
std::string FakeCallContext::Text(size_t i) const { return OptionalText(i).value_or(""); }

// Argument i when it is of one of the kinds, with null counting only when null_fits.
const FakeValue& FakeCallContext::ArgOf(size_t i, std::initializer_list<JavaValueKind> kinds,
                                        bool null_fits, const char* wanted) const {
  // The range check comes first, then the kind. The reference returned points into the call's own
  // argument list, so it lasts no longer than the call.
  const FakeValue& v = Arg(i);
  const auto kind = v.GetKind();
  if (null_fits && kind == JavaValueKind::Null) return v;
  for (auto k : kinds)
    if (kind == k) return v;
  Mismatch(i, wanted);
}

std::optional<std::string> FakeCallContext::OptionalText(size_t i) const {
  return ArgOf(i, {JavaValueKind::Text}, true, "text").OptionalText();
}

bool FakeCallContext::Bool(size_t i) const {
  // Null is refused here and in the numeric getters, since a Java primitive cannot be null.
  return ArgOf(i, {JavaValueKind::Boolean}, false, "boolean").Bool();
}

int32_t FakeCallContext::Int(size_t i) const {
  return ArgOf(i, {JavaValueKind::Int}, false, "int").Int();
}

int64_t FakeCallContext::Long(size_t i) const {
  // Takes an Int as well, the same widening ToJava allows for answers. Double likewise takes a
  // Float, but neither getter takes a kind outside its own pair.
  return ArgOf(i, {JavaValueKind::Int, JavaValueKind::Long}, false, "long").Long();
}

double FakeCallContext::Double(size_t i) const {
  return ArgOf(i, {JavaValueKind::Float, JavaValueKind::Double}, false, "double").Double();
}

std::vector<std::string> FakeCallContext::TextArray(size_t i) const {
  return ArgOf(i, {JavaValueKind::TextArray}, true, "text array").TextArray();
}

FakeObject FakeCallContext::Object(size_t i) const {
  return ArgOf(i, {JavaValueKind::Object}, true, "object").Object();
}

// Null passes through, so a handler must be ready for it. An empty interface_name accepts any
// proxy; otherwise the names must be identical, and a proxy for a derived interface does not
// match.
std::shared_ptr<JavaProxy> FakeCallContext::Proxy(size_t i, std::string_view interface_name) const {
  auto proxy = ArgOf(i, {JavaValueKind::Proxy}, true, "proxy").Proxy();
  if (proxy && !interface_name.empty() && proxy->InterfaceName() != interface_name)
    ThrowJava(JavaErrors::kNoSuchMethod, "argument " + std::to_string(i) + " of " + Method() +
                                             " implements " + proxy->InterfaceName() + ", not " +
                                             std::string(interface_name));
  return proxy;
}

}  // namespace Platform::Android
