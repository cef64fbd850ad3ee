// The panel on which the player picks the pay way of one purchase, made from the UI template
// "Prefabs/GlobalAggregationPayWayPanel" under a parent (the SDK canvas) with this behaviour
// added:
//
//   auto choice = co_await GlobalAggregationPayWayPanel::LaunchPanel(agent, {PayerMax, GooglePlay},
//                                                                    {.SkuId = sku}, canvas->Object());
//   // a pay button: {"sku_id": that pay way's SKU} and Select, the agent's pay type set;
//   // the close button: no extra and Cancel
//
// The template's parts: "content/closeBtn" and the pay buttons "content/Panel/GPPay"
// (GooglePlay), "content/Panel/VVPay" (Vv) and "content/Panel/Payermax" (PayerMax); only the
// buttons of the offered pay types show. A button answers the panel's task once and destroys
// the panel; a panel that goes away unanswered (its parent destroyed) answers Cancel.
//
// One panel is open at a time: launching one closes the open one first, whose task then ends
// cancelled, so an older panel can never answer a newer purchase. Failures reach the task: a
// missing parent (ArgumentNullException), a missing template (ArgumentException) or part
// (NullReferenceException), and nothing of the panel remains. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "agent_hub/agents/base_pay_agent.h"
#include "platform/async/task.h"
#include "platform/engine/scene_object.h"

namespace Platform::UI {
class Button;
}

namespace Halvern::Agent {
class GlobalAggregationAgent;
}

namespace Halvern::Module {

class GlobalAggregationPayWayPanel : public Platform::Component {
 public:
  using PrePayResult = Agent::BasePayAgent::PrePayResult;
  static constexpr const char* PREFAB_PATH = "Prefabs/GlobalAggregationPayWayPanel";

  static Platform::Task<PrePayResult> LaunchPanel(std::shared_ptr<Agent::GlobalAggregationAgent> agent,
                                                  std::vector<Agent::SkuPayType> supportedPayTypes,
                                                  Agent::PrePayExtraInfo extraInfo,
                                                  Platform::SceneObject* parentTransform);

  std::shared_ptr<Platform::UI::Button> _buttonClose;
  std::shared_ptr<Platform::UI::Button> _buttonGpPay;
  std::shared_ptr<Platform::UI::Button> _buttonVv;
  std::shared_ptr<Platform::UI::Button> _buttonPayermax;
  std::vector<Agent::SkuPayType> _supportedPayTypes{};
  std::weak_ptr<Agent::GlobalAggregationAgent> _agent;
  Agent::PrePayExtraInfo _extraInfo{};

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  void PayWith(Agent::SkuPayType payType);
  void Close();
  // Answers this panel's task unless it has its answer, then destroys the panel.
  void Answer(PrePayResult result);

  std::exception_ptr missing_part_;
  Platform::TaskCompletionSource<PrePayResult> task_;
};

namespace detail {
// Generated from templates/: the pay-way panel's template.
void RegisterPayWayTemplates();
}  // namespace detail

}  // namespace Halvern::Module
