/*
 * Makes the account UI's components, flag pictures and templates known to the UI platform and
 * instantiates templates from them. EnsureBuiltIns is the gate: it registers the component types
 * and sprites once per process and brings the templates in whenever their text data is absent.
 * InstantiateTemplate passes through it first, so a caller need not prepare anything but the
 * resource loader.
 */
#include "accounts/ui/built_ins.h"

#include <mutex>

#include "accounts/sdk/ui_hubs/resources_helper.h"
#include "accounts/ui/account_service_auto_destroy.h"
#include "accounts/ui/delay_confirm.h"
#include "accounts/ui/long_touch.h"
#include "accounts/ui/phone_code_selector_component.h"
#include "accounts/ui/simple_animator.h"
#include "accounts/ui/ui_temp_msg.h"
#include "accounts/ui/ui_trick.h"
#include "accounts/ui/ui_window_dialog.h"
#include "platform/base/text.h"
#include "platform/engine/resources.h"
#include "platform/ui/graphic.h"
#include "platform/ui/object_copy.h"
#include "platform/ui/selectable.h"
#include "platform/ui/templates.h"
#include "platform/ui/text.h"

namespace Korvane::Services::Accounts::Sdk::UI::detail {
namespace {

using Platform::UI::ComponentTypes;
using V = Platform::UI::TemplateValue;
namespace U = Utils::UI;

// The flag pictures of the countries in the build's calling-code data.
constexpr const char* kFlags[] = {"cn", "vn", "us", "jp", "ca", "sg"};

// The quoted names are the keys a template uses for a component and its properties, so renaming
// one here means renaming it in the templates too. Each setter converts the template's value to
// the field's type; texts, buttons and images are resolved to components of the instantiated tree.
void RegisterComponents() {
  ComponentTypes::Register<U::AccountServiceAutoDestroy>(
      "AccountServiceAutoDestroy", {{"d_time", [](U::AccountServiceAutoDestroy& a, const V& v) { a.d_time = v.AsFloat(); }}});
  ComponentTypes::Register<U::UIWindowDialog>("UIWindowDialog", {
      {"ErrSprite", [](U::UIWindowDialog& d, const V& v) { d.ErrSprite = v.Text(); }},
      {"NormalSprite", [](U::UIWindowDialog& d, const V& v) { d.NormalSprite = v.Text(); }},
  });
  ComponentTypes::Register<U::UITempMsg>(
      "UITempMsg", {{"text", [](U::UITempMsg& m, const V& v) { m.text = v.AsComponent<Platform::UI::Text>(); }}});
  // Besides its properties, this type has a second table: it gives access to the declared calls of
  // the two click events, so a template can wire what runs after agreeing or disagreeing.
  ComponentTypes::Register<U::DelayConfirm>(
      "DelayConfirm",
      {
          {"NeedDealyTime", [](U::DelayConfirm& d, const V& v) { d.NeedDealyTime = v.AsBool(); }},
          {"DelayTime", [](U::DelayConfirm& d, const V& v) { d.DelayTime = v.AsInt(); }},
          {"DefaultAgreeBtnString", [](U::DelayConfirm& d, const V& v) { d.DefaultAgreeBtnString = v.Text(); }},
          {"DefaultDisAgreeBtnString", [](U::DelayConfirm& d, const V& v) { d.DefaultDisAgreeBtnString = v.Text(); }},
          {"ContentText", [](U::DelayConfirm& d, const V& v) { d.ContentText = v.AsComponent<Platform::UI::Text>(); }},
          {"ConfirmText", [](U::DelayConfirm& d, const V& v) { d.ConfirmText = v.AsComponent<Platform::UI::Text>(); }},
          {"AgreeButton", [](U::DelayConfirm& d, const V& v) { d.AgreeButton = v.AsComponent<Platform::UI::Button>(); }},
          {"DisagreeButton",
           [](U::DelayConfirm& d, const V& v) { d.DisagreeButton = v.AsComponent<Platform::UI::Button>(); }},
      },
      {
          {"afterAgreeClick", [](U::DelayConfirm& d) -> Platform::UI::DeclaredCalls& { return d.afterAgreeClick.Declared(); }},
          {"afterDisagreeClick",
           [](U::DelayConfirm& d) -> Platform::UI::DeclaredCalls& { return d.afterDisagreeClick.Declared(); }},
      });
  ComponentTypes::Register<U::LongTouch>(
      "LongTouch", {{"longTouchTime", [](U::LongTouch& l, const V& v) { l.longTouchTime = v.AsFloat(); }}});
  // The frames come as one string with "|" between the names: "a|b|c" becomes three sprites, in
  // that order.
  ComponentTypes::Register<U::SimpleAnimator>("SimpleAnimator", {
      {"sprites", [](U::SimpleAnimator& a, const V& v) { a.sprites = Platform::Text::Split(v.Text(), "|"); }},
      {"image", [](U::SimpleAnimator& a, const V& v) { a.image = v.AsComponent<Platform::UI::Image>(); }},
      {"isRepeat", [](U::SimpleAnimator& a, const V& v) { a.isRepeat = v.AsBool(); }},
      {"interval", [](U::SimpleAnimator& a, const V& v) { a.interval = v.AsFloat(); }},
  });
  // ShowOrHideGa is stored as a weak pointer, so the component does not keep the object it refers
  // to alive.
  ComponentTypes::Register<U::UITrick>("UITrick", {
      {"UnClickSprite", [](U::UITrick& t, const V& v) { t.UnClickSprite = v.Text(); }},
      {"ClickSprite", [](U::UITrick& t, const V& v) { t.ClickSprite = v.Text(); }},
      {"ShowOrHideGa", [](U::UITrick& t, const V& v) { t.ShowOrHideGa = v.AsObject().weak_from_this(); }},
      {"button", [](U::UITrick& t, const V& v) { t.button = v.AsComponent<Platform::UI::Button>(); }},
      {"SpriteImage", [](U::UITrick& t, const V& v) { t.SpriteImage = v.AsComponent<Platform::UI::Image>(); }},
  });
  // No property is registered for the list's row type, so a template can only name it.
  ComponentTypes::Register<PhoneCodeItemComponent>("PhoneCodeItemComponent");
  ComponentTypes::Register<PhoneCodeSelectorComponent>(
      "PhoneCodeSelectorComponent",
      {{"itemSize", [](PhoneCodeSelectorComponent& s, const V& v) { s.itemSize = v.AsVector2(); }}});
  // A row copied for the list finds its parts again when it wakes.
  Platform::UI::ComponentCopies::RegisterBlank<PhoneCodeItemComponent>();
}

}  // namespace

// Safe to call repeatedly. The two halves have different lifetimes: types and sprites are
// registered a single time, while the templates depend on a probe made on each call. The probe
// loads the calling-code text; when it is gone, the templates and texts are registered again.
void EnsureBuiltIns() {
  static std::once_flag once;
  // Callers arriving together wait until the first has finished, so none goes on with half the
  // types registered. If the function throws, the flag stays unset and the next call tries again.
  std::call_once(once, [] {
    // The pictures are registered by path: "cn" becomes "Flags/cn", the path under which a Sprite
    // is loaded.
    for (const char* flag : kFlags) Platform::UI::Resources::AddBuiltInSprite(std::string("Flags/") + flag);
    RegisterComponents();
  });
  // Text resources go with every process-state reset (a test's start), templates stay; both
  // come in again together.
  if (!Platform::Resources::LoadText(CountryPhoneCodeData::kResourcePath)) RegisterAccountUiTemplates();
}

std::shared_ptr<Platform::SceneObject> InstantiateTemplate(std::string_view path, Platform::SceneObject* parent) {
  // This has to come before the load: a template asked for ahead of its registration would not be
  // found. The load goes through ResourcesHelper, so a loader must have been injected as well;
  // without one the template is null.
  EnsureBuiltIns();
  return Platform::UI::Instantiate(Utils::ResourcesHelper::Instance().Load<Platform::UI::Template>(path), parent);
}

}  // namespace Korvane::Services::Accounts::Sdk::UI::detail
