// The maker's Android-side layer as the system relies on it, installed on the fake Android side
// by one call. Enough for a headless boot: the activity, the agent twins, the bridge and wrapper
// classes and the few Android classes the system touches, each answering what the calling code
// expects. Every handler is an ordinary fake class handler, so a test replaces any of them
// (fake.Class(name).On(...)) after installing.
//
//   auto& side = InstallDefaultAndroidSide({.channel_id = "23", .announce_agents = false});
//   ... create the hub, then:
//   side.AnnounceAgents();                       // "recvAndroidAgentCreated" to "AgentHub"
//   engine.RunUntil([&] { return side.LinkedPath(twin).has_value(); });
//   side.SendFromTwin(twin, "recvLogin", login_json);
//
// What is there (names as the Java side has them):
// - the player class (kPlayerClassName) whose static "currentActivity" is the activity;
// - the activity (kActivityClassName): callInitSdk, toast, callEnterServer, callCreateRole,
//   callEnterGame, callRoleLevelUp, callCanShowExitDialog, callGetChannelId, callGetChannelTag,
//   callGetProduct, callShowPrivacy, callGetPrivacyJsonInfo, callGetProtocolsJson,
//   callInitAudioFocusAgent, callRequestAudioFocus, callAbandonAudioFocus,
//   callGetOldHistoryOrderList, callSetGameVersion / callGetGameVersion (remembered),
//   getUnlinkAgent, showExitDialog, getFilesDir / getDataDir (java.io.File objects whose
//   toString is the path), getApplicationContext, runOnUiThread (runs the Runnable on the fake
//   UI thread), and the static getAndroidID;
// - agent twins "com.korvane.sdk.agent." + type + "Agent": callLinkAgent is remembered (the
//   twin addresses its callbacks to that path); the account, ad, special and pay calls are
//   recorded and answer false or "". All twins extend kTwinBaseClassName;
// - com.korvanesdk.sdkbridge.util.NativeUtil, PermissionUtil, ScreenShotUtil;
//   com.korvane.sdk.wrapper.AndroidOAIDWrapper, TradplusAndroidWrapper, AlipdnsWrapper;
//   com.tradplus.ads.open.TradPlusSdk; com.korvanesdk.purchaserecorder.PurchaseManager; the
//   static presence calls of com.korvane.sdk.agent.GooglePlaySpecialAgent (or no such class);
//   the channel pay twins of fake_pay_channels.h, each answering as its channel's SDK would;
// - java.util.Locale (getDefault().getCountry()), android.R$style
//   (Theme_DeviceDefault_Light_Dialog_Alert), android.os.Build$VERSION (SDK_INT),
//   android.app.DatePickerDialog (made and shown on the UI thread only, as on a device),
//   com.korvane.logcollector.LogCollector (canReadFromLogcat, Start(listener, args), Stop).
//
// Methods are checked against their Java signatures: a call with missing or wrongly typed
// arguments raises java.lang.NoSuchMethodError, as it would on a device.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/android/fake_android.h"
#include "platform/android/fake_pay_channels.h"

namespace Platform::Android {

inline constexpr std::string_view kActivityClassName = "com.korvane.sdk.GameActivity";
inline constexpr std::string_view kTwinPackage = "com.korvane.sdk.agent.";
inline constexpr std::string_view kTwinBaseClassName = "com.korvane.sdk.agent.FakeTwinBase";
inline constexpr std::string_view kGooglePlaySpecialAgentClassName =
    "com.korvane.sdk.agent.GooglePlaySpecialAgent";
// The value of android.R$style.Theme_DeviceDefault_Light_Dialog_Alert here.
inline constexpr int32_t kDialogAlertTheme = 0x01030226;

// A date as the Android date picker reports it: the month counted from 0.
struct FakeDate {
  int32_t year = 2000;
  int32_t month = 0;
  int32_t day = 1;
};

struct DefaultAndroidSideOptions {
  // What the activity's and the twins' "callGetChannelId" answer.
  std::string channel_id{};
  std::string channel_tag{};
  std::string product{};
  // The activity class's static "getAndroidID".
  std::string android_id = "fake-android-id-0001";
  // android.os.Build$VERSION.SDK_INT.
  int32_t sdk_int = 30;
  // The twin classes "getUnlinkAgent" answers; unset: any "com.korvane.sdk.agent." + X + "Agent".
  std::optional<std::set<std::string>> twins{};
  // Sends "recvAndroidAgentCreated" to "AgentHub" at install (delivered in the next frame, so
  // install after the test engine is made).
  bool announce_agents = true;
  // On "callInitSdk", every linked twin sends "recvSdkInitSuccess" to its agent's path.
  bool init_success_on_init_sdk = true;
  // AlipdnsWrapper.getIPsV4ByHost: host -> "ip;ip"; an unknown host answers "".
  std::map<std::string, std::string> dns{};
  // Locale.getDefault().getCountry(); unset: the region of the app's culture.
  std::optional<std::string> country{};
  // PermissionUtil.checkPermissions: all named permissions granted; unlisted ones are granted
  // when permission_default is.
  std::map<std::string, bool> permissions{};
  bool permission_default = true;
  // GooglePlaySpecialAgent: the class exists (with its static presence answers) or not at all.
  bool google_play_class_present = true;
  bool google_play_services = false;
  bool google_play_games = false;
  // LogCollector.canReadFromLogcat.
  bool logcat_readable = true;
  // DatePickerDialog.show picks this date on the UI thread; unset: it waits for ChooseDate.
  std::optional<FakeDate> date_choice{};
  // AndroidOAIDWrapper.getOAID.
  std::string oaid = "fake-oaid-0001";
  bool can_show_exit_dialog = false;
  bool audio_focus_granted = true;
  // callGetPrivacyJsonInfo(key); an unknown key answers "".
  std::map<std::string, std::string> privacy_json_info{};
  std::string protocols_json{};
  std::string old_history_orders{};
};

namespace detail {
struct DefaultAndroidSideState;
}

class DefaultAndroidSide {
 public:
  DefaultAndroidSideOptions Options() const;
  // Changes options for the calls that follow (SDK_INT included).
  void Update(const std::function<void(DefaultAndroidSideOptions&)>& change);

  FakeObject Activity() const;

  // Whether getUnlinkAgent answers twin_class.
  bool HasTwin(const std::string& twin_class) const;
  // The twin object getUnlinkAgent hands out, made on first use.
  FakeObject Twin(const std::string& twin_class);
  // The path and parameters "callLinkAgent" gave the twin; unset before it was linked.
  std::optional<std::string> LinkedPath(const std::string& twin_class) const;
  std::optional<std::string> LinkParams(const std::string& twin_class) const;
  // A callback from the twin to its agent, addressed to its linked path; InvalidOperationException
  // when the twin was not linked.
  void SendFromTwin(const std::string& twin_class, std::string method, std::string text);
  // "recvAndroidAgentCreated" to "AgentHub".
  void AnnounceAgents();

  // The channel pay SDK behind the pay twin of type ("BiliBiliPay"; FakePayChannelTypes);
  // ArgumentException for another type.
  FakePayChannel PayChannel(const std::string& type) const;

  // What callSetGameVersion stored (the app's version before).
  std::string GameVersion() const;
  // What copyToClipboard stored.
  std::string Clipboard() const;

  // Date pickers shown so far; ChooseDate answers the last one through its listener's
  // onDateSet on the UI thread (month from 0). InvalidOperationException when none was shown.
  size_t ShownDatePickers() const;
  void ChooseDate(FakeDate date);

  // Delivers lines to every started log collector's listener ("OnLogReceived"), one call per
  // line, on the fake Java thread. Returns how many collectors were started.
  size_t PushLogcatLines(std::vector<std::string> lines);

 private:
  friend DefaultAndroidSide& InstallDefaultAndroidSide(DefaultAndroidSideOptions options);
  DefaultAndroidSide() = default;
  static DefaultAndroidSide& Instance();
  // InvalidOperationException once the process-state reset uninstalled it.
  detail::DefaultAndroidSideState& State() const;

  std::shared_ptr<detail::DefaultAndroidSideState> state_;
};

// Resets the fake Android side, installs it as the bridge's backend and registers the default
// maker side on it.
DefaultAndroidSide& InstallDefaultAndroidSide(DefaultAndroidSideOptions options = {});

}  // namespace Platform::Android
