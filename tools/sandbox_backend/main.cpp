// sandbox-backend: the maker's servers on loopback, for the demo (routes.cpp lists what it
// answers: the distro settings, the version check, the asset download root).
//
//   sandbox-backend --www build/demo/www [--port 0] [--port-file path] [--app-version 0.5.3]
//
// It listens on 127.0.0.1 only; port 0 takes a free one, written to --port-file once it listens
// (and printed). It stops on SIGINT or SIGTERM. Each request is printed as one line.
#include <csignal>
#include <iostream>
#include <map>
#include <mutex>
#include <string>

#include "platform/base/files.h"
#include "sandbox_server.h"

namespace {

Korvane::Sandbox::SandboxServer* running = nullptr;

void Stop(int) {
  if (running) running->Stop();
}

int Usage() {
  std::cerr << "usage: sandbox-backend --www <folder> [--port <n>] [--port-file <path>] [--app-version <v>]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, std::string> options{{"port", "0"}, {"app-version", "0.5.3"}};
  if (argc % 2 == 0) return Usage();
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string key = argv[i];
    if (!key.starts_with("--")) return Usage();
    options[key.substr(2)] = argv[i + 1];
  }
  if (!options.contains("www")) return Usage();

  try {
    std::mutex out;
    Korvane::Sandbox::SandboxServer server({.www = options["www"], .app_version = options["app-version"]},
                                           [&](const std::string& line) {
                                             std::lock_guard lock(out);
                                             std::cout << "[sandbox] " << line << std::endl;
                                           });
    int port = server.Bind(std::stoi(options["port"]));
    running = &server;
    std::signal(SIGINT, Stop);
    std::signal(SIGTERM, Stop);
    std::cout << "[sandbox] listening on " << server.BaseUrl() << " (download root "
              << Korvane::Sandbox::kDownloadRoot << " from " << options["www"] << ")" << std::endl;
    if (options.contains("port-file")) Platform::Files::WriteAtomic(options["port-file"], std::to_string(port) + "\n");
    server.Run();
    running = nullptr;
  } catch (const std::exception& e) {
    std::cerr << "sandbox-backend: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
