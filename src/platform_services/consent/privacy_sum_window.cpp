/*
 * Builds the agreements summary page from a template and fills it with the agreements the privacy
 * manager holds. Instance loads the template, takes its row node as a second template and makes an
 * inactive window. OnCreate looks up the controls, and OnStart wires the close button and runs
 * Fill, which sorts the agreements into accepted and other. The accepted ones share the template's
 * own row; the others get copies through AddRow. The live window and both templates sit in one
 * process-wide state, so a later window reuses the loaded templates.
 */
#include "platform_services/consent/privacy_sum_window.h"

#include "platform/base/log.h"
#include "platform/base/process_state.h"
#include "platform/base/text.h"
#include "platform/engine/engine.h"
#include "platform/json/json.h"
#include "platform/ui/templates.h"
#include "platform/ui/transform.h"
#include "platform_services/consent/consent_templates.h"
#include "platform_services/consent/privacy_json.h"
#include "platform_services/consent/privacy_pop_window.h"
#include "platform_services/consent/privacy_view_manager.h"

namespace Korvane::Privacy {
namespace {

using Platform::Log;
using Platform::UI::RequireComponent;

struct Shared {
  std::weak_ptr<PrivacySumWindow> instance;
  std::shared_ptr<const Platform::UI::Template> prefab;
  // The row template as a template of its own, for its copies.
  std::shared_ptr<const Platform::UI::Template> row;
};

// Allocated once and never deleted, so no destructor runs at exit; the registered reset assigns a
// fresh value into the same object.
Shared& State() {
  static Shared* shared = new Shared;
  return *shared;
}

const bool registered = Platform::ProcessState::Register(
    "privacy.sum_window", [] { State() = Shared{}; }, Platform::ProcessState::kFeatures);

// Takes one path part per level, starting among the root's children, so the root's own name is not
// in the path: "bg/close" finds the child bg, then its child close. The first matching child wins,
// and a part without a match gives null. The result points into root's tree.
const Platform::UI::TemplateNode* FindNode(const Platform::UI::TemplateNode& root, std::string_view path) {
  const Platform::UI::TemplateNode* node = &root;
  for (const std::string& name : Platform::Text::Split(path, "/")) {
    const Platform::UI::TemplateNode* next = nullptr;
    for (const auto& child : node->children)
      if (child.name == name) {
        next = &child;
        break;
      }
    if (!next) return nullptr;
    node = next;
  }
  return node;
}

std::string AgreementName(const Platform::Json::Document& agreement) {
  return agreement.is_object() && agreement.contains("name") ? ValueText(agreement["name"]) : std::string();
}

}  // namespace

std::shared_ptr<PrivacySumWindow> PrivacySumWindow::Instance() {
  (void)registered;
  // A destroyed window may still be held somewhere, so a successful lock is not enough; IsAlive
  // rules that case out.
  if (auto live = State().instance.lock(); live && live->IsAlive()) return live;
  auto& state = State();
  // A failed load leaves this null, so the next call tries again.
  if (!state.prefab) {
    state.prefab = LoadWindowTemplate(kTemplatePath);
    if (!state.prefab) return nullptr;
    if (const auto* node = FindNode(state.prefab->Root(), kRowPath))
      state.row = std::make_shared<const Platform::UI::Template>(std::string(kTemplatePath) + "#item", *node);
  }
  auto object = Platform::UI::Instantiate(state.prefab);
  auto window = object->AddComponent<PrivacySumWindow>();
  object->SetActive(false);
  return window;
}

// One name comes back unchanged and an empty list gives the empty text. A, B, C gives "AB以及C".
std::string PrivacySumWindow::JoinNames(const std::vector<std::string>& names) {
  std::string label;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i + 1 == names.size() && names.size() == 2) label += "和";
    if (i + 1 == names.size() && names.size() > 2) label += "以及";
    label += names[i];
  }
  return label;
}

void PrivacySumWindow::OnCreate() {
  State().instance = std::static_pointer_cast<PrivacySumWindow>(shared_from_this());
  auto& root = *Object();
  titleText = RequireComponent<Platform::UI::Text>(root, "bg/title");
  bg = RequireComponent<Platform::UI::Image>(root, "bg");
  unitBtn = RequireComponent<Platform::UI::Button>(root, kRowPath);
  unitBg = RequireComponent<Platform::UI::Image>(root, std::string(kRowPath) + "/Image");
  unitText = RequireComponent<Platform::UI::Text>(root, std::string(kRowPath) + "/Text");
  closeBtn = RequireComponent<Platform::UI::Button>(root, "bg/close");
  closeBtnImage = RequireComponent<Platform::UI::Image>(root, "bg/close/Image");
  m_Canvas = root.GetComponent<Platform::UI::Canvas>();
  // Hidden until Fill has set its text; it stays hidden when there is no agreements array.
  unitBtn->Object()->SetActive(false);
}

void PrivacySumWindow::OnStart() {
  std::weak_ptr<PrivacySumWindow> weak = std::static_pointer_cast<PrivacySumWindow>(shared_from_this());
  closeBtn->OnClick().Add([weak] {
    auto self = weak.lock();
    if (!self || !self->IsAlive()) return;
    if (self->closeCallback) self->closeCallback();
    // The callback may already have destroyed the window, hence the second check.
    if (self->IsAlive()) Platform::Engine::Destroy(self->Object());
  });
  Fill();
}

// Meant to run once per window: the lists and click handlers are added to, not cleared, so a
// second run would repeat them.
void PrivacySumWindow::Fill() {
  auto manager = PrivacyViewManager::Instance();
  assetJObject = manager->GetAssetJObject();
  const bool has = assetJObject && assetJObject->is_object() && assetJObject->contains("agreements") &&
                   (*assetJObject)["agreements"].is_array();
  if (!has) {
    Log::Error(std::string("下发的隐私json中，不存在字段agreements的值") +
               (assetJObject ? Platform::Json::Dump(*assetJObject) : std::string()));
    return;
  }
  agreementsList = (*assetJObject)["agreements"];
  // An entry that is not an object counts as not accepted and gets a row with an empty name.
  for (const auto& agreement : agreementsList)
    (agreement.is_object() && ReadsTrue(agreement, "isAuthorized") ? isAuthorizedList : noAuthorizedList)
        .push_back(agreement);

  std::vector<std::string> names;
  for (const auto& agreement : isAuthorizedList) names.push_back(AgreementName(agreement));
  unitText->SetText(JoinNames(names));
  unitBtn->Object()->SetActive(true);
  unitBtn->OnClick().Add([] { PrivacyViewManager::Instance()->ShowPopWindow(0, nullptr); });
  for (const auto& agreement : noAuthorizedList) AddRow(agreement);
}

void PrivacySumWindow::AddRow(const Platform::Json::Document& agreement) {
  if (!State().row) return;
  auto row = Platform::UI::Instantiate(State().row, unitBtn->Object()->Parent());
  row->SetActive(true);
  Platform::UI::TransformOf(*row)->SetLocalScale({1, 1, 1});
  RequireComponent<Platform::UI::Text>(*row, "Text")->SetText(AgreementName(agreement));
  const std::string url = agreement.contains("url") ? ValueText(agreement["url"]) : std::string();
  auto button = row->GetComponent<Platform::UI::Button>();
  if (!button) return;
  // The address is captured by value, so the handler depends on neither the agreement nor the
  // window.
  button->OnClick().Add([url] {
    std::string address = url;
    std::erase(address, '"');
    if (address.empty()) Log::Error("错误，链接为空");
    OpenAgreementPage(address, true);
    Log::Info("android url" + url);
  });
}

void PrivacySumWindow::Show(Platform::SceneObject* parent, int sortingOrder, std::function<void()> cb) {
  closeCallback = std::move(cb);
  ShowWindow(*Object(), m_Canvas.get(), parent, sortingOrder);
}

}  // namespace Korvane::Privacy
