// The kit's device helpers over the Android bridge: identifiers, memory figures, the clipboard,
// the signing certificate's digests, Google Play presence, deep links, the country of the
// default locale and the native date picker. Most operations are static and synchronous on the
// calling thread (which must be the main thread or one attached to the Java VM).
//
//   std::string id = NativeUtil::GetUniqueId();      // the Android id, or the hashed device id
//   NativeUtil::CallShowDatePicker([](const Platform::DateTime& d) { ... }, Platform::DateTime(2000, 1, 1));
//
// Java failures of the Google Play and deep-link calls are logged and answered with false;
// every other Java failure reaches the caller.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "agent_hub/util/date_callback.h"
#include "agent_hub/util/singleton.h"
#include "platform/android/java_object.h"
#include "platform/base/date_time.h"

namespace Halvern {

class NativeUtil : public Singleton<NativeUtil> {
 public:
  // The maker's bridge class behind the static calls.
  static constexpr std::string_view kAndroidNativeUtilClass = "com.korvanesdk.sdkbridge.util.NativeUtil";
  static constexpr std::string_view kGooglePlaySpecialAgentClass = "com.korvane.sdk.agent.GooglePlaySpecialAgent";
  // The identifier given where the device has none (the editor, iOS).
  static constexpr std::string_view DEFAULTUUID = "default_device_id";

  // Optional notices of a screenshot and of a screen recording.
  std::function<void()> OnTakeScreenAction;
  std::function<void()> OnRecordVideoAction;
  // Held for the iOS date picker; unused here.
  static inline std::function<void(const Platform::DateTime&)> iOSDateCallback;

  // ---- identifiers ----
  // The Android id, read once from the activity class's static "getAndroidID" and kept
  // ("default_device_id" in the editor). Java failures reach the caller and nothing is kept.
  static std::string GetAndroidID();
  static std::string GetUUID() { return GetAndroidID(); }
  static std::string GetIOS_UUID() { return std::string(DEFAULTUUID); }
  static std::string GetLocaleIdentifier() { return {}; }
  // The engine's device identifier hashed: two MD5 rounds, Base64, the last two characters
  // dropped (22 characters). Computed once and kept.
  static std::string GetDeviceUniqueIdentifier();
  // GetUUID, or GetDeviceUniqueIdentifier when that is the default id.
  static std::string GetUniqueId();

  // ---- device ----
  static int64_t getAppMemory();
  static int64_t getTotalMemory();
  static int64_t getAvailMemory();
  static std::string GetClipboardText();
  static void SetClipboardText(const std::string& text);
  static std::string GetSignaturSHA1Hash();
  static std::string GetSignaturSHA256Hash();
  static std::string GetSignatureMD5Hash();
  // The default locale's country ("CN"), as Java has it.
  static std::string GetCountryCode();

  // ---- Google Play ----
  // False without the special agent class (a build that is not for Google Play) and on any
  // failure, with a log line either way.
  static bool callIsGooglePlayServicesAvailable();
  static bool callIsGooglePlayGamesInstalled();

  // ---- deep links ----
  // False, with a warning and no Java call, for a null or empty url or one without "://".
  static bool CanOpenDeepLink(std::optional<std::string_view> url);
  static bool OpenDeepLink(std::optional<std::string_view> url);

  // ---- the date picker ----
  // Shows the native picker at openDate on the Android UI thread. The chosen date (month
  // counted from 1) reaches callback on the main thread, at most once. When the picker cannot
  // be shown the failure is logged and callback is dropped.
  static void CallShowDatePicker(std::function<void(const Platform::DateTime&)> callback,
                                 const Platform::DateTime& openDate);
  static void ShowDatePickerAndoird(std::function<void(const Platform::DateTime&)> callback,
                                    const Platform::DateTime& openDate);
  // How the picker's answer reaches the main thread: by default the platform's main-thread
  // queue (drained every frame). The agent hub may route it through its dispatcher
  // (KorvaneMainThreadDispatcher::ExecuteUpdate). An empty function restores the default.
  static void SetMainThreadHandoff(DateCallback::Handoff handoff);

  // ---- screenshots and recordings ----
  void OnTakeScreenShot();
  void OnRecordVideo();

  // ---- features of other platforms: nothing here ----
  static bool IsRecordVideo() { return false; }
  static bool CheckPhotoLibraryAccess() { return false; }
  static bool IsiOSAppOnMac() { return false; }
  static void ShowSimpleDialog(const std::string& /*title*/, const std::string& /*content*/,
                               const std::string& /*btnContent*/) {}
  static void ShowDialogWithExit(const std::string& /*title*/, const std::string& /*content*/,
                                 const std::string& /*btnContent*/) {}
  static void AddScreenShotAndRecordVideoCb() {}
  static void ShowScreenShotOrVideoRecordDialog() {}
  static void RequestReview() {}
  static void RequestPhotoLibraryAccess() {}

  // The current activity, fetched from the engine's player class once and kept. JavaException
  // when the player class is missing (a later call tries again); null while it has none.
  static std::shared_ptr<Platform::Android::JavaObject> CurrentActivity();

  // Forgets the kept Android id, device id and activity (a re-installed Java side, tests).
  static void ResetCaches();
};

}  // namespace Halvern
