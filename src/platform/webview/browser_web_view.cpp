#include "platform/webview/browser_web_view.h"

#include <cmath>

#include "platform/async/main_thread.h"
#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/base/text.h"
#include "platform/crypto/base64.h"
#include "platform/json/json.h"

namespace Platform::WebView {
namespace {

using DevTools::Browser;

bool IsMessageUrl(std::string_view url) {
  return url.size() > kMessageScheme.size() && url[kMessageScheme.size()] == ':' &&
         Text::EqualsIgnoreCaseAscii(url.substr(0, kMessageScheme.size()), kMessageScheme);
}

bool IsHttp(std::string_view url) {
  const std::string lower = Text::ToLowerAscii(url.substr(0, 8));
  return lower.starts_with("http://") || lower.starts_with("https://");
}

std::string WithoutQuery(std::string_view url) { return std::string(url.substr(0, url.find_first_of("?#"))); }

// A literal address as a request pattern of the Fetch domain, where "*" and "?" are wildcards.
std::string LiteralPattern(std::string_view url) {
  std::string out;
  for (char c : url.substr(0, url.find('#'))) {
    if (c == '*' || c == '?' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

std::string Text(const Json::Document& object, const char* key) {
  if (!object.is_object()) return {};
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::string ValueText(const Json::Document& remote) {
  const std::string type = Text(remote, "type");
  if (type == "undefined") return "";
  if (auto value = remote.find("value"); value != remote.end())
    return value->is_string() ? value->get<std::string>() : Json::Dump(*value);
  return Text(remote, "description");
}

}  // namespace

int BrowserWebView::NetErrorCode(std::string_view error_text) {
  static const std::map<std::string_view, int> codes = {
      {"ERR_FAILED", -2},
      {"ERR_ABORTED", -3},
      {"ERR_TIMED_OUT", -7},
      {"ERR_ACCESS_DENIED", -10},
      {"ERR_BLOCKED_BY_CLIENT", -20},
      {"ERR_BLOCKED_BY_RESPONSE", -27},
      {"ERR_CONNECTION_CLOSED", -100},
      {"ERR_CONNECTION_RESET", -101},
      {"ERR_CONNECTION_REFUSED", -102},
      {"ERR_CONNECTION_ABORTED", -103},
      {"ERR_CONNECTION_FAILED", -104},
      {"ERR_NAME_NOT_RESOLVED", -105},
      {"ERR_INTERNET_DISCONNECTED", -106},
      {"ERR_SSL_PROTOCOL_ERROR", -107},
      {"ERR_ADDRESS_INVALID", -108},
      {"ERR_ADDRESS_UNREACHABLE", -109},
      {"ERR_CONNECTION_TIMED_OUT", -118},
      {"ERR_CERT_COMMON_NAME_INVALID", -200},
      {"ERR_CERT_DATE_INVALID", -201},
      {"ERR_CERT_AUTHORITY_INVALID", -202},
      {"ERR_CERT_INVALID", -207},
      {"ERR_INVALID_URL", -300},
      {"ERR_DISALLOWED_URL_SCHEME", -301},
      {"ERR_UNKNOWN_URL_SCHEME", -302},
      {"ERR_TOO_MANY_REDIRECTS", -310},
      {"ERR_UNSAFE_PORT", -312},
      {"ERR_INVALID_RESPONSE", -320},
      {"ERR_EMPTY_RESPONSE", -324},
      {"ERR_INVALID_HTTP_RESPONSE", -370},
  };
  std::string_view name = error_text;
  if (name.starts_with("net::")) name.remove_prefix(5);
  name = name.substr(0, name.find_first_of(" :"));
  auto it = codes.find(name);
  return it == codes.end() ? -2 : it->second;
}

std::weak_ptr<BrowserWebView> BrowserWebView::Weak() {
  return std::static_pointer_cast<BrowserWebView>(shared_from_this());
}

void BrowserWebView::Command(const std::string& method, Json::Document params, Browser::Done done) {
  if (state_ == PageState::Attached && browser_ && browser_->Alive()) {
    browser_->Send(method, std::move(params), session_, std::move(done));
    return;
  }
  queued_.push_back({method, std::move(params), std::move(done)});
  if (state_ == PageState::None) Attach();
}

void BrowserWebView::Attach() {
  state_ = PageState::Attaching;
  try {
    browser_ = Browser::Get();
  } catch (const std::exception& e) {
    AttachFailed(e.what());
    return;
  }
  auto weak = Weak();
  ended_ = browser_->Ended.Subscribe([weak] {
    if (auto self = weak.lock(); self && self->IsAlive()) self->BrowserEnded();
  });
  auto browser = browser_;
  browser_->Send("Target.createTarget", {{"url", "about:blank"}}, {},
                 [weak, browser](const Json::Document* created, const std::string& error) {
                   auto self = weak.lock();
                   if (!created) {
                     if (self && self->IsAlive()) self->AttachFailed(error);
                     return;
                   }
                   const std::string target = Text(*created, "targetId");
                   if (!self || !self->IsAlive() || self->browser_ != browser) {
                     // The component went while its page was being made.
                     browser->Send("Target.closeTarget", {{"targetId", target}}, {}, nullptr);
                     return;
                   }
                   browser->Send("Target.attachToTarget", {{"targetId", target}, {"flatten", true}}, {},
                                 [weak, browser, target](const Json::Document* attached, const std::string& error) {
                                   auto self = weak.lock();
                                   if (!self || !self->IsAlive() || self->browser_ != browser) {
                                     browser->Send("Target.closeTarget", {{"targetId", target}}, {}, nullptr);
                                     return;
                                   }
                                   if (!attached) return self->AttachFailed(error);
                                   self->Attached(target, Text(*attached, "sessionId"));
                                 });
                 });
}

void BrowserWebView::AttachFailed(const std::string& error) {
  state_ = PageState::None;
  ended_.Reset();
  browser_.reset();
  auto queued = std::move(queued_);
  queued_.clear();
  for (auto& q : queued)
    if (q.done) q.done(nullptr, error);
  if (page_opened_) DeliverLoadingError(kBrowserEndedCode, error, "");
}

void BrowserWebView::Attached(const std::string& target, const std::string& session) {
  target_ = target;
  session_ = session;
  auto weak = Weak();
  events_ = browser_->OnEvent(session_, [weak](const std::string& method, const Json::Document& params) {
    if (auto self = weak.lock(); self && self->IsAlive()) self->HandleEvent(method, params);
  });
  // The page's domains and settings are in force before anything else is sent: a navigation
  // that starts before its events are on, or while the view is still being sized, can go
  // unreported or be cut short. Replies come in any order.
  auto pending = std::make_shared<int>(user_agent_ ? 5 : 4);
  auto setup_done = [weak, pending](const Json::Document*, const std::string&) {
    if (--*pending > 0) return;
    if (auto self = weak.lock(); self && self->IsAlive() && self->state_ == PageState::Attaching) self->Flush();
  };
  browser_->Send("Page.enable", Json::Document::object(), session_, setup_done);
  browser_->Send("Network.enable", Json::Document::object(), session_, setup_done);
  // Execution contexts name the documents (CurrentDocument).
  browser_->Send("Runtime.enable", Json::Document::object(), session_, setup_done);
  if (user_agent_)
    browser_->Send("Network.setUserAgentOverride", {{"userAgent", EffectiveUserAgent()}}, session_, setup_done);
  SendFrame(Frame(), setup_done);
}

void BrowserWebView::Flush() {
  state_ = PageState::Attached;
  ApplyBackgroundColor(BackgroundColor());
  auto queued = std::move(queued_);
  queued_.clear();
  for (auto& q : queued) browser_->Send(q.method, std::move(q.params), session_, std::move(q.done));
}

void BrowserWebView::SendFrame(Rect frame, DevTools::Browser::Done done) {
  if (frame.width < 1 || frame.height < 1) {
    // No size of its own: a command that changes nothing carries the reply.
    browser_->Send("Emulation.clearDeviceMetricsOverride", Json::Document::object(), session_, std::move(done));
    return;
  }
  browser_->Send("Emulation.setDeviceMetricsOverride",
                 {{"width", static_cast<int>(std::lround(frame.width))},
                  {"height", static_cast<int>(std::lround(frame.height))},
                  {"deviceScaleFactor", 1},
                  {"mobile", UseWideViewPort()}},
                 session_, std::move(done));
}

void BrowserWebView::BrowserEnded() {
  if (state_ == PageState::None) return;
  Log::Warning("The headless browser ended under an open page.");
  state_ = PageState::None;
  events_.Reset();
  ended_.Reset();
  browser_.reset();
  target_.clear();
  session_.clear();
  document_context_.reset();
  SetCurrentDocument({});
  auto queued = std::move(queued_);
  queued_.clear();
  for (auto& q : queued)
    if (q.done) q.done(nullptr, DevTools::kEndedText);
  if (page_opened_) DeliverLoadingError(kBrowserEndedCode, DevTools::kEndedText, CurrentUrl());
}

void BrowserWebView::OnDestroy() {
  events_.Reset();
  ended_.Reset();
  if (browser_ && !target_.empty()) browser_->Send("Target.closeTarget", {{"targetId", target_}}, {}, nullptr);
  browser_.reset();
  state_ = PageState::None;
}

std::string BrowserWebView::EffectiveUserAgent() const {
  if (!user_agent_) return browser_ ? browser_->UserAgent() : std::string();
  if (!user_agent_is_tail_) return *user_agent_;
  auto running = browser_ ? browser_ : Browser::Running();
  return (running ? running->UserAgent() : std::string()) + *user_agent_;
}

std::string BrowserWebView::GetUserAgent() const {
  if (user_agent_) return EffectiveUserAgent();
  auto running = browser_ ? browser_ : Browser::Running();
  return running ? running->UserAgent() : std::string();
}

void BrowserWebView::SetUserAgent(std::string userAgent) {
  const std::string own = GetUserAgent();
  if (!own.empty() && userAgent.starts_with(own)) {
    user_agent_ = userAgent.substr(own.size());
    user_agent_is_tail_ = true;
  } else {
    // Before the browser told its own text, the caller's own-text-plus-tail is the tail alone.
    user_agent_ = std::move(userAgent);
    user_agent_is_tail_ = own.empty();
  }
  if (state_ == PageState::Attached)
    browser_->Send("Network.setUserAgentOverride", {{"userAgent", EffectiveUserAgent()}}, session_, nullptr);
}

void BrowserWebView::Load(const std::string& url) {
  page_opened_ = true;
  html_.reset();
  auto weak = Weak();
  Command("Page.navigate", {{"url", url}}, [weak, url](const Json::Document* result, const std::string& error) {
    auto self = weak.lock();
    if (!self || !self->IsAlive()) return;
    if (!result) {
      if (error != DevTools::kEndedText)
        self->DeliverLoadingError(NetErrorCode("ERR_INVALID_URL"), error, WithoutQuery(url));
      return;
    }
    if (const std::string failed = Text(*result, "errorText"); !failed.empty())
      self->ReportNavigationError(Text(*result, "loaderId"), failed, url);
  });
}

void BrowserWebView::LoadHTMLString(const std::string& html, const std::string& baseUrl) {
  if (!IsHttp(baseUrl)) {
    html_.reset();
    Load("data:text/html;charset=utf-8;base64," + Crypto::Base64Encode(html));
    return;
  }
  html_ = html;
  Json::Document pattern = {{"urlPattern", LiteralPattern(baseUrl)}, {"requestStage", "Request"}};
  Command("Fetch.enable", {{"patterns", Json::Document::array({pattern})}});
  page_opened_ = true;
  auto weak = Weak();
  Command("Page.navigate", {{"url", baseUrl}}, [weak, baseUrl](const Json::Document* result, const std::string&) {
    auto self = weak.lock();
    if (!self || !self->IsAlive() || !result) return;
    if (const std::string failed = Text(*result, "errorText"); !failed.empty())
      self->ReportNavigationError(Text(*result, "loaderId"), failed, baseUrl);
  });
}

void BrowserWebView::EvaluateJavaScript(const std::string& js, ScriptDone done) {
  Evaluate({{"expression", js}, {"returnByValue", true}, {"awaitPromise", false}}, std::move(done));
}

void BrowserWebView::EvaluateJavaScriptIn(const std::string& document, const std::string& js, ScriptDone done) {
  if (document.empty()) {
    // Answered later, as a page answers.
    MainThread::Post([done = std::move(done)] {
      if (done) done("-1", "No document to run the script in.");
    });
    return;
  }
  Evaluate({{"expression", js}, {"returnByValue", true}, {"awaitPromise", false}, {"uniqueContextId", document}},
           std::move(done));
}

void BrowserWebView::Evaluate(Json::Document params, ScriptDone done) {
  Command("Runtime.evaluate", std::move(params),
          [done = std::move(done)](const Json::Document* result, const std::string& error) {
            if (!done) return;
            if (!result) return done("-1", error);
            if (auto thrown = result->find("exceptionDetails"); thrown != result->end()) {
              std::string description;
              if (auto exception = thrown->find("exception"); exception != thrown->end())
                description = Text(*exception, "description");
              return done("1", description.empty() ? Text(*thrown, "text") : description);
            }
            auto value = result->find("result");
            done("0", value == result->end() ? std::string() : ValueText(*value));
          });
}

void BrowserWebView::CleanCache() { Command("Network.clearBrowserCache", Json::Document::object()); }

Task<std::string> BrowserWebView::CaptureScreenshotPng() {
  if (state_ == PageState::None && !page_opened_)
    throw InvalidOperationException("The web view has no page to take a picture of.");
  auto source = std::make_shared<TaskCompletionSource<std::string>>();
  Command("Page.captureScreenshot", {{"format", "png"}}, [source](const Json::Document* result, const std::string& error) {
    if (!result) {
      source->TrySetException(std::make_exception_ptr(InvalidOperationException("No screenshot: " + error)));
      return;
    }
    auto png = Crypto::Base64Decode(Text(*result, "data"));
    if (!png) {
      source->TrySetException(std::make_exception_ptr(InvalidOperationException("The screenshot is not Base64.")));
      return;
    }
    source->TrySetResult(std::move(*png));
  });
  return source->GetTask();
}

void BrowserWebView::ClearAllCookies() {
  // A browser that is not running has no cookies: each one starts with a fresh profile.
  if (auto running = Browser::Running(); running && running->Alive())
    running->Send("Storage.clearCookies", Json::Document::object(), {}, nullptr);
}

void BrowserWebView::ApplyFrame(Rect frame) {
  if (state_ == PageState::Attached && frame.width >= 1 && frame.height >= 1) SendFrame(frame, nullptr);
}

void BrowserWebView::ApplyBackgroundColor(Color color) {
  if (state_ != PageState::Attached) return;
  const auto c = color.ToColor32();
  browser_->Send("Emulation.setDefaultBackgroundColorOverride",
                 {{"color", {{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", color.a}}}}, session_, nullptr);
}

void BrowserWebView::ReportNavigationError(const std::string& loader, const std::string& error_text,
                                           const std::string& url) {
  if (!loader.empty() && !reported_loaders_.insert(loader).second) return;
  DeliverLoadingError(NetErrorCode(error_text), error_text, WithoutQuery(url));
}

void BrowserWebView::HandleContextEvent(const std::string& method, const Json::Document& params) {
  if (method == "Runtime.executionContextsCleared") {
    document_context_.reset();
    SetCurrentDocument({});
    return;
  }
  if (method == "Runtime.executionContextDestroyed") {
    const std::string unique = Text(params, "executionContextUniqueId");
    auto id = params.find("executionContextId");
    const bool same_id = id != params.end() && id->is_number_integer() && document_context_ &&
                         id->get<int64_t>() == *document_context_;
    if ((!unique.empty() && unique == CurrentDocument()) || (unique.empty() && same_id)) {
      document_context_.reset();
      SetCurrentDocument({});
    }
    return;
  }
  if (method != "Runtime.executionContextCreated") return;
  // Only the main frame's own world is the document.
  auto context = params.find("context");
  if (context == params.end() || !context->is_object()) return;
  auto aux = context->find("auxData");
  if (aux == context->end() || !aux->is_object() || Text(*aux, "frameId") != target_) return;
  auto is_default = aux->find("isDefault");
  if (is_default == aux->end() || !is_default->is_boolean() || !is_default->get<bool>()) return;
  const std::string unique = Text(*context, "uniqueId");
  auto id = context->find("id");
  if (unique.empty() || id == context->end() || !id->is_number_integer()) return;
  document_context_ = id->get<int64_t>();
  SetCurrentDocument(unique);
}

void BrowserWebView::HandleEvent(const std::string& method, const Json::Document& params) {
  if (method.starts_with("Runtime.executionContext")) {
    HandleContextEvent(method, params);
    return;
  }
  if (method == "Page.frameRequestedNavigation") {
    if (const std::string url = Text(params, "url"); IsMessageUrl(url)) DeliverMessageUrl(url);
    return;
  }
  if (method == "Network.requestWillBeSent") {
    if (Text(params, "type") != "Document") return;
    const std::string id = Text(params, "requestId");
    const std::string url = params.contains("request") ? Text(params["request"], "url") : std::string();
    if (IsMessageUrl(url)) {
      message_requests_.insert(id);
      return;
    }
    if (Text(params, "frameId") != target_) return;
    document_requests_[id] = url;
    last_status_ = 0;
    return;
  }
  if (method == "Network.responseReceived") {
    if (Text(params, "type") != "Document" || Text(params, "frameId") != target_) return;
    if (auto response = params.find("response"); response != params.end()) {
      auto status = response->find("status");
      if (status != response->end() && status->is_number()) last_status_ = static_cast<int>(status->get<double>());
    }
    return;
  }
  if (method == "Network.loadingFailed") {
    const std::string id = Text(params, "requestId");
    if (message_requests_.erase(id)) return;
    auto request = document_requests_.find(id);
    if (request == document_requests_.end()) return;
    const std::string url = request->second;
    document_requests_.erase(request);
    // A request the page or a newer navigation cancelled is no failure of the page.
    if (auto canceled = params.find("canceled"); canceled != params.end() && canceled->is_boolean() && *canceled)
      return;
    ReportNavigationError(id, Text(params, "errorText"), url);
    return;
  }
  if (method == "Network.loadingFinished") {
    document_requests_.erase(Text(params, "requestId"));
    return;
  }
  if (method == "Page.frameNavigated") {
    auto frame = params.find("frame");
    if (frame == params.end() || frame->contains("parentId")) return;
    SetCurrentUrl(Text(*frame, "url") + Text(*frame, "urlFragment"));
    return;
  }
  if (method == "Page.navigatedWithinDocument") {
    if (Text(params, "frameId") == target_) SetCurrentUrl(Text(params, "url"));
    return;
  }
  if (method == "Page.loadEventFired") {
    DeliverPageFinished(last_status_, CurrentUrl());
    return;
  }
  if (method == "Fetch.requestPaused") {
    const std::string id = Text(params, "requestId");
    // Only the base URL's document is intercepted.
    if (html_ && Text(params, "resourceType") == "Document") {
      Json::Document headers = Json::Document::array({{{"name", "Content-Type"}, {"value", "text/html; charset=utf-8"}}});
      browser_->Send("Fetch.fulfillRequest",
                     {{"requestId", id},
                      {"responseCode", 200},
                      {"responseHeaders", headers},
                      {"body", Crypto::Base64Encode(*html_)}},
                     session_, nullptr);
      html_.reset();
      browser_->Send("Fetch.disable", Json::Document::object(), session_, nullptr);
    } else {
      browser_->Send("Fetch.continueRequest", {{"requestId", id}}, session_, nullptr);
    }
    return;
  }
}

}  // namespace Platform::WebView
