// The platform-service core: the one object that knows which game, build and distro is
// running, owns the SDK HTTP client (whose transport holds the one shared HTTP client), keeps
// the SDK cache and the in-app web view, and puts the maker's platform services in front of
// the game logic as streams of results.
//
//   auto core = std::make_shared<KorvaneServiceCore>(endpoint, "ChineseSimplified", config);
//   core->Context()->PrepareHttpClient(core->Client().Client().AsHttpClient());   // the facade
//   co_await core->EnsureInitialized();
//   core->ExchangeAsync("GIFT-1").Subscribe([](const auto& result) { ... });
//
// Construction (on the main thread, which the agent hub and the web view need): the request
// context, the agent adaptor, the cache, the log, JSON and data helpers, the web view with its
// defaults, the certificate policy ("CAPolicy" of the app parameters, else
// ValidateKorvaneHosts) and the SDK HTTP client, whose transport is made in the background.
//
// EnsureInitialized, once, by the facade: the distro settings (new players refused turns the
// password sign-in's registration off in the shared configuration), the wait for the channel
// SDKs, and for a blended distro the sub-distro of the installed channel, which replaces the
// distro id in the configuration and in the "x-distro-id" header. It never fails for want of
// network or a ready hub; it goes on with defaults.
//
// The platform clients are made on first use, once each (under a lock), on the empty base URL
// and the shared HTTP client, so their routes carry the default headers. Their streams
// deliver on the thread that completed the request, except IsAnswered (main thread).
// Cold streams send a request per subscription; ExchangeAsync and IsAnswered send when called
// and hand their one answer to every subscriber. Every stream ends with exactly one value,
// or, for GetQuestionnaire and GetUtcDateTimeFromRemoteServer, with an error.
//
// The core must outlive its EnsureInitialized; the streams hold what they need themselves.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "agent_hub/config/game_config.h"
#include "platform/async/task.h"
#include "platform/base/date_time.h"
#include "platform/rx/rx.h"
#include "platform/webview/web_view_client.h"
#include "service_core/agent_adaptor.h"
#include "service_core/distro_setting.h"
#include "service_core/errors/api_exception.h"
#include "service_core/korvane_sdk_http_client.h"
#include "service_core/platform_clients.h"
#include "service_core/platform_results.h"
#include "service_core/sdk_cache.h"
#include "service_core/sdk_context.h"

namespace Korvane::Services::Core {

class KorvaneServiceCore {
 public:
  template <typename T, typename TE>
  using ResultPtr = std::shared_ptr<IResult<T, TE>>;
  using AnnouncementsResult = ResultPtr<AnnouncementList, Failure<FetchAnnouncementsErrorKind>>;
  template <typename T>
  using ConfigurationsResult = ResultPtr<T, Failure<FetchConfigurationsErrorKind>>;
  using GiftCodeResult = ResultPtr<GiftInfo, ExchangeGiftCodeError>;
  using UtcDateTimeResult = ResultPtr<Platform::DateTime, Failure<GetUtcDateTimeErrorKind>>;

  // language: the game language's member name ("ChineseSimplified"). ArgumentNullException
  // for a null config; FormatException for an endpoint that is not an absolute http(s) URL.
  KorvaneServiceCore(std::string endpoint, std::string language, std::shared_ptr<Halvern::Config::GameConfig> config);
  KorvaneServiceCore(const KorvaneServiceCore&) = delete;
  KorvaneServiceCore& operator=(const KorvaneServiceCore&) = delete;

  const std::string& Endpoint() const { return endpoint_; }
  const std::shared_ptr<SdkContext>& Context() const { return context_; }
  Libs::SdkCache& Cache() const { return *cache_; }
  const KorvaneSdkHttpClient& Client() const { return *client_; }
  Core::AgentAdaptor& AgentAdaptor() { return *agent_adaptor_; }
  // The shared configuration; EnsureInitialized changes it in place.
  const std::shared_ptr<Halvern::Config::GameConfig>& GameConfig() const { return config_; }
  const std::shared_ptr<Platform::WebView::WebViewClient>& WebViewClient() const { return web_view_; }

  // The platform clients, null until first used.
  std::shared_ptr<AnnouncementClient> Announcement() const { return clients_->AnnouncementIfMade(); }
  std::shared_ptr<ConfiguratorClient> Configurator() const { return clients_->ConfiguratorIfMade(); }
  std::shared_ptr<PlatformGiftCodeClient> GiftCode() const { return clients_->GiftCodeIfMade(); }
  std::shared_ptr<QuestionnaireClient> Questionnaire() const { return clients_->QuestionnaireIfMade(); }
  std::shared_ptr<TimeClient> Time() const { return clients_->TimeIfMade(); }
  // The same, made on first use.
  std::shared_ptr<AnnouncementClient> GetAnnouncementClient() { return clients_->Announcement(); }
  std::shared_ptr<ConfiguratorClient> GetConfiguratorClient() { return clients_->Configurator(); }
  std::shared_ptr<PlatformGiftCodeClient> GetGiftCodeClient() { return clients_->GiftCode(); }
  std::shared_ptr<QuestionnaireClient> GetQuestionnaireClient() { return clients_->Questionnaire(); }
  std::shared_ptr<TimeClient> GetTimeClient() { return clients_->Time(); }

  // ---- start-up ----
  // Completes on the main thread; fails only when a step throws unexpectedly (the channel-id
  // call into the Android side).
  Platform::Task<void> EnsureInitialized();
  // POST "Distro/Setting" with an empty text body through the shared client. Never fails:
  // another status, a failure or a body that does not read gives the defaults (logged).
  Platform::Task<DistroSetting> SyncDistroSetting();

  // ---- platform helpers ----
  // Cold. The announcements whose window holds serverTime (both ends inclusive, compared as
  // instants whatever their offsets), in the order received; a failed request gives
  // InternalError with its exception (UnknownError without one), a cancelled one UnknownError.
  Platform::Rx::Observable<AnnouncementsResult> FetchAnnouncements(Platform::DateTime serverTime);
  // Cold. The Configurations text of the configurator's reply decoded as T: JSON that does not
  // fit T gives JsonSerializationError; text that is not JSON, an absent text or a failed
  // request UnknownError; an ApiException while starting the request InternalError.
  template <Platform::Json::JsonType T>
  Platform::Rx::Observable<ConfigurationsResult<T>> FetchServerDynamicConfig();
  // Hot. The gift behind giftCode, or an error: the server's error number and message, 510
  // "Certificate AuthenticationException" for a refused server certificate, 300 "Unknown
  // Error" for an empty content and every other failure.
  Platform::Rx::Observable<GiftCodeResult> ExchangeAsync(const std::string& giftCode);
  // The questionnaire client's task as it is.
  Platform::Task<QuestionnaireInfo> GetQuestionnaireAsync(const std::string& url);
  // Cold. The questionnaire's address as the server gives it (empty when it gives none);
  // failures as the stream's error.
  Platform::Rx::Observable<std::string> GetQuestionnaire(const std::string& url);
  // Hot. Whether the signed-in player answered the questionnaire at url: false at once for an
  // empty url; true at once when remembered for this url and session; else the server's
  // answer, on the main thread, a true one remembered. Failures are logged and read as false.
  Platform::Rx::Observable<bool> IsAnswered(const std::string& url);
  // Cold. The server's current time (offset zero); failures, an unreadable time included, as
  // the stream's error.
  Platform::Rx::Observable<Platform::DateTime> GetUtcDateTimeFromRemoteServer();
  // Cold. The same as a result: a failed request InternalError with its exception
  // (UnknownError without one), an unreadable time or a cancelled request UnknownError. A
  // failure to start the request is the stream's error.
  Platform::Rx::Observable<UtcDateTimeResult> GetUtcDateTimeFromRemoteServerV2();

  // Date tests on clock readings (offsets not looked at).
  // t2 - t1 is at least 24 hours.
  static bool HasPassedOneDay(const Platform::DateTime& utcTime1, const Platform::DateTime& utcTime2);
  // The same calendar date, t1 strictly later.
  static bool IsAfterAndSameDay(const Platform::DateTime& utcTime1, const Platform::DateTime& utcTime2);
  // The same Monday-to-Sunday week.
  static bool IsInSameWeek(const Platform::DateTime& utcTime1, const Platform::DateTime& utcTime2);

  // The questionnaire's cache tag: "questionnaire_" + url + "_" + the lower-case SHA-256 hex
  // of token (nothing after the "_" while signed out), so the token itself is never stored.
  static std::string QuestionnaireTag(const std::string& url, const std::string& token);
  // The certificate policy a "CAPolicy" text names (a member name, or its number), if any.
  static std::optional<RPC::CertificateValidationPolicy> ParseCertificatePolicy(const std::string& text);

 private:
  void InitWebView();
  RPC::CertificateValidationPolicy CertificatePolicy() const;
  static void OnJsMessageReceived(Platform::WebView::WebViewClient& client,
                                  const Platform::WebView::WebViewClient::JSMessage& message);

  std::string endpoint_;
  std::shared_ptr<SdkContext> context_;
  std::unique_ptr<Core::AgentAdaptor> agent_adaptor_;
  std::shared_ptr<Halvern::Config::GameConfig> config_;
  std::shared_ptr<Libs::SdkCache> cache_;
  std::shared_ptr<Platform::WebView::WebViewClient> web_view_;
  Platform::Subscription web_view_messages_;
  std::unique_ptr<KorvaneSdkHttpClient> client_;
  std::shared_ptr<PlatformClients> clients_;
};

template <Platform::Json::JsonType T>
Platform::Rx::Observable<KorvaneServiceCore::ConfigurationsResult<T>> KorvaneServiceCore::FetchServerDynamicConfig() {
  using Kind = FetchConfigurationsErrorKind;
  using Value = ConfigurationsResult<T>;
  auto err = [](Kind kind, std::exception_ptr error) {
    return Result<T, Failure<Kind>>::Err(Failure<Kind>{.Error = kind, .Exception = std::move(error)});
  };
  return Platform::Rx::Create<Value>([clients = clients_, err](Platform::Rx::Observer<Value> observer) {
    Platform::Task<::Korvane::Configurator::V1::ConfigurationInfo> request;
    try {
      request = clients->Configurator()->ConfigurationsGetAsync();
    } catch (const Errors::ApiException<Errors::ErrorResponse>&) {
      observer.OnNext(err(Kind::InternalError, std::current_exception()));
      observer.OnCompleted();
      return;
    } catch (...) {
      observer.OnNext(err(Kind::UnknownError, std::current_exception()));
      observer.OnCompleted();
      return;
    }
    request.OnCompleted([request, observer, err] {
      Value result;
      try {
        const auto& reply = request.Result();
        if (!reply.Configurations) throw Platform::ArgumentNullException("The reply carries no configurations.", "value");
        result = Result<T, Failure<Kind>>::Ok(Platform::Json::Parse<T>(*reply.Configurations));
      } catch (const Platform::JsonSerializationException&) {
        result = err(Kind::JsonSerializationError, std::current_exception());
      } catch (...) {
        result = err(Kind::UnknownError, std::current_exception());
      }
      observer.OnNext(result);
      observer.OnCompleted();
    });
  });
}

}  // namespace Korvane::Services::Core
