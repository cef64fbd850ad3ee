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
  // English, so the demo's screenshot reads on a machine without CJK fonts.
  static const std::map<std::string, Page> pages = {
      {"user", {"User Agreement", "Welcome to Sablewick. By signing in you agree to play fair and to keep your account safe."}},
      {"privacy", {"Privacy Policy", "We collect only the device and account data the game service needs, and we protect it."}},
      {"children", {"Children's Privacy", "Players under 14 read this guide with a guardian and play with the guardian's consent."}},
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
      "<!doctype html><html lang=en><head><meta charset=utf-8><title>" + title +
          "</title><style>body{font-family:sans-serif;margin:0;background:#f4f1ea;color:#222}"
          "header{background:#2b4c7e;color:#fff;padding:48px 40px;font-size:44px}"
          "main{padding:40px;font-size:32px;line-height:1.6}</style></head><body><header>" + title +
          "</header><main><p>" + it->second.body + "</p><p>Sablewick sandbox service</p></main></body></html>",
      "text/html; charset=utf-8");
}

}  // namespace

std::vector<Route> AgreementPageRoutes() { return {{"GET", "/agreements/([a-z]+)\\.html", Agreement}}; }

}  // namespace Korvane::Sandbox
