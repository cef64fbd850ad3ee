/*
 * Shows the pay-way choice for one purchase and hands the player's answer back as a task.
 * LaunchPanel retires the open panel, builds a new one, fills its fields and returns its task;
 * OnStart later wires the buttons from those fields. A click goes through PayWith or Close into
 * Answer, which completes the task and destroys the object. The first completion of the task wins,
 * so each path settles it before destroying anything, and the later OnDestroy changes nothing.
 */
#include "payment/agents/web/global_aggregation_pay_way_panel.h"

#include <algorithm>
#include <mutex>

#include "payment/agents/web/global_aggregation_agent.h"
#include "platform/base/errors.h"
#include "platform/base/process_state.h"
#include "platform/engine/engine.h"
#include "platform/ui/selectable.h"
#include "platform/ui/templates.h"

namespace Halvern::Module {

using Agent::SkuPayType;
using Option = Agent::BasePayAgent::PayWayOptionType;
using Platform::UI::Button;
using Platform::UI::RequireComponent;

namespace {

// The open panel, whose task is the one pending pay-way choice.
std::weak_ptr<GlobalAggregationPayWayPanel>& OpenPanel() {
  // Weak, so this slot never keeps a destroyed panel alive; lock() gives null once it is gone.
  static std::weak_ptr<GlobalAggregationPayWayPanel> panel;
  return panel;
}
const bool registered =
    Platform::ProcessState::Register("global_aggregation_pay_way_panel", [] { OpenPanel().reset(); });

std::shared_ptr<const Platform::UI::Template> LoadTemplate() {
  static std::once_flag once;
  // If registration throws, the flag stays unset and the next launch tries again.
  std::call_once(once, detail::RegisterPayWayTemplates);
  return Platform::UI::Resources::Load(GlobalAggregationPayWayPanel::PREFAB_PATH);
}

}  // namespace

Platform::Task<GlobalAggregationPayWayPanel::PrePayResult> GlobalAggregationPayWayPanel::LaunchPanel(
    std::shared_ptr<Agent::GlobalAggregationAgent> agent, std::vector<SkuPayType> supportedPayTypes,
    Agent::PrePayExtraInfo extraInfo, Platform::SceneObject* parentTransform) {
  (void)registered;
  // The open panel goes first: its buttons would answer with its own purchase's SKU.
  if (auto open = OpenPanel().lock()) {
    // Cancelling must come before Destroy: otherwise OnDestroy could answer Cancel first, and the
    // older caller would see a player's refusal instead of a cancelled task.
    open->task_.TrySetCanceled();
    if (open->IsAlive()) Platform::Engine::Destroy(open->Object());
  }
  OpenPanel().reset();
  if (!parentTransform)
    return Platform::Task<PrePayResult>::FromException(std::make_exception_ptr(
        Platform::ArgumentNullException("The pay-way panel needs a parent.", "parentTransform")));
  std::shared_ptr<Platform::SceneObject> object;
  try {
    object = Platform::UI::Instantiate(LoadTemplate(), parentTransform);
    auto panel = object->AddComponent<GlobalAggregationPayWayPanel>();
    // OnCreate has run by now and kept its exception; rethrowing it here sends it through the same
    // cleanup as a failed load.
    if (panel->missing_part_) std::rethrow_exception(panel->missing_part_);
    panel->_supportedPayTypes = std::move(supportedPayTypes);
    panel->_agent = agent;
    panel->_extraInfo = std::move(extraInfo);
    object->SetActive(true);
    // Recorded only once the panel is complete, so a failed launch leaves no half-built panel in
    // the slot.
    OpenPanel() = panel;
    return panel->task_.GetTask();
  } catch (...) {
    if (object) Platform::Engine::DestroyImmediate(object.get());
    return Platform::Task<PrePayResult>::FromException(std::current_exception());
  }
}

void GlobalAggregationPayWayPanel::OnCreate() {
  try {
    auto& root = *Object();
    _buttonClose = RequireComponent<Button>(root, "content/closeBtn");
    _buttonGpPay = RequireComponent<Button>(root, "content/Panel/GPPay");
    _buttonVv = RequireComponent<Button>(root, "content/Panel/VVPay");
    _buttonPayermax = RequireComponent<Button>(root, "content/Panel/Payermax");
  } catch (...) {
    missing_part_ = std::current_exception();
  }
}

void GlobalAggregationPayWayPanel::OnStart() {
  if (missing_part_) return;
  // The panel owns its buttons, and they own these handlers; a strong pointer in a handler would
  // close a cycle and keep the panel alive.
  std::weak_ptr<Component> weak = weak_from_this();
  auto self = [weak] { return std::static_pointer_cast<GlobalAggregationPayWayPanel>(weak.lock()); };
  _buttonClose->OnClick().Add([self] {
    if (auto panel = self()) panel->Close();
  });
  const std::pair<std::shared_ptr<Button>, SkuPayType> payButtons[] = {
      {_buttonGpPay, SkuPayType::GooglePlay}, {_buttonVv, SkuPayType::Vv}, {_buttonPayermax, SkuPayType::PayerMax}};
  for (const auto& [button, payType] : payButtons) {
    // Hidden first, then shown if offered: with {PayerMax, GooglePlay}, the Vv button stays hidden
    // and gets no handler. An empty list leaves just the close button.
    button->Object()->SetActive(false);
    if (std::find(_supportedPayTypes.begin(), _supportedPayTypes.end(), payType) == _supportedPayTypes.end()) continue;
    button->Object()->SetActive(true);
    button->OnClick().Add([self, payType] {
      if (auto panel = self()) panel->PayWith(payType);
    });
  }
}

void GlobalAggregationPayWayPanel::PayWith(SkuPayType payType) {
  auto agent = _agent.lock();
  // A panel with its answer (cancelled by a newer one) must not touch the agent's pay type.
  if (!agent || task_.GetTask().IsCompleted()) return Close();
  // Set before the task is answered, so whoever awaits the choice already finds the new pay type
  // on the agent.
  agent->callSetCurrentPayType(payType);
  Answer({.Extra = Agent::SkuIdExtra(agent->GetTargetPayTypeSkuIdByPayTypeAndSkuId(payType, _extraInfo.SkuId)),
          .PayWayOptionType = Option::Select});
}

void GlobalAggregationPayWayPanel::Close() { Answer({.PayWayOptionType = Option::Cancel}); }

void GlobalAggregationPayWayPanel::Answer(PrePayResult result) {
  task_.TrySetResult(std::move(result));
  if (IsAlive()) Platform::Engine::Destroy(Object());
}

void GlobalAggregationPayWayPanel::OnDestroy() {
  // Gone without an answer (its parent went): the purchase must not wait for ever.
  task_.TrySetResult(PrePayResult{.PayWayOptionType = Option::Cancel});
}

}  // namespace Halvern::Module
