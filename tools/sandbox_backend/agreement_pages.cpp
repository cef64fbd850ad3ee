// The agreement pages the consent window links to: small static pages of the maker's
// agreements.
#include <map>
#include <string>

#include "routes.h"

namespace Korvane::Sandbox {
namespace {

struct Page {
  const char* title;
  const char* body;
};

const std::map<std::string, Page>& Pages() {
  static const std::map<std::string, Page> pages = {
      {"user", {"用户协议", "欢迎使用本游戏。注册或登录即表示您同意遵守本协议，请文明游戏，保护好您的账号。"}},
      {"privacy", {"隐私政策", "我们仅在提供游戏服务所必需的范围内收集设备与账号信息，并采取加密等措施保护您的个人信息。"}},
      {"children", {"儿童隐私保护指引", "未满十四周岁的未成年人应在监护人的陪同下阅读本指引，并在取得监护人同意后使用本游戏。"}},
  };
  return pages;
}

void Agreement(SandboxState&, const httplib::Request& request, httplib::Response& response) {
  auto it = Pages().find(request.matches[1]);
  if (it == Pages().end()) {
    response.status = 404;
    return;
  }
  const std::string title = it->second.title;
  response.set_content(
      "<!doctype html><html lang=zh><head><meta charset=utf-8><title>" + title +
          "</title><style>body{font-family:sans-serif;margin:0;background:#f4f1ea;color:#222}"
          "header{background:#2b4c7e;color:#fff;padding:48px 40px;font-size:44px}"
          "main{padding:40px;font-size:32px;line-height:1.6}</style></head><body><header>" + title +
          "</header><main><p>" + it->second.body + "</p><p>Sablewick · 示例服务</p></main></body></html>",
      "text/html; charset=utf-8");
}

}  // namespace

std::vector<Route> AgreementPageRoutes() { return {{"GET", "/agreements/([a-z]+)\\.html", Agreement}}; }

}  // namespace Korvane::Sandbox
