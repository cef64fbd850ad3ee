// The fake Android side's records: calls, references, engine messages and the trace.
#include "platform/android/fake_android.h"

#include <mutex>

#include "platform/android/fake_android_state.h"
#include "platform/android/java_bridge.h"
#include "platform/async/main_thread.h"
#include "platform/base/log.h"
#include "platform/base/text.h"

namespace Platform::Android {

using detail::Describe;

// What a failure records: the Java class (or C++ type) and message.
void detail::Describe(const std::exception_ptr& error, std::string& error_class, std::string& message) {
  // The first clause that fits wins, so the Java class name is taken where there is one and the
  // C++ type name only after that. Both output strings are set on each path.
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

const char* ToString(FakeCallKind kind) noexcept {
  // Without a default label a compiler can warn when a new kind has no name here. The "?" is
  // reached only by a value outside the enumeration.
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

// Numbers start at 1 and are not restarted by ClearCalls, so a call that ends after its record was
// cleared cannot close another call's record. As map keys they also keep the calls in the order
// they were recorded.
uint64_t FakeAndroid::Impl::Record(const FakeCall& call) {
  uint64_t sequence = ++next_sequence;
  FakeCall& stored = calls[sequence];
  stored = call;
  stored.sequence = sequence;
  return sequence;
}

// The record may be gone, since ClearCalls can run while the handler works without the lock. The
// result is then dropped.
void FakeAndroid::Impl::Finish(uint64_t sequence, const FakeValue& result) {
  if (auto it = calls.find(sequence); it != calls.end()) {
    it->second.completed = true;
    it->second.result = result.Weakened();
  }
}

void FakeAndroid::Impl::Fail(uint64_t sequence, const std::exception_ptr& error) {
  if (auto it = calls.find(sequence); it != calls.end()) {
    // Completed means the call has ended, not that it succeeded; the error fields tell the two
    // apart.
    it->second.completed = true;
    Describe(error, it->second.error_class, it->second.error_message);
  }
}

// Takes the call by value, so the caller's copy stays as it was. Arguments are stored as given, so
// callers weaken them first.
void FakeAndroid::Impl::RecordFailure(FakeCall call, const std::exception_ptr& error) {
  call.completed = true;
  Describe(error, call.error_class, call.error_message);
  Record(call);
}

// For a secret call only the number of arguments is shown and the result is left out, as in
// "[FakeAndroid] Static a.B.callEnterGame(2 arguments hidden)". A failure still shows its class,
// but never its message.
std::string FakeAndroid::Impl::Trace(const FakeCall& call) const {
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
  // A refused call also carries an error, so this test has to come before the general one.
  if (call.refused) line += " refused: thread not attached";
  else if (call.Failed()) line += " threw " + call.error_class;
  else if (call.result_type != JavaType::Void && !secret) line += " -> " + call.result.Describe();
  return line;
}

// Takes mu itself, so it must be called without it. The line is built under the lock and logged
// after it is released, which keeps logging out of the locked section.
void FakeAndroid::Impl::TraceCall(uint64_t sequence) const {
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

std::vector<FakeCall> FakeAndroid::Calls() const {
  std::lock_guard lock(impl_->mu);
  std::vector<FakeCall> out;
  for (const auto& [sequence, call] : impl_->calls) out.push_back(call);
  return out;
}

// Matches the exact name. Class lookups are recorded without a method, so an empty name finds
// those.
std::vector<FakeCall> FakeAndroid::Calls(std::string_view method) const {
  std::lock_guard lock(impl_->mu);
  std::vector<FakeCall> out;
  for (const auto& [sequence, call] : impl_->calls)
    if (call.method == method) out.push_back(call);
  return out;
}

// The class is the one the reference was made for, so an inherited method called through a
// subclass is found under the subclass name.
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
  // Declared before the guard and so destroyed after it: the old records are freed once mu is
  // released.
  std::map<uint64_t, FakeCall> old;
  std::lock_guard lock(impl_->mu);
  old.swap(impl_->calls);
}

// An unknown class gives zero counts and, thanks to find, adds no entry.
FakeRefCounts FakeAndroid::References(const std::string& class_name) const {
  std::lock_guard lock(impl_->mu);
  auto it = impl_->ref_counts.find(class_name);
  return it == impl_->ref_counts.end() ? FakeRefCounts{} : it->second;
}

// Counts class and object references together.
size_t FakeAndroid::OpenReferences() const {
  std::lock_guard lock(impl_->mu);
  return impl_->refs.size();
}

// ---- engine messages ----

void FakeAndroid::SendToEngine(std::string target, std::string method, std::string text) {
  // Copies the strings, because the originals are still needed for the log line and the send
  // below.
  FakeEngineMessage message{target, method, text, std::this_thread::get_id(),
                            MainThread::IsCurrent()};
  bool trace;
  {
    std::lock_guard lock(impl_->mu);
    // Recorded before it is sent, so whoever receives the message already finds it in
    // SentMessages. The send itself happens without the lock.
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

// Decides what Trace hides. The listed names must match exactly, including case; the word parts
// are searched in the lower-cased name, so "refreshToken" is caught by "token".
bool FakeAndroid::IsSecretCall(std::string_view method) {
  static const char* const exact[] = {"callLinkAgent",  "callEnterServer",     "callCreateRole",
                                      "callEnterGame",  "callRoleLevelUp",     "copyToClipboard",
                                      "getClipboardContent"};
  for (const char* name : exact)
    if (method == name) return true;
  static const char* const parts[] = {"token", "secret", "password", "login", "userinfo",
                                      "pay",   "order",  "realname"};
  std::string lower = Text::ToLowerAscii(method);
  // A part matches anywhere in the name, which hides too much rather than too little: "setBorder"
  // contains "order" and is hidden as well.
  for (const char* part : parts)
    if (lower.find(part) != std::string::npos) return true;
  return false;
}

}  // namespace Platform::Android
