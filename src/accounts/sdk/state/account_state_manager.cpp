#include "accounts/sdk/state/account_state_manager.h"

#include "accounts/sdk/state/cache.h"
#include "accounts/sdk/text/regex_util.h"
#include "platform/async/main_thread.h"
#include "platform/base/log.h"
#include "platform/base/process_state.h"
#include "platform/json/number_text.h"
#include "platform/rx/rx.h"

namespace Korvane::Services::Accounts::Sdk {

using Core::Errors::ApiException;
using Core::Errors::ErrorResponse;
using Halvern::Config::GrantTypesExtension;
using Halvern::Config::PasswordAuthAccountType;
using Halvern::Config::PasswordAuthGrantType;
using UserAuthService::LoginReply;

namespace {

std::shared_ptr<AccountStateManager>& Slot() {
  static std::shared_ptr<AccountStateManager> instance;
  return instance;
}

const bool registered = Platform::ProcessState::Register(
    "accounts.account_state_manager", [] { Slot() = nullptr; }, Platform::ProcessState::kFeatures);

constexpr int32_t kPlayerHasBeenBanned = 10004;

std::atomic<uint64_t> next_generation{1};

std::shared_ptr<PasswordAuthGrantType> PasswordGrant(const Halvern::Config::GameConfig& config) {
  return GrantTypesExtension::GetPasswordAuth(config.Distro.GrantTypes);
}

// A decimal int64, or nothing for any other text.
std::optional<int64_t> ParseDecimal(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return Platform::Json::ParseInteger<int64_t>(*text);
}

const std::optional<std::string>* Detail(const std::optional<Core::Errors::ErrorDetails>& details, const char* key) {
  if (!details) return nullptr;
  auto it = details->find(key);
  return it == details->end() ? nullptr : &it->second;
}

AccountEventResult RenewSucceeded(UniversalSdkType type) {
  return Core::Result<AccountSuccessResult, Core::Failure<AccountFailResult>>::Ok(AccountSuccessResult(type, true));
}

AccountEventResult RenewFailed(UniversalSdkType type, int32_t code, std::string message, std::exception_ptr error) {
  Core::Failure<AccountFailResult> failure;
  failure.Error = AccountFailResult(type, true, code, std::move(message));
  failure.Exception = std::move(error);
  return Core::Result<AccountSuccessResult, Core::Failure<AccountFailResult>>::Err(std::move(failure));
}

}  // namespace

AccountStateManager::AccountStateManager(Core::KorvaneServiceCore& core,
                                         std::shared_ptr<Halvern::Config::GameConfig> config)
    : core_(core), config_(std::move(config)), state_(std::make_shared<SdkState>()) {
  NextSignIn();
  if (!config_) throw Platform::ArgumentNullException("A distro configuration is needed.", "config");
  client_ = std::make_unique<APIsClient>(core);

  if (auto password = PasswordGrant(*config_)) {
    auto& view = state_->View;
    view.LoginPlaneType =
        password->AllowLogin == PasswordAuthAccountType::Email ? LoginPlaneType::EmailOnly : LoginPlaneType::PhoneOrEmail;
    // Without a register rule the register plane keeps its default.
    if (password->AllowRegister) {
      view.RegisterPlaneType = password->AllowRegister->AccountType == PasswordAuthAccountType::Phone
                                   ? RegisterPlaneType::Phone
                                   : RegisterPlaneType::Email;
    }
    if (password->ForceLogin) view.Closable = false;
  }
  state_->UniqueId = core_.Context()->UniqueId();

  if (auto stored = Utils::Cache::GetSdkStateCache(core_.Cache())) {
    state_->Session = stored->Session;
    if (!stored->Session.Token.empty()) core_.Context()->SetToken(stored->Session.Token);
  }
  Platform::Log::Info("AccountStateManager initialized");
}

std::shared_ptr<AccountStateManager> AccountStateManager::Instance() { return Slot(); }

SignIn SignIn::Current() {
  auto manager = AccountStateManager::Instance();
  return manager ? manager->CurrentSignIn() : SignIn(0, 0, false);
}

bool SignIn::IsCurrent() const {
  auto manager = AccountStateManager::Instance();
  return manager ? manager->generation_.load() == generation_ : generation_ == 0;
}

bool SignIn::Holds(std::string_view what) const {
  if (IsCurrent()) return true;
  Platform::Log::Warning("The answer of " + std::string(what) +
                         " came for a sign-in that has ended; it is dropped");
  return false;
}

SignIn AccountStateManager::CurrentSignIn() const {
  return SignIn(generation_.load(), state_->User.Id, state_->Status == LoginStatus::LoggedIn);
}

void AccountStateManager::NextSignIn() { generation_.store(next_generation.fetch_add(1)); }

void AccountStateManager::SetInstance(std::shared_ptr<AccountStateManager> manager) { Slot() = std::move(manager); }

void AccountStateManager::Login(UniversalSdkType loginBy, const LoginReply& reply) {
  Platform::Log::Info(std::string("call AccountStateManager.Login reply.NativeUser is null: ") +
                      (reply.NativeUser ? "False" : "True"));
  Login(reply, GrantInfo{.LoginBy = loginBy});
}

void AccountStateManager::Login(const LoginReply& reply, const GrantInfo& grantInfo) {
  // The state has no lock: its writers are all on the main thread.
  Platform::MainThread::Require("AccountStateManager.Login");
  Platform::Log::Info(std::string("call AccountStateManager.Login reply.NativeUser is null: ") +
                      (reply.NativeUser ? "False" : "True"));
  // The state, the header and the stored entry change together or not at all. The header goes
  // first: it refuses a token that cannot travel in a request before anything has changed; a
  // reply without a token is refused the same way. The user comes after it.
  Sdk::Session session = Session::From(reply.Session);
  session.LoginBy = grantInfo.LoginBy;
  if (session.Token.empty()) throw Platform::ArgumentException("The login reply carries no session token.", "reply");
  auto context = core_.Context();
  const std::string previous = context->Token();
  context->SetToken(session.Token);
  Sdk::User user;
  std::vector<std::string> newUserEntries;
  try {
    user = User::From(reply, newUserEntries);
    // A guest's session is worth nothing without its guest id: the id is stored first, so a
    // process killed between the two writes never leaves the session alone.
    if (grantInfo.LoginBy == UniversalSdkType::Guest && user.NativeUserInfo && user.NativeUserInfo->Id &&
        !user.NativeUserInfo->Id->empty()) {
      Utils::Cache::SaveGuestId(core_.Cache(), config_->Distro.Id.value_or(""), *user.NativeUserInfo->Id);
    }
    Utils::Cache::SaveSdkStateCache(core_.Cache(), {.User = user, .Session = session});
  } catch (...) {
    context->SetToken(previous);
    throw;
  }
  state_->Status = LoginStatus::LoggedIn;
  state_->User = std::move(user);
  state_->Session = std::move(session);
  state_->CurrentLoginType = grantInfo.LoginBy;
  NextSignIn();
  // Only a stored sign-in spends its account's new-user mark.
  User::SpendNewUserEntries(newUserEntries);
}

void AccountStateManager::Clear() {
  Platform::MainThread::Require("AccountStateManager.Logout");
  state_->User = Sdk::User{};
  state_->Session = Sdk::Session{};
  state_->Status = LoginStatus::UnLogin;
  core_.Context()->SetToken("");
  Utils::Cache::ClearSdkStateCache(core_.Cache());
  NextSignIn();
}

void AccountStateManager::Logout() {
  Clear();
  events_.OnLogoutAction(true);
}

void AccountStateManager::ExternalLogout() { Clear(); }

Platform::Rx::Observable<bool> AccountStateManager::Renew() {
  auto stored = Utils::Cache::GetSdkStateCache(core_.Cache());
  if (!stored || stored->Session.Token.empty()) return Platform::Rx::Return(false);
  return Renew(stored->Session.LoginBy);
}

Platform::Rx::Observable<bool> AccountStateManager::Renew(UniversalSdkType loginType) {
  namespace Rx = Platform::Rx;
  Platform::MainThread::Require("AccountStateManager.Renew");
  auto stored = Utils::Cache::GetSdkStateCache(core_.Cache());
  if (!stored) return Rx::Return(false);
  const auto by = stored->Session.LoginBy;
  auto password_kind = [](UniversalSdkType t) { return t == UniversalSdkType::Email || t == UniversalSdkType::Phone; };
  const bool matches = by == loginType || (password_kind(by) && password_kind(loginType));
  if (!matches || stored->Session.Token.empty()) return Rx::Return(false);

  // The request carries the header that construction set from the stored token; its answer
  // is for the sign-in there is now.
  const SignIn signIn = CurrentSignIn();
  auto request = client_->UserProfile()->GetUserProfileAsync(
      UserAuthService::GetUserProfileWhereInput{.GrantTypes = config_->GetAllGrantTypeKey()});
  auto state = state_;
  std::weak_ptr<AccountStateManager> weak = weak_from_this();
  return Rx::FromTask(request) | Rx::ObserveOnMainThread() | Rx::Timeout(kRenewTimeout) |
         Rx::Select([weak, state, loginType, signIn](const LoginReply& reply) {
           auto self = weak.lock();
           if (!self || !signIn.Holds("the session renewal")) return false;
           state->User = User::From(reply);
           state->Status = LoginStatus::LoggedIn;
           auto renewed = RenewSucceeded(state->Session.LoginBy);
           self->events_.OnRenewResultAction(renewed);
           self->events_.OnLoginResultAction(renewed);
           state->CurrentLoginType = loginType;
           if (auto hub = self->core_.AgentAdaptor().AgentHub()) hub->userInfo.SetUserId(std::to_string(reply.User->Id));
           return true;
         }) |
         Rx::Catch([weak, state, signIn](std::exception_ptr error) {
           auto self = weak.lock();
           if (!self || !signIn.Holds("the session renewal")) return Rx::Return(false);
           const auto by = state->Session.LoginBy;
           try {
             std::rethrow_exception(error);
           } catch (const ApiException<ErrorResponse>& e) {
             const ErrorResponse& record = e.Result();
             if (record.Error == kPlayerHasBeenBanned) {
               state->User.Banned = true;
               const auto* time_left = Detail(record.Errordetails, "timeLeft");
               state->User.RemainingBanTime = (time_left ? ParseDecimal(*time_left) : std::nullopt).value_or(-1);
               if (const auto* uid = Detail(record.Errordetails, "uid")) {
                 if (auto id = ParseDecimal(*uid)) state->User.Id = *id;
               }
             }
             self->events_.OnRenewResultAction(RenewFailed(by, record.Error, record.Msg.value_or(""), error));
             return Rx::Return(false);
           } catch (...) {
           }
           Platform::Log::Exception(error, "The session renewal failed");
           self->events_.OnRenewResultAction(RenewFailed(by, 0, "", error));
           return Rx::Return(false);
         });
}

bool AccountStateManager::AcceptByAccountType(UniversalSdkType accountType,
                                              std::optional<PasswordAuthAccountType> allowed) const {
  if (!allowed) return false;
  switch (*allowed) {
    case PasswordAuthAccountType::Email:
      return accountType == UniversalSdkType::Email;
    case PasswordAuthAccountType::Phone:
      return accountType == UniversalSdkType::Phone;
    case PasswordAuthAccountType::PhoneAndEmail:
      return accountType == UniversalSdkType::Email || accountType == UniversalSdkType::Phone;
  }
  return false;
}

bool AccountStateManager::AcceptLoginType(UniversalSdkType accountType) const {
  if (accountType == UniversalSdkType::Phone || accountType == UniversalSdkType::Email) {
    auto password = PasswordGrant(*config_);
    return password && AcceptByAccountType(accountType, password->AllowLogin);
  }
  const auto name = Platform::Json::EnumName(accountType);
  if (!name || !config_->Distro.GrantTypes) return false;
  for (const auto& grant : *config_->Distro.GrantTypes)
    if (grant && grant->Type == *name) return true;
  return false;
}

bool AccountStateManager::AcceptOneKeyLoginType(UniversalSdkType accountType) const {
  auto password = PasswordGrant(*config_);
  return password && password->EnableOneKeyLogin && AcceptLoginType(accountType);
}

bool AccountStateManager::AcceptRegisterType(UniversalSdkType accountType) const {
  if (accountType == UniversalSdkType::Phone || accountType == UniversalSdkType::Email) {
    auto password = PasswordGrant(*config_);
    if (!password || !password->AllowRegister) return false;
    return AcceptByAccountType(accountType, password->AllowRegister->AccountType);
  }
  return AcceptLoginType(accountType);
}

bool AccountStateManager::OnlyLoginByOAuth() const {
  if (!config_->Distro.GrantTypes) return true;
  for (const auto& grant : *config_->Distro.GrantTypes)
    if (GrantTypesExtension::IsPasswordAuth(grant)) return false;
  return true;
}

UniversalSdkType AccountStateManager::MatchAccountTypeByAccount(const std::optional<std::string>& account) {
  if (!account || account->empty()) return UniversalSdkType::Unknown;
  if (Utils::RegexUtil::IsEmail(*account)) return UniversalSdkType::Email;
  if (Utils::RegexUtil::IsValidNationalPhoneNumber(*account)) return UniversalSdkType::Phone;
  return UniversalSdkType::Unknown;
}

}  // namespace Korvane::Services::Accounts::Sdk
