// korvane-package: makes the signing key of the asset packages and builds packages for a
// download root.
//
//   korvane-package keygen signing.pem         writes a new Ed25519 key (mode 0600) and prints
//                                              its public key in hex, the value of the build
//                                              setting KORVANE_MANIFEST_PUBLIC_KEY
//   korvane-package public-key signing.pem     prints the public key of a key
//   korvane-package build --key signing.pem --package Main --version 1.0.0 --source content/Main --out www
//                                              builds the package (platform/assets/package_builder.h)
//
// Exit code 0 on success, 1 with a message on standard error otherwise, 2 for a wrong command.
#include <cstdio>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "platform/assets/package_builder.h"
#include "platform/base/errors.h"
#include "platform/base/files.h"
#include "platform/crypto/digest.h"
#include "platform/crypto/signature.h"

namespace {

int Usage() {
  std::cerr << "usage: korvane-package keygen <key.pem>\n"
               "       korvane-package public-key <key.pem>\n"
               "       korvane-package build --key <key.pem> --package <name> --version <version> "
               "--source <folder> --out <folder>\n";
  return 2;
}

std::string ReadKey(const std::string& path) {
  return Platform::Crypto::Ed25519PrivateKeyFromPem(Platform::Files::ReadAll(path));
}

int Build(const std::vector<std::string>& args) {
  std::map<std::string, std::string> options;
  for (size_t i = 0; i + 1 < args.size(); i += 2) {
    if (!args[i].starts_with("--")) return Usage();
    options[args[i].substr(2)] = args[i + 1];
  }
  if (args.size() % 2 != 0) return Usage();
  for (const char* needed : {"key", "package", "version", "source", "out"})
    if (!options.contains(needed)) return Usage();
  auto manifest = Platform::Assets::BuildPackage({.package = options["package"],
                                                  .version = options["version"],
                                                  .source_folder = options["source"],
                                                  .output_folder = options["out"],
                                                  .private_key = ReadKey(options["key"])});
  uint64_t bytes = 0;
  for (const auto& bundle : manifest.Bundles) bytes += bundle.Size;
  std::cout << "package " << manifest.Package << " " << manifest.Version << ": " << manifest.Bundles.size()
            << " bundles, " << bytes << " bytes, signed\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage();
  try {
    if (args[0] == "keygen" && args.size() == 2) {
      auto keys = Platform::Crypto::Ed25519Generate();
      Platform::Files::WriteAtomic(args[1], Platform::Crypto::Ed25519PrivateKeyToPem(keys.private_key), 0600);
      std::cout << Platform::Crypto::Hex(keys.public_key) << "\n";
      return 0;
    }
    if (args[0] == "public-key" && args.size() == 2) {
      std::cout << Platform::Crypto::Hex(Platform::Crypto::Ed25519PublicKey(ReadKey(args[1]))) << "\n";
      return 0;
    }
    if (args[0] == "build") return Build({args.begin() + 1, args.end()});
    return Usage();
  } catch (const std::exception& e) {
    std::cerr << "korvane-package: " << e.what() << "\n";
    return 1;
  }
}
