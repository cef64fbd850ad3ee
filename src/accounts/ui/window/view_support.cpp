/*
 * These helpers sit between the account window's views and the SDK beneath them, so that the views
 * share one way of binding texts, reading distro rules and timing feedback. Rules are read afresh
 * through Manager() and Distro() on each call, and a registration check combines the password
 * grant with a toast. The feedback helpers change the scene at once and finish later on the view's
 * own timer or routine, which is why they hold weak pointers or check that an object is alive.
 * Apart from a once flag and a random generator the file keeps no state: the shake flag belongs to
 * the caller.
 */
#include "accounts/ui/window/view_support.h"

#include <mutex>
#include <random>

#include "accounts/sdk/password/account_sdk_controller.h"
#include "accounts/sdk/password/frequent_check_util.h"
#include "accounts/sdk/text/localization.h"
#include "accounts/sdk/ui_hubs/cloud_save_ui_util.h"
#include "accounts/sdk/ui_hubs/common_ui_util.h"
#include "accounts/ui/phone_code_selector_component.h"
#include "accounts/ui/ui_util.h"
#include "platform/base/date_time.h"
#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/base/text.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/localize.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/transform.h"
#include "service_core/log_helper.h"

namespace Korvane::Services::Accounts::Sdk::UI::detail {

using Halvern::Config::EditableKind;
using Halvern::Config::PrivacyPolicyKind;

void EnsureWindowTemplates() {
  static std::once_flag once;
  // If registration throws, the flag stays unset and the next call tries again.
  std::call_once(once, RegisterAccountWindowTemplates);
}

std::string Term(const std::string& key, const std::string& defaultText) {
  return Localize::Localization::Instance().GetNetLocalization(key, defaultText);
}

void BindTerm(Platform::SceneObject& root, std::string_view path, const std::string& term) {
  Utils::CloudSaveUiUtil::AddLocalize(RequireComponent<Platform::UI::Text>(root, path), term);
}

void BindPlaceholder(Platform::UI::InputField& field, const std::string& term, const std::string& fallback) {
  // The cast yields null both for a missing placeholder and for a graphic that is not text, so
  // both end in the exception below.
  auto* placeholder = dynamic_cast<Platform::UI::Text*>(field.Placeholder());
  if (!placeholder) throw Platform::NullReferenceException("'" + field.Object()->Path() + "' has no placeholder text.");
  Utils::CloudSaveUiUtil::AddLocalize(
      std::static_pointer_cast<Platform::UI::Text>(placeholder->shared_from_this()), term);
  if (fallback.empty()) return;
  if (auto localize = placeholder->Object()->GetComponent<Platform::UI::Localize>()) {
    localize->SetFallbackText(fallback);
    // The term was bound before the fallback was set, so the text is localized once more instead
    // of waiting for the next language switch.
    localize->OnLocalize();
  }
}

AccountStateManager& Manager() {
  auto manager = AccountStateManager::Instance();
  if (!manager) throw Platform::InvalidOperationException("The account window needs the account SDK to be started.");
  return *manager;
}

// Throws as Manager() does, so the rule readers below also need a started SDK.
const Halvern::Config::DistroInfo& Distro() { return Manager().Config().Distro; }

bool ShowPrivacyPolicy() { return Distro().ShowPrivacyPolicy != PrivacyPolicyKind::None; }

std::shared_ptr<Halvern::Config::PasswordAuthGrantType> PasswordAuth() {
  return Halvern::Config::GrantTypesExtension::GetPasswordAuth(Distro().GrantTypes);
}

bool PasswordEditableAlways() {
  const auto& profiles = Distro().Profiles;
  // Each level may be absent, so each is tested before it is read; an editable kind other than
  // Always answers false.
  return profiles && profiles->Password && profiles->Password->Editable == EditableKind::Always;
}

bool PartnerLogoRequired() {
  const auto& profiles = Distro().Profiles;
  return profiles && profiles->VNLogo && profiles->VNLogo->Required;
}

void Toast(const std::string& text, float seconds) {
  Utils::CommonUiUtil::ShowMsg(AccountSdkController::ShowLoadingTransformParent(), text, seconds);
}

// The two absences mean opposite things: no password grant refuses registration, while a grant
// without an AllowRegister rule lets it go on. A rule with Disabled set and an empty warning shows
// kRegistrationClosed.
bool RegistrationRefused(std::string_view who) {
  auto grant = PasswordAuth();
  if (!grant) {
    Platform::Log::Warning(std::string(who) + ": the distro has no password grant; registration is not offered.");
    return true;
  }
  if (!grant->AllowRegister || !grant->AllowRegister->Disabled) return false;
  const std::string warning = grant->AllowRegister->DisabledWarning.value_or("");
  Toast(warning.empty() ? kRegistrationClosed : warning, 2);
  return true;
}

// Code "86" and number "13800138000" give "+86 13800138000"; the number is neither trimmed nor
// checked here.
std::string FullNumber(const PhoneCodeSelectorComponent& selector, const std::string& number) {
  std::string full = "+";
  full += selector.GetSelectedPhoneCode();
  full += " ";
  full += number;
  return full;
}

std::string TrimField(Platform::UI::InputField& field) {
  if (field.GetText().empty()) return {};
  // Copied into a string of its own before SetText replaces the text it was cut from. A field
  // holding only blanks ends up empty.
  std::string trimmed(Platform::Text::Trim(field.GetText()));
  field.SetText(trimmed);
  return trimmed;
}

void Redraw(std::initializer_list<Platform::UI::InputField*> fields) {
  for (auto* field : fields)
    if (auto* text = field->TextComponent()) text->SetVerticesDirty();
}

void SetPasswordsVisible(bool visible, std::initializer_list<Platform::UI::InputField*> fields,
                         Platform::UI::Button* see, Platform::UI::Button* notSee) {
  for (auto* field : fields) {
    if (visible) Utils::UI::UiUtil::SetInputFieldVisible(*field);
    else Utils::UI::UiUtil::SetInputFieldInvisible(*field);
  }
  see->Object()->SetActive(visible);
  notSee->Object()->SetActive(!visible);
}

std::string NormalSpriteOf(const Platform::UI::Button& button) {
  auto image = button.Object()->GetComponent<Platform::UI::Image>();
  // A button without an image gives an empty name here, whereas WaitSpriteOf throws when the
  // "DisableImage" child is missing.
  return image ? image->Sprite() : std::string();
}

std::string WaitSpriteOf(const Platform::UI::Button& button) {
  return RequireComponent<Platform::UI::Image>(*button.Object(), "DisableImage")->Sprite();
}

void ResumeCountdown(const std::shared_ptr<Platform::UI::Button>& button, const std::string& normalSprite,
                     const std::string& waitSprite) {
  auto [frozen, until] = Utils::FrequentCheckUtil::GetUnFreezeTime(std::string(AccountSdkController::SendSmsCodeTag));
  // A button that cannot be pressed is taken to be counting down already; starting again would put
  // a second countdown on it.
  if (!frozen || !button->Interactable()) return;
  // Only the rest of the freeze is counted: if it ends 40 s from now, the button counts from 40,
  // whichever view sent the code. The freeze can run out between the two clock reads, hence the
  // check for a positive rest.
  const double left = (until - Platform::DateTime::Now()).TotalSeconds();
  if (left > 0)
    Utils::CloudSaveUiUtil::ShowIntervalBtnText(static_cast<float>(left), button, nullptr, normalSprite, waitSprite);
}

void FlashMarkers(Platform::Component& view, bool viewActive, std::vector<std::shared_ptr<Platform::SceneObject>> markers) {
  if (!viewActive) return;
  for (const auto& marker : markers) marker->SetActive(true);
  // The markers are captured by copy because the call runs after this function has returned. A
  // shared pointer keeps the object's memory but not its place in the scene, so IsAlive is asked
  // before hiding.
  view.Invoke([markers] {
    for (const auto& marker : markers)
      if (marker->IsAlive()) marker->SetActive(false);
  }, 2);
}

std::string Describe(const std::pair<bool, std::string>& answer) {
  return std::string("(") + (answer.first ? "True" : "False") + ", " + answer.second + ")";
}

void LogInfo(const std::string& line) { Core::Libs::LogHelper::Instance().Log(line); }

bool HideForEndedSignIn(Utils::UI::BaseUIView& view, const SignIn& shownFor, std::string_view what) {
  // A hidden view answers false even when its sign-in has ended, so true means that this call did
  // the hiding.
  if (!view.Active() || shownFor.IsCurrent()) return false;
  LogInfo(std::string(what) + " closes: the sign-in it was shown for has ended");
  view.HideView({});
  return true;
}

namespace {

float Jitter() {
  static std::minstd_rand generator{std::random_device{}()};
  return std::uniform_real_distribution<float>(-5.0f, 5.0f)(generator);
}

}  // namespace

// The pointers are taken by value because the routine outlives the call that starts it. The flag
// is a plain pointer, so the bool must live as long as the routine can run.
Platform::Routine TwinkleRedStroke(std::weak_ptr<Platform::UI::RectTransform> target,
                                   std::weak_ptr<Platform::SceneObject> redFrame,
                                   std::weak_ptr<Platform::UI::Toggle> toggle, bool* shaking) {
  if (*shaking) co_return;
  *shaking = true;
  auto rect = target.lock();
  if (!rect) co_return;
  const Platform::UI::Vector2 rest = rect->AnchoredPosition();
  // Puts the target back also when the routine stops half-way.
  struct Restore {
    std::weak_ptr<Platform::UI::RectTransform> target;
    Platform::UI::Vector2 at;
    ~Restore() {
      if (auto r = target.lock()) r->SetAnchoredPosition(at);
    }
  } restore{target, rest};
  // The strong reference is dropped before the first wait, so a paused routine does not keep the
  // target alive; each step locks it anew.
  rect.reset();
  for (int i = 0; i < 6; ++i) {
    // Each offset starts from rest, not from the current position, so the target cannot drift:
    // with rest.x at 100 it stays between 95 and 105.
    if (auto r = target.lock()) r->SetAnchoredPosition({rest.x + Jitter(), rest.y + Jitter()});
    co_await Platform::Wait::Seconds{0.03};
  }
  if (auto r = target.lock()) r->SetAnchoredPosition(rest);
  for (int i = 0; i < 3; ++i) {
    if (auto frame = redFrame.lock()) frame->SetActive(false);
    co_await Platform::Wait::Seconds{0.2};
    if (auto frame = redFrame.lock()) frame->SetActive(true);
    co_await Platform::Wait::Seconds{0.2};
  }
  auto t = toggle.lock();
  // The toggle is read after the blinking, since the player may have switched it on meanwhile and
  // the blink would have shown the frame again. A toggle that no longer exists counts as off.
  if (auto frame = redFrame.lock()) frame->SetActive(!(t && t->IsOn()));
  *shaking = false;
}

void Shake(Platform::Component& view, bool& shaking, Platform::SceneObject& target, Platform::SceneObject& toggleParent,
           const std::shared_ptr<Platform::UI::Toggle>& toggle) {
  if (shaking) return;
  // The frame is optional: without one the target still shakes and the blinking steps do nothing.
  // A missing RectTransform is an error.
  Platform::SceneObject* frame = toggleParent.Find(kRedFrame);
  auto rect = target.GetComponent<Platform::UI::RectTransform>();
  if (!rect) throw Platform::NullReferenceException("'" + target.Path() + "' has no RectTransform.");
  view.StartRoutine(TwinkleRedStroke(rect, frame ? frame->weak_from_this() : std::weak_ptr<Platform::SceneObject>(),
                                     toggle, &shaking));
}

void WireConsent(const std::shared_ptr<Platform::UI::Toggle>& toggle, Platform::SceneObject& toggleParent) {
  // Held weakly so that the toggle's handler does not keep its own parent alive. Switching the
  // toggle off leaves the frame as it is; showing it is left to the shake.
  std::weak_ptr<Platform::SceneObject> parent = toggleParent.weak_from_this();
  toggle->OnValueChanged().Add([parent](bool on) {
    if (!on) return;
    if (auto p = parent.lock())
      if (auto* frame = p->Find(kRedFrame)) frame->SetActive(false);
  });
}

}  // namespace Korvane::Services::Accounts::Sdk::UI::detail
