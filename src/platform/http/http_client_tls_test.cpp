// The HTTP client over TLS: the platform's validation, the validation hooks and host overrides,
// against loopback servers holding the test PKI's certificates.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/settings.h"
#include "platform/http/http_client.h"
#include "platform/http/plain_http_client.h"
#include "testing/http_server.h"
#include "testing/task_waits.h"
#include "testing/test_engine.h"
#include "testing/test_pki.h"

namespace Platform::Http {
namespace {

using Testing::Await;
using Testing::ErrorOf;
using Testing::HttpServer;

// The test calls and waits as a background thread would.
class TlsTest : public ::testing::Test {
 protected:
  // The CA setting points at the test PKI's bundle before a test body builds its client, so a
  // chain ending in that PKI's root can verify.
  void SetUp() override { Settings::Override("platform.http.ca_bundle", pki_.CaBundlePath()); }
  static Testing::HttpServerOptions Serving(const Testing::CertificateFiles& files) {
    Testing::HttpServerOptions options;
    options.cert_chain_path = files.chain_path;
    options.key_path = files.key_path;
    return options;
  }
  Testing::TestEngine engine_{Testing::TestEngineOptions::Background()};
  Testing::TestPki pki_;
};

// One options object serves two clients. Its hook captures the accept flag by reference, so the
// same lambda can accept the first request and refuse the second.
TEST_F(TlsTest, HookSeesHostAndChainAndDecides) {
  HttpServer server(Serving(pki_.Leaf()));
  server.Reply("/ok", 200, "secure");
  std::mutex mu;
  std::vector<std::string> thumbprints;
  ValidationSender seen;
  // Starts at a value a good run must overwrite; starting at None would let the later comparison
  // pass even if the hook never ran.
  SslPolicyErrors seen_errors = SslPolicyErrors::RemoteCertificateNotAvailable;
  std::atomic<bool> accept{true};
  HttpClientOptions options;
  options.tls = TlsValidation::Hook;
  options.validation = [&](const ValidationSender& sender, const Certificate& leaf,
                           const CertificateChain& chain, SslPolicyErrors errors) {
    std::lock_guard lock(mu);
    seen = sender;
    seen_errors = errors;
    // Cleared so that the list describes the latest call alone: two handshakes would otherwise
    // leave six thumbprints instead of three.
    thumbprints.clear();
    for (const auto& element : chain.elements) thumbprints.push_back(element.certificate.Thumbprint());
    EXPECT_EQ(leaf.Thumbprint(), pki_.Leaf().sha1_thumbprint);
    return accept.load();
  };
  HttpClient client(options);
  auto reply = Await(client.GetAsync(server.BaseUrl("localhost") + "/ok"));
  EXPECT_EQ(reply.body, "secure");
  EXPECT_EQ(seen.kind, ValidationSender::Kind::HostName);
  EXPECT_EQ(seen.value, "localhost");
  EXPECT_EQ(seen_errors, SslPolicyErrors::None);
  // The order matters: element 0 is the leaf, and each later element is the issuer of the one
  // before it, up to the root.
  EXPECT_EQ(thumbprints, (std::vector<std::string>{pki_.Leaf().sha1_thumbprint,
                                                   pki_.Intermediate().sha1_thumbprint,
                                                   pki_.Root().sha1_thumbprint}));
  accept = false;
  // The hook is asked during a handshake, not per request, so a request over a connection already
  // open would not reach it. The refusal is therefore tried with a second client.
  HttpClient refusing(options);
  auto error = ErrorOf(refusing.GetAsync(server.BaseUrl("localhost") + "/ok"));
  EXPECT_THROW(std::rethrow_exception(error), HttpRequestException);
  // The outer type says the request failed; the TLS cause sits deeper in the exception chain, so
  // it is searched for rather than caught directly.
  EXPECT_TRUE(FindInChain<AuthenticationException>(error));
}

TEST_F(TlsTest, NameMismatchIsRefusedEvenWhenTheHookAccepts) {
  HttpServer server(Serving(pki_.WrongNameLeaf()));
  server.Reply("/ok", 200, "secure");
  HttpClientOptions lenient;
  lenient.tls = TlsValidation::Hook;
  lenient.validation = [](const ValidationSender&, const Certificate&, const CertificateChain&,
                          SslPolicyErrors errors) {
    // The hook is still told about the mismatch, and its true is overruled only after it returns.
    EXPECT_TRUE(HasFlag(errors, SslPolicyErrors::RemoteCertificateNameMismatch));
    return true;
  };
  // The default options cover the platform's own refusal, the lenient ones the refusal that
  // overrides an accepting hook.
  for (auto options : {HttpClientOptions{}, lenient}) {
    HttpClient client(options);
    auto error = ErrorOf(client.GetAsync(server.BaseUrl("localhost") + "/ok"));
    EXPECT_TRUE(FindInChain<AuthenticationException>(error));
  }
}

TEST_F(TlsTest, PlatformValidationRefusesExpiredAndSelfSignedLeaves) {
  for (const auto* files : {&pki_.ExpiredLeaf(), &pki_.SelfSignedLeaf()}) {
    HttpServer server(Serving(*files));
    server.Reply("/ok", 200, "secure");
    HttpClient client;
    auto error = ErrorOf(client.GetAsync(server.BaseUrl("localhost") + "/ok"));
    // The subject tells which of the two certificates was let through when the check fails.
    EXPECT_TRUE(FindInChain<AuthenticationException>(error)) << files->subject;
  }
}

TEST_F(TlsTest, ProcessWideHookIsAskedWithTheRequestUrl) {
  HttpServer server(Serving(pki_.Leaf()));
  server.Reply("/ok", 200, "secure");
  std::string seen;
  ServerCertificateValidation::SetGlobalCallback(
      [&](const ValidationSender& sender, const Certificate&, const CertificateChain&, SslPolicyErrors) {
        seen = sender.value;
        // The verdict doubles as a check: any other sender kind would refuse the handshake, and
        // the awaited reply below would not arrive.
        return sender.kind == ValidationSender::Kind::WebRequest;
      });
  auto reply = Await(PlainHttpClient::Get(server.BaseUrl("localhost") + "/ok"));
  EXPECT_EQ(reply.body, "secure");
  // A process-wide hook gets the full URL, path included, where a client's own hook gets the bare
  // host name.
  EXPECT_EQ(seen, server.BaseUrl("localhost") + "/ok");
}

TEST_F(TlsTest, HostOverridesKeepTheNameForTls) {
  HttpServer server(Serving(pki_.Leaf()));
  server.Reply("/ok", 200, "secure");
  // The override changes the address that is dialled, while the certificate is still matched
  // against "localhost".
  HostOverrides::Set("localhost", "127.0.0.1");
  HttpClient client;
  auto reply = Await(client.GetAsync(server.BaseUrl("localhost") + "/ok"));
  EXPECT_EQ(reply.body, "secure");
  EXPECT_EQ(server.Requests().at(0).sni, "localhost");
}

}  // namespace
}  // namespace Platform::Http
