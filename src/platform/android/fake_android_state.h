// Internal to the fake Android side: its state and the helpers its three parts share (the
// registry in fake_android.cpp, dispatch and conversions in fake_android_dispatch.cpp, records
// and trace in fake_android_records.cpp).
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/android/fake_android.h"
#include "platform/android/fake_java_thread.h"

namespace Platform::Android::detail {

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

// A Java value made on the fake side; an object reference is adopted into a handle only once
// the fake's lock is released (a handle's release takes the lock).
struct Converted {
  JavaValue value;
  JavaRef object_ref = 0;
};

[[noreturn]] inline void ThrowJava(std::string_view java_class, std::string message) {
  throw JavaException(std::string(java_class), std::move(message));
}

// What a failure records: the Java class (or C++ type) and message.
void Describe(const std::exception_ptr& error, std::string& error_class, std::string& message);

}  // namespace Platform::Android::detail

namespace Platform::Android {

using detail::ClassEntry;
using detail::HandlerPtr;
using detail::ObjectEntry;
using detail::RefEntry;
using detail::ThrowJava;

struct FakeAndroid::Impl {
  using Converted = detail::Converted;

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

  // ---- all but Stamp and TraceCall run under mu ----

  // dispatch
  void Stamp(FakeCall& call) const;
  // call was stamped on the calling thread.
  bool Allowed(const FakeCall& call) const;
  // Refuses (and records) a call from a thread that may not call Java.
  void Admit(FakeCall& call);
  FakeValue ToFake(const JavaValue& value) const;
  std::vector<FakeValue> ToFake(const JavaArgs& args) const;
  // value as the Java type asked for. A missing answer (null) gives the type's default; an
  // answer of another kind does not fit the signature.
  Converted ToJava(const FakeValue& value, JavaType type, std::string_view mismatch_error,
                   const std::string& what);

  // registry
  const ClassEntry* FindClass(std::string_view name) const;
  // Walks name and its superclasses until visit answers true.
  template <typename Visit>
  bool WalkClasses(std::string_view name, Visit visit) const;
  HandlerPtr FindStatic(std::string_view cls, std::string_view method) const;
  HandlerPtr FindMethod(uint64_t object_id, std::string_view method) const;
  // The class in the chain that declares the static field, or null.
  ClassEntry* StaticFieldOwner(std::string_view cls, std::string_view field);
  // The object's own field, else its class chain's default.
  const FakeValue* InstanceField(uint64_t object_id, std::string_view field) const;
  bool IsInstanceOf(uint64_t object_id, std::string_view cls) const;
  FakeObject NewObject(const std::string& class_name);
  JavaRef NewRef(bool is_class, const std::string& class_name, uint64_t object_id);
  const RefEntry& Ref(JavaRef ref, bool want_class) const;

  // records and trace
  uint64_t Record(const FakeCall& call);
  void Finish(uint64_t sequence, const FakeValue& result);
  void Fail(uint64_t sequence, const std::exception_ptr& error);
  // Records a call that failed before it reached a handler.
  void RecordFailure(FakeCall call, const std::exception_ptr& error);
  std::string Trace(const FakeCall& call) const;
  void TraceCall(uint64_t sequence) const;
};

}  // namespace Platform::Android
