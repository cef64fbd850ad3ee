/*
 * Answers questions about the device by calling Java through the bridge, and keeps the ids and the
 * activity in one process-wide Caches object. The getters that keep a value look under the lock,
 * fetch with the lock released, then store under it again unless another thread was first. Google
 * Play and deep-link calls go through helpers that turn a failure into a log line and false; the
 * other Java calls let exceptions out. The date picker takes the activity on the calling thread,
 * posts a runnable to the Android UI thread and leaves the answer to a DateCallback that carries
 * the current handoff.
 */
#include "agent_hub/util/native_util.h"

#include <mutex>
#include <utility>

#include "agent_hub/util/md5.h"
#include "platform/android/java_bridge.h"
#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/base/process_state.h"
#include "platform/engine/application.h"

namespace Halvern {
namespace {

using Platform::Android::JavaBridge;
using Platform::Android::JavaClass;
using Platform::Android::JavaException;
using Platform::Android::JavaObject;
using Platform::Android::JavaProxy;

// The kept values. Filled on first use; the lock only makes concurrent first calls safe, they
// may both ask Java and keep the same answer.
struct Caches {
  // Guards the fields below. It must not be held during a fetch: std::mutex is not recursive, and
  // GetAndroidID calls CurrentActivity, which locks it again.
  std::mutex mu;
  // Empty means not read yet, so an empty answer from Java is asked for again on the next call.
  // The same goes for device_id.
  std::string android_id;  // CACHE_ANDROID_ID
  std::string device_id;   // _deviceId
  std::shared_ptr<JavaObject> activity;  // _unityActivity
  DateCallback::Handoff handoff;
};

// Made on first use, so it is ready for code that runs during static initialization, and never
// deleted, so it stays valid during static destruction.
Caches& State() {
  static auto* caches = new Caches;
  return *caches;
}

// Registers during static initialization. ResetCaches leaves the handoff and iOSDateCallback
// alone, so the function clears both itself.
const bool registered = Platform::ProcessState::Register("agent_hub.native_util", [] {
  NativeUtil::ResetCaches();
  NativeUtil::SetMainThreadHandoff({});
  NativeUtil::iOSDateCallback = nullptr;
});

// A class handle for one call: released after it, also when it throws.
JavaClass Bridge() { return JavaClass(std::string(NativeUtil::kAndroidNativeUtilClass)); }

bool CallGooglePlay(const char* method) {
  try {
    // The optional gives the class lookup a catch of its own while the handle lives on for the
    // call below.
    std::optional<JavaClass> agent;
    try {
      agent.emplace(std::string(NativeUtil::kGooglePlaySpecialAgentClass));
    } catch (const JavaException& e) {
      // Only a missing class is the expected case that ends in an Info line. Other Java errors go
      // on to the outer catch and are logged as errors.
      if (!e.Is(Platform::Android::JavaErrors::kClassNotFound)) throw;
    }
    if (!agent) {
      Platform::Log::Info(std::string("[MT] GooglePlaySpecialAgent class not found,api: ") + method +
                          " 将默认返回false。如果当前不是谷歌包体实机运行，请忽略");
      return false;
    }
    return agent->CallStatic<bool>(method);
  } catch (const std::exception& e) {
    Platform::Log::Error(std::string("[MT] Exception when calling ") + method + ": " + e.what() +
                         ",如果当前不是谷歌包体实机运行。请忽略");
    return false;
  }
}

// name: "CanOpenDeepLink" / "OpenDeepLink"; java: "canOpenDeepLink" / "openDeepLink".
bool CallDeepLink(const char* name, const char* java, std::optional<std::string_view> url) {
  if (!url || url->empty()) {
    Platform::Log::Warning(std::string("[MT] ") + name + ": URL is null or empty");
    return false;
  }
  if (url->find("://") == std::string_view::npos) {
    Platform::Log::Warning(std::string("[MT] ") + name + ": Invalid URL format - " + std::string(*url));
    return false;
  }
  try {
    return Bridge().CallStatic<bool>(java, *url);
  } catch (const std::exception& e) {
    Platform::Log::Error(std::string("[MT] Exception when calling ") + java + ": " + e.what());
    return false;
  }
}

// Returns a copy made under the lock. A picker gets the handoff that was set when it was asked
// for; a later SetMainThreadHandoff reaches only later pickers.
DateCallback::Handoff CurrentHandoff() {
  auto& s = State();
  std::lock_guard lock(s.mu);
  return s.handoff;
}

}  // namespace

// ---- identifiers ----

std::string NativeUtil::GetAndroidID() {
  auto& s = State();
  {
    std::lock_guard lock(s.mu);
    if (!s.android_id.empty()) return s.android_id;
  }
  std::string id;
  if (Platform::Application::IsEditor()) {
    // The placeholder is kept like a real id, so it stays the answer until ResetCaches even if
    // IsEditor changes.
    id = std::string(DEFAULTUUID);
  } else {
    // The shared pointer keeps the object alive through the call, even when ResetCaches runs on
    // another thread meanwhile.
    auto activity = CurrentActivity();
    if (!activity) throw Platform::NullReferenceException("The player has no current activity.");
    id = activity->CallStatic<std::string>("getAndroidID");
  }
  std::lock_guard lock(s.mu);
  // The first stored answer wins, and the kept value is returned instead of id, so concurrent
  // first callers agree.
  if (s.android_id.empty()) s.android_id = id;
  return s.android_id;
}

std::string NativeUtil::GetDeviceUniqueIdentifier() {
  auto& s = State();
  {
    std::lock_guard lock(s.mu);
    if (!s.device_id.empty()) return s.device_id;
  }
  // The first 2 is the number of rounds, the second the characters cut: 16 digest bytes make 24
  // Base64 characters, which leaves 22.
  std::string id =
      Utils::CommonUtils::MD5::GetBase64HashFromString(Platform::Device::UniqueIdentifier(), 2, 2);
  std::lock_guard lock(s.mu);
  if (s.device_id.empty()) s.device_id = id;
  return s.device_id;
}

std::string NativeUtil::GetUniqueId() {
  std::string id = GetUUID();
  // Compares the text instead of asking IsEditor, so a device whose Java side answers the
  // placeholder gets the hashed id too.
  if (id == DEFAULTUUID) return GetDeviceUniqueIdentifier();
  return id;
}

std::shared_ptr<JavaObject> NativeUtil::CurrentActivity() {
  auto& s = State();
  {
    std::lock_guard lock(s.mu);
    // A disposed handle counts as none and is fetched again.
    if (s.activity && !s.activity->IsDisposed()) return s.activity;
  }
  auto activity = JavaBridge::CurrentActivity();
  // Null is not kept, so the next call asks the player class again.
  if (!activity) return nullptr;
  std::lock_guard lock(s.mu);
  // Another thread may have stored a live activity while the lock was free; that one stays and the
  // one fetched here is dropped.
  if (!s.activity || s.activity->IsDisposed()) s.activity = std::move(activity);
  return s.activity;
}

void NativeUtil::ResetCaches() {
  auto& s = State();
  std::lock_guard lock(s.mu);
  s.android_id.clear();
  s.device_id.clear();
  // Gives up only this reference; a picker still waiting for the UI thread holds its own.
  s.activity.reset();
}

// ---- device ----

int64_t NativeUtil::getAppMemory() { return Bridge().CallStatic<int64_t>("getAppMemory"); }
int64_t NativeUtil::getTotalMemory() { return Bridge().CallStatic<int64_t>("getTotalMemory"); }
int64_t NativeUtil::getAvailMemory() { return Bridge().CallStatic<int64_t>("getAvailMemory"); }

std::string NativeUtil::GetClipboardText() {
  return Bridge().CallStatic<std::string>("getClipboardContent", CurrentActivity());
}

void NativeUtil::SetClipboardText(const std::string& text) {
  Bridge().CallStatic("copyToClipboard", text, CurrentActivity());
}

std::string NativeUtil::GetSignaturSHA1Hash() { return Bridge().CallStatic<std::string>("getSignatureSHA1Hash"); }
std::string NativeUtil::GetSignaturSHA256Hash() {
  return Bridge().CallStatic<std::string>("getSignatureSHA256Hash");
}
std::string NativeUtil::GetSignatureMD5Hash() { return Bridge().CallStatic<std::string>("getSignatureMD5Hash"); }

std::string NativeUtil::GetCountryCode() {
  // Locale belongs to Java itself, so this works without the bridge class. getCountry gives the
  // empty string for a locale that has no country.
  auto locale = JavaClass("java.util.Locale").CallStatic<std::shared_ptr<JavaObject>>("getDefault");
  if (!locale) throw Platform::NullReferenceException("Locale.getDefault() gave null.");
  return locale->Call<std::string>("getCountry");
}

// ---- Google Play ----

bool NativeUtil::callIsGooglePlayServicesAvailable() { return CallGooglePlay("isGooglePlayServicesAvailable"); }
bool NativeUtil::callIsGooglePlayGamesInstalled() { return CallGooglePlay("isGooglePlayGamesInstalled"); }

// ---- deep links ----

bool NativeUtil::CanOpenDeepLink(std::optional<std::string_view> url) {
  return CallDeepLink("CanOpenDeepLink", "canOpenDeepLink", url);
}
bool NativeUtil::OpenDeepLink(std::optional<std::string_view> url) {
  return CallDeepLink("OpenDeepLink", "openDeepLink", url);
}

// ---- the date picker ----

void NativeUtil::CallShowDatePicker(std::function<void(const Platform::DateTime&)> callback,
                                    const Platform::DateTime& openDate) {
  ShowDatePickerAndoird(std::move(callback), openDate);
}

void NativeUtil::ShowDatePickerAndoird(std::function<void(const Platform::DateTime&)> callback,
                                       const Platform::DateTime& openDate) {
  // Copied into plain numbers now, as openDate is only a reference and the runnable may run after
  // the caller has dropped it.
  const int year = openDate.Year();
  // DatePickerDialog counts months from 0: March, 3 here, is passed as 2.
  const int month = openDate.Month() - 1;
  const int day = openDate.Day();
  auto listener = std::make_shared<DateCallback>(std::move(callback), CurrentHandoff());
  // Shared by both failure paths, on the calling thread and on the UI thread. It holds the
  // listener by value, so it still works after this method has returned.
  auto fail = [listener](const std::exception& e) {
    Platform::Log::Error(std::string("[MT] Exception when calling ShowDatePickerAndoird: ") + e.what());
    listener->Dispose();
  };
  try {
    auto activity = CurrentActivity();
    if (!activity) throw Platform::NullReferenceException("The player has no current activity.");
    auto show = std::make_shared<JavaProxy>("java.lang.Runnable");
    // On the UI thread. A failure there is logged and drops the callback too: nothing would
    // ever report a date to it.
    show->On("run", [activity, listener, year, month, day, fail] {
      // runOnUiThread queues the runnable when called from another thread, so the outer catch
      // would not see a failure in here.
      try {
        int theme = JavaClass("android.R$style").GetStatic<int32_t>("Theme_DeviceDefault_Light_Dialog_Alert");
        auto dialog = JavaObject::New("android.app.DatePickerDialog", activity, theme, listener, year, month, day);
        if (!dialog) throw Platform::NullReferenceException("DatePickerDialog could not be made.");
        dialog->Call("show");
      } catch (const std::exception& e) {
        fail(e);
      }
    });
    activity->Call("runOnUiThread", show);
  } catch (const std::exception& e) {
    fail(e);
  }
}

void NativeUtil::SetMainThreadHandoff(DateCallback::Handoff handoff) {
  auto& s = State();
  std::lock_guard lock(s.mu);
  s.handoff = std::move(handoff);
}

// ---- screenshots and recordings ----

void NativeUtil::OnTakeScreenShot() {
  // Calling an empty std::function throws std::bad_function_call, so an action that is not set is
  // skipped.
  if (OnTakeScreenAction) OnTakeScreenAction();
}

void NativeUtil::OnRecordVideo() {
  if (OnRecordVideoAction) OnRecordVideoAction();
}

}  // namespace Halvern
