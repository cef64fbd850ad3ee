// distro-config: makes and reads the encrypted configuration files of the app's streaming
// assets ("distroConfig.bytes", "project.bytes") with the keys the app reads them with.
//
//   distro-config encrypt [--distro|--project] [--key KEY] <in.json> <out.bytes>
//   distro-config decrypt [--distro|--project] [--key KEY] <in.bytes> [out.json]
//
// The kind (which record and which key) follows the .bytes file's name: "project.bytes" is the
// project configuration, any other name the distro configuration; --distro / --project say it
// outright. encrypt checks the JSON against the record, refuses one without the configuration's
// identity (the game and distro ids, the project's game id) and writes it as the app's writer
// does.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "agent_hub/config/config_crypt_file.h"
#include "agent_hub/config/game_config.h"
#include "agent_hub/config/project_config.h"
#include "platform/base/errors.h"
#include "platform/base/files.h"

namespace {

using Halvern::Config::ConfigCryptFile;
using Halvern::Config::ConfigFileKind;

constexpr const char* kUsage =
    "usage: distro-config encrypt [--distro|--project] [--key KEY] <in.json> <out.bytes>\n"
    "       distro-config decrypt [--distro|--project] [--key KEY] <in.bytes> [out.json]\n";

int Usage(const std::string& problem) {
  std::cerr << "distro-config: " << problem << "\n" << kUsage;
  return 2;
}

bool Blank(const std::optional<std::string>& text) { return !text || text->empty(); }

// null, {} and objects of unknown members all decode to an empty record, which would make a
// file no build can start with.
void RequireIdentity(const std::string& json, ConfigFileKind kind) {
  if (kind == ConfigFileKind::Project) {
    if (Blank(Platform::Json::Parse<Halvern::Config::ProjectConfig>(json).gameId))
      throw Platform::ArgumentException("The project configuration has no \"gameId\".");
    return;
  }
  auto config = Platform::Json::Parse<Halvern::Config::GameConfig>(json);
  if (Blank(config.Id)) throw Platform::ArgumentException("The distro configuration has no game \"id\".");
  if (Blank(config.Distro.Id))
    throw Platform::ArgumentException("The distro configuration has no \"distro\" with an \"id\".");
}

int Run(const std::vector<std::string>& args) {
  if (args.empty()) return Usage("no command");
  const std::string& command = args[0];
  if (command == "-h" || command == "--help") {
    std::cout << kUsage;
    return 0;
  }
  if (command != "encrypt" && command != "decrypt") return Usage("unknown command '" + command + "'");

  std::optional<ConfigFileKind> kind;
  std::optional<std::string> key;
  std::vector<std::string> paths;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--distro") {
      kind = ConfigFileKind::Distro;
    } else if (arg == "--project") {
      kind = ConfigFileKind::Project;
    } else if (arg == "--key") {
      if (++i == args.size()) return Usage("--key needs a value");
      key = args[i];
    } else if (arg.size() > 1 && arg[0] == '-') {
      return Usage("unknown option '" + arg + "'");
    } else {
      paths.push_back(arg);
    }
  }

  if (command == "encrypt") {
    if (paths.size() != 2) return Usage("encrypt takes <in.json> <out.bytes>");
    const ConfigFileKind chosen = kind.value_or(ConfigCryptFile::KindOfPath(paths[1]));
    RequireIdentity(Platform::Files::ReadAll(paths[0]), chosen);
    ConfigCryptFile::EncryptFile(paths[0], paths[1], chosen, key);
    return 0;
  }
  if (paths.empty() || paths.size() > 2) return Usage("decrypt takes <in.bytes> [out.json]");
  std::string json = ConfigCryptFile::DecryptFile(paths[0], kind.value_or(ConfigCryptFile::KindOfPath(paths[0])), key);
  if (paths.size() == 2) {
    Platform::Files::WriteAtomic(paths[1], json);
  } else {
    std::cout << json << "\n";
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const Platform::Exception& e) {
    std::cerr << "distro-config: " << e.TypeName() << ": " << e.Message() << "\n";
  } catch (const std::exception& e) {
    std::cerr << "distro-config: " << e.what() << "\n";
  }
  return 1;
}
