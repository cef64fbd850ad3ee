// The sandbox backend's routes: one table of what it answers (routes.cpp), and the mounting of
// a table on a cpp-httplib server. A new area of the backend adds its rows to SandboxRoutes.
//
//   httplib::Server server;
//   Sandbox::Mount(server, Sandbox::SandboxRoutes(), std::make_shared<Sandbox::SandboxState>(options));
//
// Handlers run on the server's worker threads; what they share sits in SandboxState.
#pragma once

#include <httplib.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "identity_check_store.h"
#include "mail_routes.h"
#include "pay_routes.h"

namespace Korvane::Sandbox {

struct SandboxOptions {
  // The folder the asset download root serves (the package builder's output).
  std::string www{};
  // The server's app version in the version map.
  std::string app_version = "0.5.3";
};

// What the handlers share: the options, and a lock for state later routes keep.
struct SandboxState {
  explicit SandboxState(SandboxOptions o) : options(std::move(o)) {}
  const SandboxOptions options;
  std::mutex lock;
  // The pay, mail and identity-check services' stores, which tests and the demo script.
  PayStore pay;
  MailStore mail;
  IdentityCheckStore identity;
};

struct Route {
  // "GET" or "POST".
  std::string method;
  // A cpp-httplib pattern (a regular expression over the path, or a path with :parameters).
  std::string pattern;
  std::function<void(SandboxState& state, const httplib::Request& request, httplib::Response& response)> handler;
};

// The path of the asset download root; the version map names it on the host the client asked.
inline constexpr const char* kDownloadRoot = "/cdn";
// The content host's holiday file, under its base path "/game".
inline constexpr const char* kHolidayFileRoute = "/game/RealNameVacation/VacationAndWorkdayConfig.data";

// Every route the sandbox serves.
std::vector<Route> SandboxRoutes();
// The game backend's other operations (game_routes.cpp), part of SandboxRoutes.
std::vector<Route> GameBackendRoutes();
// The pay service (pay_routes.cpp) with the demo's scripting routes, and the mail service
// (mail_routes.cpp); part of SandboxRoutes.
std::vector<Route> PayRoutes();
std::vector<Route> MailRoutes();
// The identity-check service and the holiday file (identity_routes.cpp), part of SandboxRoutes.
std::vector<Route> IdentityCheckRoutes();
// The pay pages of web-paid orders (web_pay_routes.cpp); part of SandboxRoutes.
std::vector<Route> WebPayRoutes();
// The agreement pages the consent window links to (agreement_pages.cpp), part of SandboxRoutes.
std::vector<Route> AgreementPageRoutes();

// Mounts routes on server; a handler that throws answers 500 with the message as text.
void Mount(httplib::Server& server, const std::vector<Route>& routes, std::shared_ptr<SandboxState> state);

}  // namespace Korvane::Sandbox
