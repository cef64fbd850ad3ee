// A throw-away certificate authority made at test time (EC P-256 keys, SHA-256 signatures; no
// key is ever committed): a root CA, an intermediate CA signed by it, and leaves for the TLS
// cases a client must tell apart. Everything is written as PEM into a temp folder that lives as
// long as the TestPki.
//
//   TestPki pki({.dns_names = {"api.example.test"}});
//   HttpServer server({.cert_chain_path = pki.Leaf().chain_path, .key_path = pki.Leaf().key_path});
//   curl: CURLOPT_CAINFO pki.CaBundlePath(),
//         CURLOPT_RESOLVE "api.example.test:<port>:127.0.0.1"
//
// Validity windows are fixed relative to the moment the PKI is made, by the real wall clock
// (the TLS stack checks them against it, whatever clock a test engine runs on):
//   CAs                    from a day ago for ten years
//   leaves                 from an hour ago for 30 days (Validity::Current)
//   expired ones           from 30 days ago until a day ago (Validity::Expired)
//
// Fingerprints are upper-case hexadecimal without separators; the SHA-1 thumbprint over the
// DER certificate is the form the transport's pin sets compare.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "testing/temp_dir.h"

namespace Platform::Testing {

struct Validity {
  std::chrono::system_clock::time_point not_before{};
  std::chrono::system_clock::time_point not_after{};

  // From an hour ago for 30 days.
  static Validity Current();
  // From 30 days ago until a day ago.
  static Validity Expired();
  // From a day ahead for 30 days.
  static Validity NotYetValid();
};

struct CertificateFiles {
  std::string cert_path{};
  std::string key_path{};
  // The certificate followed by the intermediates up to (not including) the root: what a
  // server sends. Just the certificate when its issuer is a root or itself.
  std::string chain_path{};

  std::string cert_pem{};
  std::string key_pem{};
  std::string chain_pem{};

  // RFC 2253, e.g. "CN=localhost,O=Korvane Test".
  std::string subject{};
  std::string issuer{};
  Validity validity{};

  // Over the DER certificate.
  std::string sha1_thumbprint{};
  std::string sha256_fingerprint{};
  // SHA-256 over the DER SubjectPublicKeyInfo, and the same digest in libcurl's
  // CURLOPT_PINNEDPUBLICKEY form "sha256//<base64>".
  std::string public_key_sha256{};
  std::string public_key_pin{};
};

struct PkiOptions {
  // Names of the standard leaves (Leaf, ExpiredLeaf, SelfSignedLeaf, LeafOfExpiredRoot).
  std::vector<std::string> dns_names = {"localhost"};
  std::vector<std::string> ip_addresses = {"127.0.0.1", "::1"};
};

struct LeafSpec {
  enum class Issuer { Intermediate, Root, ExpiredRoot, Self };

  // File names in the PKI's folder: <name>.crt, <name>.key, <name>-chain.pem. Must be unique.
  std::string name{};
  std::string common_name = "localhost";
  std::vector<std::string> dns_names = {"localhost"};
  std::vector<std::string> ip_addresses = {"127.0.0.1"};
  Validity validity = Validity::Current();
  Issuer issuer = Issuer::Intermediate;
  // Extended key usage clientAuth instead of serverAuth.
  bool client = false;
};

class TestPki {
 public:
  // Makes the CAs and the standard leaves; CryptographicException when OpenSSL fails.
  explicit TestPki(PkiOptions options = {});
  ~TestPki();
  TestPki(const TestPki&) = delete;
  TestPki& operator=(const TestPki&) = delete;

  // The trust anchor clients are given; CaBundlePath() holds just its certificate.
  const CertificateFiles& Root() const;
  const CertificateFiles& Intermediate() const;
  const std::string& CaBundlePath() const;

  // Valid server leaf for the options' names, signed by the intermediate.
  const CertificateFiles& Leaf() const;
  // Same names, signed by the intermediate, ended a day ago.
  const CertificateFiles& ExpiredLeaf() const;
  // Same names, valid, signed by its own key.
  const CertificateFiles& SelfSignedLeaf() const;
  // Valid and signed by the intermediate, but only for "wrong-name.invalid" (no IP).
  const CertificateFiles& WrongNameLeaf() const;
  // A root that ended a day ago, and a valid leaf for the options' names signed directly by it.
  const CertificateFiles& ExpiredRoot() const;
  const CertificateFiles& LeafOfExpiredRoot() const;
  // Client certificate (CN "test-client") signed by the intermediate, for mutual TLS; servers
  // verify it with CaBundlePath().
  const CertificateFiles& ClientLeaf() const;

  // A further certificate as specified.
  CertificateFiles IssueLeaf(const LeafSpec& spec);

  const std::string& Dir() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace Platform::Testing
