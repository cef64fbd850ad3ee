// The pay agent of builds that sell through the Ping++ aggregator. Before each order the player
// picks a pay way on the pay-way panel (PingXXPayWayPanel): WeChat app pay, Alipay app pay or
// WeChat QR pay; the choice goes with the order request as the pre-pay extra
// {"Channel": pay way, "ClientIp": ""}, and the pay service answers with a Ping++ charge in the
// order's extra.
//
//   auto choice = agent->callPrePayInfo(info);   // the panel; Cancel when the player backs out
//   agent->callPay(orderId, productId, name, price, orderExtra);
//
// App pay ways are paid by the Java twin like any Android pay agent. The QR way is paid here:
// the panel shows the QR code of the charge's "charge_essentials.credential.wx_pub_qr" URL and
// asks the payment feature (onQueryOrder) every 3 s whether the order is paid. An order extra
// without that URL reports Fail ("Get wx_pub_qr url error"; "Get redirectUrl error" when the
// extra is empty or unreadable).
//
// A WeChat app-pay cancel is held: the player is asked whether the payment went through ("确认支付")
// and the answer reports success or the cancel; a success callback meanwhile reports success and
// closes the question.
//
// Main thread only.
#pragma once

#include <memory>
#include <string>

#include "agent_hub/agents/android_pay_agent.h"
#include "agent_hub/ui/vex_pop_window_view.h"

namespace Halvern::Agent {

class PingXXPayAgent : public AndroidPayAgent {
 public:
  static constexpr const char* LogTag = "[中台] PingXXPayAgent";

  // The QR way, or the Java twin's callPay for the app ways.
  void callPay(const std::string& orderId, const std::string& productId, const std::string& productName,
               int32_t price, const std::string& extra) override;
  // The player's choice on the pay-way panel, answered when the panel closes.
  Platform::Task<PrePayResult> callPrePayInfo(const PrePayExtraInfo& info) override;
  // Reports success; closes the open payment question.
  void recvPaySuccess(const std::string& text) override;
  // Reports the cancel, but for WeChat app pay, where the player is asked first.
  void recvPayCancel(const std::string& text) override;
  // The server's allowed pay ways: a JSON list of PingXXPayWay values.
  void callSetExtra(const std::string& extra) override;

  std::string _supportPayWay{};
  // The Ping++ channel of the current purchase; empty until chosen.
  std::string _currentPayWay{};
  // The payment question while it is open.
  std::shared_ptr<Korvane::Common::UI::VexPopWindowView> _currentPopWindow;

 private:
  void PayByQrCode(const std::string& orderId, const std::string& productId, int32_t price, const std::string& extra);
  void ReportQrFailure(const std::string& orderId, const std::string& productId, const std::string& why);
};

}  // namespace Halvern::Agent
