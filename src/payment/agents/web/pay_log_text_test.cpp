#include <gtest/gtest.h>

#include "payment/agents/web/pay_log_text.h"

namespace Halvern::Agent {
namespace {

TEST(PayLogText, SecretsLeaveEveryFormOfPayTextBeforeItIsLogged) {
  struct Case {
    const char* text;
    const char* logged;
  };
  const Case cases[] = {
      {R"({"orderId":"7","purchaseToken":"T1"})", R"({"orderId":"7"})"},
      // Names in any letter case, at any depth.
      {R"({"PurchaseToken":"T1","a":[{"receipt":"R","access_token":"A","Password":"P","n":1}]})", R"({"a":[{"n":1}]})"},
      // A Google Play extra: JSON inside a string member, and a ';'-joined text inside one.
      {R"({"orderId":"7","extra":"{\"purchaseToken\":\"T1\",\"sku\":\"gem\"}"})",
       R"({"orderId":"7","extra":"{\"sku\":\"gem\"}"})"},
      {R"({"extra":"7;gem;{\"PurchaseToken\":\"T1\"}"})", R"({"extra":"7;gem;{}"})"},
      // A pay callback: order, product, then the channel's extra, ';' and all.
      {R"(7;gem_60;{"note":"a;b","purchaseToken":"T1"})", R"(7;gem_60;{"note":"a;b"})"},
      {"7;gem_60;T1-raw-token", "7;gem_60;***"},
      {"7;gem_60;", "7;gem_60;"},
      // Names that hold a secret word anywhere.
      {R"({"receiptData":"R","userPassword":"P","idToken":"I","sku":"gem"})", R"({"sku":"gem"})"},
      // Pay texts that do not read as JSON: only their length is logged.
      {R"({"orderId":"7","purchaseToken":"T1)", "(not JSON, 34 bytes)"},
      {R"({"purchaseToken":"T1"} and more)", "(not JSON, 31 bytes)"},
      {"\xEF\xBB\xBF{\"purchaseToken\":\"T1\"}", "(not JSON, 25 bytes)"},
      {R"([{"receipt":"R")", "(not JSON, 15 bytes)"},
      {R"("purchaseToken":"T1")", "(not JSON, 20 bytes)"},
      {R"({"a":1;"purchaseToken":"T1"})", "(not JSON, 28 bytes)"},
      {R"(7;{"purchaseToken":"T1"})", "(not JSON, 24 bytes)"},
      {R"({"extra":"{\"purchaseToken\":\"T1"})", R"x({"extra":"(not JSON, 20 bytes)"})x"},
      {"https://[::1]:8443/p?session=s", "https://[::1]:8443/p"},
      {"PurchaseToken=T1;orderId=7", "PurchaseToken=***;orderId=7"},
      // URLs: user-info everywhere, query and fragment of web pages.
      {"open https://user:pw@pay.example/p?session=s3cret#top now", "open https://pay.example/p now"},
      {R"({"redirectUrl":"https://u@pay.example:8443/p?x=1"})", R"({"redirectUrl":"https://pay.example:8443/p"})"},
      {"weixin://wxpay@pay/bizpayurl", "weixin://pay/bizpayurl"},
      {"mail me at a@b.example", "mail me at a@b.example"},
      {"plain text", "plain text"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(WithoutSecrets(c.text), c.logged) << c.text;
  EXPECT_EQ(WithoutUserInfo("https://user:pw@pay.example/p?session=s"), "https://pay.example/p?session=s");
}

}  // namespace
}  // namespace Halvern::Agent
