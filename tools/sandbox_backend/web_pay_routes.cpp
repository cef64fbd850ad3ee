// The web pay pages of the sandbox's pay service: what a player's browser shows for an order of
// a web-paid SKU (pay_routes.h). The page of an order, with its session, shows the order and a
// pay button; pressing it pays the order as the web pay service's notification would.
//
//   GET  /Sandbox/WebPay/<order id>?session=<secret>       the page
//   POST /Sandbox/WebPay/<order id>/Pay?session=<secret>   the button: the order is Paid, with
//                                                          the channel order id "WEB-<order id>"
// An unknown order or a wrong session is 404; an order that is not waiting for payment 409.
#include <string>

#include "routes.h"

namespace Korvane::Sandbox {
namespace {

// The order of the page asked for, when the session is its own.
std::optional<SandboxOrder> PageOrder(SandboxState& state, const httplib::Request& request) {
  int64_t id = 0;
  try {
    id = std::stoll(request.matches[1]);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  auto order = state.pay.Order(id);
  if (!order || !order->web_pay_session || request.get_param_value("session") != *order->web_pay_session)
    return std::nullopt;
  return order;
}

void Html(httplib::Response& response, int status, const std::string& body) {
  response.status = status;
  response.set_content("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Sandbox pay</title></head><body>" +
                           body + "</body></html>",
                       "text/html; charset=utf-8");
}

void Page(SandboxState& state, const httplib::Request& request, httplib::Response& response) {
  auto order = PageOrder(state, request);
  if (!order) return Html(response, 404, "<p id=\"status\">No such payment.</p>");
  const std::string id = std::to_string(order->id);
  const std::string amount = std::to_string(order->charged / 100) + "." + std::to_string(order->charged % 100 / 10) +
                             std::to_string(order->charged % 10);
  Html(response, 200,
       "<h1>" + order->sku_name + "</h1><p id=\"amount\">" + amount + " " + order->currency +
           "</p><form method=\"post\" action=\"/Sandbox/WebPay/" + id + "/Pay?session=" + *order->web_pay_session +
           "\"><button id=\"pay\" type=\"submit\">Pay</button></form>");
}

void Pay(SandboxState& state, const httplib::Request& request, httplib::Response& response) {
  auto order = PageOrder(state, request);
  if (!order) return Html(response, 404, "<p id=\"status\">No such payment.</p>");
  if (!state.pay.MarkPaid(order->id, "WEB-" + std::to_string(order->id)))
    return Html(response, 409, "<p id=\"status\">This order is not waiting for payment.</p>");
  Html(response, 200, "<p id=\"status\">Paid. You may go back to the game.</p>");
}

}  // namespace

std::vector<Route> WebPayRoutes() {
  return {
      {"GET", R"(/Sandbox/WebPay/(\d+))", Page},
      {"POST", R"(/Sandbox/WebPay/(\d+)/Pay)", Pay},
  };
}

}  // namespace Korvane::Sandbox
