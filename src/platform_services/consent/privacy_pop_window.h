// The in-engine consent window, made from the UI template "Prefabs/PrivacyPopWindow": the
// consent text of the agreements document with the agreement names as links, and agree and
// refuse, or (once consent was given) close and withdraw.
//
//   auto window = PrivacyPopWindow::Instance();          // made inactive; null without template
//   if (window) window->Show(nullptr, 10, [] { ... });    // closed with its cancel button
//
// The window fills itself on its first frame after it first shows, from the document the
// privacy manager holds ("modalConfig": title, text, agreeButton, exitButton, cancelButton,
// disagreeButton; for withdrawing, warningTitle, warningDesc, resetAndExitButton). Agree and
// refuse record the decision through the manager and destroy the window; cancel only hides it,
// filled, for the next Show. A link opens its page in the manager's web view; only http and
// https addresses are opened.
//
// Main thread only; one window at a time.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/async/task.h"
#include "platform/engine/scene_object.h"
#include "platform/json/rules.h"
#include "platform/ui/canvas.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform_services/hyperlink/korvane_hyperlink_text.h"

namespace Korvane::Privacy {

class PrivacyPopWindow : public Platform::Component {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/PrivacyPopWindow";

  // The window, made from the template (inactive, at the scene root) when there is none; null
  // (with an error log) when the template is missing.
  static std::shared_ptr<PrivacyPopWindow> Instance();

  // Under parent (keeping its local layout) when given; the window's canvas takes
  // sortingOrder; cb runs when the window is closed with cancel or withdraw.
  void Show(Platform::SceneObject* parent, int sortingOrder, std::function<void()> cb);
  void SetHyperLinkColor(Platform::UI::Color color);
  // The body of a GET of url, when it answers 200; nullopt otherwise. The page gets no
  // credentials: it may be any host the document names.
  static Platform::Task<std::optional<std::string>> GetHTMLString(std::string url);
  // The consent text with every agreement name made a link to its URL.
  static std::string ParseTextToHyperLinkText(const std::string& text, const Platform::Json::Document& agreements);

  std::shared_ptr<Platform::UI::Text> m_titleText;
  std::shared_ptr<Platform::UI::Button> m_buttonAgree;
  std::shared_ptr<Platform::UI::Text> m_buttonAgreeText;
  std::shared_ptr<Platform::UI::Button> m_buttonRefuse;
  std::shared_ptr<Platform::UI::Text> m_buttonRefuseText;
  std::shared_ptr<Platform::UI::Button> m_buttonCancel;
  std::shared_ptr<Platform::UI::Text> m_buttonCancelText;
  std::shared_ptr<Platform::UI::Button> m_buttonReset;
  std::shared_ptr<Platform::UI::Text> m_buttonResetText;
  std::shared_ptr<KorvaneHyperlinkText> m_contenText;
  std::optional<Platform::Json::Document> assetJObject;
  std::optional<Platform::Json::Document> modalConfigJObject;
  std::function<void()> closeCb;
  std::shared_ptr<Platform::UI::Canvas> m_Canvas;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  void Fill();
  void OnAgree();
  void OnRefuse();
  void OnCancel();
  void OnReset();
  void OnHyperlinkTextInfo(const KorvaneHyperlinkText::HyperlinkInfo& link);
  void Listen();

  Platform::Subscription link_listener_;
};

// Opens an agreement's page in the privacy manager's web view, portrait with the toolbar;
// only http(s) addresses. Used by both consent windows.
void OpenAgreementPage(const std::string& url, bool openPdns);

}  // namespace Korvane::Privacy
