/*
 * Builds the consent window from a template, fills it from the manager's agreements document and
 * passes the user's choice back to PrivacyViewManager. Instance creates the object inactive,
 * OnCreate finds the widgets and connects them, OnStart fills in the texts, and Show stores the
 * close callback and displays the window. Fill turns agreement names in the text into links, and a
 * click on one goes through OnHyperlinkTextInfo to OpenAgreementPage. The current window is held
 * weakly, while its template is kept for later windows.
 */
#include "platform_services/consent/privacy_pop_window.h"

#include <algorithm>

#include "agent_hub/agent_hub.h"
#include "agent_hub/config/sdk_config_manager.h"
#include "agent_hub/ui/common_ui_utils.h"
#include "platform/base/log.h"
#include "platform/base/process_state.h"
#include "platform/base/text.h"
#include "platform/engine/engine.h"
#include "platform/http/plain_http_client.h"
#include "platform/ui/templates.h"
#include "platform/ui/transform.h"
#include "platform_services/consent/consent_templates.h"
#include "platform_services/consent/privacy_json.h"
#include "platform_services/consent/privacy_view_manager.h"

namespace Korvane::Privacy {
namespace {

using Platform::Log;
using Platform::UI::RequireComponent;

struct Shared {
  // Weak, so it does not keep a destroyed window; Instance then builds another.
  std::weak_ptr<PrivacyPopWindow> instance;
  // Held strongly, so the template is loaded once and serves each later window.
  std::shared_ptr<const Platform::UI::Template> prefab;
};

Shared& State() {
  static Shared* shared = new Shared;
  return *shared;
}

const bool registered = Platform::ProcessState::Register(
    "privacy.pop_window", [] { State() = Shared{}; }, Platform::ProcessState::kFeatures);

// A missing object, a missing member and a null value all give "", so a label without
// configuration is blank.
std::string Member(const std::optional<Platform::Json::Document>& object, const char* name) {
  if (!object || !object->is_object()) return "";
  auto it = object->find(name);
  return it == object->end() ? std::string() : ValueText(*it);
}

bool UsePdns() {
  auto config = Halvern::SdkConfigManager::gameConfig();
  return config && config->Distro.BuildConfig.usePDns;
}

// The links are written with quoted addresses; a leading quote left in place would fail the scheme
// check in OpenAgreementPage.
std::string WithoutQuotes(std::string url) {
  std::erase(url, '"');
  return url;
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Where the markup that opens at text[at] ("<") ends, or nullopt when that "<" is text. Markup
// is a link, "<a " up to its "</a>", or a tag: "<" and a letter or "/", up to the first ">"
// on its line before any other "<". close_a keeps the last search for "</a>" (asked at
// increasing places), so a text of many "<a " and no "</a>" is read once.
std::optional<size_t> MarkupEnd(const std::string& text, size_t at, std::optional<size_t>& close_a) {
  if (text.compare(at, 3, "<a ") == 0) {
    // Searches again only when the remembered "</a>" lies behind this position. A remembered npos
    // stays valid, since no later start could find one either.
    if (!close_a || (*close_a != std::string::npos && *close_a < at)) close_a = text.find("</a>", at);
    // 4 is the length of "</a>". Without a closing tag the rule for single tags below applies, so
    // "<a href=x>" ends at its own ">".
    if (*close_a != std::string::npos) return *close_a + 4;
  }
  // At position 0, "<b>x" gives 3, while "<14" gives nullopt because a digit opens no tag.
  if (at + 1 >= text.size() || !(IsAsciiLetter(text[at + 1]) || text[at + 1] == '/')) return std::nullopt;
  for (size_t i = at + 1; i < text.size(); ++i) {
    if (text[i] == '>') return i + 1;
    if (text[i] == '<' || text[i] == '\n') break;
  }
  return std::nullopt;
}

// Takes the length of a UTF-8 character from its first byte: 0xE6 gives 3, an ASCII letter 1. A
// stray continuation byte also gives 1, so the caller's scan always moves forward.
size_t CodePointLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

void OpenAgreementPage(const std::string& url, bool openPdns) {
  const std::string lower = Platform::Text::ToLowerAscii(url.substr(0, 8));
  if (!url.empty() && !lower.starts_with("http://") && !lower.starts_with("https://")) {
    Log::Warning("Only http and https agreement pages are opened in the web view.");
    return;
  }
  auto web_view = PrivacyViewManager::Instance()->GetWebviewClient();
  if (!web_view) {
    Log::Warning("The privacy manager has no web view to open an agreement page in.");
    return;
  }
  web_view->ShowOrCreateWebview(url, Platform::WebView::OverrideWebviewSetting{
                                         .OpenPdns = openPdns,
                                         .WebviewOrientation = Platform::WebView::WebviewOrientation::Portrait,
                                         .IsShowToolBar = true});
}

// Returns the live window or builds a new one; null when the template cannot be loaded, so callers
// have to check.
std::shared_ptr<PrivacyPopWindow> PrivacyPopWindow::Instance() {
  (void)registered;
  if (auto live = State().instance.lock(); live && live->IsAlive()) return live;
  // A reference, so that a template loaded below is stored in the shared state.
  auto& prefab = State().prefab;
  if (!prefab) prefab = LoadWindowTemplate(kTemplatePath);
  if (!prefab) return nullptr;
  auto object = Platform::UI::Instantiate(prefab);
  auto window = object->AddComponent<PrivacyPopWindow>();
  object->SetActive(false);
  return window;
}

void PrivacyPopWindow::OnCreate() {
  State().instance = std::static_pointer_cast<PrivacyPopWindow>(shared_from_this());
  auto& root = *Object();
  m_titleText = RequireComponent<Platform::UI::Text>(root, "title");
  m_buttonAgree = RequireComponent<Platform::UI::Button>(root, "content/agreeButton");
  m_buttonAgreeText = RequireComponent<Platform::UI::Text>(root, "content/agreeButton/Text");
  m_buttonRefuse = RequireComponent<Platform::UI::Button>(root, "content/refuseButton");
  m_buttonRefuseText = RequireComponent<Platform::UI::Text>(root, "content/refuseButton/Text");
  m_buttonCancel = RequireComponent<Platform::UI::Button>(root, "content/cancelButton");
  m_buttonCancelText = RequireComponent<Platform::UI::Text>(root, "content/cancelButton/Text");
  m_buttonReset = RequireComponent<Platform::UI::Button>(root, "content/resetButton");
  m_buttonResetText = RequireComponent<Platform::UI::Text>(root, "content/resetButton/Text");
  m_contenText = RequireComponent<KorvaneHyperlinkText>(root, "content/Scroll View/Viewport/Content");
  m_Canvas = root.GetComponent<Platform::UI::Canvas>();
  // The handlers hold the window weakly: they do not keep it alive, and a click after its
  // destruction does nothing.
  std::weak_ptr<PrivacyPopWindow> weak = State().instance;
  auto on = [weak](void (PrivacyPopWindow::*action)()) {
    return [weak, action] {
      if (auto self = weak.lock(); self && self->IsAlive()) ((*self).*action)();
    };
  };
  m_buttonAgree->OnClick().Add(on(&PrivacyPopWindow::OnAgree));
  m_buttonRefuse->OnClick().Add(on(&PrivacyPopWindow::OnRefuse));
  m_buttonCancel->OnClick().Add(on(&PrivacyPopWindow::OnCancel));
  m_buttonReset->OnClick().Add(on(&PrivacyPopWindow::OnReset));
  Listen();
}

void PrivacyPopWindow::Listen() {
  // Removed first, so the text has the listener once.
  link_listener_.Reset();
  std::weak_ptr<PrivacyPopWindow> weak = std::static_pointer_cast<PrivacyPopWindow>(shared_from_this());
  link_listener_ = m_contenText->onHrefClick().Subscribe([weak](const KorvaneHyperlinkText::HyperlinkInfo& link) {
    if (auto self = weak.lock(); self && self->IsAlive()) self->OnHyperlinkTextInfo(link);
  });
}

void PrivacyPopWindow::OnEnable() {
  // Without the text component there is nothing to subscribe to; OnCreate calls Listen itself once
  // it has found it.
  if (m_contenText) Listen();
}

// Enabling subscribes again, so a hidden window does not react to links.
void PrivacyPopWindow::OnDisable() { link_listener_.Reset(); }

void PrivacyPopWindow::OnDestroy() { link_listener_.Reset(); }

void PrivacyPopWindow::OnStart() { Fill(); }

// Copies the document's texts into the widgets and chooses the buttons. Each early return leaves
// the widgets as they were, so a missing or malformed modalConfig changes nothing on screen.
void PrivacyPopWindow::Fill() {
  auto manager = PrivacyViewManager::Instance();
  assetJObject = manager->GetAssetJObject();
  if (!assetJObject) return;
  auto config = assetJObject->is_object() ? assetJObject->find("modalConfig") : assetJObject->end();
  if (!assetJObject->is_object() || config == assetJObject->end()) return;
  // Accepts modalConfig both as an object and as a string that holds one.
  modalConfigJObject = config->is_object() ? std::optional(*config) : ParseObject(ValueText(*config));
  if (!modalConfigJObject) return;
  // Without agreements the text is still shown, only with no names turned into links.
  const Platform::Json::Document agreements =
      assetJObject->contains("agreements") ? (*assetJObject)["agreements"] : Platform::Json::Document::array();
  m_titleText->SetText(Member(modalConfigJObject, "title"));
  m_contenText->SetText(ParseTextToHyperLinkText(Member(modalConfigJObject, "text"), agreements));
  m_buttonAgreeText->SetText(Member(modalConfigJObject, "agreeButton"));
  m_buttonRefuseText->SetText(Member(modalConfigJObject, "exitButton"));
  m_buttonCancelText->SetText(Member(modalConfigJObject, "cancelButton"));
  m_buttonResetText->SetText(Member(modalConfigJObject, "disagreeButton"));
  // Before consent the user sees agree and refuse; once it is given, cancel and reset.
  const bool granted = manager->GetLocalGrantState();
  m_buttonAgree->Object()->SetActive(!granted);
  m_buttonRefuse->Object()->SetActive(!granted);
  m_buttonCancel->Object()->SetActive(granted);
  m_buttonReset->Object()->SetActive(granted);
}

// Copies the text while wrapping each agreement name in a link. With the names "Terms" and "Terms
// of Use", the text "Terms of Use" becomes one link to the longer name's address, and "Terms"
// inside it is not linked again.
std::string PrivacyPopWindow::ParseTextToHyperLinkText(const std::string& text,
                                                       const Platform::Json::Document& agreements) {
  struct Link {
    std::string name, url;
  };
  std::vector<Link> links;
  if (agreements.is_array())
    for (const auto& entry : agreements) {
      if (!entry.is_object() || !entry.contains("name")) continue;
      Link link{ValueText(entry["name"]), entry.contains("url") ? ValueText(entry["url"]) : std::string()};
      // An empty name would match at every position and advance by nothing, so the loop below
      // would never end.
      if (!link.name.empty()) links.push_back(std::move(link));
    }
  // One pass over the text, the longest name first, never inside markup: a name that is part
  // of another name, or of a URL, stays as it is there. A "<" that opens no markup is text
  // like any other ("未满14周岁<请..."), and the names after it are still found.
  std::stable_sort(links.begin(), links.end(), [](const Link& a, const Link& b) { return a.name.size() > b.name.size(); });
  std::string out;
  std::optional<size_t> close_a;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      if (auto end = MarkupEnd(text, i, close_a)) {
        // Copied unchanged and skipped as a whole, so names inside a link or a tag are not
        // wrapped.
        out.append(text, i, *end - i);
        i = *end;
        continue;
      }
    }
    // The list is sorted by length, so the first hit is the longest name that starts here.
    auto match = std::find_if(links.begin(), links.end(), [&](const Link& l) { return text.compare(i, l.name.size(), l.name) == 0; });
    if (match != links.end()) {
      out += "<a href=\"" + match->url + "\">" + match->name + "</a>";
      i += match->name.size();
      continue;
    }
    // Moves by whole characters, three bytes for "请", so no name is looked for in the middle of
    // one. The minimum keeps a character cut off at the end of the text within bounds.
    const size_t length = std::min(CodePointLength(static_cast<unsigned char>(text[i])), text.size() - i);
    out.append(text, i, length);
    i += length;
  }
  return out;
}

void PrivacyPopWindow::OnAgree() {
  PrivacyViewManager::Instance()->OnAgreeBtnClick();
  Platform::Engine::Destroy(Object());
}

void PrivacyPopWindow::OnRefuse() {
  PrivacyViewManager::Instance()->OnRefuseBtnClick();
  // The manager's handler runs first and may already have destroyed the window.
  if (IsAlive()) Platform::Engine::Destroy(Object());
}

// Only hides the window, so Instance returns the same one next time; agree, refuse and reset
// destroy it.
void PrivacyPopWindow::OnCancel() {
  if (closeCb) closeCb();
  if (IsAlive()) Object()->SetActive(false);
}

// Asks for confirmation before consent is withdrawn. The window closes at once, without waiting
// for the answer, which works because the confirming handler captures nothing of it. The first
// button has no handler, so choosing it leaves the consent as it is.
void PrivacyPopWindow::OnReset() {
  Common::UI::CommonUIUtils::ShowWindowTwoButton(
      Member(modalConfigJObject, "warningTitle"), Member(modalConfigJObject, "warningDesc"),
      Member(modalConfigJObject, "cancelButton"), Member(modalConfigJObject, "resetAndExitButton"), nullptr, [] {
        // The hub is told of the withdrawal before the manager handles the refusal.
        Halvern::AgentHub::Instance()->recvDisAgreePrivacy("");
        PrivacyViewManager::Instance()->OnRefuseBtnClick();
      });
  if (closeCb) closeCb();
  if (IsAlive()) Platform::Engine::Destroy(Object());
}

void PrivacyPopWindow::OnHyperlinkTextInfo(const KorvaneHyperlinkText::HyperlinkInfo& link) {
  const std::string url = WithoutQuotes(link.linkUrl);
  if (url.empty()) Log::Error("错误，链接为空");
  OpenAgreementPage(url, UsePdns());
  Log::Info("android url" + url);
}

// Each call replaces the previous callback. Cancel and reset run it; agree and refuse report
// through the manager instead.
void PrivacyPopWindow::Show(Platform::SceneObject* parent, int sortingOrder, std::function<void()> cb) {
  closeCb = std::move(cb);
  ShowWindow(*Object(), m_Canvas.get(), parent, sortingOrder);
}

void PrivacyPopWindow::SetHyperLinkColor(Platform::UI::Color color) {
  // Does nothing until OnCreate has found the text component.
  if (m_contenText) m_contenText->SetHyperLinkColorHtml(color);
}

// The address is taken by value because the coroutine may outlast the caller's string. Only status
// 200 gives a body; other statuses and exceptions give nullopt without a log entry.
Platform::Task<std::optional<std::string>> PrivacyPopWindow::GetHTMLString(std::string url) {
  try {
    auto request = Platform::Http::PlainHttpClient::Get(std::move(url));
    auto reply = co_await request;
    if (reply.status == 200) co_return reply.body;
  } catch (...) {
  }
  co_return std::nullopt;
}

}  // namespace Korvane::Privacy
