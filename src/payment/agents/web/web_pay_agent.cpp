#include "payment/agents/web/web_pay_agent.h"

#include "agent_hub/log/log_utils.h"
#include "payment/agents/web/pay_log_text.h"
#include "platform/base/errors.h"
#include "platform/engine/application.h"
#include "platform/http/uri.h"
#include "platform/json/json.h"

namespace Halvern::Agent {

void WebPayAgent::Init() {
  BasePayAgent::Init();
  recvSdkInitSuccess("");
}

void WebPayAgent::ReportFailure(const std::string& orderId, const std::string& productId) {
  Hub()->Callback().OnPayFail(ParamPay{.orderId = orderId, .productId = productId, .extra = kRedirectError},
                              Self<BasePayAgent>());
}

void WebPayAgent::callPay(const std::string& orderId, const std::string& productId, const std::string&, int32_t,
                          const std::string& extra) {
  LogUtils::ShowLog(Tag(), "callPay Extra:" + WithoutSecrets(extra));
  if (extra.empty()) {
    LogUtils::ShowLog(Tag(), "服务器返回的重定向URL为空！！！");
    return ReportFailure(orderId, productId);
  }
  std::string url;
  try {
    Platform::Json::Document document = Platform::Json::ParseDocument(extra);
    if (!document.is_object()) throw Platform::JsonReaderException("The pay extra is no JSON object.");
    url = Platform::Json::MemberText(document, "redirectUrl");
  } catch (const std::exception& e) {
    ReportFailure(orderId, productId);
    LogUtils::ShowLog(Tag(), std::string("解析extra出错:") + e.what());
    return;
  }
  LogUtils::ShowLog(Tag(), "redirectUrl: " + WithoutSecrets(url));
  // Only a web page is opened: the address comes from the server, and the browser would open
  // anything it is given (intents, files, scripts).
  if (!Platform::Http::IsWebAddress(url)) {
    LogUtils::ShowLog(Tag(), "the redirectUrl is no http(s) web page; nothing is opened");
    return ReportFailure(orderId, productId);
  }
  // A user name or password in the address is nobody's business but the page's: not sent on.
  Platform::Application::OpenURL(WithoutUserInfo(url));
}

void WebPayAgent::callConfirmPaySuccess(const std::string& thirdPartyOrderId) {
  LogUtils::ShowLog(Tag(), "callConfirmPaySuccess Extra:" + thirdPartyOrderId + " ");
}

std::optional<ParamPay> PayerMaxPayAgent::ConvertArgToPurchaseInfo(const std::string&) { return std::nullopt; }

std::optional<ParamPay> VvAgent::ConvertArgToPurchaseInfo(const std::string& arg) {
  LogUtils::ShowLog(Tag(), "ConvertArgToPurchaseInfo:" + WithoutSecrets(arg));
  return ParamPay{};
}

}  // namespace Halvern::Agent
