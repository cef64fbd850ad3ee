/*
 * Calls the static Java method that resolves a host and splits its text into addresses. A lookup
 * attaches the thread, fetches the wrapper class, makes the call and detaches again; errors end as
 * null. The wrapper handle and the recorded main thread share one State under one mutex, which is
 * free again before the lookup method is called.
 */
#include "transport/dns/android_alipdns_helper.h"

#include <mutex>

#include "platform/android/java_bridge.h"
#include "platform/android/java_exception.h"
#include "platform/async/main_thread.h"
#include "platform/base/log.h"
#include "platform/base/process_state.h"
#include "platform/base/text.h"
#include "platform/engine/engine.h"

namespace Alibaba::pdns::Android {
namespace {

using ::Platform::Android::JavaBridge;
using ::Platform::Android::JavaClass;

struct State {
  std::mutex lock_object;
  std::shared_ptr<JavaClass> wrapper;
  std::optional<std::thread::id> main_thread_id;
};

State& GetState() {
  static auto* state = new State;
  return *state;
}

const bool registered = Platform::ProcessState::Register(
    "transport.android_dns_helper", [] { AndroidAlipdnsHelper::Reset(); },
    Platform::ProcessState::kServices);

// A match with the recorded id is enough; with no record or another id, the platform's own test
// decides. The id is copied out so that the lock is released before that call.
bool OnMainThread() {
  auto& s = GetState();
  std::optional<std::thread::id> recorded;
  {
    std::lock_guard lock(s.lock_object);
    recorded = s.main_thread_id;
  }
  if (recorded && *recorded == std::this_thread::get_id()) return true;
  return Platform::MainThread::IsCurrent();
}

}  // namespace

void AndroidAlipdnsHelper::InitMainThread() {
  auto& s = GetState();
  std::lock_guard lock(s.lock_object);
  s.main_thread_id = std::this_thread::get_id();
}

std::optional<std::thread::id> AndroidAlipdnsHelper::MainThreadId() {
  auto& s = GetState();
  std::lock_guard lock(s.lock_object);
  return s.main_thread_id;
}

void AndroidAlipdnsHelper::RegisterStartupHook() {
  Platform::Engine::AddStartupHook(Platform::StartupPhase::BeforeFirstScene, [] { InitMainThread(); });
}

void AndroidAlipdnsHelper::Reset() {
  auto& s = GetState();
  std::lock_guard lock(s.lock_object);
  s.wrapper.reset();
  s.main_thread_id.reset();
}

bool AndroidAlipdnsHelper::TryAttachToJvm() {
  // False also tells getIPsV4ByHost not to detach, which keeps the main thread attached.
  if (OnMainThread()) return false;
  try {
    return JavaBridge::AttachCurrentThread() == 0;
  } catch (...) {
    return false;
  }
}

std::shared_ptr<JavaClass> AndroidAlipdnsHelper::getAliDnsWrapper() {
  auto& s = GetState();
  std::lock_guard lock(s.lock_object);
  if (s.wrapper) return s.wrapper;
  try {
    auto cls = std::make_shared<JavaClass>(kWrapperClassName);
    // With a raw class of 0 nothing is stored, so this call gives null and the next one searches
    // again.
    if (cls->GetRawClass() != 0) s.wrapper = cls;
    return s.wrapper;
  } catch (const ::Platform::Android::JavaException& e) {
    // A missing class gives null without a log entry; other Java errors are logged first.
    if (!e.Is(::Platform::Android::JavaErrors::kClassNotFound))
      Platform::Log::Exception(std::current_exception(), "getAliDnsWrapper");
    return nullptr;
  } catch (...) {
    Platform::Log::Exception(std::current_exception(), "getAliDnsWrapper");
    return nullptr;
  }
}

std::optional<std::vector<std::string>> AndroidAlipdnsHelper::getIPsV4ByHost(const std::string& hostName) {
  const bool attached = TryAttachToJvm();
  std::optional<std::vector<std::string>> result;
  try {
    if (auto cls = getAliDnsWrapper()) {
      auto text = cls->CallStatic<std::optional<std::string>>("getIPsV4ByHost", hostName);
      // A null text is turned into an error, so it is logged and ends as null. An empty text is no
      // error and gives an empty list.
      if (!text) throw Platform::NullReferenceException("getIPsV4ByHost answered a null text.");
      std::vector<std::string> addresses;
      // For example, "a;;b;" gives a and b.
      for (auto& piece : Platform::Text::Split(*text, ";"))
        if (!piece.empty()) addresses.push_back(std::move(piece));
      result = std::move(addresses);
    }
  } catch (...) {
    Platform::Log::Exception(std::current_exception(), "getIPsV4ByHost");
    result.reset();
  }
  if (attached) {
    // A failed detach is only logged, so addresses already found still reach the caller.
    try {
      JavaBridge::DetachCurrentThread();
    } catch (...) {
      Platform::Log::Exception(std::current_exception(), "getIPsV4ByHost detach");
    }
  }
  return result;
}

}  // namespace Alibaba::pdns::Android
