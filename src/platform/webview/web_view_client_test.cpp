#include "platform/webview/web_view_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/crypto/base64.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/webview/testing/fake_web_view.h"
#include "testing/log_capture.h"
#include "testing/test_engine.h"

namespace Platform::WebView {
namespace {

using Platform::Testing::LogCapture;
using Platform::Testing::TestEngine;
using Testing::FakeWebView;
using ::testing::ElementsAre;

class WebViewClientTest : public ::testing::Test {
 protected:
  WebViewClientTest() {
    FakeWebView::Install();
    Screen::SetSize(1920, 1080);
    Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    WebViewClient::SetGameOrientationAndSize(GameOrientation::LandscapeAuto, 1920, 1080);
  }
  std::unique_ptr<WebViewClient> Make(WebviewSetting setting = {}) {
    setting.UserAgent = " Vexwv/1.0.2";
    return std::make_unique<WebViewClient>(setting);
  }

  TestEngine engine;
  LogCapture logs;
};

TEST_F(WebViewClientTest, OneOpenPageAtATimeAndEachReleaseMakesTheNextComponentAfresh) {
  auto client = Make();
  auto first = FakeWebView::Last();
  ASSERT_TRUE(first) << "the constructor makes the component at once";
  EXPECT_EQ(client->Go()->Name(), "WebviewProxy");
  EXPECT_EQ(first->GetUserAgent(), std::string(FakeWebView::kOwnUserAgent) + " Vexwv/1.0.2");
  EXPECT_FALSE(first->Visible());
  int closed = 0;
  auto on_closed = client->OnWebviewClosed.Subscribe([&](WebViewClient&) { ++closed; });

  EXPECT_FALSE(client->ShowOrCreateWebview(""));
  EXPECT_TRUE(logs.Contains("The url you want open with webview IsNullOrEmpty"));
  EXPECT_FALSE(client->IsShowing());

  ASSERT_TRUE(client->ShowOrCreateWebview("https://a.test/one"));
  EXPECT_TRUE(client->IsShowing());
  EXPECT_TRUE(first->Visible());
  EXPECT_FLOAT_EQ(first->LastTransition().duration, 0.4f);
  EXPECT_FALSE(client->ShowOrCreateWebview("https://a.test/two"));
  EXPECT_EQ(logs.Count(LogType::Warning, "Webview Is Already Open"), 1u);
  EXPECT_THAT(first->Loads(), ElementsAre("https://a.test/one"));

  // Hidden, the page is still open: a new page is refused, Show brings it back.
  EXPECT_TRUE(client->Hide());
  EXPECT_FALSE(first->Visible());
  EXPECT_FALSE(first->EmbeddedToolbarShown());
  EXPECT_FALSE(client->ShowOrCreateWebview("https://a.test/two"));
  client->Show();
  EXPECT_TRUE(first->Visible());
  EXPECT_EQ(logs.Count(LogType::Warning, "Webview Is Already Open"), 3u);

  client->Close();
  EXPECT_FALSE(client->IsShowing());
  EXPECT_FALSE(client->GetWebView());
  EXPECT_FALSE(first->IsAlive());
  EXPECT_EQ(closed, 1);
  client->Close();
  EXPECT_TRUE(logs.Contains("Call Close API ,But Has Auto Release By "));
  EXPECT_EQ(closed, 1) << "nothing was open";
  client->UpdateFrame();
  EXPECT_TRUE(logs.Contains("Webview is null"));
  EXPECT_FALSE(client->Hide());

  ASSERT_TRUE(client->ShowOrCreateWebview("https://a.test/two"));
  ASSERT_EQ(FakeWebView::Made().size(), 2u);
  EXPECT_THAT(FakeWebView::Last()->Loads(), ElementsAre("https://a.test/two"));
  EXPECT_EQ(FakeWebView::Last()->GetUserAgent(), first->GetUserAgent()) << "the same defaults";
}

TEST_F(WebViewClientTest, LoadingWithoutShowingLeavesThePageClosed) {
  auto client = Make();
  client->Load("");
  client->LoadHTMLString("", "https://a.test/", false);
  EXPECT_TRUE(logs.Contains("The url you want open with webview IsNullOrEmpty"));
  EXPECT_TRUE(logs.Contains("The htmlString you want open with webview IsNullOrEmpty"));
  client->LoadHTMLString("<p>hi</p>", "https://a.test/base", true);
  auto view = FakeWebView::Last();
  EXPECT_THAT(view->Loads(), ElementsAre("html:https://a.test/base"));
  EXPECT_EQ(view->LastHtml(), "<p>hi</p>");
  EXPECT_FALSE(client->IsShowing());
  client->Show();
  EXPECT_TRUE(client->IsShowing());
}

TEST_F(WebViewClientTest, FullScreenFramesForceAndRestoreTheOrientation) {
  struct Case {
    GameOrientation game;
    ScreenOrientation screen;
    WebviewOrientation wanted;
    Rect frame;
    ScreenOrientation shown;          // while the page is open
    ScreenOrientation restored;       // after the release
    const char* log;                  // NeedChangeOrientation, when forced
  };
  const Case cases[] = {
      {GameOrientation::LandscapeAuto, ScreenOrientation::LandscapeLeft, WebviewOrientation::Portrait,
       {0, 0, 1080, 1920}, ScreenOrientation::Portrait, ScreenOrientation::AutoRotation,
       "NeedChangeOrientation: True from LandscapeAuto to  Portrait"},
      {GameOrientation::LandscapeLeft, ScreenOrientation::LandscapeLeft, WebviewOrientation::LandscapeLeft,
       {0, 0, 1920, 1080}, ScreenOrientation::LandscapeLeft, ScreenOrientation::LandscapeLeft,
       "NeedChangeOrientation: False from LandscapeLeft to  LandscapeLeft"},
      {GameOrientation::PortraitAuto, ScreenOrientation::Portrait, WebviewOrientation::LandscapeLeft,
       {0, 0, 1920, 1080}, ScreenOrientation::LandscapeLeft, ScreenOrientation::AutoRotation,
       "NeedChangeOrientation: True from PortraitAuto to  LandscapeLeft"},
      {GameOrientation::Portrait, ScreenOrientation::Portrait, WebviewOrientation::None, {0, 0, 1080, 1920},
       ScreenOrientation::Portrait, ScreenOrientation::Portrait, nullptr},
      {GameOrientation::LandscapeAuto, ScreenOrientation::LandscapeRight, WebviewOrientation::None,
       {0, 0, 1920, 1080}, ScreenOrientation::LandscapeRight, ScreenOrientation::AutoRotation, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToString(c.game) + std::string(" ") + ToString(c.wanted));
    logs.Clear();
    WebViewClient::SetGameOrientationAndSize(c.game, 1920, 1080);
    Screen::SetOrientation(c.screen);
    auto client = Make();
    ASSERT_TRUE(client->ShowOrCreateWebview("https://a.test/", OverrideWebviewSetting{.WebviewOrientation = c.wanted}));
    auto view = FakeWebView::Last();
    EXPECT_EQ(view->Frame().width, c.frame.width);
    EXPECT_EQ(view->Frame().height, c.frame.height);
    EXPECT_EQ(Screen::Orientation(), c.shown);
    EXPECT_TRUE(view->EmbeddedToolbarShown());
    if (c.log) EXPECT_TRUE(logs.Contains(c.log));
    else EXPECT_FALSE(logs.Contains("NeedChangeOrientation"));
    client->Close();
    EXPECT_EQ(Screen::Orientation(), c.restored);
  }
}

TEST_F(WebViewClientTest, AViewThatIsNotFullScreenIsPlacedByItsFrameAndNeverShowsTheToolbar) {
  Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
  auto framed = Make({.IsFullScreen = false, .Frame = {10, 20, 300, 400}});
  auto view = FakeWebView::Last();
  EXPECT_EQ(view->Frame().x, 10);
  EXPECT_EQ(view->Frame().height, 400);
  EXPECT_TRUE(logs.Contains("Set Frame To Webview,Frame:(x:10.00, y:20.00, width:300.00, height:400.00)"));
  EXPECT_EQ(logs.Count(LogType::Error, "Error,ToolBar Only Show in FullScreen Mode"), 1u);
  ASSERT_TRUE(framed->ShowOrCreateWebview("https://a.test/", OverrideWebviewSetting{.WebviewOrientation = WebviewOrientation::Portrait}));
  EXPECT_FALSE(view->EmbeddedToolbarShown());
  EXPECT_EQ(Screen::Orientation(), ScreenOrientation::LandscapeLeft) << "nothing is forced";
  EXPECT_EQ(view->Frame().width, 300);
  framed->Close();
  EXPECT_EQ(Screen::Orientation(), ScreenOrientation::LandscapeLeft) << "nothing is restored";

  auto invisible = Make({.IsFullScreen = false, .IsShowToolBar = false});
  EXPECT_TRUE(logs.Contains("Webview is not fullscreen mode ,but also not set ReferenceRectTransform and Frame,This "
                            "will make the Webview invisible"));
}

TEST_F(WebViewClientTest, TheFrameIsUpdatedOnlyAfterTheFirstOrientationChangeAboutTwiceASecond) {
  auto client = Make();
  ASSERT_TRUE(client->ShowOrCreateWebview("https://a.test/"));
  auto view = FakeWebView::Last();
  std::vector<ScreenOrientation> seen;
  auto changes = client->OnOrientationChangedEvent.Subscribe(
      [&](WebViewClient&, ScreenOrientation orientation) { seen.push_back(orientation); });
  engine.RunFor(2.0);
  EXPECT_EQ(view->LayoutCount(), 0);

  Screen::SetOrientation(ScreenOrientation::LandscapeRight);
  engine.RunFor(2.0);
  EXPECT_THAT(seen, ElementsAre(ScreenOrientation::LandscapeRight));
  EXPECT_GE(view->LayoutCount(), 3);
  EXPECT_LE(view->LayoutCount(), 5);
  EXPECT_TRUE(logs.Contains(" currentOrientation:LandscapeLeft newOrientation:LandscapeRight"));

  const int before = view->LayoutCount();
  client->SetPauseUpdateFrame(true);
  engine.RunFor(1.0);
  EXPECT_EQ(view->LayoutCount(), before) << "a paused view ignores frame updates";
  client->Close();
}

TEST_F(WebViewClientTest, PageMessagesAreDecodedAndReachEverySubscriberInOrder) {
  auto client = Make();
  ASSERT_TRUE(client->ShowOrCreateWebview("https://a.test/"));
  auto view = FakeWebView::Last();
  std::vector<std::string> order;
  std::vector<WebViewClient::JSMessage> got;
  auto failing = client->OnJSMessageReceived.Subscribe([&](WebViewClient&, const auto&) {
    order.push_back("first");
    throw std::runtime_error("subscriber fault");
  });
  auto keeping = client->OnJSMessageReceived.Subscribe([&](WebViewClient&, const WebViewClient::JSMessage& m) {
    order.push_back("second");
    got.push_back(m);
  });

  // The key of the pages' format: AES-128-ECB over "hello 世界", as the pages' server makes it.
  const std::string cipher_b64 = "HgGUQyXSN8zeCp/cbpzf0A==";
  std::string url_safe = cipher_b64;
  for (char& c : url_safe) c = c == '+' ? '-' : c == '/' ? '_' : c;
  while (url_safe.ends_with('=')) url_safe.pop_back();

  view->EmitMessage("vexwv://send-message/?action-name=bind-phone-success&data=page&promote_custom_data=" + url_safe);
  view->EmitMessage("vexwv://refresh%2Dtoken");
  view->EmitMessage("vexwv://x?promote_custom_data=not*base64&tag=a&tag=b&flag&k=v=w");
  view->EmitMessage("no-separator-here");
  EXPECT_THAT(order, ElementsAre("first", "second", "first", "second", "first", "second"));
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].Scheme, "vexwv");
  EXPECT_EQ(got[0].Path, "send-message");
  EXPECT_EQ(got[0].Args.at("action-name"), "bind-phone-success");
  EXPECT_EQ(got[0].Args.at("data"), "hello \xE4\xB8\x96\xE7\x95\x8C") << "the decrypted text replaces the page's";
  EXPECT_EQ(got[1].Path, "refresh-token");
  EXPECT_TRUE(got[1].Args.empty());
  EXPECT_FALSE(got[2].Args.contains("data")) << "what does not decrypt is delivered without it";
  EXPECT_EQ(got[2].Args.at("tag"), "a,b");
  EXPECT_FALSE(got[2].Args.contains("flag"));
  EXPECT_EQ(got[2].Args.at("k"), "v");
  EXPECT_EQ(logs.Count(LogType::Exception, "subscriber fault"), 3u);
  EXPECT_EQ(logs.Count(LogType::Exception, "promote_custom_data could not be decrypted"), 1u);
  EXPECT_TRUE(logs.Contains(
      "Webview 收到来自JS的消息 message.Path:send-message message.Scheme:vexwv message.ArgKeys:action-name,data,"
      "promote_custom_data"));
  EXPECT_FALSE(logs.Contains("bind-phone-success")) << "argument values stay out of the log";
  EXPECT_FALSE(logs.Contains("hello"));
}

TEST_F(WebViewClientTest, MessageUrlsSplitAsThePagesWriteThem) {
  struct Case {
    const char* url;
    bool parsed;
    const char* scheme;
    const char* path;
    std::map<std::string, std::string> args;
  };
  const Case cases[] = {
      {"vexwv://close", true, "vexwv", "close", {}},
      {"vexwv:/close/?a=1", true, "vexwv", "close", {{"a", "1"}}},
      {"vexwv:close?a=%E4%B8%AD&b", true, "vexwv", "close", {{"a", "\xE4\xB8\xAD"}}},
      {"vexwv://a%20b?k%3D=v%26&k%3D=w", true, "vexwv", "a b", {{"k=", "v&,w"}}},
      {"vexwv://p?x==y", true, "vexwv", "p", {{"x", ""}}},
      {"nothing", false, "", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    const PageMessage m = ParseMessageUrl(c.url);
    EXPECT_EQ(m.Parsed, c.parsed);
    EXPECT_EQ(m.RawMessage, c.url);
    EXPECT_EQ(m.Scheme, c.scheme);
    EXPECT_EQ(m.Path, c.path);
    EXPECT_EQ(m.Args, c.args);
  }
}

TEST_F(WebViewClientTest, TheUsersCloseAsksTheSubscribersAndThePagesCloseDoesNot) {
  auto client = Make();
  int asked = 0, closed = 0;
  bool answer = false;
  auto on_closed = client->OnWebviewClosed.Subscribe([&](WebViewClient&) { ++closed; });
  const auto first = client->OnWebviewShouldClose.Add([&](WebViewClient&) { return true; });
  client->OnWebviewShouldClose.Add([&](WebViewClient&) {
    ++asked;
    return answer;
  });
  auto close_on_message = client->OnJSMessageReceived.Subscribe([](WebViewClient& c, const auto& m) {
    if (m.Path == "close") c.Close();
  });

  ASSERT_TRUE(client->ShowOrCreateWebview("https://a.test/"));
  EXPECT_FALSE(FakeWebView::Last()->UserClose()) << "the last subscriber's answer counts";
  EXPECT_TRUE(client->IsShowing());
  EXPECT_TRUE(logs.Contains("External OnWebviewShouldClose callback override flag False"));
  answer = true;
  EXPECT_TRUE(FakeWebView::Last()->UserClose());
  EXPECT_FALSE(client->IsShowing());
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(closed, 1);

  ASSERT_TRUE(client->ShowOrCreateWebview("https://a.test/"));
  FakeWebView::Last()->EmitMessage("vexwv://close");
  EXPECT_FALSE(client->IsShowing());
  EXPECT_EQ(asked, 2) << "the page's own close is not asked";
  EXPECT_EQ(closed, 2);
  EXPECT_TRUE(client->OnWebviewShouldClose.Remove(first));
}

TEST_F(WebViewClientTest, ScriptsAndTheLoginTokenGoThroughThePage) {
  auto client = Make();
  ASSERT_TRUE(client->ShowOrCreateWebview("https://a.test/"));
  auto view = FakeWebView::Last();
  view->SetScriptAnswer([](const std::string& js) -> std::pair<std::string, std::string> {
    return js == "1+1" ? std::pair{"0", "2"} : std::pair{"1", "ReferenceError"};
  });
  std::vector<WebViewClient::JSEvaluateResult> results;
  client->EvaluateJavaScript("1+1", [&](WebViewClient&, const auto& r) { results.push_back(r); });
  client->EvaluateJavaScript("nope", [&](WebViewClient&, const auto& r) { results.push_back(r); });
  EXPECT_TRUE(results.empty()) << "answers come later";
  engine.RunFrames(1);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_TRUE(results[0].IsOk);
  EXPECT_EQ(results[0].Extra, "2");
  EXPECT_FALSE(results[1].IsOk);
  EXPECT_EQ(results[1].ResultCode, "1");

  // The session goes to the document shown, refused by any document of another origin.
  view->FinishPage(200, "https://a.test/bind?x=1");
  client->InjectLoginToken("eyJ.tok-en_1+/=");
  EXPECT_EQ(view->Scripts().back(),
            "if (location.origin !== 'https://a.test') throw new Error('The session is not for this page.'); "
            "!document ? window.onload = function() { document.cookie = 'session=eyJ.tok-en_1+/=; path=/'; } : "
            "document.cookie = 'session=eyJ.tok-en_1+/=; path=/';");
  EXPECT_EQ(view->RanScripts().back().first, "doc-1");
  engine.RunFrames(1);
  EXPECT_TRUE(logs.Contains("执行 JS 失败"));
  view->SetScriptAnswer(nullptr);
  client->InjectLoginToken("x';alert(1);'");
  EXPECT_THAT(view->Scripts().back(), ::testing::HasSubstr("session=x\\x27\\x3balert\\x281\\x29\\x3b\\x27; path=/"));
  engine.RunFrames(1);
  EXPECT_TRUE(logs.Contains("执行 JS 成功 0"));

  // A document checked earlier gets nothing once the page has moved on, nor does one without
  // an origin of its own.
  const auto checked = client->CurrentDocument();
  EXPECT_EQ(checked.Url, "https://a.test/bind?x=1");
  view->FinishPage(200, "https://elsewhere.test/");
  const size_t ran = view->RanScripts().size();
  client->InjectLoginToken("tok", checked);
  engine.RunFrames(1);
  EXPECT_EQ(view->RanScripts().size(), ran);
  EXPECT_EQ(logs.Count("执行 JS 失败"), 2u);
  view->FinishPage(0, "data:text/html,x");
  const size_t asked = view->Scripts().size();
  client->InjectLoginToken("tok");
  EXPECT_EQ(view->Scripts().size(), asked);
  EXPECT_EQ(logs.Count("执行 JS 失败"), 3u);

  // Without a component a script goes nowhere; an answer that comes after the client has gone
  // reaches no one.
  view->HoldScripts(true);
  client->EvaluateJavaScript("1+1", [](WebViewClient&, const auto&) { FAIL() << "the client was destroyed"; });
  client->Close();
  const size_t scripts = view->Scripts().size();
  client->EvaluateJavaScript("2+2", [](WebViewClient&, const auto&) { FAIL() << "no component"; });
  EXPECT_EQ(view->Scripts().size(), scripts);
  client.reset();
  view->AnswerScript("0", "2");
}

TEST_F(WebViewClientTest, TheScreenIsLandscapeBySideOrByItsShapeUnderAutoRotation) {
  using S = ScreenOrientation;
  using G = GameOrientation;
  EXPECT_TRUE(WebViewClient::IsLandscape(S::LandscapeRight));
  EXPECT_FALSE(WebViewClient::IsLandscape(S::PortraitUpsideDown));
  EXPECT_TRUE(WebViewClient::IsLandscape(S::AutoRotation)) << "1920 x 1080";
  Screen::SetSize(1080, 1920);
  EXPECT_FALSE(WebViewClient::IsLandscape(S::AutoRotation));
  EXPECT_TRUE(WebViewClient::IsTheSameOrientatio(S::Portrait, G::PortraitAuto));
  EXPECT_TRUE(WebViewClient::IsTheSameOrientatio(S::LandscapeLeft, G::LandscapeAuto));
  EXPECT_FALSE(WebViewClient::IsTheSameOrientatio(S::LandscapeLeft, G::Portrait));
  EXPECT_FALSE(WebViewClient::IsTheSameOrientatio(S::AutoRotation, G::LandscapeLeft));
}

TEST_F(WebViewClientTest, BrowserVersionsAreReadFromTheUserAgent) {
  const std::string ua = "Mozilla/5.0 (Linux; Android 13) AppleWebKit/537.36 Chrome/120.0.6099.43 Mobile Safari/537.36";
  EXPECT_EQ(WebViewClient::GetChromeBigVersionByUA(ua), 120);
  EXPECT_EQ(WebViewClient::GetChromeVersionByUA(ua), "120.0.6099.43");
  EXPECT_TRUE(logs.Contains("Get ChromeBigVersion Success :120"));
  EXPECT_TRUE(logs.Contains("Get ChromeVersion Success :120.0.6099.43"));
  EXPECT_EQ(WebViewClient::GetChromeBigVersionByUA("Mozilla/5.0 Firefox/120.0"), 0);
  EXPECT_EQ(WebViewClient::GetChromeVersionByUA("Chrome/120.0"), "");
  EXPECT_EQ(WebViewClient::GetChromeBigVersionByUA("Chrome/99999999999"), 0) << "a number that does not fit";
  // The first "Chrome/" that has the version's form counts, wherever it stands.
  EXPECT_EQ(WebViewClient::GetChromeBigVersionByUA("Chrome/x HeadlessChrome/121.0.1.2"), 121);
  EXPECT_EQ(WebViewClient::GetChromeVersionByUA("Chrome/1.2.3 Chrome/4.5.6.7 Chrome/8.9.10.11"), "4.5.6.7");
  EXPECT_EQ(WebViewClient::GetChromeVersionByUA("Chrome/1.2.3.4.5"), "1.2.3.4");
  EXPECT_EQ(WebViewClient::GetChromeVersionByUA("Chrome/1..2.3.4"), "");
  // A long user agent is scanned, not matched by backtracking.
  EXPECT_EQ(WebViewClient::GetChromeVersionByUA(std::string(1 << 20, '1') + " Chrome/" + std::string(1 << 20, '9')), "");
}

TEST_F(WebViewClientTest, ProcessSwitchesAndTheModuleLogFollowTheCalls) {
  auto client = Make({.OpenPdns = false, .IsAllowInlinePlay = true, .IsAutoPlay = true});
  auto& switches = WebViewComponent::Switches();
  EXPECT_FALSE(switches.public_dns);
  EXPECT_TRUE(switches.allow_inline_play);
  EXPECT_TRUE(switches.allow_auto_play);
  EXPECT_FALSE(switches.full_screen_creation) << "lowered once the component exists";
  EXPECT_TRUE(logs.Contains("[MT] WebviewProxy SetAllowAutoPlay:True"));
  ASSERT_TRUE(client->ShowOrCreateWebview("https://a.test/", OverrideWebviewSetting{.OpenPdns = true}));
  EXPECT_TRUE(switches.public_dns);

  std::vector<std::pair<std::string, bool>> switched;
  WebViewClient::SetKit({.proxy_parent = nullptr,
                         .module_log = nullptr,
                         .set_module_log = [&](const std::string& m, bool on) { switched.emplace_back(m, on); }});
  WebViewClient::SetWebviewLogState(false, WebViewLogLevel::Debug);
  EXPECT_EQ(switches.log_level, WebViewLogLevel::Off);
  WebViewClient::SetWebviewLogState(true, WebViewLogLevel::Debug);
  EXPECT_EQ(switches.log_level, WebViewLogLevel::Debug);
  EXPECT_THAT(switched, ElementsAre(std::pair<std::string, bool>{"WebviewProxy", false},
                                    std::pair<std::string, bool>{"WebviewProxy", true}));
  WebViewClient::ClearCookies();
  EXPECT_EQ(FakeWebView::CookieClears(), 1);
  WebViewClient::SetWebContentsDebuggingEnabled(true);
  EXPECT_TRUE(switches.web_contents_debugging);
}

}  // namespace
}  // namespace Platform::WebView
