/*
 * Opens the consent windows on a document from the fake Android side and works them as a user
 * would, by tapping links and clicking buttons. ConsentWindowsTest::Open must come first: it sets
 * up the web view, the configuration and the manager, and starts the consent flow, whose task
 * stays pending until a decision is made. ShowPop then brings up the consent window, while the
 * summary window is reached through the manager. Results are read from the widgets, the
 * grant-state file, the web view's loads and the log. Two plain tests cover the text helpers, and
 * the last one covers fetching a page.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "agent_hub/agent_hub.h"
#include "platform/android/default_android_side.h"
#include "platform/base/files.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/http/http_client.h"
#include "platform/ui/event_system.h"
#include "platform/ui/templates.h"
#include "platform/ui/testing/ui_driver.h"
#include "platform/ui/transform.h"
#include "platform/webview/testing/fake_web_view.h"
#include "platform/webview/testing/secure_pages.h"
#include "platform/webview/web_view_client.h"
#include "platform_services/consent/privacy_pop_window.h"
#include "platform_services/consent/privacy_sum_window.h"
#include "platform_services/consent/privacy_view_manager.h"
#include "service_core/clients/agreement_client.h"
#include "service_core/testing/core_environment.h"
#include "testing/http_server.h"
#include "testing/log_capture.h"
#include "testing/test_engine.h"

namespace Korvane::Privacy {
namespace {

using Platform::LogType;
using Platform::Testing::LogCapture;
using Platform::Testing::TestEngine;
using Platform::UI::Testing::UiDriver;
using Platform::WebView::Testing::FakeWebView;
using ::testing::ElementsAre;

// With usePDns on, Open starts a public-DNS lookup, which TearDown waits for, and pages must open
// with public DNS switched on.
constexpr const char* kConfig =
    R"({"id":"7","distro":{"id":"d1","additionalRules":{"showPrivacyPolicy":true},"buildConfig":{"usePDns":true}}})";

// Each agreement covers one case: a URL wrapped in its own quotes, one not consented to, one
// consented to by the string "true", and one whose URL is not http. The raw string needs the json
// delimiter because alert(1) followed by a quote would end a plain one.
constexpr const char* kDocument = R"json({"id":"v1","agreements":[
  {"name":"用户协议","url":"\"https://a.test/u\"","isAuthorized":true},
  {"name":"隐私政策","url":"https://a.test/p","isAuthorized":false},
  {"name":"隐私","url":"https://a.test/x","isAuthorized":"true"},
  {"name":"外部","url":"javascript:alert(1)","isAuthorized":false}],
 "modalConfig":{"title":"欢迎","text":"请阅读用户协议与隐私政策。","agreeButton":"同意","exitButton":"拒绝",
  "cancelButton":"关闭","disagreeButton":"撤回","warningTitle":"提示","warningDesc":"撤回后将退出",
  "resetAndExitButton":"撤回并退出"}})json";

// Instances carry the template's name plus "(Clone)", and the widget paths in these tests start
// from that.
constexpr const char* kPop = "PrivacyPopWindow(Clone)";

// The consent gate opened on a document from the Android side, and the web view the windows
// open pages in.
class ConsentWindowsTest : public ::testing::Test {
 protected:
  // Pages open in the fake web view, or with real_browser in the headless browser.
  void Open(std::string document = kDocument, bool real_browser = false) {
    // Installed before the client is created, so the pages opened later go to the fake.
    if (!real_browser) FakeWebView::Install();
    Platform::Application::SetCultureName("zh-CN");
    // The dns entry answers the lookup for the host that the HTTP client is based on.
    Platform::Android::InstallDefaultAndroidSide(
        {.announce_agents = false, .dns = {{"platform.korvane.test", "10.0.0.7"}}, .protocols_json = std::move(document)});
    Services::Core::Testing::CoreEnvironment::LoadConfig(engine, kConfig);
    web_view = std::make_shared<Platform::WebView::WebViewClient>(Platform::WebView::WebviewSetting{});
    Platform::WebView::WebViewClient::SetGameOrientationAndSize(Platform::WebView::GameOrientation::LandscapeAuto, 1920, 1080);
    // Starts in landscape so that a page turning the screen to portrait can be noticed.
    Platform::Screen::SetOrientation(Platform::ScreenOrientation::LandscapeLeft);
    manager = PrivacyViewManager::Instance();
    auto http = std::make_shared<Platform::Http::HttpClient>();
    http->SetBaseAddress("https://platform.korvane.test/");
    manager->SetCommonHttpClient(std::make_shared<Agreement::V1::AgreementClient>("", http));
    manager->SetWebClient(web_view);
    // Kept but not awaited: the task completes only once the user has decided. The gate is ready
    // as soon as the call returns, as the next line checks.
    setup = manager->InitWithCommonHttpClient();
    ASSERT_TRUE(manager->HasReady());
  }
  // Returns null when there is no window, so callers check it before use. The single frame lets
  // the shown window update before its widgets are read.
  std::shared_ptr<PrivacyPopWindow> ShowPop(std::function<void()> cb = nullptr) {
    auto window = PrivacyPopWindow::Instance();
    EXPECT_TRUE(window);
    if (!window) return nullptr;
    window->Show(nullptr, 5, std::move(cb));
    engine.RunFrames(1);
    return window;
  }
  // Taps the middle of the first character of the consent text's link number index.
  void TapLink(PrivacyPopWindow& window, size_t index) {
    auto& text = *window.m_contenText;
    // Comes before hrefInfos is read, so the boxes belong to the text as it stands now.
    text.Mesh();
    ASSERT_LT(index, text.hrefInfos.size());
    ASSERT_FALSE(text.hrefInfos[index].clickAreas.empty());
    const auto& a = text.hrefInfos[index].clickAreas[0];
    // The box is in the text's local space and the tap needs a world point, so its middle is taken
    // first and then transformed: x from 10 to 30 gives 20.
    const auto point = text.GetRectTransform()->LocalToWorld().Apply({(a.xMin + a.xMax) / 2, (a.yMin + a.yMax) / 2});
    Platform::UI::EventSystem::Tap(point);
  }
  std::string Grant() const { return Platform::Files::ReadAll(PrivacyViewManager::GrantStatePath()); }
  // The set-up's public-DNS lookup runs on after the step it belongs to has ended, and nobody
  // waits for it: the test ends only after it has. Its answer is logged on the main thread, and
  // the manager takes it in the next frame.
  void TearDown() override {
    // If Open never got as far as starting the flow, there is no lookup to wait for.
    if (!setup.Valid()) return;
    ASSERT_TRUE(engine.RunUntil([&] { return logs.Contains("Get ips:"); })) << "the public-DNS lookup did not end";
    engine.RunFrames(1);
  }

  // Declared first and therefore destroyed last, so the manager, the web view and the pending task
  // are released while the engine still exists.
  TestEngine engine;
  LogCapture logs;
  UiDriver ui;
  std::shared_ptr<Platform::WebView::WebViewClient> web_view;
  std::shared_ptr<PrivacyViewManager> manager;
  Platform::Task<PrivacyResult> setup;
};

// Checks that longer names win over shorter ones inside them, that inserted links are not searched
// again, and that existing markup is left alone.
TEST(ConsentText, AgreementNamesBecomeLinksInOnePassLongestFirst) {
  // The URL of 隐私 contains the longer name 隐私政策, so a second pass over the output would put a link
  // inside an href. The last two entries have an empty name and no name, and must not match
  // anything.
  const auto agreements = Platform::Json::ParseDocument(
      R"([{"name":"A","url":"u1"},{"name":"B","url":"u2"},{"name":"隐私","url":"https://x.test/隐私政策"},
          {"name":"隐私政策","url":"https://x.test/p"},{"name":"","url":"e"},{"url":"no-name"}])");
  struct Case {
    const char* text;
    const char* expected;
  };
  // A name inside an existing link stays as it is, while one inside <b> is still linked. In the
  // last case a line break comes before the closing bracket, so "<b A" is plain text and its A
  // becomes a link.
  const Case cases[] = {
      {"see A and B, A again", R"(see <a href="u1">A</a> and <a href="u2">B</a>, <a href="u1">A</a> again)"},
      {"隐私政策与隐私", R"(<a href="https://x.test/p">隐私政策</a>与<a href="https://x.test/隐私政策">隐私</a>)"},
      {"<b>A</b> <a href=\"z\">B</a>", R"(<b><a href="u1">A</a></b> <a href="z">B</a>)"},
      {"nothing here", "nothing here"},
      // A "<" that opens no markup is text: the names after it are still links.
      {"未满14周岁<请在监护人陪同下阅读《隐私政策》",
       R"(未满14周岁<请在监护人陪同下阅读《<a href="https://x.test/p">隐私政策</a>》)"},
      {"1 < 2 <3 A </ B", R"(1 < 2 <3 <a href="u1">A</a> </ <a href="u2">B</a>)"},
      {"<b A\n>B<i>A</i>", "<b <a href=\"u1\">A</a>\n><a href=\"u2\">B</a><i><a href=\"u1\">A</a></i>"},
  };
  for (const auto& c : cases) EXPECT_EQ(PrivacyPopWindow::ParseTextToHyperLinkText(c.text, agreements), c.expected) << c.text;
}

// No names give an empty string and one name stands alone; two are joined by 和, and with three the
// last follows 以及.
TEST(ConsentText, TheSummaryJoinsNamesAsASentence) {
  EXPECT_EQ(PrivacySumWindow::JoinNames({}), "");
  EXPECT_EQ(PrivacySumWindow::JoinNames({"A"}), "A");
  EXPECT_EQ(PrivacySumWindow::JoinNames({"A", "B"}), "A和B");
  EXPECT_EQ(PrivacySumWindow::JoinNames({"A", "B", "C"}), "AB以及C");
}

TEST_F(ConsentWindowsTest, TheConsentWindowFillsFromTheDocumentAndOffersWhatTheGrantStateCalls) {
  Open();
  auto window = ShowPop();
  ASSERT_TRUE(window);
  EXPECT_EQ(ui.TextOf(std::string(kPop) + "/title"), "欢迎");
  // The first href has doubled quotes because the document's URL brings its own pair; they are
  // removed only when the link is opened. 隐私政策 is one link, not 隐私 with a remainder.
  EXPECT_EQ(window->m_contenText->GetText(),
            R"(请阅读<a href=""https://a.test/u"">用户协议</a>与<a href="https://a.test/p">隐私政策</a>。)");
  // No decision is stored yet, so the window offers agree and refuse and hides the two buttons
  // meant for someone who has consented.
  EXPECT_TRUE(ui.Shown(std::string(kPop) + "/content/agreeButton"));
  EXPECT_TRUE(ui.Shown(std::string(kPop) + "/content/refuseButton"));
  EXPECT_FALSE(ui.Shown(std::string(kPop) + "/content/cancelButton"));
  EXPECT_FALSE(ui.Shown(std::string(kPop) + "/content/resetButton"));
  EXPECT_EQ(ui.TextOf(std::string(kPop) + "/content/agreeButton"), "同意");
  EXPECT_EQ(ui.TextOf(std::string(kPop) + "/content/refuseButton"), "拒绝");

  // A link opens its page without the quotes, portrait, with the build's public-DNS switch.
  TapLink(*window, 0);
  ASSERT_TRUE(web_view->IsShowing());
  EXPECT_THAT(FakeWebView::Last()->Loads(), ElementsAre("https://a.test/u"));
  EXPECT_EQ(Platform::Screen::Orientation(), Platform::ScreenOrientation::Portrait);
  EXPECT_TRUE(FakeWebView::Last()->EmbeddedToolbarShown());
  EXPECT_TRUE(Platform::WebView::WebViewComponent::Switches().public_dns);
  EXPECT_TRUE(logs.Contains("android urlhttps://a.test/u"));
  // Closes the page so that the click on the agree button is made with only the consent window
  // open.
  web_view->Close();

  ui.Click(std::string(kPop) + "/content/agreeButton");
  engine.RunFrames(1);
  EXPECT_EQ(Grant(), "True");
  EXPECT_FALSE(window->IsAlive());
  // Agreeing is the decision that the flow started in Open was waiting for.
  ASSERT_TRUE(setup.IsCompleted());

  // Consent given: the next window offers close and withdraw.
  auto again = ShowPop();
  ASSERT_TRUE(again);
  // Agreeing destroyed the first window, so Instance had to build another, which picked its
  // buttons by the new grant state.
  EXPECT_NE(again, window);
  EXPECT_FALSE(ui.Shown(std::string(kPop) + "/content/agreeButton"));
  EXPECT_TRUE(ui.Shown(std::string(kPop) + "/content/cancelButton"));
  EXPECT_EQ(ui.TextOf(std::string(kPop) + "/content/resetButton"), "撤回");
}

TEST_F(ConsentWindowsTest, CancelHidesTheWindowFilledAndRefuseRecordsTheRefusalAndQuits) {
  Open();
  // Stored consent is what makes the cancel button appear.
  Platform::Files::WriteAtomic(PrivacyViewManager::GrantStatePath(), "True");
  int closed = 0;
  auto window = ShowPop([&] { ++closed; });
  ui.Click(std::string(kPop) + "/content/cancelButton");
  EXPECT_EQ(closed, 1);
  // Cancel only deactivates the window. The same object is shown again below with its text intact,
  // unlike after agreeing, where it is destroyed.
  EXPECT_TRUE(window->IsAlive());
  EXPECT_FALSE(window->Object()->ActiveSelf());
  window->Show(nullptr, 5, nullptr);
  engine.RunFrames(1);
  EXPECT_EQ(PrivacyPopWindow::Instance(), window);
  EXPECT_EQ(ui.TextOf(std::string(kPop) + "/title"), "欢迎") << "filled once, kept";

  Platform::Files::WriteAtomic(PrivacyViewManager::GrantStatePath(), "False");
  // The hidden window would be reused, so it is destroyed to get a new one that offers the refuse
  // button for the changed state.
  Platform::Engine::Destroy(window->Object());
  engine.RunFrames(1);
  ShowPop();
  ui.Click(std::string(kPop) + "/content/refuseButton");
  EXPECT_EQ(Grant(), "False");
  // Refusing stores the decision and also asks the application to quit.
  EXPECT_TRUE(Platform::Application::QuitRequested());
}

// The withdraw button only opens a question. The consent window closes and its callback runs
// before the user has answered, and the grant state changes only if the withdrawal is confirmed.
TEST_F(ConsentWindowsTest, WithdrawingAsksFirstAndTheWindowIsGoneAtOnce) {
  Open();
  Platform::Files::WriteAtomic(PrivacyViewManager::GrantStatePath(), "True");
  std::vector<std::string> refusals;
  // Collects what listeners of the refusal event receive, so the test can tell no event from one
  // with empty text.
  auto on_refusal = Halvern::AgentHub::Instance()->Callback().onDisAgreePrivacy.Subscribe(
      [&](const std::string& extra) { refusals.push_back(extra); });
  int closed = 0;
  auto window = ShowPop([&] { ++closed; });
  ui.Click(std::string(kPop) + "/content/resetButton");
  engine.RunFrames(1);
  EXPECT_FALSE(window->IsAlive());
  EXPECT_EQ(closed, 1);
  const std::string dialog = "SDKCanvas(Clone)/Vex_PopWindow(Clone)";
  EXPECT_EQ(ui.TextOf(dialog + "/title"), "提示");
  EXPECT_EQ(ui.TextOf(dialog + "/content/Text"), "撤回后将退出");
  // The roles are the reverse of what the button names suggest: confirmButton keeps the consent,
  // and cancelButton withdraws it and exits.
  EXPECT_EQ(ui.TextOf(dialog + "/content/confirmButton"), "关闭");
  EXPECT_EQ(ui.TextOf(dialog + "/content/cancelButton"), "撤回并退出");

  // Keeping consent: the dialog goes, the decision stays.
  ui.Click(dialog + "/content/confirmButton");
  engine.RunFrames(1);
  EXPECT_EQ(Grant(), "True");
  EXPECT_TRUE(refusals.empty());
  EXPECT_FALSE(Platform::Application::QuitRequested());

  // The first dialog was answered by keeping consent, so the whole path is walked again to reach
  // the other button.
  ShowPop();
  ui.Click(std::string(kPop) + "/content/resetButton");
  engine.RunFrames(1);
  ui.Click(dialog + "/content/cancelButton");
  // Exactly one event, from this second answer, carrying an empty string.
  EXPECT_THAT(refusals, ElementsAre(""));
  EXPECT_EQ(Grant(), "False");
  EXPECT_TRUE(Platform::Application::QuitRequested());
}

// Agreements already consented to share the template's own row, and each remaining one gets a
// cloned row that opens its page.
TEST_F(ConsentWindowsTest, TheSummaryListsConsentedAgreementsInOneRowAndOpensTheOthers) {
  Open();
  int closed = 0;
  manager->ShowPrivacyPage(7, [&] { ++closed; });
  engine.RunFrames(1);
  auto window = PrivacySumWindow::Instance();
  ASSERT_TRUE(window);
  EXPECT_EQ(window->Object()->Parent(), manager->Object()) << "under the manager's object";
  EXPECT_EQ(window->m_Canvas->SortingOrder(), 7);
  const std::string content = "PrivacyComponent/PrivacySumWindow(Clone)/bg/Scroll View/Viewport/Content";
  // 隐私 is listed because its string "true" counts as consent, just like the boolean of 用户协议. Two
  // names are joined by 和.
  EXPECT_EQ(ui.TextOf(content + "/item"), "用户协议和隐私");
  const auto rows = ui.FindAll("item(Clone)");
  // Four agreements less the two consented to leaves two clones, in document order.
  ASSERT_EQ(rows.size(), 2u);
  auto label = [](Platform::SceneObject* row) { return row->Find("Text")->GetComponent<Platform::UI::Text>()->GetText(); };
  EXPECT_EQ(label(rows[0]), "隐私政策");
  EXPECT_EQ(label(rows[1]), "外部");

  // The shared row does not open a web page: it asks the Android side for its consent window.
  ui.Click(content + "/item");
  EXPECT_EQ(Platform::Android::FakeAndroid::Get()
                .Calls(std::string(Platform::Android::kActivityClassName), "callShowPrivacy")
                .size(),
            1u);
  rows[0]->GetComponent<Platform::UI::Button>()->Click();
  ASSERT_TRUE(web_view->IsShowing());
  EXPECT_THAT(FakeWebView::Last()->Loads(), ElementsAre("https://a.test/p"));
  web_view->Close();
  // This row's URL starts with javascript:, so the click logs a warning and the web view stays
  // closed.
  rows[1]->GetComponent<Platform::UI::Button>()->Click();
  EXPECT_FALSE(web_view->IsShowing()) << "only http(s) pages are opened";
  EXPECT_EQ(logs.Count(LogType::Warning, "Only http and https agreement pages are opened in the web view."), 1u);

  ui.Click("PrivacyComponent/PrivacySumWindow(Clone)/bg/close");
  engine.RunFrames(1);
  EXPECT_EQ(closed, 1);
  // Close destroys the summary after running the callback once, whereas cancel on the consent
  // window only hides it.
  EXPECT_FALSE(window->IsAlive());
}

// An empty document still opens the gate, so both windows can be shown: the consent window keeps
// the template's title, and the summary logs the missing agreements and adds no rows.
TEST_F(ConsentWindowsTest, WithoutADocumentTheWindowsShowNothingOfIt) {
  Open("");
  auto pop = ShowPop();
  ASSERT_TRUE(pop);
  EXPECT_EQ(ui.TextOf(std::string(kPop) + "/title"), "用户协议与隐私政策") << "the template's text stays";
  manager->ShowPrivacyPage(0, nullptr);
  engine.RunFrames(1);
  EXPECT_TRUE(logs.Contains("下发的隐私json中，不存在字段agreements的值"));
  EXPECT_TRUE(ui.FindAll("item(Clone)").empty());
}

TEST_F(ConsentWindowsTest, WithoutTheirTemplatesThereAreNoWindows) {
  // An override of nullopt makes the load find nothing, so LoadWindowTemplate logs the path and
  // both Instance calls answer null.
  Platform::UI::Resources::Override(PrivacyPopWindow::kTemplatePath, std::nullopt);
  Platform::UI::Resources::Override(PrivacySumWindow::kTemplatePath, std::nullopt);
  Open();
  EXPECT_FALSE(PrivacyPopWindow::Instance());
  EXPECT_FALSE(PrivacySumWindow::Instance());
  EXPECT_TRUE(logs.Contains("path:Prefabs/PrivacyPopWindow没有找到隐私弹窗的预制体"));
  EXPECT_TRUE(logs.Contains("path:Prefabs/PrivacySumWindow没有找到隐私弹窗的预制体"));
  manager->SetHyperLinkColor({1, 0, 0, 1});  // nothing to colour
  // Reached without a window to show; the test passes if the call and the following frame simply
  // return.
  manager->ShowPrivacyPage(0, nullptr);
  engine.RunFrames(1);
}

TEST_F(ConsentWindowsTest, TheLinkColourReachesAWindowMadeInactive) {
  Open();
  // Set before the window has ever been shown, so the colour has to reach a text that is still
  // inactive. Green at 1 becomes FF and the other two channels 00, hence #00FF00.
  manager->SetHyperLinkColor({0, 1, 0, 1});
  auto window = PrivacyPopWindow::Instance();
  ASSERT_TRUE(window);
  EXPECT_FALSE(window->Object()->ActiveSelf());
  EXPECT_EQ(window->m_contenText->colorStartStr, "<color=#00FF00>");
}

// The agreement page of a tapped link, served on loopback HTTPS, in the real browser: it loads
// in portrait and its own script closes it through the message every page may send. The
// consent text has a "<" of its own before the link.
TEST_F(ConsentWindowsTest, AnAgreementLinkOpensItsPageInTheBrowser) {
  Platform::WebView::Testing::SecurePages pages;
  pages.Page("/terms", "<html><head><title>terms</title></head><body>terms<script>"
                       "setTimeout(function() { location.href = 'vexwv://close'; }, 50);</script></body></html>");
  std::string document = kDocument;
  // Spelled as in the JSON source, with its escaped quotes. It must match kDocument exactly: if
  // find fails, replace throws std::out_of_range.
  const std::string quoted = R"("\"https://a.test/u\"")";
  document.replace(document.find(quoted), quoted.size(), "\"\\\"" + pages.Url("/terms") + "\\\"\"");
  const std::string text = "请阅读用户协议与隐私政策。";
  // The new text names a single agreement, so exactly one link is expected, and its index is 0.
  document.replace(document.find(text), text.size(), "未满14周岁<请在监护人陪同下阅读《用户协议》");
  Open(document, /*real_browser=*/true);
  std::vector<std::string> finished, paths;
  int closed = 0;
  auto on_finish = web_view->OnPageLoadFinish.Subscribe([&](auto&, int, const std::string& url) { finished.push_back(url); });
  auto on_message = web_view->OnJSMessageReceived.Subscribe([&](auto& client, const auto& message) {
    paths.push_back(message.Path);
    // The page only sends the message; this handler is what closes the view.
    if (message.Path == "close") client.Close();
  });
  auto on_closed = web_view->OnWebviewClosed.Subscribe([&](auto&) { ++closed; });
  auto window = ShowPop();
  ASSERT_TRUE(window);
  ASSERT_EQ(window->m_contenText->hrefInfos.size(), 1u);

  TapLink(*window, 0);
  ASSERT_TRUE(web_view->IsShowing());
  // Page load, script delay and closing all happen while frames run, so the test waits for the
  // closed event before it checks the rest.
  ASSERT_TRUE(engine.RunUntil([&] { return closed == 1; }));
  // One finished load only: the vexwv address must not show up as a second page.
  EXPECT_THAT(finished, ElementsAre(pages.Url("/terms")));
  EXPECT_THAT(paths, ElementsAre("close"));
  EXPECT_TRUE(logs.Contains("android url" + pages.Url("/terms")));
}

// GetHTMLString answers nullopt both for an HTTP error and for a failed connection, so a caller
// cannot tell the two apart by the result.
TEST(ConsentPages, AnAgreementPageIsFetchedWithoutCredentials) {
  TestEngine engine;
  Platform::Testing::HttpServer server;
  server.Reply("GET", "/terms", {.body = "<p>terms</p>", .content_type = "text/html"});
  auto page = PrivacyPopWindow::GetHTMLString(server.BaseUrl() + "/terms");
  auto missing = PrivacyPopWindow::GetHTMLString(server.BaseUrl() + "/missing");
  auto nowhere = PrivacyPopWindow::GetHTMLString("http://127.0.0.1:1/x");
  // The three fetches are started together and awaited in one loop, so none depends on another
  // having finished.
  ASSERT_TRUE(engine.RunUntil([&] { return page.IsCompleted() && missing.IsCompleted() && nowhere.IsCompleted(); }));
  EXPECT_EQ(page.Result(), "<p>terms</p>");
  EXPECT_EQ(missing.Result(), std::nullopt);
  EXPECT_EQ(nowhere.Result(), std::nullopt);
  EXPECT_FALSE(server.Requests().at(0).Header("Authorization"));
}

}  // namespace
}  // namespace Korvane::Privacy
