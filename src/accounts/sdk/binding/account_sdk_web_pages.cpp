// AccountSdk: the account website's bind-phone, bind-e-mail and log-off pages in the service
// core's web view, the session handed to them and the messages they send back.
//
// The pages' messages and the session only count for a trusted page (account_web_pages.h):
// the web view is shared with agreement pages and whatever else the game opens. The session
// goes to the very document whose address was checked, and to no later one: a trusted page
// may move on to another host at once. Every close of the page ends the call: a bind page
// reports its pending outcome once, however the page closed (the player, the page's own
// "close", any caller of Close), and every handler of the call goes with it, its page-load
// handler too when the page closed before it ever loaded.
#include <nlohmann/json.hpp>

#include "accounts/sdk/account_sdk.h"
#include "accounts/sdk/binding/account_web_pages.h"
#include "accounts/sdk/password/account_sdk_controller.h"
#include "accounts/sdk/state/account_results.h"
#include "accounts/sdk/state/account_state_manager.h"
#include "accounts/sdk/state/sdk_events.h"
#include "accounts/sdk/state/sdk_state.h"
#include "agent_hub/util/crypt_util.h"
#include "platform/base/log.h"
#include "platform/base/process_state.h"
#include "platform/base/settings.h"
#include "platform/http/uri.h"
#include "platform/webview/web_view_client.h"
#include "service_core/korvane_service_core.h"

namespace Korvane::Services::Accounts {
namespace {

using Platform::WebView::WebViewClient;
using Sdk::AccountStateManager;

constexpr const char* kTag = "[AccountWebPage] ";

// The log-off page's handlers, the same for every call, each added again only after the
// previous one was removed.
struct Handlers {
  Platform::Subscription logoff_load;
  Platform::Subscription logoff_message;
  Platform::Subscription logoff_closed;
};

Handlers& Shared() {
  static Handlers* handlers = new Handlers;
  return *handlers;
}

const bool registered = Platform::ProcessState::Register(
    "accounts.web_pages", [] { Shared() = Handlers{}; }, Platform::ProcessState::kFeatures);

std::optional<std::string> DecodeData(const std::map<std::string, std::string>& args) {
  auto data = args.find("data");
  if (data == args.end()) return std::nullopt;
  return Halvern::CryptUtil::DecodeBase64(Halvern::CryptUtil::ConvertBase64URL2Base64(data->second));
}

bool Trusted(const std::string& url, std::string_view what) {
  if (AccountWebPages::IsTrustedPage(url)) return true;
  Platform::Log::Warning(std::string(kTag) + std::string(what) + " ignored: " + AccountWebPages::ForLog(url) +
                         " is no account page.");
  return false;
}

// The session, into the document an event came from, when that document is an account page
// opened for the sign-in that holds the session now. Called from the event's handler, so the
// document is still the one the event is about.
void InjectIfTrusted(WebViewClient& client, const std::shared_ptr<Core::KorvaneServiceCore>& core,
                     const Sdk::SignIn& signIn) {
  if (!signIn.Holds("an account page's session request")) return;
  const WebViewClient::PageDocument document = client.CurrentDocument();
  if (Trusted(document.Url, "The session")) client.InjectLoginToken(core->Context()->Token(), document);
}

// The bind data's parse failure by its kind and place: the parser's own text quotes what it
// read, which is the bound phone number or address.
std::string ParseFailure(const nlohmann::json::exception& e) {
  std::string text = "json error " + std::to_string(e.id);
  if (const auto* parse = dynamic_cast<const nlohmann::json::parse_error*>(&e))
    text += " at byte " + std::to_string(parse->byte);
  return text;
}

// One bind page: its outcome so far and this call's handlers.
struct BindPage {
  bool email = false;
  // The sign-in the page was opened for: its messages count for that one only.
  Sdk::SignIn signIn = Sdk::SignIn::Current();
  std::string state = "2";
  std::optional<std::string> resultData = "Cancel";
  bool ended = false;
  std::weak_ptr<WebViewClient> web;
  Platform::Subscription load;
  Platform::Subscription message;
  Platform::Subscription closed;
  WebViewClient::ShouldCloseEvent::Token should_close = 0;

  void Raise(const std::string& s, const std::optional<std::string>& data) const {
    if (email) Sdk::SdkEvents::BindEmail(s, data.value_or(""));
    else Sdk::SdkEvents::BindPhone(s, data.value_or(""));
  }
  // The page went: the outcome not reported yet is, and the call is over.
  void End() {
    if (ended) return;
    ended = true;
    if (state != "0") Raise(state, resultData);
    load.Reset();
    message.Reset();
    closed.Reset();
    if (auto client = web.lock(); client && should_close) client->OnWebviewShouldClose.Remove(should_close);
    should_close = 0;
  }
  void Bound(const std::optional<std::string>& data) {
    if (!signIn.Holds("a bind page")) {
      // Reported as failed when the page goes, with nothing of the page's data.
      state = "1";
      resultData = std::nullopt;
      return;
    }
    state = "0";
    auto manager = AccountStateManager::Instance();
    if (manager && manager->State() && data) {
      try {
        const auto object = nlohmann::json::parse(*data);
        const char* member = email ? "email" : "phone";
        if (!object.is_object() || !object.contains(member)) throw std::invalid_argument("no member " + std::string(member));
        const auto& value = object[member];
        std::string text = value.is_string() ? value.get<std::string>() : value.dump();
        if (email) manager->State()->User.Email = std::move(text);
        else manager->State()->User.Phone = std::move(text);
      } catch (const nlohmann::json::parse_error& e) {
        Platform::Log::Error("JSON 格式错误: " + ParseFailure(e));
      } catch (const nlohmann::json::exception& e) {
        Platform::Log::Error("发生错误: " + ParseFailure(e));
      } catch (const std::exception& e) {
        Platform::Log::Error(std::string("发生错误: ") + e.what());
      }
    }
    resultData = data;
    Raise("0", data);
  }
};

}  // namespace

std::string AccountSdk::GetDomain() const {
  auto base = Platform::Http::ParseAbsoluteUri(core_->Client().Client().AsHttpClient()->BaseAddress());
  return AccountWebPages::AddressFor(base ? base->host : std::string());
}

std::string AccountSdk::GetLogOffURL() const {
  AccountWebPages::DefineSettings();
  return Platform::Settings::Get(AccountWebPages::kProductionSetting) + "/logoff-account";
}

void AccountSdk::BindPhone() { OpenBindPage(false); }
void AccountSdk::BindEmail() { OpenBindPage(true); }

namespace {

Platform::WebView::OverrideWebviewSetting PageSettings() {
  auto manager = AccountStateManager::Instance();
  return {.OpenPdns = manager && manager->Config().Distro.BuildConfig.usePDns,
          .WebviewOrientation = Platform::WebView::WebviewOrientation::Portrait,
          .IsFade = true,
          .IsShowToolBar = true};
}

}  // namespace

void AccountSdk::OpenBindPage(bool email) {
  (void)registered;
  auto web = core_->WebViewClient();
  if (!web) throw Platform::InvalidOperationException("The service core has no web view.");
  auto page = std::make_shared<BindPage>();
  page->email = email;
  page->web = web;
  std::shared_ptr<Core::KorvaneServiceCore> core = core_;

  // The page's own load handler: a handler kept for every call would outlive a page closed
  // before it loaded and hand the session to whatever page loads next.
  page->load = web->OnPageLoadFinish.Subscribe([page, core](WebViewClient& client, int32_t status, const std::string& url) {
    // The first finished load only.
    page->load.Reset();
    Platform::Log::Info(std::string(kTag) + "bind page loaded, status: " + std::to_string(status) +
                        ", address: " + AccountWebPages::ForLog(url));
    InjectIfTrusted(client, core, page->signIn);
  });
  page->message = web->OnJSMessageReceived.Subscribe([page, core](WebViewClient& client, const WebViewClient::JSMessage& m) {
    if (page->ended || (m.Path != "send-message" && m.Path != "refresh-token")) return;
    if (m.Path == "refresh-token") return InjectIfTrusted(client, core, page->signIn);
    if (!Trusted(client.CurrentUrl(), "A page message")) return;
    auto action = m.Args.find("action-name");
    if (action == m.Args.end()) return;
    const std::string kind = page->email ? "bind-email" : "bind-phone";
    if (action->second == kind + "-success") {
      page->Bound(DecodeData(m.Args));
    } else if (action->second == kind + "-failure") {
      page->state = "1";
      page->resultData = DecodeData(m.Args);
    }
  });
  page->should_close = web->OnWebviewShouldClose.Add([page](WebViewClient&) {
    page->End();
    return true;
  });
  page->closed = web->OnWebviewClosed.Subscribe([page](WebViewClient&) { page->End(); });

  const std::string address = GetDomain() + (email ? "/loading?redirectTo=/bind-email?distroId="
                                                   : "/loading?redirectTo=/bind-phone?distroId=") +
                              core_->Context()->DistroId();
  if (!web->ShowOrCreateWebview(address, PageSettings())) {
    // Refused (a page is open already): this call ends here instead of acting on that page.
    page->End();
  }
}

void AccountSdk::LogOff() {
  (void)registered;
  auto web = core_->WebViewClient();
  if (!web) throw Platform::InvalidOperationException("The service core has no web view.");
  std::shared_ptr<Core::KorvaneServiceCore> core = core_;
  const Sdk::SignIn signIn = Sdk::SignIn::Current();
  auto& shared = Shared();
  shared.logoff_load.Reset();
  shared.logoff_message.Reset();
  shared.logoff_closed.Reset();
  shared.logoff_load = web->OnPageLoadFinish.Subscribe([core, signIn](WebViewClient& client, int32_t status,
                                                                      const std::string& url) {
    Platform::Log::Info(std::string(kTag) + "log-off page loaded, status: " + std::to_string(status) +
                        ", address: " + AccountWebPages::ForLog(url));
    InjectIfTrusted(client, core, signIn);
  });
  shared.logoff_message = web->OnJSMessageReceived.Subscribe([core, signIn](WebViewClient& client,
                                                                            const WebViewClient::JSMessage& m) {
    if (m.Path != "logoff-finished" && m.Path != "refresh-token") return;
    if (m.Path == "refresh-token") return InjectIfTrusted(client, core, signIn);
    if (!Trusted(client.CurrentUrl(), "A page message")) return;
    auto type = m.Args.find("type");
    LogOffExtra extra;
    extra.State = type == m.Args.end() ? "unknown" : type->second;
    // Whoever signed in after the page opened has logged nothing off, and is not signed out.
    const bool current = signIn.Holds("the log-off page");
    if (auto manager = AccountStateManager::Instance()) manager->Events().OnLogoffAction(current, extra);
    if (current) Sdk::AccountSdkController::LogoutAll();
  });
  // Unlike a bind page's, these handlers would outlive the page and hand the session to every
  // later page: they go when it closes.
  shared.logoff_closed = web->OnWebviewClosed.Subscribe([](WebViewClient&) {
    Shared().logoff_load.Reset();
    Shared().logoff_message.Reset();
    Shared().logoff_closed.Reset();
  });
  const std::string address = GetDomain() + "/loading?redirectTo=/new-logoff-account?distroId=" + core_->Context()->DistroId();
  if (!web->ShowOrCreateWebview(address, PageSettings())) {
    shared.logoff_load.Reset();
    shared.logoff_message.Reset();
    shared.logoff_closed.Reset();
  }
}

}  // namespace Korvane::Services::Accounts
