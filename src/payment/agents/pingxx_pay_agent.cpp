/*
 * Carries a Ping++ purchase through its two steps. callPrePayInfo opens the pay-way panel and
 * stores the chosen channel in _currentPayWay; callPay later reads it to choose between the QR
 * view and the Java twin, and recvPayCancel reads it to decide whether to ask the player first.
 * The pre-pay step therefore has to finish before callPay, and the channel stays set until the
 * next pre-pay step clears it.
 */
#include "payment/agents/pingxx_pay_agent.h"

#include "agent_hub/log/log_utils.h"
#include "agent_hub/ui/common_ui_utils.h"
#include "payment/agents/pingxx_pay_way_panel.h"
#include "payment/agents/web/pay_log_text.h"
#include "platform/base/log.h"
#include "platform/json/json.h"

namespace Halvern::Agent {

namespace {

using Korvane::Common::UI::CommonUIUtils;

// The pay URL of a QR charge: charge_essentials.credential.wx_pub_qr, as text; empty when a
// member on the way is missing. JsonException for an extra that is no JSON object.
std::string QrCodeUrlOf(const std::string& extra) {
  const Platform::Json::Document document = Platform::Json::ParseDocument(extra);
  if (!document.is_object()) throw Platform::JsonSerializationException("The order extra is no JSON object.");
  const Platform::Json::Document* node = &document;
  // Walks down one level per name. A missing or null member, or a parent that is no object, ends
  // in an empty URL instead of an exception, so PayByQrCode can report the two cases apart.
  for (const char* member : {"charge_essentials", "credential", "wx_pub_qr"}) {
    if (!node->is_object()) return {};
    auto it = node->find(member);
    if (it == node->end() || it->is_null()) return {};
    node = &*it;
  }
  return node->is_string() ? node->get<std::string>() : Platform::Json::Dump(*node);
}

}  // namespace

void PingXXPayAgent::callSetExtra(const std::string& extra) {
  AndroidPayAgent::callSetExtra(extra);
  // Kept as raw text; the panel parses it when it starts.
  _supportPayWay = extra;
}

Platform::Task<BasePayAgent::PrePayResult> PingXXPayAgent::callPrePayInfo(const PrePayExtraInfo&) {
  // Cleared before the panel opens, so a cancelled choice cannot leave the previous channel behind
  // for callPay.
  _currentPayWay.clear();
  std::weak_ptr<PingXXPayAgent> weak = Self<PingXXPayAgent>();
  PrePayResult answer =
      co_await Module::PingXXPayWayPanel::LaunchPanel(CommonUIUtils::GetSDKCanvas()->Object(), _supportPayWay);
  // The agent may go away while the panel is open; the caller still gets the answer then, only the
  // channel is not stored.
  auto self = weak.lock();
  if (self && answer.PayWayOptionType == PayWayOptionType::Select) {
    try {
      self->_currentPayWay = Platform::Json::Parse<PingppExtra>(answer.Extra.value_or("")).Channel.value_or("");
    } catch (const std::exception& error) {
      Platform::Log::Error(std::string("PingXXPayAgent.GetPayWay error:") + error.what());
    }
  }
  co_return answer;
}

void PingXXPayAgent::callPay(const std::string& orderId, const std::string& productId, const std::string& productName,
                             int32_t price, const std::string& extra) {
  // Only the QR channel is paid in this class; an empty channel also goes to the Java twin.
  if (_currentPayWay == "wx_pub_qr") {
    PayByQrCode(orderId, productId, price, extra);
    return;
  }
  AndroidPayAgent::callPay(orderId, productId, productName, price, extra);
}

void PingXXPayAgent::ReportQrFailure(const std::string& orderId, const std::string& productId, const std::string& why) {
  Hub()->Callback().OnPay(ParamPay{.orderId = orderId, .productId = productId, .extra = why}, PayState::Fail,
                          Self<BasePayAgent>());
}

void PingXXPayAgent::PayByQrCode(const std::string& orderId, const std::string& productId, int32_t price,
                                 const std::string& extra) {
  LogUtils::ShowLog(LogTag, "callPay Extra:" + WithoutSecrets(extra));
  if (extra.empty()) {
    LogUtils::ShowLog(LogTag, "服务器返回的重定向URL为空！！！");
    ReportQrFailure(orderId, productId, "Get redirectUrl error");
    return;
  }
  try {
    const std::string url = QrCodeUrlOf(extra);
    LogUtils::ShowLog(LogTag, "wx_pub_qr: " + WithoutSecrets(url));
    if (url.empty()) {
      ReportQrFailure(orderId, productId, "Get wx_pub_qr url error");
      LogUtils::ShowLog(LogTag, "解析ewx_pub_qr url出错");
      return;
    }
    // This throws too, for an order id that is no 64-bit integer, and ends in the same "Get
    // redirectUrl error" report as an unreadable extra.
    Module::PingXXPayWayPanel::ShowQRCode(orderId, price, url, Self<PingXXPayAgent>(),
                                          CommonUIUtils::GetSDKCanvas()->Object());
  } catch (const std::exception& error) {
    ReportQrFailure(orderId, productId, "Get redirectUrl error");
    LogUtils::ShowLog(LogTag, std::string("解析extra出错:") + error.what());
  }
}

void PingXXPayAgent::recvPayCancel(const std::string& text) {
  Platform::Log::Info("PingxxPayAgent.recvPayCancel: " + WithoutSecrets(text));
  if (_currentPayWay != "wx") {
    AndroidPayAgent::recvPayCancel(text);
    return;
  }
  // WeChat tells a cancel also after some payments went through: the player says which.
  Platform::Log::Info("PingxxPayAgent.recvPayCancel: hold cancel event for wx pay,and show confirm dialog");
  std::weak_ptr<PingXXPayAgent> weak = Self<PingXXPayAgent>();
  _currentPopWindow = CommonUIUtils::ShowWindowTwoButton(
      "确认支付", "是否已经完成支付？", "已完成", "未完成",
      [weak, text] {
        Platform::Log::Info("Click confirm pay button");
        if (auto self = weak.lock(); self && self->IsAlive()) self->AndroidPayAgent::recvPaySuccess(text);
      },
      [weak, text] {
        // Calling the override here would find "wx" still set and open the question again, so the
        // base version is named.
        Platform::Log::Info("Click cancel pay button");
        if (auto self = weak.lock(); self && self->IsAlive()) self->AndroidPayAgent::recvPayCancel(text);
      });
}

void PingXXPayAgent::recvPaySuccess(const std::string& text) {
  // Success is reported first; closing the question afterwards takes away the buttons that could
  // add a second report.
  AndroidPayAgent::recvPaySuccess(text);
  if (_currentPopWindow && _currentPopWindow->IsAlive() && _currentPopWindow->Object()->ActiveInHierarchy()) {
    Platform::Log::Info("PingxxPayAgent.recvPaySuccess: close confirm dialog");
    _currentPopWindow->Close();
  }
  _currentPopWindow.reset();
}

}  // namespace Halvern::Agent
