// korvane-demo: boots the client headless against the sandbox backend and prints the trace.
//
//   korvane-demo --data build/demo/device --backend-port 40123 [--broker-port 1883] [--manifest-key <hex>]
//                [--privacy privacy.json [--screenshot agreement.png]] [--account-window no] [--seconds 120]
//
// The device folder holds streaming/distroConfig.bytes (the distro configuration); the packages'
// public key is the build setting unless --manifest-key gives one. With --privacy the fake
// Android side hands the consent flow that agreements document, the boot shows the consent
// window and the player accepts it, after opening one agreement in the headless browser (its
// screenshot saved where --screenshot says). Exit code 0 when the start scene opened, the game
// logic runs in it, the player's data arrived and a phone account was registered and signed in
// through the account window; 1 when the boot ended anywhere else or ran out of time, 2 for a
// wrong command.
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <map>
#include <string>

#include "account_window_tour.h"
#include "demo_client.h"
#include "purchase_tour.h"
#include "facade/korvane_service.h"
#include "launcher/get_asset_bundle_new.h"
#include "platform/base/files.h"
#include "platform/engine/engine.h"

namespace {

int Usage() {
  std::cerr << "usage: korvane-demo --data <folder> --backend-port <port> [--broker-port <port>] [--manifest-key <hex>]"
               " [--privacy <file> [--screenshot <png>]] [--account-window no] [--seconds <n>]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, std::string> options{{"seconds", "120"}};
  if (argc % 2 == 0) return Usage();
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string key = argv[i];
    if (!key.starts_with("--")) return Usage();
    options[key.substr(2)] = argv[i + 1];
  }
  if (!options.contains("data") || !options.contains("backend-port")) return Usage();

  using namespace Korvane;
  try {
    Demo::PrepareDemo({.data_folder = options["data"],
                       .backend_port = std::stoi(options["backend-port"]),
                       .broker_port = options.contains("broker-port") ? std::stoi(options["broker-port"]) : 0,
                       .manifest_key = options["manifest-key"],
                       .privacy_document = options.contains("privacy") ? Platform::Files::ReadAll(options["privacy"]) : "",
                       .agreement_screenshot = options["screenshot"]});
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(std::stoi(options["seconds"]));
    Demo::DemoTrace trace(std::cout, isatty(STDOUT_FILENO));
    Platform::Engine::Boot(Launcher::kLauncherScene);
    Platform::Engine::Run(60, [&] { return !Demo::DemoFinished() && std::chrono::steady_clock::now() < limit; });
    if (!Demo::DemoFinished()) std::cout << "[boot] no end within " << options["seconds"] << " s" << std::endl;
    trace.Finish();
    bool reached = Demo::DemoSucceeded();
    if (reached) {
      Demo::PlayerDataTour tour(options.contains("broker-port"));
      Platform::Engine::Run(60, [&] { return !tour.Done() && std::chrono::steady_clock::now() < limit; });
      for (const auto& line : tour.Lines()) std::cout << line << std::endl;
      reached = tour.Succeeded();
    }
    if (reached) {
      Demo::PurchaseTour purchase(Demo::DemoAndroidSide());
      Platform::Engine::Run(60, [&] { return !purchase.Done() && std::chrono::steady_clock::now() < limit; });
      for (const auto& line : purchase.Lines()) std::cout << line << std::endl;
      reached = purchase.Succeeded();
    }
    // A returning player has an account already: "--account-window no" skips the registration.
    if (reached && options["account-window"] != "no") {
      Demo::AccountWindowTour window({.backend_port = std::stoi(options["backend-port"])});
      Platform::Engine::Run(60, [&] { return !window.Done() && std::chrono::steady_clock::now() < limit; });
      for (const auto& line : window.Lines()) std::cout << line << std::endl;
      reached = window.Succeeded();
    }

    // The push session and the facade's background work end before the process does.
    auto done = Generated::KorvaneSdkClient::KorvaneService::Shutdown();
    const auto grace = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    Platform::Engine::Run(60, [&] { return !done.IsCompleted() && std::chrono::steady_clock::now() < grace; });
    return reached ? 0 : 1;
  } catch (const std::exception& e) {
    std::cerr << "korvane-demo: " << e.what() << "\n";
    return 1;
  }
}
