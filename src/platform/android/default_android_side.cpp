/*
 * Sets up a simulated Java side of the app on top of FakeAndroid: the activity, the twin agents,
 * the SDK helper classes and a few Android classes. InstallDefaultAndroidSide creates one shared
 * state, and the Install functions register handlers that hold on to it. Most handlers read the
 * options at the time of the call, so a change made through Update shows in the next answer.
 * DefaultAndroidSide is the test's handle on the same state: it inspects what the engine did and
 * sends events back to it. It works only between an install and the next process reset.
 */
#include "platform/android/default_android_side.h"

#include <algorithm>
#include <filesystem>
#include <mutex>

#include "platform/android/default_android_side_internal.h"
#include "platform/android/java_bridge.h"
#include "platform/base/process_state.h"
#include "platform/base/text.h"
#include "platform/engine/application.h"

namespace Platform::Android {

using detail::Arity;
using detail::kLinkedPathField;
using detail::Texts;

namespace {

constexpr std::string_view kFileClass = "java.io.File";
constexpr std::string_view kApplicationClass = "android.app.Application";
constexpr std::string_view kDatePickerDialogClass = "android.app.DatePickerDialog";
constexpr std::string_view kDatePickerClass = "android.widget.DatePicker";
constexpr std::string_view kLogCollectorClass = "com.korvane.logcollector.LogCollector";
constexpr std::string_view kRunnable = "java.lang.Runnable";
constexpr std::string_view kDateSetListener = "android.app.DatePickerDialog$OnDateSetListener";
constexpr std::string_view kLogListener = "com.korvane.logcollector.LogListener";

// Fields the fake keeps on its own objects; no Java class has them.
constexpr const char* kPathField = "fake.path";
// The second argument of callLinkAgent, kept on the twin and read back by LinkParams.
constexpr const char* kLinkParamsField = "fake.linkParams";
constexpr const char* kGameVersionField = "fake.gameVersion";
// Used by date pickers and log collectors alike. On a collector, null means that it was not
// started or has been stopped.
constexpr const char* kListenerField = "fake.listener";
constexpr const char* kShownField = "fake.shown";

// The fake's class and field names are passed as std::string, and a string_view does not convert
// to one implicitly.
std::string S(std::string_view text) { return std::string(text); }

// Raises the exception Android itself gives when a dialog is made on a thread without a Looper, so
// code that forgets runOnUiThread fails here as it would on a device.
void RequireUiThread(const FakeCallContext& c) {
  if (!c.OnUiThread())
    c.Throw(JavaErrors::kRuntime,
            "Can't create handler inside thread that has not called Looper.prepare()");
}

}  // namespace

namespace detail {
// What the handlers and the DefaultAndroidSide object share. Handlers capture it by shared_ptr, so
// it stays alive as long as one of them does. The lock is not recursive: a method that takes it
// must not be called while it is held.
struct DefaultAndroidSideState {
  mutable std::mutex mu;
  DefaultAndroidSideOptions options;
  FakeObject activity;
  FakeObject application;
  FakeObject last_picker;
  size_t shown_pickers = 0;
  std::string clipboard;
  std::shared_ptr<FakePayChannelsState> pay;

  // Returns a copy, so that handlers work on a consistent set of options without keeping the lock.
  DefaultAndroidSideOptions Get() const {
    std::lock_guard lock(mu);
    return options;
  }

  // Decides which class names the app contains. The Google Play switch comes first and wins even
  // over an explicit list; then options.twins, if set, decides alone. Otherwise the name must be
  // the twin package followed by a simple name ending in "Agent", whose length is the 5. After the
  // package, "PayAgent" passes, "Agent" alone fails for having nothing before it, and
  // "pay.PayAgent" fails because of the dot.
  bool IsTwinName(const std::string& name) const {
    std::lock_guard lock(mu);
    if (name == kGooglePlaySpecialAgentClassName && !options.google_play_class_present)
      return false;
    if (options.twins) return options.twins->count(name) > 0;
    return name.size() > kTwinPackage.size() + 5 && name.rfind(kTwinPackage, 0) == 0 &&
           name.compare(name.size() - 5, 5, "Agent") == 0 &&
           name.find('.', kTwinPackage.size()) == std::string::npos;
  }

  // Yields one object per class name: the first call makes it and later ones find it again, so
  // fields set by linking are kept. Extends comes before creation so that the object answers the
  // base twin's methods and is found by InstancesOf.
  FakeObject TwinObject(const std::string& name) {
    auto& fake = FakeAndroid::Get();
    fake.Class(name).Extends(S(kTwinBaseClassName));
    auto existing = fake.Objects(name);
    if (!existing.empty()) return existing.front();
    return fake.NewObject(name);
  }
};
}  // namespace detail

namespace {

void InstallFile(FakeAndroid& fake) {
  // One handler serves all three methods, so the path comes back exactly as NewFile stored it,
  // without being made absolute.
  auto path = [](FakeCallContext& c) {
    Arity(c, 0);
    return c.Self().Field(kPathField).Text();
  };
  fake.Class(S(kFileClass)).On("toString", path).On("getPath", path).On("getAbsolutePath", path);
}

// The methods that read the path back come from InstallFile.
FakeObject NewFile(FakeAndroid& fake, std::string path) {
  FakeObject file = fake.NewObject(S(kFileClass));
  file.SetField(kPathField, std::move(path));
  return file;
}

void InstallActivity(FakeAndroid& fake, const std::shared_ptr<detail::DefaultAndroidSideState>& state) {
  auto activity = fake.Class(S(kActivityClassName));
  // Captures the state and not the options, so each call sees the values of that moment.
  auto options = [state] { return state->Get(); };

  // With init_success_on_init_sdk off the call does nothing, and a test can send the success
  // itself later, for instance with SendFromTwin.
  activity.On("callInitSdk", [state](FakeCallContext& c) {
    Arity(c, 0);
    if (!state->Get().init_success_on_init_sdk) return;
    auto& fake = c.Fake();
    // Every twin linked so far tells its agent that its SDK is ready.
    for (const auto& twin : fake.InstancesOf(S(kTwinBaseClassName))) {
      FakeValue path = twin.Field(kLinkedPathField);
      // A twin that was fetched but never linked has no path to send to and is passed over.
      if (!path.IsNull()) fake.SendToEngine(path.Text(), "recvSdkInitSuccess", "");
    }
  });
  activity.On("toast", Texts(1));
  for (const char* name : {"callEnterServer", "callCreateRole", "callEnterGame", "callRoleLevelUp"})
    activity.On(name, Texts(1));
  activity.On("callCanShowExitDialog",
              Texts(0, [options](FakeCallContext&) { return options().can_show_exit_dialog; }));
  activity.On("callGetChannelId",
              Texts(0, [options](FakeCallContext&) { return options().channel_id; }));
  activity.On("callGetChannelTag",
              Texts(0, [options](FakeCallContext&) { return options().channel_tag; }));
  activity.On("callGetProduct", Texts(0, [options](FakeCallContext&) { return options().product; }));
  activity.On("callShowPrivacy", Texts(0));
  activity.On("callGetPrivacyJsonInfo", Texts(1, [options](FakeCallContext& c) {
                // The iterator points into this local copy. Calling options() once for find and
                // again for end would compare iterators of two different maps. An unknown key
                // gives an empty text.
                auto o = options();
                auto it = o.privacy_json_info.find(c.Text(0));
                return it == o.privacy_json_info.end() ? std::string() : it->second;
              }));
  activity.On("callGetProtocolsJson",
              Texts(0, [options](FakeCallContext&) { return options().protocols_json; }));
  activity.On("callInitAudioFocusAgent", Texts(0));
  activity.On("callRequestAudioFocus",
              Texts(0, [options](FakeCallContext&) { return options().audio_focus_granted; }));
  activity.On("callAbandonAudioFocus", Texts(0));
  activity.On("callGetOldHistoryOrderList",
              Texts(0, [options](FakeCallContext&) { return options().old_history_orders; }));
  // The version lives on the activity object itself. Until it is set, callGetGameVersion answers
  // with Application::Version(), and DefaultAndroidSide::GameVersion applies the same rule for
  // tests.
  activity.On("callSetGameVersion", Texts(1, [](FakeCallContext& c) {
                c.Self().SetField(kGameVersionField, c.Text(0));
                return FakeValue();
              }));
  activity.On("callGetGameVersion", Texts(0, [](FakeCallContext& c) -> FakeValue {
                FakeValue stored = c.Self().Field(kGameVersionField);
                return stored.IsNull() ? Application::Version() : stored.Text();
              }));
  // Answers null for a class the app does not have, which is how the engine learns that an agent
  // has no twin. For the others it returns the twin without linking it; that takes a separate
  // callLinkAgent.
  activity.On("getUnlinkAgent", Texts(1, [state](FakeCallContext& c) -> FakeValue {
                std::string name = c.Text(0);
                if (!state->IsTwinName(name)) return FakeValue();
                return state->TwinObject(name);
              }));
  activity.On("showExitDialog", Texts(1));
  activity.On("getFilesDir", [](FakeCallContext& c) {
    Arity(c, 0);
    return NewFile(c.Fake(), Application::InternalFilesPath());
  });
  activity.On("getDataDir", [](FakeCallContext& c) {
    Arity(c, 0);
    std::string files = Application::InternalFilesPath();
    // The data directory is the parent of the files directory: for "/data/user/0/app/files" it is
    // "/data/user/0/app".
    return NewFile(c.Fake(), std::filesystem::path(files).parent_path().string());
  });
  activity.On("getApplicationContext", [state](FakeCallContext& c) {
    Arity(c, 0);
    std::lock_guard lock(state->mu);
    return state->application;
  });
  activity.On("runOnUiThread", [](FakeCallContext& c) {
    Arity(c, 1);
    auto runnable = c.Proxy(0, kRunnable);
    // Checked at once, so a null fails in the caller's own call and not later on the UI thread.
    if (!runnable) c.Throw(JavaErrors::kNullPointer, "runOnUiThread(null)");
    auto& fake = c.Fake();
    // The proxy is captured by value, which keeps it alive until the UI thread has run it.
    fake.RunOnUiThread([&fake, runnable] { fake.InvokeProxy(runnable, "run"); });
  });
  activity.OnStatic("getAndroidID", Texts(0, [options](FakeCallContext&) { return options().android_id; }));

  // Engine code reaches the activity through this static field, so state->activity has to be made
  // before this function runs.
  fake.Class(S(kPlayerClassName)).StaticField(S(kCurrentActivityField), state->activity);
}

// Registers the methods of all agent kinds on the common base class. A twin of any name thus
// answers every one of them, and a call meant for another kind of agent is not noticed here.
void InstallTwinBase(FakeAndroid& fake, const std::shared_ptr<detail::DefaultAndroidSideState>& state) {
  auto twin = fake.Class(S(kTwinBaseClassName));
  auto options = [state] { return state->Get(); };

  // The first text is the path under which the engine's agent listens. callInitSdk and
  // SendFromTwin use it to send messages back, so a twin is mute until this call; linking again
  // replaces both texts.
  twin.On("callLinkAgent", Texts(2, [](FakeCallContext& c) {
            c.Self().SetField(kLinkedPathField, c.Text(0));
            c.Self().SetField(kLinkParamsField, c.Text(1));
            return FakeValue();
          }));
  // Account.
  for (const char* name : {"callLogin", "callLogout", "callSwitchUser", "callVisitorBindAccount"})
    twin.On(name, Texts(1));
  twin.On("callLoginConfirmSuccess", Texts(2));
  for (const char* name : {"callShowAccountSetting", "callRealNameAuth", "callRequestRealName"})
    twin.On(name, Texts(0));
  // Ad.
  twin.On("callSyncAdConfigs", Texts(1));
  twin.On("callLoadAllAd", Texts(1));
  for (const char* name : {"callEntryAdScenario", "callShowAd", "callLoadAd"}) twin.On(name, Texts(2));
  // No ad ever becomes ready by itself, so code that waits for one stays on its not-ready path.
  twin.On("callIsAdReady", Texts(2, [](FakeCallContext&) { return false; }));
  // The Android ad twin takes a boolean, the ShangYou one an int.
  twin.On("callSetAdPersonalized", [](FakeCallContext& c) {
    Arity(c, 1);
    auto kind = c.Arg(0).GetKind();
    // Both accepted kinds pass without their value being kept; an argument of another kind is left
    // to the boolean accessor to judge.
    if (kind != FakeValue::Kind::Boolean && kind != FakeValue::Kind::Int) c.Bool(0);
  });
  // Special.
  for (const char* name : {"callPrivacyAgree", "callCheckUpdate", "callReview"}) twin.On(name, Texts(0));
  twin.On("callCanShowExitDialog",
          Texts(0, [options](FakeCallContext&) { return options().can_show_exit_dialog; }));
  twin.On("callGetChannelId", Texts(0, [options](FakeCallContext&) { return options().channel_id; }));
  for (const char* name : {"callCustomerService", "callQueryDLC", "callPurchaseDLC"})
    twin.On(name, Texts(1));
  // Pay.
  twin.On("callPay", Texts(5));
  for (const char* name : {"callConfirmPaySuccess", "callGetHistoryOrders",
                           "callRestoreAllUnConsumeProducts", "callSetTolvarUserId",
                           "callSetTolvarPlayerId", "callLoopOrder"})
    twin.On(name, Texts(1));
  twin.On("callRequestProductInfo", Texts(2));
  twin.On("callConsumeAllOrders", Texts(0));
  for (const char* name : {"getRiskControlInfo", "callGetPrePayInfo"})
    twin.On(name, Texts(0, [](FakeCallContext&) { return std::string(); }));
  twin.Field("hasSendPurchaseFinish", true);
}

// Registers the static helpers of the SDK bridge and its wrappers. Answers that tests may want to
// vary come from the options; the rest are fixed.
void InstallBridgeClasses(FakeAndroid& fake, const std::shared_ptr<detail::DefaultAndroidSideState>& state) {
  auto options = [state] { return state->Get(); };

  auto native = fake.Class("com.korvanesdk.sdkbridge.util.NativeUtil");
  // Sizes in bytes: 256 << 20 is 268435456, or 256 MiB.
  native.OnStatic("getAppMemory", Texts(0, [](FakeCallContext&) { return int64_t{256} << 20; }));
  // The operand must be 64 bits wide: 8 << 30 is 8589934592, beyond the range of a 32-bit int. The
  // same goes for 3 << 30 below.
  native.OnStatic("getTotalMemory", Texts(0, [](FakeCallContext&) { return int64_t{8} << 30; }));
  native.OnStatic("getAvailMemory", Texts(0, [](FakeCallContext&) { return int64_t{3} << 30; }));
  native.OnStatic("getClipboardContent", [state](FakeCallContext& c) {
    Arity(c, 1);
    c.Object(0);
    std::lock_guard lock(state->mu);
    return state->clipboard;
  });
  // The arguments are read before the lock is taken, so it covers just the assignment. The stored
  // text is what getClipboardContent and DefaultAndroidSide::Clipboard return.
  native.OnStatic("copyToClipboard", [state](FakeCallContext& c) {
    Arity(c, 2);
    std::string text = c.Text(0);
    c.Object(1);
    std::lock_guard lock(state->mu);
    state->clipboard = std::move(text);
  });
  native.OnStatic("getSignatureSHA1Hash", Texts(0, [](FakeCallContext&) {
                    return "0F:1E:2D:3C:4B:5A:69:78:87:96:A5:B4:C3:D2:E1:F0:01:12:23:34";
                  }));
  native.OnStatic("getSignatureSHA256Hash", Texts(0, [](FakeCallContext&) {
                    return "00112233445566778899AABBCCDDEEFF00112233445566778899AABBCCDDEEFF";
                  }));
  native.OnStatic("getSignatureMD5Hash",
                  Texts(0, [](FakeCallContext&) { return "0123456789ABCDEF0123456789ABCDEF"; }));
  native.OnStatic("canOpenDeepLink", Texts(1, [](FakeCallContext&) { return true; }));
  native.OnStatic("openDeepLink", Texts(1, [](FakeCallContext&) { return true; }));

  fake.Class("com.korvanesdk.sdkbridge.util.PermissionUtil")
      .OnStatic("checkPermissions", Texts(1, [options](FakeCallContext& c) {
                  auto o = options();
                  // All the listed permissions must be granted. Empty pieces are skipped, so
                  // "A;;B;" asks for A and B, and a list without names counts as granted. A name
                  // found in options.permissions uses its own entry, any other the default: with A
                  // set to true and a default of false, "A" passes and "A;B" does not.
                  for (const auto& name : Text::Split(c.Text(0), ";")) {
                    if (name.empty()) continue;
                    auto it = o.permissions.find(name);
                    if (!(it == o.permissions.end() ? o.permission_default : it->second)) return false;
                  }
                  return true;
                }));
  fake.Class("com.korvanesdk.sdkbridge.util.ScreenShotUtil").OnStatic("Init", [](FakeCallContext& c) {
    Arity(c, 1);
    c.Bool(0);
  });

  fake.Class("com.korvane.sdk.wrapper.AndroidOAIDWrapper")
      .OnStatic("DoInit",
                [](FakeCallContext& c) {
                  Arity(c, 1);
                  c.Object(0);
                })
      .OnStatic("getOAID", Texts(0, [options](FakeCallContext&) { return options().oaid; }));
  fake.Class("com.korvane.sdk.wrapper.TradplusAndroidWrapper")
      .OnStatic("HandleChinaMainLandPrivacyBeforeInitlize", Texts(0));
  fake.Class("com.tradplus.ads.open.TradPlusSdk").OnStatic("setDevOAID", [](FakeCallContext& c) {
    Arity(c, 2);
    c.Object(0);
    c.Text(1);
  });
  fake.Class("com.korvane.sdk.wrapper.AlipdnsWrapper")
      .OnStatic("getIPsV4ByHost", Texts(1, [options](FakeCallContext& c) {
                  auto o = options();
                  auto it = o.dns.find(c.Text(0));
                  // A host without an entry resolves to an empty text and not to an exception.
                  return it == o.dns.end() ? std::string() : it->second;
                }));
  fake.Class("com.korvanesdk.purchaserecorder.PurchaseManager")
      .OnStatic("showInfos", [](FakeCallContext& c) {
        Arity(c, 2);
        c.Object(0);
        c.TextArray(1);
      });

  // Read once, at install time. The class stays as registered here, while IsTwinName follows later
  // changes of the option.
  if (options().google_play_class_present) {
    fake.Class(S(kGooglePlaySpecialAgentClassName))
        .Extends(S(kTwinBaseClassName))
        .OnStatic("isGooglePlayServicesAvailable",
                  Texts(0, [options](FakeCallContext&) { return options().google_play_services; }))
        .OnStatic("isGooglePlayGamesInstalled",
                  Texts(0, [options](FakeCallContext&) { return options().google_play_games; }));
  }
}

void InstallPlatformClasses(FakeAndroid& fake, const std::shared_ptr<detail::DefaultAndroidSideState>& state) {
  auto options = [state] { return state->Get(); };

  fake.Class("java.util.Locale")
      .OnStatic("getDefault",
                [](FakeCallContext& c) {
                  Arity(c, 0);
                  return c.Fake().NewObject("java.util.Locale");
                })
      .On("getCountry", Texts(0, [options](FakeCallContext&) {
            // Taken at each call: the country option if set, otherwise the region the engine
            // reports.
            return options().country.value_or(Application::RegionName());
          }));
  fake.Class("android.R$style").StaticField("Theme_DeviceDefault_Light_Dialog_Alert", kDialogAlertTheme);
  // A static field holds a value and not a handler, so it does not follow the options by itself;
  // Update writes it again after each change.
  fake.Class("android.os.Build$VERSION").StaticField("SDK_INT", options().sdk_int);

  // DatePickerDialog(Context, int themeResId, OnDateSetListener, int year, int month, int day).
  fake.Class(S(kDatePickerDialogClass))
      .OnConstruct([](FakeCallContext& c) {
        Arity(c, 6);
        // Both the constructor and show insist on the UI thread, so building the dialog there and
        // showing it elsewhere fails too.
        RequireUiThread(c);
        c.Object(0);
        c.Self().SetField("fake.theme", c.Int(1));
        c.Self().SetField(kListenerField, c.Proxy(2, kDateSetListener));
        c.Self().SetField("fake.year", c.Int(3));
        // Android counts months from 0, so a month of 2 is March; the fake keeps and passes on the
        // numbers without shifting them.
        c.Self().SetField("fake.month", c.Int(4));
        c.Self().SetField("fake.day", c.Int(5));
      })
      .On("show", [state](FakeCallContext& c) {
        Arity(c, 0);
        RequireUiThread(c);
        c.Self().SetField(kShownField, true);
        // Copied out so that the lock is released before the UI thread is involved; the listener
        // may call back into handlers that take the same lock.
        std::optional<FakeDate> choice;
        {
          std::lock_guard lock(state->mu);
          state->last_picker = c.Self();
          ++state->shown_pickers;
          choice = state->options.date_choice;
        }
        // Without a preset choice the picker just stays open, and a test answers it with
        // ChooseDate.
        if (!choice) return;
        auto listener = c.Self().Field(kListenerField).Proxy();
        if (!listener) return;
        auto& fake = c.Fake();
        // Listener and date are captured by value because the task may outlive this call, whose
        // locals would then be gone.
        fake.RunOnUiThread([&fake, listener, date = *choice] {
          fake.InvokeProxy(listener, "onDateSet",
                           {fake.NewObject(S(kDatePickerClass)), date.year, date.month, date.day});
        });
      });

  fake.Class(S(kLogCollectorClass))
      .OnConstruct([](FakeCallContext& c) { Arity(c, 0); })
      .On("canReadFromLogcat", Texts(0, [options](FakeCallContext&) { return options().logcat_readable; }))
      .On("Start",
          [](FakeCallContext& c) {
            Arity(c, 2);
            auto listener = c.Proxy(0, kLogListener);
            c.OptionalText(1);
            if (!listener) c.Throw(JavaErrors::kNullPointer, "Start(null listener)");
            // Starting again replaces the listener, so a collector has at most one.
            c.Self().SetField(kListenerField, listener);
          })
      .On("Stop", [](FakeCallContext& c) {
        Arity(c, 0);
        // Clearing the field is what stops the collector; PushLogcatLines looks at it before each
        // line.
        c.Self().SetField(kListenerField, FakeValue());
      });
}

}  // namespace

// The object is made once and never deleted. A process reset drops only its state, so references
// stay valid but need a new install before they can be used.
DefaultAndroidSide& DefaultAndroidSide::Instance() {
  static auto* side = [] {
    auto* made = new DefaultAndroidSide;
    // Before the fake it stands on.
    ProcessState::Register("platform.android_default_side", [made] { made->state_ = nullptr; },
                           ProcessState::kPlatform + 2);
    return made;
  }();
  return *side;
}

// All access to the state goes through this check, so using the object before an install or after
// a reset gives a clear exception instead of a null dereference.
detail::DefaultAndroidSideState& DefaultAndroidSide::State() const {
  if (!state_) throw InvalidOperationException("The default Android side is not installed.");
  return *state_;
}

// Builds a new state on each call, so options, clipboard and picker count start afresh. The
// activity and application objects are made first because the handlers and the static field refer
// to them.
DefaultAndroidSide& InstallDefaultAndroidSide(DefaultAndroidSideOptions options) {
  auto& fake = FakeAndroid::Install();
  auto state = std::make_shared<detail::DefaultAndroidSideState>();
  state->options = std::move(options);
  state->activity = fake.NewObject(S(kActivityClassName));
  state->application = fake.NewObject(S(kApplicationClass));

  InstallFile(fake);
  InstallActivity(fake, state);
  InstallTwinBase(fake, state);
  InstallBridgeClasses(fake, state);
  InstallPlatformClasses(fake, state);
  state->pay = detail::InstallPayChannels(fake);

  auto& side = DefaultAndroidSide::Instance();
  side.state_ = state;
  // Last on purpose: the announcement may make the engine ask for twins at once, so the classes
  // must be registered and state_ set by then.
  if (state->Get().announce_agents) side.AnnounceAgents();
  return side;
}

DefaultAndroidSideOptions DefaultAndroidSide::Options() const { return State().Get(); }

// The change runs while the lock is held, so it must not call methods of this object that lock,
// such as Options or Clipboard; that would deadlock. Everything it needs is in the reference it
// receives.
void DefaultAndroidSide::Update(const std::function<void(DefaultAndroidSideOptions&)>& change) {
  int32_t sdk_int;
  {
    std::lock_guard lock(State().mu);
    change(State().options);
    sdk_int = State().options.sdk_int;
  }
  // Written outside the lock, from the copied value, to keep SDK_INT in step: after a change to
  // 33, Java code reads 33.
  FakeAndroid::Get().Class("android.os.Build$VERSION").StaticField("SDK_INT", sdk_int);
}

FakeObject DefaultAndroidSide::Activity() const {
  std::lock_guard lock(State().mu);
  return State().activity;
}

bool DefaultAndroidSide::HasTwin(const std::string& twin_class) const {
  return State().IsTwinName(twin_class);
}

// Makes the twin if there is none yet and does not ask HasTwin first, so a test can get an object
// even for a name the app would not offer.
FakeObject DefaultAndroidSide::Twin(const std::string& twin_class) {
  return State().TwinObject(twin_class);
}

// Looks only at existing objects and creates none. Nothing is returned both when the twin was
// never fetched and when it was fetched but not linked.
std::optional<std::string> DefaultAndroidSide::LinkedPath(const std::string& twin_class) const {
  for (const auto& twin : FakeAndroid::Get().Objects(twin_class)) {
    auto path = twin.Field(kLinkedPathField);
    if (!path.IsNull()) return path.Text();
  }
  return std::nullopt;
}

std::optional<std::string> DefaultAndroidSide::LinkParams(const std::string& twin_class) const {
  for (const auto& twin : FakeAndroid::Get().Objects(twin_class)) {
    auto params = twin.Field(kLinkParamsField);
    if (!params.IsNull()) return params.Text();
  }
  return std::nullopt;
}

// Plays a callback from the Java SDK to the agent that linked this twin. The engine must have
// linked it first, since the path it gave is the only address known.
void DefaultAndroidSide::SendFromTwin(const std::string& twin_class, std::string method,
                                      std::string text) {
  auto path = LinkedPath(twin_class);
  if (!path) throw InvalidOperationException("The twin " + twin_class + " was not linked.");
  FakeAndroid::Get().SendToEngine(*path, std::move(method), std::move(text));
}

void DefaultAndroidSide::AnnounceAgents() {
  FakeAndroid::Get().SendToEngine("AgentHub", "recvAndroidAgentCreated", "");
}

// The type is checked before the state, so a misspelt name is reported as such. Handles for the
// same install share one state, so what one sets, another sees.
FakePayChannel DefaultAndroidSide::PayChannel(const std::string& type) const {
  const auto& types = FakePayChannelTypes();
  if (std::find(types.begin(), types.end(), type) == types.end())
    throw ArgumentException("No fake pay channel " + type + ".", "type");
  return FakePayChannel(State().pay, type);
}

std::string DefaultAndroidSide::GameVersion() const {
  FakeValue stored = Activity().Field(kGameVersionField);
  return stored.IsNull() ? Application::Version() : stored.Text();
}

std::string DefaultAndroidSide::Clipboard() const {
  std::lock_guard lock(State().mu);
  return State().clipboard;
}

// Counts calls of show, not dialogs: one dialog shown twice counts as 2.
size_t DefaultAndroidSide::ShownDatePickers() const {
  std::lock_guard lock(State().mu);
  return State().shown_pickers;
}

// Answers the dialog shown last, as if the player had picked the date. It does not depend on
// options.date_choice, and it may be called again for the same picker.
void DefaultAndroidSide::ChooseDate(FakeDate date) {
  FakeObject picker;
  {
    std::lock_guard lock(State().mu);
    picker = State().last_picker;
  }
  if (!picker) throw InvalidOperationException("No date picker was shown.");
  auto& fake = FakeAndroid::Get();
  fake.RunOnUiThread([&fake, picker, date] {
    auto listener = picker.Field(kListenerField).Proxy();
    // A dialog may have been made with a null listener; the choice then has no effect.
    if (!listener) return;
    fake.InvokeProxy(listener, "onDateSet",
                     {fake.NewObject(S(kDatePickerClass)), date.year, date.month, date.day});
  });
}

// Gives the lines to every started collector and returns how many there were, not how many lines
// were delivered; 0 means that nobody was listening.
size_t DefaultAndroidSide::PushLogcatLines(std::vector<std::string> lines) {
  auto& fake = FakeAndroid::Get();
  size_t started = 0;
  for (const auto& collector : fake.Objects(S(kLogCollectorClass))) {
    if (collector.Field(kListenerField).IsNull()) continue;
    ++started;
    // Each collector gets its own task with its own copy of the lines, since this function may
    // return before the Java thread has worked through them.
    fake.RunOnJavaThread([&fake, collector, lines] {
      for (const auto& line : lines) {
        // A collector stopped meanwhile hears no more.
        auto listener = collector.Field(kListenerField).Proxy();
        // The listener is read anew for each line: if Stop arrives after the first of three lines,
        // the other two are dropped.
        if (!listener) return;
        fake.InvokeProxy(listener, "OnLogReceived", {line});
      }
    });
  }
  return started;
}

}  // namespace Platform::Android
