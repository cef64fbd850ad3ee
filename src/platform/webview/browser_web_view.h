// The web-view component as a page (a tab) of the process's headless browser
// (devtools_browser.h). Making the component starts nothing: the browser starts with the first
// page that loads, and every later page of the process opens in the same browser.
//
//   auto view = object->AddComponent<BrowserWebView>();
//   view->Load("https://example.test/");
//   ... OnPageFinished(200, "https://example.test/") ...
//   auto png = co_await view->CaptureScreenshotPng();
//
// How the page maps onto the browser:
// - the frame sizes the page's viewport (its width and height in CSS pixels, one device pixel
//   each); a wide view port lets the page's viewport declaration count;
// - a navigation to the message scheme is reported as a page message and goes nowhere (the
//   page stays as it was); its failed request is no loading error;
// - page finished is the main document's load event, with the status of its response (0 when
//   it had none: an error page, about:blank, HTML text without a server);
// - a document is the main frame's default execution context, named by the browser's unique id
//   of that context; a script for one document is evaluated in that context, which the browser
//   refuses once the document has gone (also across a change of renderer process);
// - a main-document request that fails (not one the page cancelled) is a loading error with the
//   browser's net error code and text; the payload is the address without query and fragment;
// - LoadHTMLString serves the text as the response to its base URL, so the page has that origin
//   (its cookies, its relative links); a base URL that is not http(s) shows the text as a data
//   document;
// - a user agent set as the component's own text followed by more (or set before the browser
//   told its own) keeps that tail after the browser's real text;
// - when the browser ends, an open page reports a loading error (kBrowserEndedCode) and its
//   next command opens a new page in a new browser.
//
// Script results: "0" with the value (a string as it is, undefined as "", anything else as
// JSON), "1" with the exception's description when the script threw, "-1" with the reason when
// there was no page to run it in.
//
// Main thread only.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/async/task.h"
#include "platform/webview/devtools_browser.h"
#include "platform/webview/web_view_component.h"

namespace Platform::WebView {

class BrowserWebView : public WebViewComponent {
 public:
  static constexpr int kBrowserEndedCode = -2;

  std::string GetUserAgent() const override;
  void SetUserAgent(std::string userAgent) override;
  void Load(const std::string& url) override;
  void LoadHTMLString(const std::string& html, const std::string& baseUrl) override;
  void EvaluateJavaScript(const std::string& js, ScriptDone done) override;
  void EvaluateJavaScriptIn(const std::string& document, const std::string& js, ScriptDone done) override;
  void CleanCache() override;

  // The page as drawn now, PNG bytes, through the same DevTools connection.
  // InvalidOperationException when no page was opened or the browser refused.
  Task<std::string> CaptureScreenshotPng();

  // The cookies of every page of the running browser.
  static void ClearAllCookies();
  // The chromium net error number of a net error text ("net::ERR_CONNECTION_REFUSED" -102);
  // -2 (ERR_FAILED) for one not in the table.
  static int NetErrorCode(std::string_view error_text);

 protected:
  void OnDestroy() override;
  void ApplyFrame(Rect frame) override;
  void ApplyBackgroundColor(Color color) override;

 private:
  enum class PageState { None, Attaching, Attached };
  struct Queued {
    std::string method;
    Json::Document params;
    DevTools::Browser::Done done;
  };

  void Command(const std::string& method, Json::Document params, DevTools::Browser::Done done = nullptr);
  void Attach();
  void Attached(const std::string& target, const std::string& session);
  void AttachFailed(const std::string& error);
  // Sends what waited for the page, once its settings are in force.
  void Flush();
  void SendFrame(Rect frame, DevTools::Browser::Done done);
  void HandleEvent(const std::string& method, const Json::Document& params);
  void HandleContextEvent(const std::string& method, const Json::Document& params);
  void Evaluate(Json::Document params, ScriptDone done);
  void BrowserEnded();
  void ReportNavigationError(const std::string& loader, const std::string& error_text, const std::string& url);
  std::string EffectiveUserAgent() const;
  std::weak_ptr<BrowserWebView> Weak();

  PageState state_ = PageState::None;
  std::shared_ptr<DevTools::Browser> browser_;
  std::string target_;
  std::string session_;
  std::vector<Queued> queued_;
  Subscription events_;
  Subscription ended_;
  bool page_opened_ = false;

  std::optional<std::string> user_agent_;
  bool user_agent_is_tail_ = false;

  int last_status_ = 0;
  std::map<std::string, std::string> document_requests_;  // request id -> address
  std::set<std::string> message_requests_;
  std::set<std::string> reported_loaders_;
  // The main frame's default execution context: the browser's number and unique id of it.
  std::optional<int64_t> document_context_;
  // HTML text waiting for its base URL's request.
  std::optional<std::string> html_;
};

}  // namespace Platform::WebView
