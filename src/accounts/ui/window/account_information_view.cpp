/*
 * Drives two panels of one window: the first lists the player's identifiers and the account
 * actions open to them, the second explains the account and the cloud save. InitView looks up the
 * widgets and attaches the handlers, so it must run before a show. ShowView of the first panel
 * then empties its rows, refills them from the account state, lets the game's hook rewrite some of
 * them and works out the buttons. Clicks lead on by broadcast, dialog or the shared
 * phone-verification view, whose answer returns in a coroutine. A captured sign-in keeps late
 * clicks and answers from acting on another session.
 */
#include "accounts/ui/window/account_information_view.h"

#include "accounts/sdk/text/localization.h"
#include "accounts/sdk/ui_hubs/common_ui_util.h"
#include "accounts/sdk/ui_hubs/event_system.h"
#include "accounts/ui/long_touch.h"
#include "accounts/ui/ui_util.h"
#include "accounts/ui/window/account_change_password_options.h"
#include "accounts/ui/window/common_phone_verify_view.h"
#include "accounts/ui/window/view_support.h"
#include "agent_hub/agent_hub.h"
#include "agent_hub/agents/shang_you_account_agent.h"
#include "platform/base/settings.h"
#include "platform/base/text.h"
#include "platform/engine/application.h"
#include "platform/http/uri.h"
#include "platform/ui/input_field.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/transform.h"
#include "service_core/log_helper.h"

namespace Korvane::Services::Accounts::Sdk::UI {

using namespace detail;
using Halvern::Config::EditableKind;
using Halvern::Config::UniversalSdkType;
using Platform::UI::Button;
using Platform::UI::InputField;
using Utils::CommonUiUtil;
using Utils::EventSystem;
using Utils::LabelledButton;

namespace {

// Parent of the identifier rows and of the explanation. InitView resolves the row paths from here,
// and PlaceButtons measures the same object to place the buttons under it.
constexpr const char* kText = "EmailLoginRegisteContent";

// An absent profile entry counts as not editable, so a button that depends on it is hidden.
// Log-out is the exception: RefreshButtons reads a missing entry there as allowed.
bool Always(const std::optional<Halvern::Config::ProfileField>& field) {
  return field && field->Editable == EditableKind::Always;
}
// The counterpart of Always for a session that runs through a channel agent. Here too a missing
// entry means no.
bool ChannelAllowed(const std::optional<Halvern::Config::ProfileField>& field) {
  return field && field->ChannelAllowed;
}

// Zero and negative ids give an empty string instead of digits: 42 becomes "42", 0 becomes "".
std::string Decimal(int64_t id) { return id > 0 ? std::to_string(id) : std::string(); }

void SetShown(const std::shared_ptr<Button>& button, bool shown) { button->Object()->SetActive(shown); }

// The result can be null, so callers test it before they ask for an agent or a user id.
std::shared_ptr<Halvern::AgentHub> Hub() { return Manager().Core().AgentAdaptor().AgentHub(); }

}  // namespace

// ---- the account information ----

void AccountInformationView::InitView() {
  // The lookups go from the object downwards: the rows hang below kText and the buttons below
  // BtnContent, so both parents must be found before their children. The paths are part of the
  // contract with the layout, and renaming a node there means changing it here.
  auto& self = *Object();
  auto& text = RequireChild(self, kText);
  TextContent = RequireComponent<Platform::UI::RectTransform>(self, kText);
  BtnContent = RequireComponent<Platform::UI::RectTransform>(self, "BtnContent");
  EmailInputField = RequireComponent<InputField>(text, "EmailContent/EmailInputField");
  PhoneNumberInputField = RequireComponent<InputField>(text, "PhoneNumberContent/PhoneNumberInputField");
  ChannelName_ChannelUidInputField =
      RequireComponent<InputField>(text, "ChannelName_ChannelUidContent/ChannelName_ChannelUidInputField");
  ChannelUIDContentInputField = RequireComponent<InputField>(text, "ChannelUIDContent/ChannelUIDContentInputField");
  PlayerIdInputField = RequireComponent<InputField>(text, "PlayerIdContent/PlayerIdInputField");
  DeviceIdInputField = RequireComponent<InputField>(text, "DeviceIdContent/DeviceIdInputField");
  LocalCloudSaveTagInputField = RequireComponent<InputField>(text, "LocalCloudSaveTagContent/LocalCloudSaveTagInputField");
  ExplainText = RequireComponent<Platform::UI::Text>(text, "ExplainContent/Explain");
  ExitBtn = RequireComponent<Button>(text, "ExplainContent/Title/ExitBtn");
  auto& buttons = *BtnContent->Object();
  ChangeEmailBtn = RequireComponent<Button>(buttons, "ChangeEmailBtn");
  ChangePasswordBtn = RequireComponent<Button>(buttons, "ChangePasswordBtn");
  ChangePhoneBtn = RequireComponent<Button>(buttons, "ChangePhoneBtn");
  BindPhoneBtn = RequireComponent<Button>(buttons, "BindPhoneBtn");
  BindAppleBtn = RequireComponent<Button>(buttons, "BindAppleBtn");
  BindGoogleBtn = RequireComponent<Button>(buttons, "BindGoogleBtn");
  LogOutBtn = RequireComponent<Button>(buttons, "LogOutBtn");
  // The explanation starts hidden and appears only while an info button is held; see AddExplain.
  ExplainText->Object()->SetActive(false);

  // Handlers are added, not replaced, so running InitView twice on the same buttons would make one
  // click act twice.
  ExitBtn->OnClick().Add([this] { ClickExitBtn(); });
  ChangeEmailBtn->OnClick().Add([this] { ClickChangeEmailBtn(); });
  ChangePasswordBtn->OnClick().Add([this] { ClickChangePasswordBtn(); });
  ChangePhoneBtn->OnClick().Add([this] { ClickChangePhoneBtn(); });
  BindPhoneBtn->OnClick().Add([this] { ClickBindPhoneBtn(); });
  BindAppleBtn->OnClick().Add([this] { ClickBindAppleBtn(); });
  BindGoogleBtn->OnClick().Add([this] { ClickBindGoogleBtn(); });
  LogOutBtn->OnClick().Add([this] { ClickLogOutBtn(); });

  // One entry per row: explain is the term for the held info button, fallback the text passed
  // along with that term, and placeholder the term for the empty field. A null placeholder leaves
  // the field's own placeholder alone.
  struct RowTerms {
    InputField* field;
    const char* explain;
    const char* fallback;
    const char* placeholder;
  };
  const RowTerms rows[] = {
      {EmailInputField.get(), "cloudsave/to_verify_your_account_cloudsave", "用于登录Korvane游戏账号以及接收验证邮件",
       "cloudsave/email"},
      {PhoneNumberInputField.get(), "cloudsave/to_verify_your_cell_number_cloudsave",
       "用于登录Korvane游戏账号以及接收验证码", "cloudsave/cell_number"},
      {ChannelName_ChannelUidInputField.get(), "cloudsave/channelname_channeluid_explain", "Korvane统一账号的唯一标识",
       "cloudsave/channel_name_channel_uid"},
      {ChannelUIDContentInputField.get(), "cloudsave/thirdparty_channel_uid", "用于标识你在渠道的身份", nullptr},
      {PlayerIdInputField.get(), "cloudsave/player_id", "用于标识你在当前游戏内的身份", nullptr},
      {DeviceIdInputField.get(), "cloudsave/to_identify_your_device", "用于标识你的设备码", "cloudsave/deviceid"},
      {LocalCloudSaveTagInputField.get(), "cloudsave/to_identify_your_copy_of_localsave", "用于标识你的本地存档",
       "cloudsave/save_id"},
  };
  for (const auto& row : rows) {
    // The field's parent is the row itself: for "EmailContent/EmailInputField" that is
    // "EmailContent", where "InfoBtn" sits beside the field. A row without that sibling breaks
    // this lookup.
    auto& rowObject = *row.field->Object()->Parent();
    // The layout need not carry the long-touch component; it is added where it is absent and
    // reused where it is present.
    auto hold = Utils::UI::UiUtil::GetOrAddComponent<Utils::UI::LongTouch>(RequireChild(rowObject, "InfoBtn"));
    AddExplain(*hold, row.explain, row.fallback);
    if (row.placeholder) BindPlaceholder(*row.field, row.placeholder);
  }

  BindTerm(text, "ExplainContent/Title/Text", "cloudsave/account_info");
  BindTerm(*ChangeEmailBtn->Object(), "Text", "cloudsave/change_email");
  BindTerm(*ChangePasswordBtn->Object(), "Text", "cloudsave/reset_password");
  BindTerm(*ChangePhoneBtn->Object(), "Text", "cloudsave/change_phone_number");
  BindTerm(*BindPhoneBtn->Object(), "Text", "cloudsave/bind_phone");
  BindTerm(*BindAppleBtn->Object(), "Text", "ui/bind_apple");
  BindTerm(*BindGoogleBtn->Object(), "Text", "ui/bind_google_play");
  BindTerm(*LogOutBtn->Object(), "Text", "cloudsave/logout");
  // The base runs last, when the widgets, handlers and terms of this view are in place.
  BaseUIView::InitView();
}

void AccountInformationView::AddExplain(Utils::UI::LongTouch& longTouch, const std::string& explainLocalizeKey,
                                        const std::string& defaultString) {
  // Held weakly because the callback is stored in a component of this very object; a strong
  // pointer could make the object keep itself alive. If the object is gone, only the icon step is
  // skipped.
  std::weak_ptr<Platform::SceneObject> info = longTouch.Object()->weak_from_this();
  // Assigned rather than added, so a second call for the same button replaces its explanation. The
  // strings are captured by value, since the arguments may not outlive this call.
  longTouch.onLongTouch = [this, info, explainLocalizeKey, defaultString](bool held) {
    if (auto button = info.lock())
      if (auto* image = button->Find("Image/Image")) image->SetActive(!held);
    // The term is resolved at the moment of the press, so a language change since InitView is
    // taken into account. The rows share this one text, and the last button pressed decides what
    // it says.
    if (held) ExplainText->SetText(Term(explainLocalizeKey, defaultString));
    ExplainText->Object()->SetActive(held);
  };
}

// Call it after the field has received its plain value: an empty answer or a failing hook leaves
// the field's text as it stands, so that earlier text is the fallback. With no hook registered it
// returns before touching the field.
void AccountInformationView::FixData(InputField& inputField, const std::string& value) {
  if (FixDataString.Empty()) return;
  std::string fixed;
  try {
    // A missing answer is turned into an empty one, and both mean "keep the value". An exception
    // leaves fixed empty too, so the failure paths end the same way.
    fixed = FixDataString.Invoke(AccountSdkController::DataType::DeviceId, value).value_or("");
  } catch (const std::exception& e) {
    // The game's hook failed: the row shows the value as it is. Only the kind of failure is
    // logged, since the hook's message may quote the value.
    const auto* known = dynamic_cast<const Platform::Exception*>(&e);
    Core::Libs::LogHelper::Instance().LogError(std::string("FixDataString failed (") +
                                               (known ? known->TypeName() : "std::exception") +
                                               "); the value is shown unchanged.");
  } catch (...) {
    Core::Libs::LogHelper::Instance().LogError("FixDataString failed; the value is shown unchanged.");
  }
  // Rich text is switched on so that a hook may answer with markup such as colour tags. It happens
  // even when the answer is empty, and nothing here switches it off again.
  if (auto* text = inputField.TextComponent()) text->SetSupportRichText(true);
  if (!fixed.empty()) inputField.SetText(fixed);
}

// Acts on the parent, so the row's label and info button come and go together with its field.
void AccountInformationView::Row(InputField& field, bool shown) { field.Object()->Parent()->SetActive(shown); }

void AccountInformationView::Hide(InputField& field) {
  field.SetText("");
  Row(field, false);
}

bool AccountInformationView::CloseIfSignInEnded() {
  return HideForEndedSignIn(*this, shownFor_, "The account information");
}

void AccountInformationView::ShowView(const Utils::UI::ViewArgs& objects) {
  auto& manager = Manager();
  const auto& state = *manager.State();
  const auto& user = state.User;
  // Taken anew at each show, also when the view is already open. CloseIfSignInEnded and the
  // dialogs compare against it, so a show that skipped this would leave them tied to the previous
  // session.
  shownFor_ = SignIn::Current();
  Redraw({EmailInputField.get(), PhoneNumberInputField.get(), ChannelName_ChannelUidInputField.get(),
          PlayerIdInputField.get(), DeviceIdInputField.get(), LocalCloudSaveTagInputField.get(),
          ChannelUIDContentInputField.get()});
  // Rows are cleared before they are filled, so a value the new state lacks cannot linger from the
  // last show. The blocks below then only need to handle the values that exist.
  for (auto* field : {EmailInputField.get(), PhoneNumberInputField.get(), ChannelName_ChannelUidInputField.get(),
                      PlayerIdInputField.get(), DeviceIdInputField.get()})
    Hide(*field);

  // No answer and an empty answer are treated alike: both hide the row. This row and the channel
  // user id are not passed to the rewrite hook.
  const std::string saveTag = manager.Events().GetLocalDataId().value_or("");
  LocalCloudSaveTagInputField->SetText(saveTag);
  Row(*LocalCloudSaveTagInputField, !saveTag.empty());

  Hide(*ChannelUIDContentInputField);
  auto hub = Hub();
  // First source for the channel user id. The account's own native user info, further down,
  // overwrites it when that has an id, so the order of the two blocks sets the priority.
  const std::string channelUser = hub ? hub->userInfo.GetThirdPartyUserId().value_or("") : std::string();
  if (!channelUser.empty()) {
    ChannelUIDContentInputField->SetText(channelUser);
    Row(*ChannelUIDContentInputField, true);
  }

  // A session signed out keeps an empty user: no rows of its own.
  const std::string email = user.Email.value_or("");
  const std::string phone = user.Phone.value_or("");
  if (!email.empty()) {
    EmailInputField->SetText(email);
    Row(*EmailInputField, true);
    FixData(*EmailInputField, email);
  }
  if (!phone.empty()) {
    PhoneNumberInputField->SetText(phone);
    Row(*PhoneNumberInputField, true);
    FixData(*PhoneNumberInputField, phone);
    SetShown(BindPhoneBtn, false);
  }
  // Zero stands for "no account id" and leaves the row hidden, as it was cleared above.
  if (user.Id != 0) {
    ChannelName_ChannelUidInputField->SetText(Decimal(user.Id));
    Row(*ChannelName_ChannelUidInputField, true);
    FixData(*ChannelName_ChannelUidInputField, user.AccountName.value_or(""));
  }
  if (user.PlayerId != 0) {
    PlayerIdInputField->SetText(Decimal(user.PlayerId));
    Row(*PlayerIdInputField, true);
    FixData(*PlayerIdInputField, std::to_string(user.PlayerId));
  }
  // The id must be present and not empty to enter, which is what makes the plain dereference of it
  // below valid.
  if (user.NativeUserInfo && !user.NativeUserInfo->Id.value_or("").empty()) {
    auto agent = hub ? hub->GetAccountAgent(state.Session.LoginBy) : nullptr;
    // Casting a null agent gives null, so a session without an agent takes the id branch. For this
    // one agent type the name is shown instead, and a missing name gives an empty but visible row.
    const bool shangYou = std::dynamic_pointer_cast<Halvern::Agent::ShangYouAccountAgent>(agent) != nullptr;
    ChannelUIDContentInputField->SetText(shangYou ? user.NativeUserInfo->Name.value_or("") : *user.NativeUserInfo->Id);
    Row(*ChannelUIDContentInputField, true);
  }
  // The stored unique id steps in only when the game gives no answer at all; an empty string from
  // the game is an answer and is shown as it is. Unlike the other rows, this one is shown in every
  // case, signed in or not.
  const std::string device = manager.Events().GetLocalDeviceId().value_or(state.UniqueId);
  DeviceIdInputField->SetText(device);
  Row(*DeviceIdInputField, true);
  FixData(*DeviceIdInputField, device);

  // Done before the base shows the view, so the buttons are already right when it appears.
  RefreshButtons();

  // Read before the base call, because afterwards the view counts as active. Only a show from the
  // hidden state places the buttons; refreshing an open view leaves them where they are and avoids
  // the blank frame that PlaceButtons causes.
  const bool wasActive = Active();
  BaseUIView::ShowView(objects);
  if (!wasActive) StartRoutine(PlaceButtons());
}

// Works in layers, each overriding the one before: the register kinds with the profiles, then the
// channel agent, then the guest session. Keep that order, or a guest could be offered phone
// buttons that the first layer allows. The password button is not touched here, so it shows
// whenever the column does.
void AccountInformationView::RefreshButtons() {
  auto& manager = Manager();
  const auto& state = *manager.State();
  const auto& user = state.User;
  // Hiding the column is enough when nobody is signed in; the single buttons keep their old state,
  // which the next signed-in pass works out again.
  if (state.Status != LoginStatus::LoggedIn) {
    BtnContent->Object()->SetActive(false);
    return;
  }
  static const Halvern::Config::Profiles kNoProfiles{};
  // Without configured profiles the entries are absent, so the e-mail, phone and bind buttons fail
  // their Always test while log-out passes.
  const auto& profiles = Distro().Profiles ? *Distro().Profiles : kNoProfiles;
  const bool hasPhone = !user.Phone.value_or("").empty();
  SetShown(LogOutBtn, true);
  const bool registerPhone = manager.AcceptRegisterType(UniversalSdkType::Phone);
  const bool registerEmail = manager.AcceptRegisterType(UniversalSdkType::Email);
  // A validated address can no longer be changed from here, whatever the profile says.
  auto emailRule = [&] { SetShown(ChangeEmailBtn, Always(profiles.Email) && !user.IsEmailValidated); };
  // Binding and changing exclude each other through hasPhone: a user with a number can only change
  // it, one without can only bind one.
  auto phoneRule = [&] {
    SetShown(BindPhoneBtn, !hasPhone && Always(profiles.Phone));
    SetShown(ChangePhoneBtn, hasPhone && Always(profiles.Phone));
  };
  if (registerEmail) emailRule();
  if (registerPhone) phoneRule();
  // With one register kind only, the other kind's buttons are removed. Example: phone registration
  // alone hides ChangeEmailBtn even for an unvalidated address whose profile is Always.
  if (registerEmail && !registerPhone) {
    SetShown(ChangePhoneBtn, false);
    SetShown(BindPhoneBtn, false);
  }
  if (registerPhone && !registerEmail) SetShown(ChangeEmailBtn, false);

  const bool legacy = manager.Events().GetLegencyAvailable();
  // Four conditions must hold together: the distro accepts Google sign-in, no Google id is bound
  // yet, the profile is Always, and the game answers yes. The Apple button follows the same
  // pattern with Sub as its id, and the later layers leave both alone.
  SetShown(BindGoogleBtn, manager.AcceptLoginType(UniversalSdkType::Google) &&
                              (!user.GooglePlay || user.GooglePlay->OpenId.value_or("").empty()) &&
                              Always(profiles.Google) && legacy);
  SetShown(BindAppleBtn, manager.AcceptLoginType(UniversalSdkType::Apple) &&
                             (!user.Apple || user.Apple->Sub.value_or("").empty()) && Always(profiles.Apple) && legacy);
  SetShown(LogOutBtn, !profiles.LogOut || profiles.LogOut->Editable != EditableKind::Never);

  auto hub = Hub();
  // An agent for the session's login kind means a channel session. The ChannelAllowed flags then
  // replace the Editable rules, so a missing LogOut entry, which allows log-out above, hides it
  // here.
  if (hub && hub->GetAccountAgent(state.Session.LoginBy)) {
    SetShown(ChangeEmailBtn, !user.IsEmailValidated && ChannelAllowed(profiles.Email));
    SetShown(LogOutBtn, ChannelAllowed(profiles.LogOut));
    SetShown(BindPhoneBtn, !hasPhone && ChannelAllowed(profiles.Phone));
    SetShown(ChangePhoneBtn, hasPhone && ChannelAllowed(profiles.Phone));
  }
  if (state.Session.LoginBy == UniversalSdkType::Guest) {
    SetShown(ChangeEmailBtn, false);
    SetShown(ChangePhoneBtn, false);
    SetShown(BindPhoneBtn, false);
  }
  BtnContent->Object()->SetActive(true);
}

// The text block's height is only usable after a layout pass, so the routine shrinks the view to
// nothing, waits for the end of the frame and then measures. Scaling to zero hides the jump while
// the objects stay active.
Platform::Routine AccountInformationView::PlaceButtons() {
  auto* transform = Object()->GetComponent<Platform::UI::RectTransform>().get();
  if (transform) transform->SetLocalScale({0, 0, 0});
  co_await Platform::Wait::EndOfFrame{};
  const auto text = TextContent->LocalPosition();
  const auto at = BtnContent->LocalPosition();
  // Takes half the height plus a gap of 5 off the text's y. With y = 100 and height = 300 the
  // column lands at 100 - 150 - 5 = -55. The column keeps its x.
  BtnContent->SetLocalPosition({at.x, text.y - TextContent->GetRect().height / 2 - 5, 0});
  if (transform) transform->SetLocalScale({1, 1, 1});
}

void AccountInformationView::SetHideBindPhoneCallback(const std::function<void()>& action) {
  // SetPhoneVerifyView must have run before a non-empty action is passed, since the view is used
  // without a check. An empty action is ignored.
  if (action) commonPhoneVerifyView->AfterHideView.Add(action);
}

void AccountInformationView::ClickExitBtn() { HideView({}); }

void AccountInformationView::ClickChangeEmailBtn() {
  HideView({});
  EventSystem::Broadcast(NewUIEventEnum::OpenChangeEmailView);
}

void AccountInformationView::ClickChangePasswordBtn() {
  // The dialog may outlive the sign-in whose rows it would pass on.
  auto open = [this, signIn = shownFor_](AccountChangePasswordOptions options) {
    if (!signIn.Holds("the reset-method dialog")) return;
    HideView({});
    EventSystem::Broadcast(NewUIEventEnum::OpenChangeAccountPasswordView, options);
  };
  CommonUiUtil::ShowDialogWindow(
      AccountSdkController::ShowLoadingTransformParent(), Term("forget_password", "忘记密码"),
      Term("cloudsave/reset_password_after_verify", "通过账号邮箱、手机号可以重置新密码"),
      LabelledButton{Term("cloudsave/cell_number", "手机号"),
                     [this, open] {
                       open({.Account = PhoneNumberInputField->GetText(), .AccountType = UniversalSdkType::Phone});
                     }},
      LabelledButton{Term("cloudsave/email", "邮箱"), [this, open] {
                       open({.Account = EmailInputField->GetText(), .AccountType = UniversalSdkType::Email});
                     }});
}

void AccountInformationView::OpenVerify(bool change) {
  HideView({});
  auto& verify = *commonPhoneVerifyView;
  // The verification view is shared, and this number marks the present use of it. The result
  // callback carries it to Verified, which needs it to tell whether the view still belongs to this
  // request.
  const uint64_t opening = verify.BeginOpening(this, nullptr);
  const auto& state = *Manager().State();
  if (change) {
    verify.SetTitleGa(verify.ChangePhoneImageGa)
        .SetTitleText(Term("cloudsave/change_phone_number", "修改手机号"))
        .SetGuideText(Platform::Text::FormatIndexed(
            Term("cloudsave/phone_change_account",
                 "手机号更换后，需要用新的手机号登录账号，您现在的手机号是：<color=#ffc952>{0}</color>"),
            {state.User.Phone.value_or("")}));
  } else {
    verify.SetTitleGa(verify.BindPhoneImageGa).SetTitleText(Term("cloudsave/bind_phone", "绑定手机号"));
    // A guest gets no guide text from here, as the sentence names the account's e-mail. For others
    // a missing address leaves the {0} slot empty.
    if (state.Session.LoginBy != UniversalSdkType::Guest)
      verify.SetGuideText(Platform::Text::FormatIndexed(
          Term("cloudsave/phone_bind_account",
               "手机号绑定后，可以用手机号登录账号，您现在的账号是：<color=#ffc952>{0}</color>"),
          {state.User.Email.value_or("")}));
  }
  // Subscribed before the view is shown, so no result can come in unheard. A negative result
  // starts no request.
  verify.SubscribeResult([this, change, opening](bool result, const std::string& phone, const std::string& password,
                                                 const std::string& code) {
    if (result) Verified(opening, change, phone, password, code);
  });
  verify.ShowView({});
}

// The strings are taken by value because the coroutine goes on after the callback has returned,
// when references to its arguments would dangle.
Platform::FireAndForget AccountInformationView::Verified(uint64_t opening, bool change, std::string phone,
                                                         std::string password, std::string code) {
  // Both are captured before the first suspension: the view may be destroyed and the player may
  // change while the request runs.
  std::weak_ptr<Platform::Component> alive = weak_from_this();
  const SignIn signIn = SignIn::Current();
  std::pair<bool, std::string> answer;
  if (change) answer = co_await AccountSdkController::PhoneChangeAccount(phone, password, code);
  else answer = co_await AccountSdkController::EmailAccountBindPhone(phone, password, code);
  // Must be the first step after the wait, since the lines below reach members through this. A
  // failed answer is logged and leaves the verification view open.
  if (!Alive(alive)) co_return;
  LogInfo(std::string(change ? "ChangePhone" : "BindPhone") + " result " + Describe(answer));
  if (!answer.first || !signIn.Holds(change ? "the phone change" : "the phone binding")) co_return;
  EventSystem::Broadcast(NewUIEventEnum::AddUseAccount, phone);
  // Another opener may have taken the view over meanwhile: it is no longer this opening's.
  if (commonPhoneVerifyView->IsOpen(opening)) commonPhoneVerifyView->HideView({});
}

void AccountInformationView::ClickChangePhoneBtn() { OpenVerify(true); }
void AccountInformationView::ClickBindPhoneBtn() { OpenVerify(false); }

void AccountInformationView::ClickBindAppleBtn() {
  HideView({});
  // The binding itself is left to the game's handler. This view hides even when there is no state
  // manager to ask, in which case nothing else happens.
  if (auto manager = AccountStateManager::Instance()) manager->Events().ClickBindApple();
}

void AccountInformationView::ClickBindGoogleBtn() {
  HideView({});
  if (auto manager = AccountStateManager::Instance()) manager->Events().ClickBindGoogle();
}

void AccountInformationView::ClickLogOutBtn() {
  CommonUiUtil::ShowDialogWindow(AccountSdkController::ShowLoadingTransformParent(), Term("cloudsave/I_mul_tip6", "警告"),
                                 Term("cloudsave/confirm_logout", "确定退出登录？"),
                                 LabelledButton{Term("cloudsave/confirm", "确定"),
                                                [this, signIn = shownFor_] {
                                                  // Confirmed for the sign-in that asked only.
                                                  if (!signIn.Holds("the log-out confirmation")) return;
                                                  HideView({});
                                                  AccountSdkController::LogoutAll();
                                                }},
                                 LabelledButton{Term("cloudsave/cancel", "取消"), nullptr});
}

// ---- the cloud-save information ----

std::string CloudSaveInfoView::CloudSaveWebUrl() {
  Platform::Settings::Define(kCloudSaveWebUrlSetting, "https://cloudsave.korvane.invalid/");
  return Platform::Settings::Get(kCloudSaveWebUrlSetting);
}

void CloudSaveInfoView::InitView() {
  auto& self = *Object();
  ExitBtn = RequireComponent<Button>(self, "Title/ExitBtn");
  CloudSaveInfoBtn = RequireComponent<Button>(self, "Content/Btns/CloudSaveInfoBtn");
  scrollRect = RequireComponent<Platform::UI::ScrollRect>(self, "Content/Scroll View");
  DetailText = RequireComponent<Platform::UI::Text>(*scrollRect->Object(), "Viewport/Content/Text");
  ExitBtn->OnClick().Add([this] { ClickExitBtn(); });
  CloudSaveInfoBtn->OnClick().Add([this] { ClickCloudSaveInfoBtn(); });

  // Read once, so the layout is fixed for the life of the view. SolveCnText asks again each time
  // it runs.
  const bool channelsOnly = Manager().OnlyLoginByOAuth();
  CloudSaveInfoBtn->Object()->Parent()->SetActive(channelsOnly);
  if (auto rect = scrollRect->Object()->GetComponent<Platform::UI::RectTransform>()) {
    // The lower-left corner moves; the upper-right one stays where it is.
    const Platform::UI::Vector2 offsetMin = channelsOnly ? Platform::UI::Vector2{30, 138.85f} : Platform::UI::Vector2{30, 30};
    const auto pivot = rect->Pivot();
    const auto size = rect->SizeDelta();
    const auto at = rect->AnchoredPosition();
    // The lower-left offset is the anchored position minus size times pivot. Take position 0, size
    // delta -60 and pivot 0.5 on the y axis: oldMin is 30. For a target of 138.85 the shift is
    // 108.85, the size becomes -168.85 and the position 54.425. The lower edge is then 54.425 +
    // 84.425 = 138.85, and the upper one stays at -30.
    const Platform::UI::Vector2 oldMin{at.x - size.x * pivot.x, at.y - size.y * pivot.y};
    const Platform::UI::Vector2 shift{offsetMin.x - oldMin.x, offsetMin.y - oldMin.y};
    rect->SetSizeDelta({size.x - shift.x, size.y - shift.y});
    rect->SetAnchoredPosition({at.x + shift.x * (1 - pivot.x), at.y + shift.y * (1 - pivot.y)});
  }
  // Fills the text for the current language at once, because the subscription below only reports
  // later changes.
  SolveCnText();
  // The explanation follows the language through this, not through a term of its own.
  language_ = Localize::Localization::Instance().OnLocalizeEvent.Subscribe([this] { SolveCnText(); });
  BindTerm(self, "Title/Text", "cloudsave/account&cloudsave");
  BindTerm(*CloudSaveInfoBtn->Object(), "Text", "cloudsave/more_cloudsave_info");
  BaseUIView::InitView();
}

void CloudSaveInfoView::ShowView(const Utils::UI::ViewArgs& objects) {
  // 1 is the top of the scroll range, so each opening starts at the beginning of the text.
  scrollRect->SetVerticalNormalizedPosition(1);
  BaseUIView::ShowView(objects);
}

void CloudSaveInfoView::ClickExitBtn() { HideView({}); }

void CloudSaveInfoView::ClickCloudSaveInfoBtn() {
  const std::string url = CloudSaveWebUrl();
  // The address comes from a setting that may hold any text, so it is checked before it goes to
  // the system. The log line leaves the value out.
  if (!Platform::Http::IsWebAddress(url)) {
    Core::Libs::LogHelper::Instance().LogError("The cloud-save page is no http(s) address; nothing is opened.");
    return;
  }
  Platform::Application::OpenURL(url);
}

void CloudSaveInfoView::SolveCnText() {
  // The language event can arrive while there is no state manager, so its existence is tested
  // before Manager() is used. In that case the ordinary account text is chosen.
  const bool channelsOnly = AccountStateManager::Instance() && Manager().OnlyLoginByOAuth();
  DetailText->SetText(channelsOnly ? Term("cloudsave/korvane_channel_account_info", "")
                                   : Term("cloudsave/korvane_account_info", ""));
}

// The subscribed callback holds a plain pointer to this view, so the subscription has to go before
// the view does. OnDestroy therefore calls this ahead of the base.
void CloudSaveInfoView::Teardown() { language_ = {}; }

void CloudSaveInfoView::OnDestroy() {
  Teardown();
  BaseUIView::OnDestroy();
}

}  // namespace Korvane::Services::Accounts::Sdk::UI
