#include "routes.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/assets/asset_settings.h"
#include "platform/base/files.h"

namespace Korvane::Sandbox {
namespace {

void Json(httplib::Response& response, const nlohmann::json& body) {
  response.set_content(body.dump(), "application/json; charset=utf-8");
}

// ---- the service core ----

// Everyone may sign in and register.
void DistroSetting(SandboxState&, const httplib::Request&, httplib::Response& response) {
  Json(response, {{"allowLogin", true}, {"allowNewPlayer", true}});
}

// ---- the game backend's "App" area ----

// The version map: the download root on the host and port the client reached us by, and the
// server's app version.
void CheckAppVersion(SandboxState& state, const httplib::Request& request, httplib::Response& response) {
  std::string host = request.get_header_value("Host");
  if (host.empty()) host = "127.0.0.1:" + std::to_string(request.local_port);
  Json(response, {{"netPath",
                   {{"AndroidBundlePath", "http://" + host + kDownloadRoot},
                    {"appVersion", state.options.app_version}}}});
}

// ---- the asset download root ----

// A file of the package builder's output; any other name is not found.
void DownloadFile(SandboxState& state, const httplib::Request& request, httplib::Response& response) {
  const std::string name = request.matches[1];
  const std::string path = state.options.www + "/" + name;
  if (!Platform::Assets::IsSafeFileName(name) || !std::filesystem::is_regular_file(path)) {
    response.status = 404;
    return;
  }
  response.set_content(Platform::Files::ReadAll(path), "application/octet-stream");
}

}  // namespace

std::vector<Route> SandboxRoutes() {
  std::vector<Route> routes = {
      {"POST", "/Distro/Setting", DistroSetting},
      {"POST", "/App/CheckAppVersion", CheckAppVersion},
      {"GET", std::string(kDownloadRoot) + "/([^/]+)", DownloadFile},
  };
  for (auto& route : GameBackendRoutes()) routes.push_back(std::move(route));
  for (auto& route : PayRoutes()) routes.push_back(std::move(route));
  for (auto& route : MailRoutes()) routes.push_back(std::move(route));
  for (auto& route : IdentityCheckRoutes()) routes.push_back(std::move(route));
  for (auto& route : WebPayRoutes()) routes.push_back(std::move(route));
  for (auto& route : AgreementPageRoutes()) routes.push_back(std::move(route));
  return routes;
}

void Mount(httplib::Server& server, const std::vector<Route>& routes, std::shared_ptr<SandboxState> state) {
  for (const auto& route : routes) {
    httplib::Server::Handler handler = [state, run = route.handler](const httplib::Request& request,
                                                                    httplib::Response& response) {
      try {
        run(*state, request, response);
      } catch (const std::exception& e) {
        response.status = 500;
        response.set_content(e.what(), "text/plain; charset=utf-8");
      }
    };
    if (route.method == "GET") server.Get(route.pattern, std::move(handler));
    else if (route.method == "POST") server.Post(route.pattern, std::move(handler));
    else throw std::invalid_argument("The sandbox serves GET and POST only: " + route.method);
  }
}

}  // namespace Korvane::Sandbox
