#include "platform/webview/testing/fake_web_view.h"

#include "platform/async/main_thread.h"
#include "platform/base/errors.h"
#include "platform/base/process_state.h"

namespace Platform::WebView::Testing {
namespace {

struct Record {
  std::vector<std::shared_ptr<FakeWebView>> made;
  int cookie_clears = 0;
};

Record& State() {
  static Record* record = new Record;
  return *record;
}

const bool registered =
    ProcessState::Register("webview.fake", [] { State() = Record{}; }, ProcessState::kPlatform);

}  // namespace

void FakeWebView::Install() {
  (void)registered;
  State() = Record{};
  WebViewComponent::InstallBackend(
      {.add = [](SceneObject& object) -> std::shared_ptr<WebViewComponent> {
         auto view = object.AddComponent<FakeWebView>();
         State().made.push_back(view);
         return view;
       },
       .clear_cookies = [] { ++State().cookie_clears; }});
}

std::vector<std::shared_ptr<FakeWebView>> FakeWebView::Made() { return State().made; }

std::shared_ptr<FakeWebView> FakeWebView::Last() { return State().made.empty() ? nullptr : State().made.back(); }

int FakeWebView::CookieClears() { return State().cookie_clears; }

void FakeWebView::Load(const std::string& url) { loads_.push_back(url); }

void FakeWebView::LoadHTMLString(const std::string& html, const std::string& baseUrl) {
  loads_.push_back("html:" + baseUrl);
  last_html_ = html;
}

void FakeWebView::EvaluateJavaScript(const std::string& js, ScriptDone done) {
  scripts_.push_back(js);
  ran_.emplace_back(CurrentDocument(), js);
  if (hold_) {
    held_.push_back(std::move(done));
    return;
  }
  auto [code, data] = answer_ ? answer_(js) : std::pair<std::string, std::string>{"0", ""};
  // A page answers a script later, never inside the call.
  MainThread::Post([done = std::move(done), code = std::move(code), data = std::move(data)] {
    if (done) done(code, data);
  });
}

void FakeWebView::EvaluateJavaScriptIn(const std::string& document, const std::string& js, ScriptDone done) {
  if (document.empty() || document != CurrentDocument()) {
    scripts_.push_back(js);
    MainThread::Post([done = std::move(done)] {
      if (done) done("-1", "Cannot find the document the script is for.");
    });
    return;
  }
  EvaluateJavaScript(js, std::move(done));
}

void FakeWebView::FinishPage(int status, std::string url) {
  SetCurrentUrl(url);
  SetCurrentDocument("doc-" + std::to_string(++documents_));
  DeliverPageFinished(status, url);
}

void FakeWebView::FailLoad(int code, const std::string& text, const std::string& payload) {
  DeliverLoadingError(code, text, payload);
}

void FakeWebView::AnswerScript(const std::string& code, const std::string& data) {
  if (held_.empty()) throw InvalidOperationException("No script is held.");
  auto done = std::move(held_.front());
  held_.pop_front();
  if (done) done(code, data);
}

}  // namespace Platform::WebView::Testing
