/*
 * Shows one template in two forms: a list of pay-way buttons whose choice is returned as a task,
 * and a QR code view that polls until the order is paid. LaunchPanel attaches a completion source,
 * OnStart makes the buttons, a press stores its answer, and OnDestroy completes the task.
 * ShowQRCode attaches an agent instead; OnUpdate then drives Poll, and Report tells the agent's
 * hub the outcome. Both forms close through ScheduleClose, which puts the destruction off instead
 * of doing it inside the button callback.
 */
#include "payment/agents/pingxx_pay_way_panel.h"

#include <cmath>

#include "agent_hub/agent_hub.h"
#include "agent_hub/config/sdk_config_manager.h"
#include "agent_hub/graphics/qr_code_utils.h"
#include "agent_hub/screen_adapt/screen_adapt_component.h"
#include "payment/agents/pay_templates.h"
#include "payment/agents/pingxx_pay_agent.h"
#include "payment/agents/price_text.h"
#include "platform/async/main_thread.h"
#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/base/process_state.h"
#include "platform/base/text.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/ui/object_copy.h"
#include "platform/json/json.h"
#include "platform/ui/transform.h"

namespace Halvern::Module {

using Agent::BasePayAgent;
using PayWayOption = BasePayAgent::PayWayOptionType;
namespace UI = Platform::UI;

namespace {

// The answer of the pay-way view opened last. Each such panel also holds its own in answer_, so a
// newer view cannot cost an older one its result.
std::shared_ptr<Platform::TaskCompletionSource<PingXXPayWayPanel::PrePayResult>> open_task;

// Registers a callback that clears the two static values which outlive a panel, so no pending
// answer is carried over.
const bool registered = Platform::ProcessState::Register(
    "payment.pingxx_pay_way_panel",
    [] {
      open_task.reset();
      PingXXPayWayPanel::_prePayResult = {};
    },
    Platform::ProcessState::kFeatures);

PingXXPayWayPanel::PrePayResult ResultOf(const BasePayAgent::PingppExtra& extra, PayWayOption option) {
  return {.Extra = Platform::Json::Write(extra), .PayWayOptionType = option};
}

// The answer of a view left without a choice.
PingXXPayWayPanel::PrePayResult Preset() { return ResultOf({}, PayWayOption::Cancel); }

// The flags of the server's list: a JSON array of PingXXPayWay values, as numbers or names.
int32_t FlagsOfList(const std::string& json) {
  const Platform::Json::Document list = Platform::Json::ParseDocument(json);
  if (!list.is_array()) throw Platform::JsonSerializationException("The server's pay ways are no list.");
  // One bad entry discards the list as a whole. An empty list is readable and gives 0, which then
  // allows no pay way.
  int32_t flags = 0;
  for (const auto& item : list) {
    if (item.is_number_integer()) {
      // A value is a 32-bit flag set: anything wider is unreadable, never cut down.
      if (item.is_number_unsigned() ? item.get<uint64_t>() > static_cast<uint64_t>(INT32_MAX)
                                    : item.get<int64_t>() < INT32_MIN || item.get<int64_t>() > INT32_MAX)
        throw Platform::JsonSerializationException("A server pay way is beyond 32 bits.");
      // Entries are combined by OR: ["alipay", 1] becomes 2 | 1 = 3.
      flags |= static_cast<int32_t>(item.get<int64_t>());
    } else if (item.is_string() && PingXXPayWayPanel::channelList().contains(item.get<std::string>()) &&
               item.get<std::string>() != "qpay") {
      const std::string name = item.get<std::string>();
      flags |= name == "wxpay" ? 1 : name == "alipay" ? 2 : 8;
    } else {
      throw Platform::JsonSerializationException("The server's pay ways hold an unknown value.");
    }
  }
  return flags;
}

}  // namespace

// Shared by all panels and overwritten by each one's OnStart; the task gets its result from the
// panel's own answer_value_ instead.
PingXXPayWayPanel::PrePayResult PingXXPayWayPanel::_prePayResult{};

const std::shared_ptr<Platform::TaskCompletionSource<PingXXPayWayPanel::PrePayResult>>& PingXXPayWayPanel::_task() {
  return open_task;
}

// The key is the name a server list may use; the entry's last value is the channel put into the
// pre-pay extra. They differ for WeChat app pay, "wxpay" against "wx", and PingXXPayAgent compares
// with the channel.
const std::map<std::string, PayWayConfigInfo>& PingXXPayWayPanel::channelList() {
  static const std::map<std::string, PayWayConfigInfo> table = {
      {"alipay", PayWayConfigInfo("支付宝App支付", "icon_ali", "alipay")},
      {"wxpay", PayWayConfigInfo("微信App支付", "icon_wx", "wx")},
      {"wx_pub_qr", PayWayConfigInfo("微信扫码支付", "icon_wx_pub_qr", "wx_pub_qr")},
      {"qpay", PayWayConfigInfo("QQ钱包App支付", "icon_qq", "qpay")},
  };
  return table;
}

std::string PingXXPayWayPanel::HandlePriceText(int32_t price) { return "¥" + Config::FormatHundredths(price, "."); }

// ---- making the views ----

std::shared_ptr<PingXXPayWayPanel> PingXXPayWayPanel::Make(Platform::SceneObject* parentTransform) {
  (void)registered;
  auto object = UI::Instantiate(Agent::detail::LoadPayTemplate(PREFAB_PATH), parentTransform);
  return object->AddComponent<PingXXPayWayPanel>();
}

Platform::Task<PingXXPayWayPanel::PrePayResult> PingXXPayWayPanel::LaunchPanel(Platform::SceneObject* parentTransform,
                                                                            const std::string& supportPayWay) {
  auto answer = std::make_shared<Platform::TaskCompletionSource<PrePayResult>>();
  open_task = answer;
  try {
    auto panel = Make(parentTransform);
    // OnStart reads these fields and OnDestroy answers from them, so they are set right after the
    // component is added, with Cancel as the answer until a button is pressed.
    panel->answer_ = answer;
    panel->answer_value_ = Preset();
    panel->_overrideSupprotPayWay = supportPayWay;
  } catch (...) {
    // Without this, _task() would go on showing an answer that no view will give.
    open_task.reset();
    throw;
  }
  return answer->GetTask();
}

void PingXXPayWayPanel::ShowQRCode(const std::string& orderId, int32_t price, const std::string& qrCodeUrl,
                                   const std::shared_ptr<Agent::PingXXPayAgent>& agent,
                                   Platform::SceneObject* parentTransform) {
  // The id is parsed and the code drawn before Make, so an exception from either leaves no
  // half-filled panel on the canvas.
  const auto number = Platform::Text::ParseInteger<int64_t>(orderId);
  if (!number) throw Platform::FormatException("The order id is not a 64-bit integer.");
  auto code = QRCodeUtils::GenerateByMultiFormatWriter(qrCodeUrl, 256, 256, UI::Color::Black());
  auto panel = Make(parentTransform);
  panel->agent = agent;
  if (panel->m_ContentNode) panel->m_ContentNode->SetActive(false);
  if (panel->m_QRCodeNode) panel->m_QRCodeNode->SetActive(true);
  if (panel->m_QRCodeRawImage) panel->m_QRCodeRawImage->SetTexture(std::move(code));
  panel->orderId = *number;
  panel->_isShouldQueryOrder = true;
  if (panel->m_OrderInfoText) panel->m_OrderInfoText->SetText("订单号：" + orderId);
  if (panel->m_priceText) panel->m_priceText->SetText(HandlePriceText(price));
  // The confirm button and the end of polling are both timed from here.
  panel->startTime = Platform::Time::RealtimeSinceStartup();
}

void PingXXPayWayPanel::OnCreate() {
  auto& root = *Object();
  m_ContentNode = root.Find("ContentNode");
  m_CenterNode = root.Find("ContentNode/Scroll View/Viewport/Content/Center");
  m_QRCodeNode = root.Find("QRCodeNode");
  if (m_QRCodeNode) {
    if (auto* image = m_QRCodeNode->Find("QRCode")) m_QRCodeRawImage = image->GetComponent<UI::RawImage>();
    if (auto* text = m_QRCodeNode->Find("oderIdText")) m_OrderInfoText = text->GetComponent<UI::Text>();
    if (auto* text = m_QRCodeNode->Find("priceText")) m_priceText = text->GetComponent<UI::Text>();
  }
  // The panel keeps its size when the screen turns.
  screenAdaptComponent = root.GetComponentInChildren<ScreenAdaptComponent>(true);
  if (screenAdaptComponent) {
    screenAdaptComponent->scaleOfLandScape = UI::Vector3::One();
    screenAdaptComponent->scaleOfPortrait = UI::Vector3::One();
    screenAdaptComponent->onOrientationChange = [](Platform::ScreenOrientation) {};
  }
}

void PingXXPayWayPanel::OnStart() {
  _prePayResult = Preset();
  if (answer_) answer_value_ = _prePayResult;
  unit = m_CenterNode ? m_CenterNode->FindChild("UnitBtn") : nullptr;

  // Gives back a null button, with nothing bound, when the path or the component is missing. The
  // listener keeps only a weak reference, so a press cannot reach a destroyed panel.
  auto bind = [this](const char* path, std::function<void(PingXXPayWayPanel&)> action) {
    auto* node = Object()->Find(path);
    auto button = node ? node->GetComponent<UI::Button>() : nullptr;
    if (!button) return button;
    auto weak = std::weak_ptr<PingXXPayWayPanel>(std::static_pointer_cast<PingXXPayWayPanel>(shared_from_this()));
    button->OnClick().Add([weak, action = std::move(action)] {
      if (auto self = weak.lock(); self && self->IsAlive()) action(*self);
    });
    return button;
  };
  m_ConfirmBtn = bind("QRCodeNode/buttonConfirm", [](PingXXPayWayPanel& p) { p.Report(true); });
  m_CancelBtn = bind("QRCodeNode/buttonCancel", [](PingXXPayWayPanel& p) { p.Report(false); });
  bind("ContentNode/TopBar/BackButton", [](PingXXPayWayPanel& p) {
    p._pingppExtra = {.Channel = "", .ClientIp = ""};
    p.Answer(ResultOf(p._pingppExtra, PayWayOption::Cancel));
  });

  const int32_t allowed = AllowedPayWays();
  // This list, not the map, sets the order of the buttons. Each way is tested by its bit: with 3
  // allowed, 3 & 1 and 3 & 2 pass and 3 & 8 is 0, so no QR button is made.
  for (const auto& [flag, name] : {std::pair{PingXXPayWay::wxpay, "wxpay"}, std::pair{PingXXPayWay::alipay, "alipay"},
                                   std::pair{PingXXPayWay::wx_pub_qr, "wx_pub_qr"}})
    if (allowed & static_cast<int32_t>(flag)) MakeButton(channelList().at(name));
}

int32_t PingXXPayWayPanel::AllowedPayWays() const {
  // The last PingXXPayAgent entry that names "payway" decides. Parameter values are channel
  // settings: they stay out of the log.
  std::string value;
  try {
    if (auto config = Config::SdkConfigManager::gameConfig())
      for (const auto& entry : config->Distro.BuildConfig.payAgentConfigs)
        if (entry && entry->unityAgent == Config::UnityPayAgent::PingXXPayAgent)
          if (auto it = entry->sdkParams.find(std::string("payway")); it != entry->sdkParams.end()) value = it->second;
  } catch (const std::exception& error) {
    Platform::Log::Error(std::string("PingXX could not read the build configuration: ") + error.what());
  }
  if (value.empty()) {
    Platform::Log::Error("PingXX未配置需要支持的Payway,请在中台配置面板选择需要的PayWay");
    return 0;
  }
  if (value == "0") Platform::Log::Warning("PingXX配置中未选择任何支付方式，请检查是否正确");
  const auto flags = Platform::Text::ParseInteger<int32_t>(value);
  if (!flags) {
    Platform::Log::Error("PingXX的Payway配置不是十进制整数，不提供任何支付方式");
    return 0;
  }
  int32_t allowed = *flags;
  if (!_overrideSupprotPayWay.empty()) {
    try {
      // The server can only narrow the build's choice: 11 & 8 leaves 8, while a bit the build
      // lacks stays off. When the list is unreadable the assignment does not happen, and the
      // build's flags stand.
      allowed &= FlagsOfList(_overrideSupprotPayWay);
    } catch (const std::exception& error) {
      Platform::Log::Error(std::string("PingXX server pay ways unreadable: ") + error.what());
    }
  }
  return allowed;
}

void PingXXPayWayPanel::MakeButton(const PayWayConfigInfo& info) {
  // OnDestroy unloads only when atlas is set, so a panel that made no button unloads nothing.
  atlas = UI::SpriteAtlases::Load(kAtlasPath);
  if (!atlas) Platform::Log::Warning("路径ArtAsset/Atlas/PayWayAtlas下的图集资源不存在，请检查!!!!");
  if (!unit || !m_CenterNode) return;
  auto copy = UI::Instantiate(*unit, m_CenterNode);
  copy->SetActive(true);
  if (auto transform = copy->GetComponent<UI::Transform>()) transform->SetLocalScale(UI::Vector3::One());
  if (auto text = copy->GetComponentInChildren<UI::Text>(true)) text->SetText(info.Name);
  if (auto* icon = copy->Find("Icon"))
    if (auto image = icon->GetComponent<UI::Image>()) image->SetSprite(atlas ? atlas->GetSprite(info.spriteName).value_or("") : "");
  copy->SetName(info.Name);
  if (auto button = copy->GetComponent<UI::Button>()) {
    auto weak = std::weak_ptr<PingXXPayWayPanel>(std::static_pointer_cast<PingXXPayWayPanel>(shared_from_this()));
    button->OnClick().Add([weak, payWay = info.PayWay] {
      auto self = weak.lock();
      if (!self || !self->IsAlive()) return;
      self->_pingppExtra = {.Channel = payWay, .ClientIp = ""};
      self->Answer(ResultOf(self->_pingppExtra, PayWayOption::Select));
    });
  }
}

// ---- answering and closing ----

void PingXXPayWayPanel::Answer(PrePayResult result) {
  // Presses in the frame before the close all count; the last one is the answer.
  _prePayResult = result;
  answer_value_ = std::move(result);
  ScheduleClose();
}

void PingXXPayWayPanel::ScheduleClose() {
  // A press can come again before the close runs; the flag keeps it to one close.
  if (close_scheduled_) return;
  close_scheduled_ = true;
  // Polling ends now, not at the close, so an answer that arrives in between is dropped.
  _isShouldQueryOrder = false;
  Invoke([this] { CloseView(); }, 0, true);
}

void PingXXPayWayPanel::CloseView() { Platform::Engine::Destroy(Object()); }

void PingXXPayWayPanel::OnDestroy() {
  _isShouldQueryOrder = false;
  // Every pay-way view answers once, however it goes: with the choice made, else Cancel.
  if (answer_) {
    answer_->TrySetResult(answer_value_);
    // A newer view may have taken open_task over; only the panel whose answer it still is clears
    // it.
    if (open_task == answer_) open_task.reset();
  }
  if (atlas) UI::SpriteAtlases::Unload(kAtlasPath);
  atlas.reset();
}

// ---- the QR view ----

void PingXXPayWayPanel::OnUpdate() {
  if (_isShouldQueryOrder) Poll();
}

void PingXXPayWayPanel::Poll() {
  const double now = Platform::Time::RealtimeSinceStartup();
  // Zero means not yet started: the first poll sets the mark, so the first question waits its 3 s
  // as well.
  if (std::abs(lastRecordTime) < 0.000001) lastRecordTime = now;
  if (now - startTime >= timeToShowConfirmBtn && m_ConfirmBtn) m_ConfirmBtn->Object()->SetActive(true);
  // One question at a time: a slow answer must not overlap the next and report twice.
  if (query_in_flight_ || now - lastRecordTime <= 3 || now - startTime >= maxQueryTime) return;
  // Moved before the call, so when the hub gives no answer object the next try comes after another
  // 3 s, not on the next frame. It also makes the interval run from question to question: one
  // asked at 3.0 s allows the next just after 6.0 s.
  lastRecordTime = now;
  auto answer = AgentHub::Instance()->Callback().QueryOrder(orderId);
  if (!answer) return;
  // Set before the completion is attached and cleared in the posted step below; until then Poll
  // asks nothing more.
  query_in_flight_ = true;
  auto weak = std::weak_ptr<PingXXPayWayPanel>(std::static_pointer_cast<PingXXPayWayPanel>(shared_from_this()));
  answer->OnCompleted([weak, task = *answer] {
    // A failed or cancelled query counts as not paid and its result is not read, so polling goes
    // on.
    const bool paid = task.IsCompletedSuccessfully() && task.Result();
    // Panel state is touched only after this hop to the main thread, wherever the query completes.
    Platform::MainThread::Post([weak, paid] {
      auto self = weak.lock();
      if (!self || !self->IsAlive()) return;
      self->query_in_flight_ = false;
      // Answers that come after the view closed are dropped.
      if (paid && self->_isShouldQueryOrder) self->Report(true);
    });
  });
}

void PingXXPayWayPanel::Report(bool paid) {
  // The first outcome is final: a press after a paid answer, or a second press, must not report
  // again.
  if (close_scheduled_) return;
  // When the agent is gone nothing is reported, but the view still closes below.
  if (auto payAgent = agent.lock(); payAgent && payAgent->IsAlive()) {
    // The QR way has no callback text from the Java twin, so an empty one is converted, and a
    // blank ParamPay is used when that yields nothing.
    const Agent::ParamPay pay = payAgent->ConvertArgToPurchaseInfo("").value_or(Agent::ParamPay{});
    auto& callback = payAgent->Hub()->Callback();
    if (paid)
      callback.OnPaySuccess(pay, payAgent);
    else
      callback.OnPayCancel(pay, payAgent);
  }
  ScheduleClose();
}

}  // namespace Halvern::Module
