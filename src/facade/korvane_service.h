// KorvaneService: the system's one entry object. The launcher builds it once at boot and then
// attaches the game-backend clients and the platform features; from then on the game logic
// reaches everything through GetSdk.
//
//   auto sdk = co_await KorvaneService::Bootstrap(ClientLanguage::ChineseSimplified);
//   sdk->EmberwakeIntegration();
//   if (!sdk->Accounts) sdk->AddAccountsIntegration().AddAgreementIntegration().AddRealNameIntegration();
//   sdk->AddMailIntegration().AddPaymentIntegration(false).AddMessagingIntegration();
//   ...
//   auto reply = co_await KorvaneService::GetSdk()->App->CheckAppVersionAsync();
//
// What it guarantees:
// - Bootstrap makes the facade (the distro configuration, the service core, the shared HTTP
//   client with the context's default headers, a 10 s limit and the process-wide certificate
//   check), publishes it for GetSdk before anything is awaited, then awaits the core's start-up;
//   a caller on the main thread resumes there. A failure to make the facade faults the task and
//   leaves the published facade as it was; a failed start-up faults it with the new facade
//   published.
// - Every integration fills its fields and returns the facade; called again it builds anew and
//   replaces them. A feature that is not part of this build is named in a warning and its field
//   stays empty (integration_hand_over.h).
// - The push events (MailboxClaimEvent, GiftCodeRedeemEvent, PaymentEvent, DisConnect) are
//   raised on the main thread; handlers may be added and removed from any thread.
//
// Calling order: Bootstrap first; EmberwakeIntegration any time after it; AddAccountsIntegration
// before AddPaymentIntegration and AddMessagingIntegration; AddAgreementIntegration before the
// agreement set-up is awaited; AddMessagingIntegration last.
//
// Threads: Bootstrap and the integrations on the main thread. GetSdk from any thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "accounts/sdk/state/account_results.h"
#include "accounts/sdk/account_sdk.h"
#include "accounts/sdk/state/account_state_manager.h"
#include "accounts/sdk/ui_hubs/handler_list.h"
#include "agent_hub/config/game_config.h"
#include "game_api/client/app_client.h"
#include "facade/integration_hand_over.h"
#include "platform/async/task.h"
#include "platform/async/timer_queue.h"
#include "platform/base/event.h"
#include "platform/engine/application.h"
#include "platform/http/http_client.h"
#include "platform/json/rules.h"
#include "platform/mqtt/reason_codes.h"
#include "real_name/real_name_settings.h"
#include "service_core/client_language.h"

namespace Korvane::Services::Emberwake {
class AchievementClient;
class AlchemyClient;
class BattleClient;
class BattlePassClient;
class ChallengeClient;
class ChestClient;
class CommonDataClient;
class CurrencyClient;
class DexClient;
class DungeonClient;
class EnergyClient;
class EquipClient;
class ExoticClient;
class ExploreClient;
class ForetellClient;
class GameDataTableClient;
class GameSaveClient;
class GiftCodeClient;
class GuildClient;
class HeritageClient;
class IntroProgressClient;
class MailBoxClient;
class MerchandiseClient;
class PlatformNotifyClient;
class RelicsClient;
class RoleClient;
class RuneClient;
class SagaClient;
class SevenDaysClient;
class SpecialItemClient;
class StoreClient;
class SummonClient;
class TaskClient;
class TeamClient;
class TestClient;
}  // namespace Korvane::Services::Emberwake

namespace Korvane::Infra::Messaging {
class MessagingClient;
}

namespace Generated::KorvaneSdkClient {

using ClientLanguage = Korvane::Services::Core::Libs::Localization::ClientLanguage;

class KorvaneService : public std::enable_shared_from_this<KorvaneService> {
 public:
  using MessagineDelegate = std::function<void()>;
  using PaymentMessagineDelegate = std::function<void(const std::string& message)>;

  // The five endpoints, as settings (Platform::Settings) with built-in values of the build. The
  // three real-name gateways are the real-name module's own settings (RealNameSettings), the
  // ones its policies switch between: the facade starts the clients on one of them.
  static constexpr const char* kGameBackendEndpointSetting = "facade.game_backend_endpoint";
  static constexpr const char* kRealNameGatewaySetting =
      Korvane::RealName::Config::RealNameSettings::kChinaMainlandGatewayKey.data();
  static constexpr const char* kRealNameTestGatewaySetting =
      Korvane::RealName::Config::RealNameSettings::kTestGatewayKey.data();
  static constexpr const char* kIdCheckGatewaySetting =
      Korvane::RealName::Config::RealNameSettings::kInternalGatewayKey.data();
  static constexpr const char* kPushBrokerSetting = "facade.push_broker";
  // Registers the built-in values (once).
  static void DefineSettings();

  static constexpr std::chrono::seconds kHttpTimeout{10};

  // ---- fields ----
  std::shared_ptr<Korvane::Agreement::V1::AgreementClient> Agreement;
  std::shared_ptr<Korvane::RealName::Client::RealNameClient> RealName;
  std::shared_ptr<Korvane::RealName::Client::AntiAddictionClient> AntiAddiction;
  // Null until added; the launcher tests it.
  std::shared_ptr<Korvane::Services::Accounts::AccountSdk> Accounts;
  std::shared_ptr<Korvane::Services::Accounts::Features::Payment> Payment;
  std::shared_ptr<Korvane::Services::Accounts::Features::Mail> Mail;
  std::shared_ptr<Korvane::Services::Core::KorvaneServiceCore> Core;
  // The distro build configuration the core was made with.
  std::shared_ptr<Halvern::Config::GameConfig> Config;
  // The shared HTTP client: the core transport's, with the default headers and the 10 s limit.
  std::shared_ptr<Platform::Http::HttpClient> HttpClient;
  std::shared_ptr<Korvane::Infra::Messaging::MessagingClient> MessagingClient;

  // Raised on the main thread: mailbox attachments arrived (one event per burst of pushes), a
  // gift code was redeemed, the account signed in elsewhere (the broker ended the session of
  // the player still signed in here).
  static Platform::Event<> MailboxClaimEvent;
  static Platform::Event<> GiftCodeRedeemEvent;
  static Platform::Event<> DisConnect;
  // Raised on the main thread with the push's text: a paid item was delivered.
  static Platform::Event<const std::string&> PaymentEvent;

  // The game-backend clients, on the shared HTTP client with an empty base URL; all 36 are made
  // by EmberwakeIntegration and are null only before it.
  std::shared_ptr<Korvane::Services::Emberwake::AppClient> App;
  std::shared_ptr<Korvane::Services::Emberwake::AchievementClient> Achievement;
  std::shared_ptr<Korvane::Services::Emberwake::AlchemyClient> Alchemy;
  std::shared_ptr<Korvane::Services::Emberwake::BattleClient> Battle;
  std::shared_ptr<Korvane::Services::Emberwake::BattlePassClient> BattlePass;
  std::shared_ptr<Korvane::Services::Emberwake::ChallengeClient> Challenge;
  std::shared_ptr<Korvane::Services::Emberwake::ChestClient> Chest;
  std::shared_ptr<Korvane::Services::Emberwake::CommonDataClient> CommonData;
  std::shared_ptr<Korvane::Services::Emberwake::CurrencyClient> Currency;
  std::shared_ptr<Korvane::Services::Emberwake::DexClient> Dex;
  std::shared_ptr<Korvane::Services::Emberwake::DungeonClient> Dungeon;
  std::shared_ptr<Korvane::Services::Emberwake::EnergyClient> Energy;
  std::shared_ptr<Korvane::Services::Emberwake::EquipClient> Equip;
  std::shared_ptr<Korvane::Services::Emberwake::ExoticClient> Exotic;
  std::shared_ptr<Korvane::Services::Emberwake::ExploreClient> Explore;
  std::shared_ptr<Korvane::Services::Emberwake::ForetellClient> Foretell;
  std::shared_ptr<Korvane::Services::Emberwake::GameDataTableClient> GameDataTable;
  std::shared_ptr<Korvane::Services::Emberwake::GameSaveClient> GameSave;
  std::shared_ptr<Korvane::Services::Emberwake::GiftCodeClient> GiftCode;
  std::shared_ptr<Korvane::Services::Emberwake::GuildClient> Guild;
  std::shared_ptr<Korvane::Services::Emberwake::HeritageClient> Heritage;
  std::shared_ptr<Korvane::Services::Emberwake::IntroProgressClient> IntroProgress;
  std::shared_ptr<Korvane::Services::Emberwake::MailBoxClient> MailBox;
  std::shared_ptr<Korvane::Services::Emberwake::MerchandiseClient> Merchandise;
  std::shared_ptr<Korvane::Services::Emberwake::PlatformNotifyClient> PlatformNotify;
  std::shared_ptr<Korvane::Services::Emberwake::RelicsClient> Relics;
  std::shared_ptr<Korvane::Services::Emberwake::RoleClient> Role;
  std::shared_ptr<Korvane::Services::Emberwake::RuneClient> Rune;
  std::shared_ptr<Korvane::Services::Emberwake::SagaClient> Saga;
  std::shared_ptr<Korvane::Services::Emberwake::SevenDaysClient> SevenDays;
  std::shared_ptr<Korvane::Services::Emberwake::SpecialItemClient> SpecialItem;
  std::shared_ptr<Korvane::Services::Emberwake::StoreClient> Store;
  std::shared_ptr<Korvane::Services::Emberwake::SummonClient> Summon;
  std::shared_ptr<Korvane::Services::Emberwake::TaskClient> Task;
  std::shared_ptr<Korvane::Services::Emberwake::TeamClient> Team;
  std::shared_ptr<Korvane::Services::Emberwake::TestClient> Test;

  virtual ~KorvaneService();
  KorvaneService(const KorvaneService&) = delete;
  KorvaneService& operator=(const KorvaneService&) = delete;

  // ---- bootstrap ----
  // The launcher's: ChineseSimplified.
  static Platform::Task<std::shared_ptr<KorvaneService>> Bootstrap(ClientLanguage gameLanguage);
  static Platform::Task<std::shared_ptr<KorvaneService>> Bootstrap(Platform::SystemLanguage language);
  // With the distro build configuration read from the text resource src.
  static Platform::Task<std::shared_ptr<KorvaneService>> Bootstrap(std::string src,
                                                                   Platform::SystemLanguage gameLanguage);
  // The facade of the last Bootstrap. Logs and throws InvalidOperationException "先调用初始化"
  // before the first.
  static std::shared_ptr<KorvaneService> GetSdk();
  // Makes settings the game records' settings (64-bit integers as decimal text, number- and
  // enumeration-keyed maps as objects).
  static void AddEssentialConverters(Platform::Json::Rules& settings);

  // Stops the push session (a clean disconnect), cancels the mailbox debounce, waits for the
  // queue's background actions and lets the facade go, so nothing runs on after a test or the
  // demo. Ends on the main thread. Nothing when no facade was made.
  static Platform::Task<void> Shutdown();

  // The features the integrations hand over to (process-wide).
  static IntegrationHandOver& HandOver();

  // ---- integrations ----
  // The game-backend clients, each on the shared HTTP client with an empty base URL.
  KorvaneService& EmberwakeIntegration();
  // The account SDK on {Core, Config}; with options, they edit Config first.
  KorvaneService& AddAccountsIntegration();
  KorvaneService& AddAccountsIntegration(IntegrationHandOver::BuildOptions buildOptions);
  // The agreement client, handed with the core's web view to the privacy consent manager.
  KorvaneService& AddAgreementIntegration();
  // The real-name gateway by the backend host (".room": the internal gateway, ".tech": the test
  // gateway, else the China-mainland production one), the real-name and anti-addiction clients
  // on it, and the core's server time as the real-name clock's source.
  KorvaneService& AddRealNameIntegration();
  KorvaneService& AddMailIntegration();
  KorvaneService& AddPaymentIntegration(bool disableLoadingScreen);
  // The push client on the game id and the push broker setting, hooked to the account SDK's
  // events: it connects as the signed-in user after a successful sign-in or renewal and on every
  // account change, and disconnects at sign-out, one change at a time in that order. A connect
  // first ends the session there is, then connects only when its sign-in is still the current
  // one and someone is signed in. FormatException for a game id that is not a 32-bit decimal
  // number; then no client is made.
  KorvaneService& AddMessagingIntegration();

  // The "x-game-lang" header and the SDK's interface language: the language's name, where the
  // tables call Simplified Chinese "Chinese" and Arabic "ArabicEgypt"; a language the tables
  // lack gives the interface the device's language.
  KorvaneService& SetSDKLanguage(Platform::SystemLanguage language);
  KorvaneService& SetSDKLanguage(ClientLanguage gameLanguage);
  // Replaces one default request header of the shared HTTP client (ArgumentException for a name
  // or value the HTTP layer refuses; then nothing changes). Requests under way keep theirs.
  void AddContext(const std::string& key, const std::string& value);

  // The real-name gateway the last AddRealNameIntegration chose.
  const std::string& RealNameGateWay() const { return _realNameGateWay; }

 protected:
  // The push handlers, on the push client's receive threads. Subscribed through these slots, so
  // an override receives the push.
  virtual void OnMailboxClaimAttachments(const std::string& message, const std::string& contentType);
  virtual void OnPaymentCallback(const std::string& message, const std::string& contentType);
  virtual void OnGiftCodeRedeem(const std::string& message, const std::string& contentType);

  // config: the distro build configuration; null reads the one the agent hub loaded.
  KorvaneService(const std::string& endpoint, const std::string& language,
                 std::shared_ptr<Halvern::Config::GameConfig> config);

 private:
  template <typename Make>
  static Platform::Task<std::shared_ptr<KorvaneService>> BootstrapWith(Make make);
  static Platform::Task<std::shared_ptr<KorvaneService>> Start(std::shared_ptr<KorvaneService> facade);
  KorvaneService& SetLanguage(const std::string& name);
  Platform::Task<void> StopMessaging();

  // ---- push glue ----
  // The push session changes one step at a time, in the order of the account events
  // (korvane_service_push.cpp).
  struct PushSession;
  void InTurn(std::function<Platform::Task<void>(KorvaneService&)> change, const char* what);
  // Connects for signIn when it is still the current one once the session before has ended;
  // otherwise that session stays ended.
  Platform::Task<void> ConnectToMessageBroker(Korvane::Services::Accounts::Sdk::SignIn signIn);
  Platform::Task<void> SubscribeUserStatusTopic(int64_t userId);
  void MessagingClient_OnConnect();
  void MessagingClient_OnDisConnect(Platform::Mqtt::DisconnectReason reason, bool wasConnected);
  void MessagingClient_Login(const Korvane::Services::Accounts::Sdk::AccountEventResult& result);
  void MessagingClient_Logout(bool flag);
  void MessagingClient_AccountChange(const Korvane::Services::Accounts::AccountSdk::LoginResult& result);
  // The signed-in user and session token of the account state; none while nobody is signed in.
  struct SignedInUser {
    int64_t Id = 0;
    std::string Token;
  };
  static std::optional<SignedInUser> CurrentUser();
  // The sign-in the push session was last started for.
  Korvane::Services::Accounts::Sdk::SignIn SessionSignIn() const;
  // Whether a push of the session started for session may reach the game: only while that
  // sign-in holds. When it has ended (a sign-out can come without an event), that session ends.
  bool PushForCurrentSignIn(const Korvane::Services::Accounts::Sdk::SignIn& session, const char* what);
  // Takes the glue off the account events.
  void UnhookAccountEvents();
  // The mailbox debounce: the armed timer, none while idle; shared by the receive and timer
  // threads, and held by the timer's callback so that it never holds the facade.
  struct InvokeTimer {
    std::mutex lock;
    std::optional<Platform::TimerQueue::Id> id;
    uint64_t armings = 0;
    // The sign-in of the session the burst's last push came from.
    Korvane::Services::Accounts::Sdk::SignIn session;
  };
  // The timer of one arming fired: queue the event, and go idle unless re-armed meanwhile.
  static void InvokeCallback(const std::shared_ptr<InvokeTimer>& timer, uint64_t arming);

  std::string _realNameGateWay;
  std::string _liveUrl;
  int32_t _gameId = 0;
  std::shared_ptr<InvokeTimer> invokeTimer = std::make_shared<InvokeTimer>();
  int32_t delayTime = 500;
  std::vector<Platform::Subscription> messaging_hooks_;
  std::shared_ptr<PushSession> push_session_;
  // The handlers on the account events, kept to take them off again.
  struct AccountHooks {
    Korvane::Services::Accounts::Utils::Handler<void(const Korvane::Services::Accounts::Sdk::AccountEventResult&)> login;
    Korvane::Services::Accounts::Utils::Handler<void(bool)> logout;
    Korvane::Services::Accounts::Utils::Handler<void(const Korvane::Services::Accounts::AccountSdk::LoginResult&)>
        account_change;
  };
  std::optional<AccountHooks> account_hooks_;
};

}  // namespace Generated::KorvaneSdkClient
