// sandbox-backend: a stand-in for the maker's servers on loopback, for the demo and the
// end-to-end test. It answers what the boot asks:
//
//   POST /Distro/Setting          the distro's settings (everyone may sign in and register)
//   POST /App/CheckAppVersion     the version map: the download root and the server's app version
//   GET  /cdn/<file>              the asset download root: the files of --www
//
//   sandbox-backend --www build/demo/www [--port 0] [--port-file path] [--app-version 0.5.3]
//
// It listens on 127.0.0.1 only; port 0 takes a free one, written to --port-file once it listens
// (and printed). It stops on SIGINT or SIGTERM. Each request is printed as one line.
#include <httplib.h>

#include <csignal>
#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets/asset_settings.h"
#include "platform/base/files.h"

namespace {

httplib::Server* running = nullptr;

void Stop(int) {
  if (running) running->stop();
}

int Usage() {
  std::cerr << "usage: sandbox-backend --www <folder> [--port <n>] [--port-file <path>] [--app-version <v>]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, std::string> options{{"port", "0"}, {"app-version", "0.5.3"}};
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string key = argv[i];
    if (!key.starts_with("--")) return Usage();
    options[key.substr(2)] = argv[i + 1];
  }
  if (argc % 2 == 0 || !options.contains("www")) return Usage();
  const std::string www = options["www"];

  httplib::Server server;
  server.set_tcp_nodelay(true);
  std::mutex out;
  server.set_logger([&](const httplib::Request& request, const httplib::Response& response) {
    std::lock_guard lock(out);
    std::cout << "[sandbox] " << request.method << " " << request.path << " " << response.status << std::endl;
  });

  int port = 0;
  server.Post("/Distro/Setting", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(R"({"allowLogin":true,"allowNewPlayer":true})", "application/json");
  });
  server.Post("/App/CheckAppVersion", [&](const httplib::Request&, httplib::Response& response) {
    nlohmann::json reply{{"netPath",
                          {{"AndroidBundlePath", "http://127.0.0.1:" + std::to_string(port) + "/cdn"},
                           {"appVersion", options["app-version"]}}}};
    response.set_content(reply.dump(), "application/json");
  });
  server.Get(R"(/cdn/([^/]+))", [&](const httplib::Request& request, httplib::Response& response) {
    const std::string name = request.matches[1];
    const std::string path = www + "/" + name;
    if (!Platform::Assets::IsSafeFileName(name) || !std::filesystem::is_regular_file(path)) {
      response.status = 404;
      return;
    }
    response.set_content(Platform::Files::ReadAll(path), "application/octet-stream");
  });

  int wanted = std::stoi(options["port"]);
  port = wanted == 0 ? server.bind_to_any_port("127.0.0.1") : (server.bind_to_port("127.0.0.1", wanted) ? wanted : -1);
  if (port <= 0) {
    std::cerr << "sandbox-backend: cannot listen on 127.0.0.1:" << options["port"] << "\n";
    return 1;
  }
  running = &server;
  std::signal(SIGINT, Stop);
  std::signal(SIGTERM, Stop);
  std::cout << "[sandbox] listening on http://127.0.0.1:" << port << " (download root /cdn from " << www << ")"
            << std::endl;
  if (options.contains("port-file")) Platform::Files::WriteAtomic(options["port-file"], std::to_string(port) + "\n");
  server.listen_after_bind();
  return 0;
}
