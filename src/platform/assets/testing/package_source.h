// Packages for tests: content written into a temp folder, built and signed with a key made for
// the test, the build's trust settings pointed at that key (insecure roots allowed, as the
// loopback servers are plain http), and the built files served by a loopback server.
//
//   TestEngine engine;
//   PackageSource packages(engine.Dir());
//   packages.Add("Main", "Assets/Scenes/Start.scene", "Start Text(text=\"hi\")");
//   packages.Build("Main", "1.0.0");
//   HttpServer server;
//   packages.Serve(server, "/cdn");            // root: server.BaseUrl() + "/cdn"
#pragma once

#include <map>
#include <string>

#include "platform/assets/package_builder.h"
#include "platform/crypto/signature.h"
#include "testing/http_server.h"
#include "testing/temp_dir.h"

namespace Platform::Assets::Testing {

class PackageSource {
 public:
  // Makes the key and overrides the trust settings (until the next process-state reset).
  explicit PackageSource(const Platform::Testing::TempDir& dir);

  const Crypto::Ed25519KeyPair& Keys() const { return keys_; }
  // Where the built files go.
  std::string Output() const { return output_; }

  // A file of the package's content (path below its source folder).
  void Add(const std::string& package, const std::string& path, const std::string& data);
  PackageManifest Build(const std::string& package, const std::string& version);
  // Every built file at prefix + "/" + its name on the server, standing replies.
  void Serve(Platform::Testing::HttpServer& server, const std::string& prefix) const;
  // Replaces one built file (a corrupted bundle, a forged manifest); Serve again to serve it.
  void Overwrite(const std::string& file_name, const std::string& data) const;
  std::string Read(const std::string& file_name) const;
  // Copies the built files of package into folder (a built-in or editor folder).
  void CopyTo(const std::string& folder) const;

 private:
  Crypto::Ed25519KeyPair keys_;
  std::string source_;
  std::string output_;
};

}  // namespace Platform::Assets::Testing
