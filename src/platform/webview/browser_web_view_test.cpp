// The web view over the real headless browser, against pages of ours on loopback HTTPS.
#include "platform/webview/browser_web_view.h"

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/base/settings.h"
#include "platform/webview/devtools_browser.h"
#include "platform/webview/testing/secure_pages.h"
#include "platform/webview/web_view_client.h"
#include "testing/free_port.h"
#include "testing/log_capture.h"
#include "testing/test_engine.h"

namespace Platform::WebView {
namespace {

using DevTools::Browser;
using Platform::Testing::LogCapture;
using Platform::Testing::TestEngine;
using Testing::SecurePages;
using ::testing::EndsWith;
using ::testing::HasSubstr;

// Processes of the group that are not dead (zombies are dead: only their parent's reaping is
// left, and the container's init may never do it).
int LiveMembers(pid_t group) {
  int live = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    // Entries of /proc that are not processes hold no stat file, so the read fails and they are
    // passed over, as is a process that ended since the listing.
    if (!std::getline(stat, line)) continue;
    // The line reads "pid (name) state parent group ...", and the name may itself hold spaces or
    // parentheses, so the fields are taken from behind the last one. "412 (a) b) S 1 400" leaves
    // "S 1 400": state S, parent 1, group 400.
    const size_t end = line.rfind(')');
    if (end == std::string::npos) continue;
    std::istringstream rest(line.substr(end + 2));
    char state = 0;
    pid_t parent = 0, pgid = 0;
    rest >> state >> parent >> pgid;
    if (pgid == group && state != 'Z' && state != 'X') ++live;
  }
  return live;
}

// One failure as OnPageLoadError reported it, so that a test can check number and text together.
struct Load {
  int code = 0;
  std::string text;
};

// Joins a real client and browser to an HTTPS server on loopback. The client's callbacks only
// append to vectors and the tests wait for these to grow, so counts run through a whole test: a
// second load is awaited with UntilFinished(2), not 1.
class BrowserWebViewTest : public ::testing::Test {
 protected:
  BrowserWebViewTest() {
    // Set before the client exists. The page width of 720 and the 720 by 1280 screenshot that the
    // tests expect come from this size.
    Screen::SetSize(720, 1280);
    Screen::SetOrientation(ScreenOrientation::Portrait);
    WebViewClient::SetGameOrientationAndSize(GameOrientation::PortraitAuto, 1280, 720);
    // The leading space belongs to the text: it is appended to the browser's own user agent and
    // must stay apart from its last word.
    client = std::make_unique<WebViewClient>(WebviewSetting{.UserAgent = " Vexwv/1.0.2"});
    subs.push_back(client->OnPageLoadFinish.Subscribe(
        [this](WebViewClient&, int status, const std::string& url) { finished.push_back({status, url}); }));
    subs.push_back(client->OnPageLoadError.Subscribe(
        [this](WebViewClient&, int code, const std::string& text) { errors.push_back({code, text}); }));
    subs.push_back(client->OnJSMessageReceived.Subscribe(
        [this](WebViewClient&, const WebViewClient::JSMessage& m) { messages.push_back(m); }));
  }

  // The browser's answers are posted to the main thread, so a test has to keep the engine running
  // while it waits.
  bool Until(const std::function<bool()>& condition) { return engine.RunUntil(condition); }
  bool UntilFinished(size_t n) { return Until([&] { return finished.size() >= n; }); }
  // Turns the callback into a return value. When no answer comes, the expectation fails with the
  // script's text and a default result is returned, so the test goes on to its other checks.
  WebViewClient::JSEvaluateResult Evaluate(const std::string& js) {
    std::optional<WebViewClient::JSEvaluateResult> result;
    client->EvaluateJavaScript(js, [&](WebViewClient&, const auto& r) { result = r; });
    EXPECT_TRUE(Until([&] { return result.has_value(); })) << js;
    return result.value_or(WebViewClient::JSEvaluateResult{});
  }

  // Members are destroyed in reverse order, so the order here counts: subs go before the vectors
  // their callbacks write to and before the client, and the engine goes last.
  TestEngine engine{{.manual_clock = false}};
  LogCapture logs;
  SecurePages pages;
  std::unique_ptr<WebViewClient> client;
  std::vector<std::pair<int, std::string>> finished;
  std::vector<Load> errors;
  std::vector<WebViewClient::JSMessage> messages;
  std::vector<Subscription> subs;
};

TEST_F(BrowserWebViewTest, APageLoadsOverTrustedHttpsWithTheUserAgentAndTakesTheSessionCookie) {
  pages.Page("/bind", "<html><body><h1 id=t>Bind</h1></body></html>");
  pages.Page("/next", "<html><body>next</body></html>");
  EXPECT_FALSE(Browser::Running()) << "making the component starts no browser";
  ASSERT_TRUE(client->ShowOrCreateWebview(pages.Url("/bind?distroId=d1"),
                                          OverrideWebviewSetting{.WebviewOrientation = WebviewOrientation::Portrait}));
  ASSERT_TRUE(UntilFinished(1)) << ::testing::PrintToString(errors.size());
  EXPECT_EQ(finished[0], (std::pair<int, std::string>{200, pages.Url("/bind?distroId=d1")}));
  EXPECT_EQ(client->CurrentUrl(), pages.Url("/bind?distroId=d1"));
  // The first request is the page itself, so its header shows what the browser really sent, not
  // what the component reports.
  const auto request = pages.Server().Requests().at(0);
  EXPECT_THAT(request.Header("User-Agent").value_or(""), EndsWith(" Vexwv/1.0.2"));
  EXPECT_THAT(request.Header("User-Agent").value_or(""), HasSubstr("Chrome/"));
  EXPECT_GT(WebViewClient::GetChromeBigVersionByUA(client->GetWebView()->GetUserAgent()), 0);

  auto heading = Evaluate("document.getElementById('t').textContent");
  EXPECT_TRUE(heading.IsOk);
  EXPECT_EQ(heading.Extra, "Bind");
  EXPECT_EQ(Evaluate("window.innerWidth").Extra, "720") << "the frame sizes the page";
  // An exception in the page is a result of its own, "1", and is not mixed up with "-1" for a
  // script that had no page.
  auto thrown = Evaluate("nosuchthing.x");
  EXPECT_EQ(thrown.ResultCode, "1");
  EXPECT_THAT(thrown.Extra, HasSubstr("ReferenceError"));

  // The injection gives the test no callback, so the success line in the log is the sign that the
  // script has run.
  client->InjectLoginToken("tok.en-1");
  EXPECT_TRUE(Until([&] { return logs.Contains("执行 JS 成功 0"); }));
  EXPECT_EQ(Evaluate("document.cookie").Extra, "session=tok.en-1");
  // document.cookie showed the cookie to scripts only; a further load shows that the browser also
  // sends it to the server.
  client->Load(pages.Url("/next"));
  ASSERT_TRUE(UntilFinished(2));
  EXPECT_EQ(pages.Server().Requests().back().Header("Cookie"), "session=tok.en-1");
  client->Close();
}

TEST_F(BrowserWebViewTest, AScriptForOneDocumentRunsInThatDocumentOrNowhere) {
  pages.Page("/a", "<html><body>a</body></html>");
  pages.Page("/b", "<html><body>b</body></html>");
  // Like Evaluate, but tied to the given document instead of whatever page is open when the script
  // arrives.
  auto in = [&](const WebViewClient::PageDocument& document, const std::string& js) {
    std::optional<WebViewClient::JSEvaluateResult> result;
    client->EvaluateJavaScriptIn(document, js, [&](WebViewClient&, const auto& r) { result = r; });
    EXPECT_TRUE(Until([&] { return result.has_value(); })) << js;
    return result.value_or(WebViewClient::JSEvaluateResult{});
  };
  ASSERT_TRUE(client->ShowOrCreateWebview(pages.Url("/a")));
  ASSERT_TRUE(UntilFinished(1));
  // Kept past the next load on purpose, as the name of a document that is no longer there.
  const auto first = client->CurrentDocument();
  EXPECT_EQ(first.Url, pages.Url("/a"));
  ASSERT_FALSE(first.Id.empty());
  EXPECT_EQ(in(first, "location.pathname").Extra, "/a");

  client->Load(pages.Url("/b"));
  ASSERT_TRUE(UntilFinished(2));
  const auto second = client->CurrentDocument();
  EXPECT_NE(second.Id, first.Id);
  EXPECT_EQ(in(second, "location.pathname").Extra, "/b");
  // Both pages share an origin, so if this script ran in the second page by mistake, its cookie
  // would show in document.cookie.
  EXPECT_EQ(in(first, "document.cookie = 'x=1'").ResultCode, "-1") << "the first document has gone";
  // A document without an id names no page, and the script must not fall back to the current one.
  EXPECT_EQ(in({}, "1").ResultCode, "-1");

  // In its own document, the session script still refuses an origin that is not the page's.
  auto refused = in(second, WebViewClient::LoginTokenScript("tok", "https://127.0.0.2"));
  EXPECT_EQ(refused.ResultCode, "1");
  EXPECT_EQ(Evaluate("document.cookie").Extra, "");
  // The origin keeps scheme, host and port and drops the path, here "/b".
  EXPECT_EQ(WebViewClient::OriginOf(second.Url), "https://127.0.0.1:" + std::to_string(pages.Server().Port()));
  client->Close();
}

TEST_F(BrowserWebViewTest, APageTalksToTheAppFromItsOwnScriptAndStaysWhereItIs) {
  // The page sends its messages in three steps, at load, after 50 ms and after 100 ms, because a
  // new navigation replaces one that is still pending. It uses both ways a page has: setting
  // location and a click on a link.
  pages.Page("/talk",
             "<html><body><a id=l href='vexwv://send-message?action-name=bind-email-success&data=e30'>x</a><script>"
             "window.onload = function() {"
             "  location.href = 'vexwv://refresh-token';"
             "  setTimeout(function() { document.getElementById('l').click(); }, 50);"
             "  setTimeout(function() { location.href = 'vexwv://close/?a=1&a=2'; }, 100);"
             "};</script></body></html>");
  ASSERT_TRUE(client->ShowOrCreateWebview(pages.Url("/talk")));
  ASSERT_TRUE(Until([&] { return messages.size() >= 3; }));
  EXPECT_EQ(messages[0].Path, "refresh-token");
  EXPECT_EQ(messages[1].Path, "send-message");
  EXPECT_EQ(messages[1].Args.at("action-name"), "bind-email-success");
  EXPECT_EQ(messages[2].Path, "close");
  // A key given twice keeps both values, joined by a comma: a=1&a=2 becomes "1,2". The path also
  // loses its closing slash, "close/" becoming "close".
  EXPECT_EQ(messages[2].Args.at("a"), "1,2");
  // That no error comes cannot be waited for, so a late one is given 0.3 seconds to show up.
  engine.RunFor(0.3);
  EXPECT_TRUE(errors.empty()) << "a message is no failed load";
  EXPECT_EQ(client->CurrentUrl(), pages.Url("/talk"));
  // The element is still found, so the three navigations have not replaced the document.
  EXPECT_EQ(Evaluate("document.getElementById('l') !== null").Extra, "true");
}

TEST_F(BrowserWebViewTest, LoadingErrorsCarryTheNetErrorAndOnlyTheTestLeafIsTrusted) {
  // Nothing listens on a port just found free, so the connection is refused.
  ASSERT_TRUE(client->ShowOrCreateWebview("https://127.0.0.1:" + std::to_string(Platform::Testing::FreePort()) + "/x?k=v"));
  ASSERT_TRUE(Until([&] { return !errors.empty(); }));
  EXPECT_EQ(errors[0].code, -102);
  EXPECT_EQ(errors[0].text, "net::ERR_CONNECTION_REFUSED");
  EXPECT_TRUE(client->IsShowing()) << "the page stays open";
  EXPECT_FALSE(logs.Contains("k=v")) << "the payload leaves the query out";

  // A second key authority whose leaf is not among the trusted keys. Chromium reports its
  // certificate as -202, ERR_CERT_AUTHORITY_INVALID.
  Platform::Testing::TestPki other;
  Platform::Testing::HttpServer untrusted(
      {.cert_chain_path = other.Leaf().chain_path, .key_path = other.Leaf().key_path});
  untrusted.Reply("GET", "/", {.body = "<p>no</p>", .content_type = "text/html"});
  client->Load(untrusted.BaseUrl() + "/");
  ASSERT_TRUE(Until([&] { return errors.size() >= 2; }));
  EXPECT_EQ(errors[1].code, -202);
  // The TLS handshake fails before any HTTP is sent, so the server must not have seen a request.
  EXPECT_EQ(untrusted.RequestCount(), 0u);
  client->Close();
}

TEST_F(BrowserWebViewTest, HtmlTextTakesTheOriginOfItsBaseUrl) {
  pages.Page("/other", "<html><body>other</body></html>");
  // The closing slash of the base matters: "other" resolves to /base/other, whereas against /base
  // it would be /other.
  client->LoadHTMLString("<html><body><p id=p>text</p><a href='other'>o</a></body></html>", pages.Url("/base/"), false);
  ASSERT_TRUE(UntilFinished(1));
  EXPECT_EQ(Evaluate("location.href").Extra, pages.Url("/base/"));
  EXPECT_EQ(Evaluate("document.getElementById('p').textContent").Extra, "text");
  EXPECT_EQ(pages.Server().RequestCount(), 0u) << "the base URL's document is the text itself";
  EXPECT_EQ(Evaluate("document.querySelector('a').href").Extra, pages.Url("/base/other"));

  client->LoadHTMLString("<p id=q>plain</p>", "", false);
  ASSERT_TRUE(UntilFinished(2));
  EXPECT_EQ(Evaluate("document.getElementById('q').textContent").Extra, "plain");
}

TEST_F(BrowserWebViewTest, ABrowserThatDiesFailsTheOpenPageAndTheNextOpenStartsANewOne) {
  pages.Page("/p", "<html><body>p</body></html>");
  ASSERT_TRUE(client->ShowOrCreateWebview(pages.Url("/p")));
  ASSERT_TRUE(UntilFinished(1));
  // The pointer keeps the dead browser's object, so Alive can still be asked after the kill.
  auto browser = Browser::Running();
  ASSERT_TRUE(browser);
  const pid_t first = browser->Pid();
  browser->KillForTest();
  // The I/O thread notices the death and posts it to the main thread, so the error arrives some
  // time after the kill.
  ASSERT_TRUE(Until([&] { return !errors.empty(); }));
  EXPECT_EQ(errors[0].code, BrowserWebView::kBrowserEndedCode);
  EXPECT_FALSE(browser->Alive());
  EXPECT_EQ(Evaluate("1").ResultCode, "0") << "a command on the dead page opens it again";
  client->Close();

  ASSERT_TRUE(client->ShowOrCreateWebview(pages.Url("/p")));
  ASSERT_TRUE(UntilFinished(2));
  ASSERT_TRUE(Browser::Running());
  EXPECT_NE(Browser::Running()->Pid(), first);
  client->Close();
}

TEST_F(BrowserWebViewTest, AScreenshotComesThroughTheSameConnectionAndShutdownLeavesNothingBehind) {
  pages.Page("/shot", "<html><body style='background:#36c'><h1>Agreement</h1></body></html>");
  ASSERT_TRUE(client->ShowOrCreateWebview(pages.Url("/shot")));
  ASSERT_TRUE(UntilFinished(1));
  auto view = std::dynamic_pointer_cast<BrowserWebView>(client->GetWebView());
  ASSERT_TRUE(view);
  auto shot = view->CaptureScreenshotPng();
  ASSERT_TRUE(Until([&] { return shot.IsCompleted(); }));
  const std::string& png = shot.Result();
  // A PNG opens with 8 bytes of signature, 4 of chunk length and 4 of chunk type, then width at 16
  // and height at 20, 4 bytes each. More than 24 bytes therefore make both reads below stay inside
  // the data.
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // PNG numbers have the high byte first: 00 00 02 D0 is 2 * 256 + 208 = 720. The step through
  // unsigned char keeps a byte such as D0 from being widened as a negative number.
  auto be32 = [&](size_t at) {
    return (static_cast<uint32_t>(static_cast<unsigned char>(png[at])) << 24) |
           (static_cast<uint32_t>(static_cast<unsigned char>(png[at + 1])) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(png[at + 2])) << 8) |
           static_cast<uint32_t>(static_cast<unsigned char>(png[at + 3]));
  };
  EXPECT_EQ(be32(16), 720u);
  EXPECT_EQ(be32(20), 1280u);

  // Process id and folder are read now because Running returns null after Shutdown. The id also
  // names the process group, since the browser is started as the leader of its own.
  const pid_t pid = Browser::Running()->Pid();
  const std::string profile = Browser::Running()->ProfileDir();
  ASSERT_TRUE(std::filesystem::exists(profile));
  Browser::Shutdown();
  EXPECT_FALSE(Browser::Running());
  EXPECT_EQ(LiveMembers(pid), 0) << "the browser's whole group has ended";
  EXPECT_FALSE(std::filesystem::exists(profile));
}

}  // namespace
}  // namespace Platform::WebView
