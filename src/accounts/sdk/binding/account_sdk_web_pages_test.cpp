// The account web pages: small pages of ours on loopback HTTPS in the real headless browser,
// talking to the app from their own scripts as the account website's pages do.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "accounts/sdk/account_sdk.h"
#include "accounts/sdk/binding/account_web_pages.h"
#include "accounts/sdk/binding/gateway_exception.h"
#include "accounts/sdk/state/account_state_manager.h"
#include "accounts/sdk/state/sdk_events.h"
#include "accounts/sdk/state/sdk_state.h"
#include "accounts/sdk/testing/sdk_flow_test.h"
#include "platform/base/settings.h"
#include "platform/webview/testing/fake_web_view.h"
#include "platform/webview/testing/secure_pages.h"
#include "platform/webview/web_view_client.h"
#include "service_core/korvane_service_core.h"

namespace Korvane::Services::Accounts {
namespace {

using Halvern::Config::UniversalSdkType;
using Platform::WebView::WebViewClient;
using Testing::AccountEnvironment;
using ::testing::ElementsAre;

// The page's script helpers: Base64URL of a text, a message to the app, and waiting for the
// session cookie the app hands over.
constexpr const char* kScript = R"(
function b64url(text) { return btoa(text).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, ''); }
function send(url) { location.href = url; }
function whenSession(then) {
  var wait = setInterval(function() {
    if (document.cookie.indexOf('session=tok') >= 0) { clearInterval(wait); then(); }
  }, 20);
}
)";

// The helpers and the body share one script element, so a body can call whenSession or send at
// once. The body goes in unescaped: it has to be plain JavaScript without a closing script tag.
std::string Page(const std::string& body) {
  return std::string("<html><body><h1>account</h1><script>") + kScript + body + "</script></body></html>";
}

// Signs in a guest as user 42 before the test body runs, then records what the bind events report,
// how often the page closed and which address finished loading last. The tests drive the engine
// until one of these records changes and then compare them.
class AccountPagesTest : public Testing::SdkFlowTest {
 protected:
  AccountPagesTest() {
    // The site's address ends in "#": the page's path and query then stay in the browser (the
    // test server refuses a second "?" in a request's target, which the account website takes).
    Platform::Settings::Override(AccountWebPages::kProductionSetting, pages.Url("/site#"));
    // With this on, the loopback server's pages count as account pages. The test of an untrusted
    // page turns it off again and serves the same address.
    Platform::Settings::Override(AccountWebPages::kAllowLoopbackSetting, "true");
    // The token has to begin with "tok": whenSession looks for "session=tok" in the page's
    // cookies, and with another token the pages would go on polling and never send their messages.
    env.Service().Reply("POST", "/UserAuth/Login", {.body = AccountEnvironment::LoginReplyJson(42, "tok")});
    EXPECT_TRUE(AwaitLogin(sdk->Login(UniversalSdkType::Guest))->IsOk());
    web = env.Core().WebViewClient();
    // The reports are appended, so a second one shows up as an extra element instead of
    // overwriting the first.
    on_phone = [this](const std::string& state, const std::string& data) { phone.emplace_back(state, data); };
    on_email = [this](const std::string& state, const std::string& data) { email.emplace_back(state, data); };
    Sdk::SdkEvents::OnBindPhone.Add(on_phone);
    Sdk::SdkEvents::OnBindEmail.Add(on_email);
    // Subscribed before any test body runs, so the handler counts the tests take as their baseline
    // already include these two.
    subs.push_back(web->OnWebviewClosed.Subscribe([this](WebViewClient&) { ++closed; }));
    subs.push_back(web->OnPageLoadFinish.Subscribe([this](WebViewClient&, int, const std::string& url) { opened = url; }));
  }
  bool Until(const std::function<bool()>& condition) { return engine.RunUntil(condition); }
  // Turns the asynchronous script result into a plain return value. The callback writes to a
  // local, so the engine has to run until it was called. If no answer comes, the EXPECT fails the
  // test and the empty string is only a filler.
  std::string Cookie() {
    std::optional<std::string> value;
    web->EvaluateJavaScript("document.cookie", [&](WebViewClient&, const auto& r) { value = r.Extra; });
    EXPECT_TRUE(Until([&] { return value.has_value(); }));
    return value.value_or("");
  }

  Platform::WebView::Testing::SecurePages pages;
  std::shared_ptr<WebViewClient> web;
  Utils::Handler<void(const std::string&, const std::string&)> on_phone, on_email;
  std::vector<std::pair<std::string, std::string>> phone, email;
  int closed = 0;
  std::string opened;
  // Declared last and so destroyed first, ahead of the counters and strings its handlers write to.
  std::vector<Platform::Subscription> subs;
};

// The first session comes from the page's load handler, which removes itself when it fires. Once
// the page has deleted its cookie, the second session can therefore only be the answer to
// refresh-token, and the success message is sent only after that one arrived.
TEST_F(AccountPagesTest, ABoundPhoneComesFromThePageWhichGetsTheSessionAgainWhenItAsks) {
  pages.Page("/site", Page(R"(
    whenSession(function() {
      document.cookie = 'session=; max-age=0; path=/';
      send('vexwv://refresh-token');
      whenSession(function() {
        send('vexwv://send-message?action-name=bind-phone-success&data=' + b64url('{"phone":"+8613800000000"}'));
        setTimeout(function() { send('vexwv://close'); }, 100);
      });
    });)"));
  sdk->BindPhone();
  ASSERT_TRUE(Until([&] { return closed == 1; }));
  EXPECT_EQ(pages.Server().Requests().at(0).target, "/site");
  EXPECT_THAT(opened, ::testing::EndsWith("/site#/loading?redirectTo=/bind-phone?distroId=d1"));
  // The event carries the decoded JSON text as the page sent it, while the signed-in user's state
  // gets just the value of its "phone" member.
  EXPECT_THAT(phone, ElementsAre(std::pair<std::string, std::string>{"0", R"({"phone":"+8613800000000"})"}));
  EXPECT_EQ(Manager().State()->User.Phone, "+8613800000000");
  EXPECT_TRUE(email.empty());
  // Extra frames give a second report time to appear. Bound() has already raised "0", and End()
  // raises only a state other than "0".
  engine.RunFrames(5);
  EXPECT_EQ(phone.size(), 1u) << "the page's own close reports nothing more";
  EXPECT_FALSE(log.Contains("+8613800000000")) << "the bound phone stays out of the log";
}

// Both texts fail in the parser, each at its own place. The first never closes its string: 10
// bytes up to the opening quote and 14 of number make 24, so the error is at byte 25, the end of
// the input. In the second, 9 bytes and 13 digits make 22, so the stray "x" is byte 23.
TEST_F(AccountPagesTest, BrokenBindDataIsLoggedByItsKindAndPlaceAndNeverQuoted) {
  // The parser's own message would quote the last token it read: the phone number.
  pages.Page("/site", Page(R"(
    whenSession(function() {
      send('vexwv://send-message?action-name=bind-phone-success&data=' + b64url('{"phone":"+8613800000000'));
      setTimeout(function() {
        send('vexwv://send-message?action-name=bind-phone-success&data=' + b64url('{"phone":8613800000000x}'));
      }, 50);
      setTimeout(function() { send('vexwv://close'); }, 150);
    });)"));
  sdk->BindPhone();
  ASSERT_TRUE(Until([&] { return closed == 1; }));
  // Broken data does not turn a success into a failure: Bound() sets "0" before it parses, logs
  // the parse error and still raises the event with the raw text. Each of the two messages is
  // reported, since a second success is handled like the first.
  EXPECT_THAT(phone, ElementsAre(std::pair<std::string, std::string>{"0", R"({"phone":"+8613800000000)"},
                                 std::pair<std::string, std::string>{"0", R"({"phone":8613800000000x})"}));
  // The parser throws before the assignment to the user's phone is reached.
  EXPECT_FALSE(Manager().State()->User.Phone.has_value()) << "the user is left as it was";
  EXPECT_EQ(log.Count(Platform::LogType::Error, "JSON 格式错误: json error 101 at byte 25"), 1u);
  EXPECT_EQ(log.Count(Platform::LogType::Error, "JSON 格式错误: json error 101 at byte 23"), 1u);
  // The digits without their prefix occur in both texts, so one check covers the two messages.
  EXPECT_FALSE(log.Contains("13800000000"));
}

// A failure message raises nothing by itself. It replaces the pending "2" and "Cancel" with "1"
// and the page's data, and End() reports that pair when the page closes 100 ms later.
TEST_F(AccountPagesTest, AFailedBindingIsReportedWhenThePageClosesItself) {
  pages.Page("/site", Page(R"(
    whenSession(function() {
      send('vexwv://send-message?action-name=bind-email-failure&data=' + b64url('{"reason":"taken"}'));
      setTimeout(function() { send('vexwv://close'); }, 100);
    });)"));
  sdk->BindEmail();
  ASSERT_TRUE(Until([&] { return closed == 1; }));
  EXPECT_THAT(email, ElementsAre(std::pair<std::string, std::string>{"1", R"({"reason":"taken"})"}));
  EXPECT_TRUE(phone.empty());
}

TEST_F(AccountPagesTest, APageClosedByThePlayerWithoutAMessageReportsCancel) {
  // The bind page's handler ignores the path "session-seen". It only tells the test that the page
  // is up and has its session.
  pages.Page("/site", Page("whenSession(function() { send('vexwv://session-seen'); });"));
  bool seen = false;
  subs.push_back(web->OnJSMessageReceived.Subscribe([&](WebViewClient&, const auto& m) { seen |= m.Path == "session-seen"; }));
  // Counted after the test's own subscription and before the bind page opens, so any later
  // difference comes from the bind call's handler.
  const size_t listening = web->OnJSMessageReceived.Count();
  sdk->BindPhone();
  ASSERT_TRUE(Until([&] { return seen; }));
  // The outcome is checked right after this call, without running the engine, because End() runs
  // from the page's close handlers during the close. Whichever of them comes first reports, and
  // the other finds the call ended.
  ASSERT_TRUE(web->GetWebView()->RequestClose());
  EXPECT_THAT(phone, ElementsAre(std::pair<std::string, std::string>{"2", "Cancel"}));
  EXPECT_EQ(web->OnJSMessageReceived.Count(), listening) << "the call's handlers are gone";
  EXPECT_TRUE(web->OnWebviewShouldClose.Empty());
  EXPECT_EQ(closed, 1);
}

// The page sends no "type" argument, so the event's state falls back to "unknown". The sign-in is
// still the one the page was opened for, which makes the flag true and lets LogoutAll run.
TEST_F(AccountPagesTest, TheLogOffPageLogsThePlayerOutAndItsHandlersGoWithIt) {
  pages.Page("/site", Page(R"(
    whenSession(function() {
      send('vexwv://logoff-finished');
      setTimeout(function() { send('vexwv://close'); }, 100);
    });)"));
  std::vector<std::string> logoffs;
  Sdk::SdkEvent<void(bool, const LogOffExtra&)>::HandlerType on_logoff(
      [&](bool done, const LogOffExtra& extra) { logoffs.push_back((done ? "true:" : "false:") + extra.State); });
  Sdk::SdkEvents::LogoffAction.Add(on_logoff);
  // The baseline for the check after the close. The log-off load handler does not remove itself at
  // the first load as a bind page's does, so the count only returns to this value if the close
  // handler dropped it.
  const size_t loads = web->OnPageLoadFinish.Count();
  sdk->LogOff();
  ASSERT_TRUE(Until([&] { return closed == 1; }));
  EXPECT_THAT(opened, ::testing::EndsWith("/site#/loading?redirectTo=/new-logoff-account?distroId=d1"));
  EXPECT_THAT(logoffs, ElementsAre("true:unknown"));
  EXPECT_FALSE(Manager().HasLoggedIn());
  EXPECT_EQ(web->OnPageLoadFinish.Count(), loads) << "no later page gets the session";
  // The handler writes to a local vector, so it has to leave the static event before the test
  // returns.
  Sdk::SdkEvents::LogoffAction.Remove(on_logoff);
}

// The page waits a fixed 50 ms instead of calling whenSession, because the session it would wait
// for must not come. Its last message, "done", means nothing to the app: once it has arrived, the
// success and the session request before it have been through.
TEST_F(AccountPagesTest, APageOffTheAccountHostsGetsNoSessionAndIsNotListenedTo) {
  Platform::Settings::Override(AccountWebPages::kAllowLoopbackSetting, "false");
  pages.Page("/site", Page(R"(
    setTimeout(function() {
      send('vexwv://send-message?action-name=bind-phone-success&data=' + b64url('{"phone":"1"}'));
      send('vexwv://refresh-token');
      send('vexwv://done');
    }, 50);)"));
  std::vector<std::string> paths;
  // This observer checks no address and sees the refused messages too, so three paths mean that
  // all of them were delivered.
  subs.push_back(web->OnJSMessageReceived.Subscribe([&](WebViewClient&, const auto& m) { paths.push_back(m.Path); }));
  sdk->BindPhone();
  ASSERT_TRUE(Until([&] { return paths.size() == 3; }));
  EXPECT_EQ(Cookie(), "");
  EXPECT_TRUE(phone.empty());
  EXPECT_FALSE(Manager().State()->User.Phone.has_value());
  EXPECT_TRUE(log.Contains("is no account page."));
  web->Close();
  // The refused success never reached Bound(), so the outcome is still the one the page started
  // with.
  EXPECT_THAT(phone, ElementsAre(std::pair<std::string, std::string>{"2", "Cancel"}));
}

// The account page leaves in its onload handler, so the app may handle the first finished load
// while the browser is already moving to the other host. A session sent to whatever document is
// current by then would end up there. The timing varies, hence ten rounds for each kind of page.
TEST_F(AccountPagesTest, ATrustedPageThatLeavesAtLoadNeverHandsTheSessionToTheHostItGoesTo) {
  // The other host's page asks its own host for a picture, so a cookie it were given would
  // reach that host's log of requests.
  pages.OtherPage("/land", "<html><body>landed<script>"
                           "setInterval(function() { new Image().src = '/probe?' + Date.now(); }, 20);"
                           "</script></body></html>");
  pages.OtherHost().Reply("GET", "/probe", {.status = 204});
  const std::string land = pages.OtherUrl("/land");
  pages.Page("/site", Page("window.onload = function() { location.href = '" + land + "'; };"));
  struct Case {
    const char* page;
    std::function<void()> open;
  };
  // The two differ in what they listen to: a bind page handles the first finished load only, while
  // the log-off page also handles the load of the other host's page and has to refuse it there.
  const Case cases[] = {{"bind-phone", [&] { sdk->BindPhone(); }}, {"log-off", [&] { sdk->LogOff(); }}};
  for (const auto& c : cases)
    for (int round = 0; round < 10; ++round) {
      SCOPED_TRACE(std::string(c.page) + " " + std::to_string(round));
      // The first load may be either page's: the session is tried (and its outcome logged)
      // or refused at once.
      const size_t outcomes = log.Count("执行 JS") + log.Count("is no account page.");
      const size_t probes = pages.OtherHost().RequestCount();
      c.open();
      ASSERT_TRUE(Until([&] { return opened == land && log.Count("执行 JS") + log.Count("is no account page.") > outcomes; }));
      // At least three new requests to the other host, so its page has had time to send a picture
      // request with any cookie it might hold.
      ASSERT_TRUE(Until([&] { return pages.OtherHost().RequestCount() > probes + 2; }));
      EXPECT_EQ(Cookie(), "") << "the document of the other host";
      web->Close();
    }
  // Covers the requests of all rounds, the landing page's own as well as the picture's, so a
  // cookie leaked in a single round is enough to fail.
  for (const auto& request : pages.OtherHost().Requests())
    EXPECT_FALSE(request.Header("Cookie").has_value()) << request.target << ": " << request.Header("Cookie").value_or("");
  // Ten bind rounds report once each when the page is closed. The log-off rounds raise no bind
  // event.
  EXPECT_EQ(phone.size(), 10u);
}

// The load handler normally goes at the first finished load. Here none comes, so End() has to
// remove it, whether the player or a caller closes the page.
TEST_F(AccountPagesTest, ABindPageClosedBeforeItsFirstLoadLeavesNoLoadHandlerForLaterPages) {
  // The request arrives but its reply stalls, which keeps the page loading for as long as the test
  // needs.
  pages.Server().Reply("GET", "/site", {.action = Platform::Testing::HttpReply::Action::Stall});
  pages.Page("/agreement", "<html><body>agreement</body></html>");
  const size_t loads = web->OnPageLoadFinish.Count();
  struct Case {
    const char* name;
    std::function<void()> close;
  };
  const Case cases[] = {{"the player", [&] { EXPECT_TRUE(web->GetWebView()->RequestClose()); }},
                        {"a caller", [&] { web->Close(); }}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t asked = pages.Server().RequestCount();
    sdk->BindPhone();
    ASSERT_TRUE(Until([&] { return pages.Server().RequestCount() > asked; })) << "the page is on its way";
    c.close();
    EXPECT_EQ(web->OnPageLoadFinish.Count(), loads);
    // The list grows over both rounds, so only its newest entry belongs to this one.
    EXPECT_EQ(phone.back(), (std::pair<std::string, std::string>{"2", "Cancel"}));

    // A page the game opens next on the same trusted host is no bind page of this call.
    const std::string agreement = pages.Url("/agreement");
    // The agreement page is on a trusted host, so the address check would let the session through.
    // Only the missing load handler keeps it out.
    ASSERT_TRUE(web->ShowOrCreateWebview(agreement));
    ASSERT_TRUE(Until([&] { return opened == agreement; }));
    engine.RunFrames(10);
    EXPECT_EQ(Cookie(), "");
    web->Close();
    // Without this, the next round's wait for the same agreement address would be met by this
    // round's load.
    opened.clear();
  }
  EXPECT_FALSE(log.Contains("执行 JS"));
}

// The addresses and the refused opening, on the programmable page.
class AccountPageAddressTest : public Testing::SdkFlowTest {
 protected:
  // These tests finish loads and send messages by hand, and read back the addresses and scripts
  // the page was given. A page left open would be kept in use, so it is closed after the fake is
  // installed.
  AccountPageAddressTest() {
    AccountWebPages::DefineSettings();
    Platform::WebView::Testing::FakeWebView::Install();
    env.Core().WebViewClient()->Close();  // the next page opens on the fake
  }
  // Only valid once a page has been opened: it takes the newest load of the newest fake page.
  std::string Opened() { return Platform::WebView::Testing::FakeWebView::Last()->Loads().back(); }
};

// The website's address is worked out from the backend's host at each opening, so changing the
// base address between two calls is enough to switch sites.
TEST_F(AccountPageAddressTest, TheBackendsHostChoosesTheAccountWebsite) {
  struct Case {
    const char* backend;
    const char* site;
  };
  const Case cases[] = {{"https://game.korvane.tech/", "https://account.korvane.tech"},
                        {"https://game.korvane.room/", "https://account.korvane.room"},
                        {"https://game.korvane.com/", "https://account.korvane.com"}};
  auto http = env.Core().Client().Client().AsHttpClient();
  const std::string base = http->BaseAddress();
  for (const auto& c : cases) {
    http->SetBaseAddress(c.backend);
    sdk->BindPhone();
    EXPECT_EQ(Opened(), std::string(c.site) + "/loading?redirectTo=/bind-phone?distroId=d1") << c.backend;
    // An open page would refuse the next round's bind page, and Opened() would go on returning
    // this round's address.
    env.Core().WebViewClient()->Close();
  }
  http->SetBaseAddress(base);
  // The log-off address comes from the production setting and not from the backend's host, so none
  // of the hosts tried above affects it.
  EXPECT_EQ(sdk->GetLogOffURL(), "https://account.korvane.com/logoff-account");
}

// When ShowOrCreateWebview refuses, BindPhone calls End() itself. The "2" and "Cancel" are
// therefore raised before BindPhone returns, and the handlers it had just added are gone again.
TEST_F(AccountPageAddressTest, ABindPageRefusedByAnOpenPageEndsAtOnce) {
  // An account page of another call, trusted: only this call's handlers could act on it.
  Platform::Settings::Override(AccountWebPages::kAllowedHostsSetting, "other.test");
  ASSERT_TRUE(env.Core().WebViewClient()->ShowOrCreateWebview("https://other.test/"));
  Platform::WebView::Testing::FakeWebView::Last()->FinishPage(200, "https://other.test/");
  std::vector<std::pair<std::string, std::string>> outcomes;
  Utils::Handler<void(const std::string&, const std::string&)> on_phone(
      [&](const std::string& s, const std::string& d) { outcomes.emplace_back(s, d); });
  Sdk::SdkEvents::OnBindPhone.Add(on_phone);
  const size_t listening = env.Core().WebViewClient()->OnJSMessageReceived.Count();
  sdk->BindPhone();
  EXPECT_THAT(outcomes, ElementsAre(std::pair<std::string, std::string>{"2", "Cancel"}));
  EXPECT_EQ(env.Core().WebViewClient()->OnJSMessageReceived.Count(), listening);
  Platform::WebView::Testing::FakeWebView::Last()->EmitMessage(
      "vexwv://send-message?action-name=bind-phone-success&data=e30");
  EXPECT_EQ(outcomes.size(), 1u) << "the open page is not this call's";
}

// Each kind of page is opened for user A and then sees no change, a sign-out, or a sign-out
// followed by B's sign-in. The page keeps the sign-in it was opened for and every later message is
// checked against it, so being signed in at all is not enough.
TEST_F(AccountPageAddressTest, APageOpenedForASignInThatHasEndedNeitherGetsTheSessionNorActs) {
  enum class Switch { None, SignOut, SignOutAndB };
  struct Case {
    const char* name;
    bool logoff;
    Switch when_switch;
  };
  const Case cases[] = {
      {"bind page, nothing switches", false, Switch::None},
      {"bind page after a sign-out", false, Switch::SignOut},
      {"bind page after B signed in", false, Switch::SignOutAndB},
      {"log-off page, nothing switches", true, Switch::None},
      {"log-off page after a sign-out", true, Switch::SignOut},
      {"log-off page after B signed in", true, Switch::SignOutAndB},
  };
  // {"phone":"+86 13900139000"}, Base64URL.
  const std::string bound = "eyJwaG9uZSI6Iis4NiAxMzkwMDEzOTAwMCJ9";
  std::vector<std::pair<std::string, std::string>> outcomes;
  Utils::Handler<void(const std::string&, const std::string&)> on_phone(
      [&](const std::string& s, const std::string& d) { outcomes.emplace_back(s, d); });
  Sdk::SdkEvents::OnBindPhone.Add(on_phone);
  std::vector<std::string> logoffs;
  Sdk::SdkEvent<void(bool, const LogOffExtra&)>::HandlerType on_logoff(
      [&](bool done, const LogOffExtra& extra) { logoffs.push_back((done ? "true:" : "false:") + extra.State); });
  Sdk::SdkEvents::LogoffAction.Add(on_logoff);
  auto web = env.Core().WebViewClient();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every round starts signed out, so A's sign-in is a new one and nothing of the previous
    // round's user remains.
    Manager().Logout();
    // The reply serves one request, which lets B's login further down get its own user id and
    // token.
    env.Service().ReplyOnce("POST", "/UserAuth/Login", {.body = AccountEnvironment::LoginReplyJson(42, "tok")});
    ASSERT_TRUE(AwaitLogin(sdk->Login(UniversalSdkType::Guest))->IsOk());  // A
    outcomes.clear();
    logoffs.clear();
    if (c.logoff) sdk->LogOff();
    else sdk->BindPhone();
    auto page = Platform::WebView::Testing::FakeWebView::Last();
    page->FinishPage(200, Opened());
    // This one script is the session handed over at load. The checks below count from it: 2 means
    // that refresh-token was answered, 1 that it was refused.
    ASSERT_EQ(page->Scripts().size(), 1u) << "A's page gets A's session";

    // The switch happens while the page is open, between its load and its messages.
    if (c.when_switch != Switch::None) Manager().Logout();
    if (c.when_switch == Switch::SignOutAndB) {
      env.Service().ReplyOnce("POST", "/UserAuth/Login", {.body = AccountEnvironment::LoginReplyJson(43, "tok-b")});
      ASSERT_TRUE(AwaitLogin(sdk->Login(UniversalSdkType::Guest))->IsOk());
    }
    page->EmitMessage("vexwv://refresh-token");
    page->EmitMessage(c.logoff ? "vexwv://logoff-finished?type=done"
                               : "vexwv://send-message?action-name=bind-phone-success&data=" + bound);
    // Closed before the checks because an ended sign-in's bind outcome is only stored by Bound()
    // and raised by End().
    web->Close();

    const auto& state = *Manager().State();
    if (c.when_switch == Switch::None) {
      EXPECT_EQ(page->Scripts().size(), 2u) << "the session again when the page asks";
      if (c.logoff) {
        EXPECT_THAT(logoffs, ElementsAre("true:done"));
        EXPECT_FALSE(Manager().HasLoggedIn());
      } else {
        EXPECT_THAT(outcomes, ElementsAre(std::pair<std::string, std::string>{"0", R"({"phone":"+86 13900139000"})"}));
        EXPECT_EQ(state.User.Phone, "+86 13900139000");
      }
      continue;
    }
    EXPECT_EQ(page->Scripts().size(), 1u) << "B's session goes to no page of A's";
    // The log-off event is still raised after a switch, but with false, and LogoutAll is skipped.
    // The bind page reports "1" with an empty text: Bound() dropped the page's data, and a missing
    // value is raised as "".
    if (c.logoff) EXPECT_THAT(logoffs, ElementsAre("false:done"));
    else EXPECT_THAT(outcomes, ElementsAre(std::pair<std::string, std::string>{"1", ""}));
    // A's number must not be written to the user who is signed in now.
    EXPECT_FALSE(state.User.Phone.has_value());
    EXPECT_EQ(Manager().HasLoggedIn(), c.when_switch == Switch::SignOutAndB) << "nobody is signed out";
    // After a plain sign-out the id is back at 0. After B's sign-in it is B's 43, which A's
    // log-off page left alone.
    EXPECT_EQ(state.User.Id, c.when_switch == Switch::SignOutAndB ? 43 : 0);
    EXPECT_TRUE(log.Contains("came for a sign-in that has ended"));
  }
  Sdk::SdkEvents::OnBindPhone.Remove(on_phone);
  Sdk::SdkEvents::LogoffAction.Remove(on_logoff);
}

// TryParse answers text that is not JSON with false and leaves the caller's object as it was,
// while FromJson throws for input it cannot read as a record.
TEST(GatewayException, ReadsItsRecordOrSaysItCannot) {
  GatewayException error;
  ASSERT_TRUE(GatewayException::TryParse(R"({"Ok":false,"ErrorCode":10007,"Message":"exists"})", error));
  EXPECT_EQ(error.ErrorCode, GatewayErrorCode::AlreadyExists);
  EXPECT_EQ(error.Message, "exists");
  GatewayException untouched;
  untouched.Message = "before";
  EXPECT_FALSE(GatewayException::TryParse("not json", untouched));
  EXPECT_EQ(untouched.Message, "before");
  // "[1]" is valid JSON but an array, so this covers the check of the record's shape and not the
  // parser.
  EXPECT_THROW(GatewayException::FromJson("[1]"), Platform::JsonException);
}

}  // namespace
}  // namespace Korvane::Services::Accounts
