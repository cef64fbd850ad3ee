/*
 * Keeps a process-wide started flag and a cached Java class, and reaches the identifier through
 * that class's static methods. Init has to come before GetOAID, which answers none until the build
 * lists the wrapper and the flag is set. Both obtain the class through the same helper, so a class
 * that could not be made during Init may still be found later.
 */
#include "agent_hub/wrappers/android_oaid_wrapper.h"

#include <atomic>
#include <memory>
#include <mutex>

#include "agent_hub/wrappers/build_config_reader.h"
#include "platform/android/java_bridge.h"
#include "platform/base/log.h"
#include "platform/base/process_state.h"
#include "platform/base/text.h"
#include "platform/json/enum_names.h"

namespace Halvern {
namespace {

using Platform::Android::JavaClass;

struct State {
  // Atomic so that Inited and Init can use it without taking mu, which guards the cached class.
  std::atomic<bool> inited{false};
  std::mutex mu;
  std::shared_ptr<JavaClass> java_class;  // kept once its class reference is valid
};

State& Wrapper() {
  static auto* state = new State;
  return *state;
}

const bool registered =
    Platform::ProcessState::Register("agent_hub.oaid_wrapper", [] { AndroidOAIDWrapper::Reset(); });

std::string SdkTypeName() { return std::string(Platform::Json::EnumName(AndroidOAIDWrapper::SdkType).value_or("")); }

// The Java class, made on first use; a failed attempt (swallowed) is tried again next time.
std::shared_ptr<JavaClass> JavaWrapperClass() {
  auto& state = Wrapper();
  std::lock_guard lock(state.mu);
  if (state.java_class) return state.java_class;
  try {
    auto made = std::make_shared<JavaClass>(AndroidOAIDWrapper::kJavaClass);
    // A wrapper without a class reference is dropped, so the cache stays null and the next call
    // tries afresh.
    if (made->GetRawClass() != 0) state.java_class = std::move(made);
  } catch (...) {
  }
  return state.java_class;
}

}  // namespace

bool AndroidOAIDWrapper::Enable() { return BuildListsUnitySdk(SdkType); }

bool AndroidOAIDWrapper::Inited() { return Wrapper().inited.load(); }

void AndroidOAIDWrapper::Init() {
  // Sets the flag and reads its old value in one step, so of two callers at once just one goes on
  // to DoInit. The flag stays set when a later step fails, so Inited means that a start was tried,
  // not that it succeeded.
  if (Wrapper().inited.exchange(true)) return;
  auto java_class = JavaWrapperClass();
  if (!java_class) return;
  try {
    auto activity = Platform::Android::JavaBridge::CurrentActivity();
    if (!activity) {
      Platform::Log::Info("joActivity is null");
      return;
    }
    auto context = activity->Call<std::shared_ptr<Platform::Android::JavaObject>>("getApplicationContext");
    java_class->CallStatic("DoInit", context);
    Platform::Log::Info(Platform::Text::FormatIndexed("{0} Wrapper Init End", {SdkTypeName()}));
  } catch (...) {
    // Covers the activity lookup as well as the Java calls, so an exception from either is logged
    // and Init returns normally.
    Platform::Log::Exception(std::current_exception());
  }
}

std::optional<std::string> AndroidOAIDWrapper::GetOAID() {
  if (!Ready()) {
    Platform::Log::Info(Platform::Text::FormatIndexed("{0} Wrapper Not Init ", {SdkTypeName()}));
    return std::nullopt;
  }
  // Asked for again because Ready says nothing about the class: Init sets its flag before looking
  // for it.
  auto java_class = JavaWrapperClass();
  if (!java_class) {
    Platform::Log::Info("当前平台不支持获取OAID");
    return std::nullopt;
  }
  return java_class->CallStatic<std::optional<std::string>>("getOAID");
}

void AndroidOAIDWrapper::Reset() {
  auto& state = Wrapper();
  std::lock_guard lock(state.mu);
  // With the flag cleared, the next Init runs DoInit again and looks up the class anew.
  state.inited = false;
  state.java_class = nullptr;
}

}  // namespace Halvern
