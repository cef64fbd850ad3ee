// Inside the account window: what its views share. Finding a view's parts, the texts it
// writes, the account state and distro rules it reads, the toast it shows, the attention
// shake of a missing privacy consent, the passwords-differ markers, the resend countdown a
// view resumes when it is set up, the guard of its asynchronous click handlers and the close
// of a view whose sign-in has ended.
//
// Main thread only, as every view.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "accounts/sdk/state/account_state_manager.h"
#include "accounts/ui/view_manager.h"
#include "agent_hub/config/distro_info.h"
#include "agent_hub/config/grant_types.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/templates.h"

namespace Platform::UI {
class Button;
class InputField;
class RectTransform;
class Text;
class Toggle;
}  // namespace Platform::UI

namespace Korvane::Services::Accounts::Sdk::UI {
class PhoneCodeSelectorComponent;
}

namespace Korvane::Services::Accounts::Sdk::UI::detail {

// The calling-code selector's search placeholder term, bound by every view with a selector.
inline constexpr const char* kSearchPlaceholder = "SecondLevelView/Header/SearchBar/InputField/Placeholder";
// The red frame of a consent toggle, below the toggle's parent.
inline constexpr const char* kRedFrame = "PrivacyTog/Background_Red";
// What registration shows when the distro closed it without a warning of its own.
inline constexpr const char* kRegistrationClosed = "注册功能暂时关闭";

// Generated from templates/: the window's templates; EnsureWindowTemplates adds them once.
void RegisterAccountWindowTemplates();
void EnsureWindowTemplates();

// The text of term in the current language, defaultText when it has none.
std::string Term(const std::string& key, const std::string& defaultText);

// A required part of a view (NullReferenceException naming it when the template lacks it).
using Platform::UI::RequireChild;
using Platform::UI::RequireComponent;
// A required child held as the views hold their nodes.
inline std::shared_ptr<Platform::SceneObject> Node(Platform::SceneObject& root, std::string_view path) {
  return RequireChild(root, path).shared_from_this();
}
// Binds the text element at path below root to term (it then follows language switches).
void BindTerm(Platform::SceneObject& root, std::string_view path, const std::string& term);
// Binds a field's placeholder text to term; with a fallback, that shows where the term has no
// text (for a placeholder whose term changes).
void BindPlaceholder(Platform::UI::InputField& field, const std::string& term, const std::string& fallback = "");

// The account state; InvalidOperationException before the account SDK's bootstrap made one.
AccountStateManager& Manager();
const Halvern::Config::DistroInfo& Distro();
// The distro asks for the privacy consent before sign-in, registration and codes.
bool ShowPrivacyPolicy();
// The distro's password grant; null when it has none.
std::shared_ptr<Halvern::Config::PasswordAuthGrantType> PasswordAuth();
// Whether the profile rule of the password (or VNLogo's "required") holds; false when the
// configuration, its profiles or the rule is missing.
bool PasswordEditableAlways();
bool PartnerLogoRequired();

// A toast under the account core's UI parent.
void Toast(const std::string& text, float seconds);
// True when registration is not to go on: closed by the distro (its warning, or
// kRegistrationClosed, as a 2 s toast) or not offered at all, the distro having no password
// grant (logged, nothing shown).
bool RegistrationRefused(std::string_view who);

// "+" code " " number: the full phone number of a calling code and a national number.
std::string FullNumber(const PhoneCodeSelectorComponent& selector, const std::string& number);
// Trims the field's text in place (when it is not empty) and answers the trimmed text.
std::string TrimField(Platform::UI::InputField& field);
// Marks the fields' texts for a redraw.
void Redraw(std::initializer_list<Platform::UI::InputField*> fields);
// Masks or unmasks fields and swaps the two visibility buttons (see shows while readable).
void SetPasswordsVisible(bool visible, std::initializer_list<Platform::UI::InputField*> fields,
                         Platform::UI::Button* see, Platform::UI::Button* notSee);

// The sprite of a send button while usable, and while waiting (its "DisableImage" child's).
std::string NormalSpriteOf(const Platform::UI::Button& button);
std::string WaitSpriteOf(const Platform::UI::Button& button);
// The resend countdown on button when the shared send throttle is still frozen from an
// earlier send of this run and the button is not counting already.
void ResumeCountdown(const std::shared_ptr<Platform::UI::Button>& button, const std::string& normalSprite,
                     const std::string& waitSprite);

// Shows the passwords-differ markers of view for 2 s (a delayed call of view); nothing while
// view is not shown.
void FlashMarkers(Platform::Component& view, bool viewActive, std::vector<std::shared_ptr<Platform::SceneObject>> markers);

// The attention shake of a missing consent: shakes target six times by up to 5 units, puts it
// back, blinks the red frame three times and leaves it shown exactly while the toggle is off.
// shaking is set while it runs (one shake at a time); a shake stopped early (its view hidden)
// puts target back.
Platform::Routine TwinkleRedStroke(std::weak_ptr<Platform::UI::RectTransform> target,
                                   std::weak_ptr<Platform::SceneObject> redFrame,
                                   std::weak_ptr<Platform::UI::Toggle> toggle, bool* shaking);
// Starts the shake on view unless one is running.
void Shake(Platform::Component& view, bool& shaking, Platform::SceneObject& target, Platform::SceneObject& toggleParent,
           const std::shared_ptr<Platform::UI::Toggle>& toggle);
// The consent toggle: switching it on hides the red frame below toggleParent.
void WireConsent(const std::shared_ptr<Platform::UI::Toggle>& toggle, Platform::SceneObject& toggleParent);

// "(True, text)": an answer pair as the views log it.
std::string Describe(const std::pair<bool, std::string>& answer);
// An information line of the account UI, through the service core's log.
void LogInfo(const std::string& line);

// Hides view, when it is showing, once the sign-in it was shown for has ended (a sign-out, or
// a sign-in of any account since): what it shows and what its buttons act on belong to that
// sign-in's account. True when it hid the view.
bool HideForEndedSignIn(Utils::UI::BaseUIView& view, const SignIn& shownFor, std::string_view what);

// Whether a component an asynchronous handler resumed for still exists.
inline bool Alive(const std::weak_ptr<Platform::Component>& component) {
  auto c = component.lock();
  return c && c->IsAlive();
}

}  // namespace Korvane::Services::Accounts::Sdk::UI::detail
