// A programmable web-view component for tests that need scripted timing: it records what the
// web view asked of it and lets the test play the page (a finished load, a loading error, a
// page message, the user's close) when it wants.
//
//   FakeWebView::Install();                     // until the next process-state reset
//   WebViewClient client(setting);
//   auto view = FakeWebView::Last();
//   client.ShowOrCreateWebview("https://a.test/bind");
//   view->FinishPage(200, "https://a.test/bind");
//   view->EmitMessage("vexwv://send-message?action-name=bind-phone-success&data=...");
//   EXPECT_EQ(view->Scripts().back(), WebViewClient::LoginTokenScript("t", "https://a.test"));
//
// Scripts are answered ("0", "") in the next frame unless an answer function is set or they are
// held (HoldScripts) until AnswerScript. Each finished page is a new document ("doc-1",
// "doc-2", ...); a script for a document that is no longer shown answers "-1" and is recorded
// in Scripts() but not in RanScripts(). Main thread only.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/webview/web_view_component.h"

namespace Platform::WebView::Testing {

class FakeWebView : public WebViewComponent {
 public:
  // The user agent of a fresh component.
  static constexpr const char* kOwnUserAgent = "Mozilla/5.0 (Linux; Android 13) FakeWebView Chrome/120.0.6099.43";

  static void Install();
  // The components made since Install, oldest first (destroyed ones too).
  static std::vector<std::shared_ptr<FakeWebView>> Made();
  // The newest; null when none was made.
  static std::shared_ptr<FakeWebView> Last();
  static int CookieClears();

  std::string GetUserAgent() const override { return user_agent_; }
  void SetUserAgent(std::string userAgent) override { user_agent_ = std::move(userAgent); }
  void Load(const std::string& url) override;
  void LoadHTMLString(const std::string& html, const std::string& baseUrl) override;
  void EvaluateJavaScript(const std::string& js, ScriptDone done) override;
  void EvaluateJavaScriptIn(const std::string& document, const std::string& js, ScriptDone done) override;
  void CleanCache() override { ++cache_cleans_; }

  // ---- what was asked ----
  // Loaded addresses in order; HTML text shows as "html:" + its base URL.
  const std::vector<std::string>& Loads() const { return loads_; }
  const std::string& LastHtml() const { return last_html_; }
  const std::vector<std::string>& Scripts() const { return scripts_; }
  // The scripts that ran, each with the document it ran in.
  const std::vector<std::pair<std::string, std::string>>& RanScripts() const { return ran_; }
  int CacheCleans() const { return cache_cleans_; }

  // ---- playing the page ----
  // The page navigated to a message URL.
  void EmitMessage(std::string_view url) { DeliverMessageUrl(url); }
  // A new document at url finished loading (it becomes the current address and document).
  void FinishPage(int status, std::string url);
  void FailLoad(int code, const std::string& text, const std::string& payload = {});
  // The user's close (toolbar or back key): whether the view let it close.
  bool UserClose() { return RequestClose(); }

  using ScriptAnswer = std::function<std::pair<std::string, std::string>(const std::string& js)>;
  void SetScriptAnswer(ScriptAnswer answer) { answer_ = std::move(answer); }
  void HoldScripts(bool hold) { hold_ = hold; }
  size_t HeldScripts() const { return held_.size(); }
  // Answers the oldest held script.
  void AnswerScript(const std::string& code, const std::string& data);

 private:
  std::string user_agent_ = kOwnUserAgent;
  std::vector<std::string> loads_;
  std::string last_html_;
  std::vector<std::string> scripts_;
  std::vector<std::pair<std::string, std::string>> ran_;
  int documents_ = 0;
  int cache_cleans_ = 0;
  ScriptAnswer answer_;
  bool hold_ = false;
  std::deque<ScriptDone> held_;
};

}  // namespace Platform::WebView::Testing
