/*
 * Drives HTTPS calls against local servers that present certificates from a test PKI, and checks
 * which chains, host names and connect addresses the RPC transport accepts. The base fixture
 * replaces the trust bundle, the domains and the pin lists through settings, so a test decides
 * which thumbprints count before it opens a connection. The DNS fixtures add a faked Android
 * resolver whose recorded calls show whether a lookup took place and on which thread. Tests on a
 * background thread block on the returned task, while those on the main thread pump engine frames
 * until the task completes.
 */
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <set>
#include <thread>

#include "platform/android/default_android_side.h"
#include "platform/android/fake_android.h"
#include "platform/base/settings.h"
#include "platform/base/text.h"
#include "platform/http/plain_http_client.h"
#include "service_core/errors/api_exception.h"
#include "testing/http_server.h"
#include "testing/log_capture.h"
#include "testing/test_engine.h"
#include "testing/test_pki.h"
#include "transport/dns/alipdns_helper.h"
#include "transport/dns/android_alipdns_helper.h"
#include "transport/http_rpc_transport.h"
#include "transport/rpc_client.h"
#include "transport/transport_settings.h"

namespace Korvane::RPC {
namespace {

using namespace std::chrono_literals;
using Platform::Settings;
using Platform::Testing::CertificateFiles;
using Platform::Testing::HttpReply;
using Platform::Testing::HttpServer;
using Platform::Testing::HttpServerOptions;
using Platform::Testing::LogCapture;
using Platform::Testing::TestPki;
namespace TS = TransportSettings;

// This host lies under the production domain that SetUp installs, so a valid chain is not enough
// for it: a pin has to match too. kOtherHost lies outside that domain and needs no pin.
constexpr const char* kMakerHost = "api.korvane.test";
constexpr const char* kOtherHost = "other.example.test";

Platform::Testing::PkiOptions PkiNames() {
  Platform::Testing::PkiOptions options;
  options.dns_names = {kMakerHost, kOtherHost, "svc.korvane.test", "localhost"};
  options.ip_addresses = {"127.0.0.1", "127.0.0.2"};
  return options;
}

// GoogleTest builds a new fixture for each test, so the engine, the PKI and the settings made in
// SetUp start afresh. engine_ is declared before pki_ and is therefore constructed first and
// destroyed last.
class TransportTlsTest : public ::testing::Test {
 protected:
  // The test calls and waits as a background thread would, unless it runs frames.
  explicit TransportTlsTest(Platform::Testing::TestEngineOptions engine = {.manual_clock = false,
                                                                           .main_thread = false})
      : engine_(engine), pki_(PkiNames()) {}

  // Runs after the constructor has created the PKI, whose directory and certificates it needs.
  // Tests that expect ValidateKorvaneHosts to accept a korvane.test host still have to set their
  // pins themselves.
  void SetUp() override {
    // Trust the test root and the expired test root, as a device trusts its store.
    bundle_ = pki_.Dir() + "/trust-with-expired.pem";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the setting below names it.
    std::ofstream(bundle_) << pki_.Root().cert_pem << pki_.ExpiredRoot().cert_pem;
    Settings::Override("platform.http.ca_bundle", bundle_);
    // Takes the place of the built-in domain, so api.korvane.test and svc.korvane.test count as
    // the maker's hosts.
    Settings::Override(TS::kProductionDomain, "korvane.test");
    Settings::Override(TS::kPinnedTestHost, "korvane-pin.test");
    Pins("", "", "");
    Platform::Android::DefaultAndroidSideOptions android;
    android.announce_agents = false;
    android.sdk_int = 30;
    Platform::Android::InstallDefaultAndroidSide(android);
  }

  // Replaces all three lists in one go, so a pin from an earlier case cannot linger in a list the
  // next case leaves out. Several thumbprints in one argument would be separated by commas, as
  // TransportSettings::GetList reads them.
  static void Pins(const std::string& roots, const std::string& intermediates, const std::string& expired) {
    Settings::Override(TS::kTrustedRoots, roots);
    Settings::Override(TS::kTrustedIntermediates, intermediates);
    Settings::Override(TS::kExpiredTrustedRoots, expired);
  }

  static HttpServerOptions Serving(const CertificateFiles& files, std::string host = "127.0.0.1") {
    HttpServerOptions options;
    options.host = std::move(host);
    options.cert_chain_path = files.chain_path;
    options.key_path = files.key_path;
    return options;
  }

  // One call through a transport with policy to host, mapped onto the server.
  static std::exception_ptr CallThrough(const HttpServer& server, const std::string& host,
                                        CertificateValidationPolicy policy) {
    // Only the connect address is mapped. The URL below keeps the host name, so that name is still
    // the one checked against the certificate.
    Platform::Http::HostOverrides::Set(host, server.Host());
    // The false leaves the public-DNS path off, which the later tests turn on with true, so the
    // override above decides the address.
    HttpRPCTransport transport("https://" + host + ":" + std::to_string(server.Port()) + "/", std::nullopt,
                               false, policy);
    auto call = transport.Call("rpc", "{}", 0);
    // An EXPECT is used because a fatal ASSERT needs a function returning void, and this one
    // returns the error.
    EXPECT_TRUE(call.WaitFor(20s));
    // Null tells the caller that the call succeeded. Otherwise it gets the task's exception and
    // can search its chain for the HTTP and authentication errors.
    if (call.IsCompletedSuccessfully()) {
      EXPECT_EQ(call.Result(), "ok");
      return nullptr;
    }
    return call.Exception();
  }

  Platform::Testing::TestEngine engine_;
  TestPki pki_;
  std::string bundle_;
};

// Each row serves one chain to one host under its own pins and checks both the outcome and the
// log. In these rows a maker host needs a matching pin on top of a valid chain, another host
// passes on a valid chain alone, and an expired root passes only where it is listed among the
// expired pins.
TEST_F(TransportTlsTest, StrictHookTable) {
  const auto& root = pki_.Root().sha1_thumbprint;
  const auto& intermediate = pki_.Intermediate().sha1_thumbprint;
  const auto& expired_root = pki_.ExpiredRoot().sha1_thumbprint;
  // Issued straight from the root, so the chain has two elements, leaf and root, with no
  // intermediate between them. Pinning the intermediate therefore cannot help this leaf, while
  // pinning the root does.
  Platform::Testing::LeafSpec direct_spec;
  direct_spec.name = "direct";
  direct_spec.common_name = kMakerHost;
  direct_spec.dns_names = {kMakerHost};
  direct_spec.issuer = Platform::Testing::LeafSpec::Issuer::Root;
  const auto direct = pki_.IssueLeaf(direct_spec);

  // The served pointers refer to pki_ or to direct, both of which outlive the loop.
  // root_cert_lines marks a row whose refusal must log the root's thumbprint and the chain length;
  // in the other rows the text "Root Cert" must not appear at all.
  struct Case {
    const char* name;
    const CertificateFiles* served;
    const char* host;
    std::string roots, intermediates, expired;
    bool accepted;
    bool root_cert_lines;
  } cases[] = {
      {"maker host, pinned root", &pki_.Leaf(), kMakerHost, root, "", "", true, false},
      {"maker host, pinned intermediate", &pki_.Leaf(), kMakerHost, "", intermediate, "", true, false},
      {"maker host, nothing pinned", &pki_.Leaf(), kMakerHost, "", "", "", false, false},
      {"maker host, unpinned two-element chain", &direct, kMakerHost, "", intermediate, "", false, true},
      {"maker host, two-element chain, pinned root", &direct, kMakerHost, root, "", "", true, false},
      {"other host, nothing pinned", &pki_.Leaf(), kOtherHost, "", "", "", true, false},
      {"other host, expired pinned root", &pki_.LeafOfExpiredRoot(), kOtherHost, "", "", expired_root, true, false},
      {"other host, expired root not pinned", &pki_.LeafOfExpiredRoot(), kOtherHost, "", "", "", false, false},
      {"maker host, expired root pinned as root", &pki_.LeafOfExpiredRoot(), kMakerHost, expired_root, "",
       expired_root, true, false},
      {"expired leaf", &pki_.ExpiredLeaf(), kOtherHost, root, "", expired_root, false, false},
      {"self-signed leaf", &pki_.SelfSignedLeaf(), kOtherHost, "", "", "", false, false},
  };
  for (const auto& c : cases) {
    // The certificate files are part of the server's options, so each row needs a server of its
    // own.
    HttpServer server(Serving(*c.served));
    server.Reply("POST", "/rpc", HttpReply{.body = "ok"});
    Pins(c.roots, c.intermediates, c.expired);
    // A capture per row keeps lines of earlier rows out of the exact counts below.
    LogCapture log;
    auto error = CallThrough(server, c.host, CertificateValidationPolicy::ValidateKorvaneHosts);
    EXPECT_EQ(error == nullptr, c.accepted) << c.name << ": " << Platform::DescribeException(error);
    // A refusal has to surface as a failed HTTP request that still carries the authentication
    // error in its chain, so callers can tell it from a plain network failure.
    if (error) {
      EXPECT_TRUE(Platform::FindInChain<Platform::HttpRequestException>(error)) << c.name;
      EXPECT_TRUE(Platform::FindInChain<Platform::AuthenticationException>(error)) << c.name;
    }
    if (c.root_cert_lines) {
      EXPECT_EQ(log.Count("Root Cert(" + c.served->issuer + "): " + pki_.Root().sha1_thumbprint +
                          ", host: " + c.host),
                1u)
          << c.name;
      EXPECT_EQ(log.Count(std::string("Root Cert:false, ChainElements.Count:2 host: ") + c.host), 1u) << c.name;
    } else {
      EXPECT_FALSE(log.Contains("Root Cert")) << c.name;
    }
  }
}

TEST_F(TransportTlsTest, NameMismatchIsRefusedUnderEveryPolicy) {
  HttpServer server(Serving(pki_.WrongNameLeaf()));
  server.Reply("POST", "/rpc", HttpReply{.body = "ok"});
  // Both pins are in place so that the refusal comes from the name and not from a missing pin.
  Pins(pki_.Root().sha1_thumbprint, pki_.Intermediate().sha1_thumbprint, "");
  for (auto policy : {CertificateValidationPolicy::TrustAll, CertificateValidationPolicy::Loose,
                      CertificateValidationPolicy::ValidateKorvaneHosts}) {
    auto error = CallThrough(server, kMakerHost, policy);
    ASSERT_TRUE(error) << ToString(policy);
    EXPECT_TRUE(Platform::FindInChain<Platform::AuthenticationException>(error)) << ToString(policy);
  }
  // The looser policies still check the chain: an unknown issuer is refused.
  HttpServer self_signed(Serving(pki_.SelfSignedLeaf()));
  self_signed.Reply("POST", "/rpc", HttpReply{.body = "ok"});
  // ValidateKorvaneHosts is left out because StrictHookTable already covers it with the same leaf
  // and host.
  for (auto policy : {CertificateValidationPolicy::TrustAll, CertificateValidationPolicy::Loose})
    EXPECT_TRUE(CallThrough(self_signed, kOtherHost, policy)) << ToString(policy);
}

// PlainHttpClient is given no policy here, so the refusal has to come from the installed hook. The
// second request succeeds after nothing but a change of pins, which shows that the hook reads the
// pin settings when it validates and need not be installed again.
TEST_F(TransportTlsTest, InstalledStrictHookGuardsThePlatformStack) {
  HttpServer server(Serving(pki_.Leaf()));
  server.Reply("/ok", 200, "ok");
  Platform::Http::HostOverrides::Set(kMakerHost, "127.0.0.1");
  auto url = "https://" + std::string(kMakerHost) + ":" + std::to_string(server.Port()) + "/ok";
  RPCClient::InstallGlobalStrictKorvaneCertificateValidation();
  auto refused = Platform::Http::PlainHttpClient::Get(url);
  ASSERT_TRUE(refused.WaitFor(20s));
  EXPECT_TRUE(refused.IsFaulted());
  Pins(pki_.Root().sha1_thumbprint, "", "");
  auto accepted = Platform::Http::PlainHttpClient::Get(url);
  ASSERT_TRUE(accepted.WaitFor(20s));
  EXPECT_EQ(accepted.Result().body, "ok");
  // Compares addresses, so it checks that one callback object is handed out each time rather than
  // a new one per call.
  EXPECT_EQ(&RPCClient::GetStrictKorvaneCertificateValidationCallback(),
            &RPCClient::GetStrictKorvaneCertificateValidationCallback());
}

// ---- the public-DNS connect path ----

class PublicDnsPathTest : public TransportTlsTest {
 protected:
  using TransportTlsTest::TransportTlsTest;
  // Answers the resolver's static method from the table, using its first argument, the host, as
  // the key. The table is captured by value and so stays valid after this function returns.
  // Several addresses for one host are joined with semicolons, and a host not in the table gets an
  // empty answer.
  void SetDns(std::map<std::string, std::string> table) {
    auto& fake = Platform::Android::FakeAndroid::Get();
    fake.Class("com.korvane.sdk.wrapper.AlipdnsWrapper")
        .OnStatic("getIPsV4ByHost", [table](Platform::Android::FakeCallContext& c) {
          auto it = table.find(c.Text(0));
          return Platform::Android::FakeValue(it == table.end() ? std::string() : it->second);
        });
  }
  // Counts recorded resolver calls whatever host they asked for. ClearCalls starts the count anew.
  static size_t Lookups() {
    return Platform::Android::FakeAndroid::Get().Calls("com.korvane.sdk.wrapper.AlipdnsWrapper", "getIPsV4ByHost").size();
  }
};

// Calls from the main thread, which runs frames.
class PublicDnsFromMainThreadTest : public PublicDnsPathTest {
 protected:
  // Leaves main_thread at its default, unlike the base fixture, so the test body runs as the main
  // thread and has to pump frames itself.
  PublicDnsFromMainThreadTest() : PublicDnsPathTest({.manual_clock = false}) {}
};

// No HostOverrides entry exists for this host, so the resolver's answer is what leads to the
// server. The picked address may replace only the target of the socket: the SNI sent and the name
// validated must remain svc.korvane.test.
TEST_F(PublicDnsFromMainThreadTest, ConnectsToThePickedAddressKeepingTheHostNameForTls) {
  HttpServer server(Serving(pki_.Leaf(), "127.0.0.2"));
  server.Reply("POST", "/rpc", HttpReply{.body = "ok"});
  SetDns({{"svc.korvane.test", "127.0.0.2"}});
  Pins(pki_.Root().sha1_thumbprint, "", "");
  LogCapture log;
  HttpRPCTransport transport("https://svc.korvane.test:" + std::to_string(server.Port()) + "/", std::nullopt, true,
                             CertificateValidationPolicy::ValidateKorvaneHosts);
  auto call = transport.Call("rpc", "{}", 0);  // from the main thread
  // This thread runs the frames, so it pumps them until the task completes or 20 real seconds have
  // passed, instead of blocking in WaitFor.
  ASSERT_TRUE(engine_.RunUntil([&] { return call.IsCompleted(); }, {.real_seconds = 20}));
  EXPECT_EQ(call.Result(), "ok");
  auto request = server.Requests().at(0);
  EXPECT_EQ(request.sni, "svc.korvane.test");
  // The server listens on 127.0.0.2 only, so the request went to the picked address.
  EXPECT_EQ(Lookups(), 1u);
  EXPECT_TRUE(log.Contains("socket.ReceiveBufferSize: "));
  EXPECT_TRUE(log.Contains("socket.SendBufferSize: "));
  // The call came from the main thread, yet both the thread attachments and the lookups must have
  // happened on other threads.
  for (const auto& event : Platform::Android::FakeAndroid::Get().AttachEvents())
    EXPECT_FALSE(event.on_main_thread);
  for (const auto& lookup : Platform::Android::FakeAndroid::Get().Calls("getIPsV4ByHost"))
    EXPECT_FALSE(lookup.on_main_thread);

  // An IP host makes no lookup.
  HttpRPCTransport by_ip("https://127.0.0.2:" + std::to_string(server.Port()) + "/", std::nullopt, true,
                         CertificateValidationPolicy::Loose);
  auto direct = by_ip.Call("rpc", "{}", 0);
  ASSERT_TRUE(engine_.RunUntil([&] { return direct.IsCompleted(); }, {.real_seconds = 20}));
  EXPECT_EQ(direct.Result(), "ok");
  EXPECT_EQ(Lookups(), 1u);
}

// The empty table yields an empty answer, so the address has to come from the system. The count of
// 1 shows that the public resolver was still asked.
TEST_F(PublicDnsPathTest, NoAnswerFallsBackToTheSystemResolver) {
  HttpServer server(Serving(pki_.Leaf()));
  server.Reply("POST", "/rpc", HttpReply{.body = "ok"});
  SetDns({});
  HttpRPCTransport transport("https://localhost:" + std::to_string(server.Port()) + "/", std::nullopt, true,
                             CertificateValidationPolicy::Loose);
  auto call = transport.Call("rpc", "{}", 0);
  ASSERT_TRUE(call.WaitFor(20s));
  EXPECT_EQ(call.Result(), "ok");
  EXPECT_EQ(Lookups(), 1u);
}

TEST_F(PublicDnsPathTest, PicksSpreadOverTheAnswerAndARefusedPickIsNotRetried) {
  SetDns({{"svc.korvane.test", "127.0.0.1;127.0.0.2;127.0.0.3"}, {"down.korvane.test", "127.0.0.4"}});
  std::set<std::string> picked;
  // The picks vary, so the loop repeats until all three addresses were seen. If they are equally
  // likely, missing a given one in 200 tries has a chance of (2/3)^200, below 10^-35. The callback
  // only names a target and does not connect, so nothing has to listen on port 443.
  for (int i = 0; i < 200 && picked.size() < 3; ++i) {
    auto target = HttpRPCTransport::SocketConnectCallback({"svc.korvane.test", 443}, {});
    ASSERT_TRUE(target.WaitFor(10s));
    picked.insert(target.Result().address);
    EXPECT_TRUE(target.Result().configure_socket);
  }
  EXPECT_EQ(picked, (std::set<std::string>{"127.0.0.1", "127.0.0.2", "127.0.0.3"}));

  // Nothing listens on the one address given: the request fails over the socket error, after
  // one lookup and without trying the system resolver.
  HttpServer server(Serving(pki_.Leaf()));
  // Drops the lookups of the loop above, so the count below covers this one request.
  Platform::Android::FakeAndroid::Get().ClearCalls();
  HttpRPCTransport transport("https://down.korvane.test:" + std::to_string(server.Port()) + "/", std::nullopt,
                             true, CertificateValidationPolicy::Loose);
  auto call = transport.Call("rpc", "{}", 0);
  ASSERT_TRUE(call.WaitFor(20s));
  EXPECT_TRUE(Platform::FindInChain<Platform::HttpRequestException>(call.Exception()));
  auto* socket = Platform::FindInChain<Platform::SocketException>(call.Exception());
  ASSERT_TRUE(socket) << Platform::DescribeException(call.Exception());
  EXPECT_EQ(socket->ErrorCode(), ECONNREFUSED);
  EXPECT_EQ(Lookups(), 1u);
  EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(PublicDnsPathTest, TwoRequestsOverOneConnectionMakeOneLookup) {
  HttpServer server(Serving(pki_.Leaf(), "127.0.0.2"));
  server.Reply("POST", "/rpc", HttpReply{.body = "ok"});
  SetDns({{"svc.korvane.test", "127.0.0.2"}});
  LogCapture log;
  HttpRPCTransport transport("https://svc.korvane.test:" + std::to_string(server.Port()) + "/", std::nullopt, true,
                             CertificateValidationPolicy::Loose);
  // The calls run one after the other, since two at the same time could each open a connection.
  for (int i = 0; i < 2; ++i) {
    auto call = transport.Call("rpc", "{}", 0);
    ASSERT_TRUE(call.WaitFor(20s));
    EXPECT_EQ(call.Result(), "ok");
  }
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].remote_port, requests[1].remote_port);  // one connection
  EXPECT_EQ(Lookups(), 1u);
  // The lookup's lines and the connection's, once each.
  EXPECT_EQ(log.Count("getIPsV4ByHost 线程ID"), 1u);
  EXPECT_EQ(log.Count("Get ips:\n127.0.0.2"), 1u);
  auto messages = log.Messages();
  // Looks at the start of the message because the resolver's own line contains the same text
  // further in, and a substring count would include it.
  EXPECT_EQ(std::count_if(messages.begin(), messages.end(), [](const std::string& m) { return m.starts_with("线程ID"); }), 1);
  EXPECT_EQ(log.Count("socket.ReceiveBufferSize: "), 1u);
  EXPECT_EQ(log.Count("socket.SendBufferSize: "), 1u);
}

// The main thread sits in WaitForRequests without running a frame, so a request that needed one to
// be sent would miss the 10 second limit. Frames are pumped only afterwards, to let the task
// complete.
TEST_F(PublicDnsFromMainThreadTest, ACallGoesOutWithoutWaitingForFrames) {
  HttpServer server(Serving(pki_.Leaf(), "127.0.0.2"));
  server.Reply("POST", "/rpc", HttpReply{.body = "ok"});
  SetDns({{"svc.korvane.test", "127.0.0.2"}});
  HttpRPCTransport transport("https://svc.korvane.test:" + std::to_string(server.Port()) + "/", std::nullopt, true,
                             CertificateValidationPolicy::Loose);
  auto call = transport.Call("rpc", "{}", 0);
  EXPECT_TRUE(server.WaitForRequests(1, 10s));  // no frame pumped
  ASSERT_TRUE(engine_.RunUntil([&] { return call.IsCompleted(); }, {.real_seconds = 20}));
  EXPECT_EQ(call.Result(), "ok");
}

// The faked lookup spins until the gate is released, so the cancellation is certain to arrive
// while the lookup is running. The reply must be complete as soon as Cancel returns, with no wait
// for the lookup.
TEST_F(PublicDnsPathTest, ARequestCancelledDuringItsLookupIsACancelledTaskAtOnce) {
  // Shared with the lookup thread, which outlives the request it was asked for.
  struct Gate {
    // entered tells the test that the lookup has begun, release lets the lookup go on, and left
    // tells the test that its loop is over.
    std::atomic<bool> entered{false}, release{false}, left{false};
  };
  auto gate = std::make_shared<Gate>();
  // Let go on every way out, a failed assertion's included.
  struct Release {
    std::shared_ptr<Gate> gate;
    ~Release() { gate->release = true; }
  } let_go{gate};
  auto& fake = Platform::Android::FakeAndroid::Get();
  fake.Class("com.korvane.sdk.wrapper.AlipdnsWrapper").OnStatic("getIPsV4ByHost", [gate](Platform::Android::FakeCallContext&) {
    gate->entered = true;
    while (!gate->release) std::this_thread::yield();
    gate->left = true;
    return Platform::Android::FakeValue("127.0.0.1");
  });
  // No server is needed, as the request is cancelled before it has an address to connect to.
  HttpRPCTransport transport("https://svc.korvane.test:443/", std::nullopt, true, CertificateValidationPolicy::Loose);
  Platform::CancellationTokenSource source;
  auto reply = transport.InternalClient()->GetAsync("ping", source.Token());
  while (!gate->entered) std::this_thread::yield();
  source.Cancel();
  ASSERT_TRUE(reply.IsCompleted());
  EXPECT_TRUE(reply.IsCanceled());
  EXPECT_THROW(std::rethrow_exception(reply.Exception()), Platform::TaskCanceledException);
  // What the REST clients make of it: a time-out, not an internal error.
  using Korvane::Services::Core::Errors::ApiException;
  using Korvane::Services::Core::Errors::ErrorResponse;
  ApiException<ErrorResponse> api("Error making api request", -1, std::nullopt, std::nullopt, reply.Exception());
  EXPECT_EQ(api.Result().Error, 31);
  // Released and then awaited, so the lookup thread is out of its loop before the fixture is torn
  // down.
  gate->release = true;
  while (!gate->left) std::this_thread::yield();
}

// Calls configure_socket by hand, first on a real socket and then on -1, where each socket call
// fails. Those failures must end up in the log and must not be thrown.
TEST_F(PublicDnsPathTest, SocketBuffersAreRaisedAndFailuresToSetThemLogged) {
  auto target = HttpRPCTransport::SocketConnectCallback({"127.0.0.1", 443}, {});  // an address: no lookup
  ASSERT_TRUE(target.WaitFor(10s));
  auto configure = target.Result().configure_socket;
  ASSERT_TRUE(configure);
  LogCapture log;
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  configure(fd);
  int receive = 0;
  socklen_t size = sizeof receive;
  ::getsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receive, &size);
  ::close(fd);
  // Linux limits SO_RCVBUF to a system-wide maximum, so on a machine with a low limit the size
  // read back stays below 0x200000 (2 MiB). The logged notice is accepted in that case.
  EXPECT_TRUE(receive >= 0x200000 || log.Contains("socket.ReceiveBufferSize is capped by the system")) << receive;
  EXPECT_FALSE(log.Contains("could not"));
  configure(-1);
  EXPECT_TRUE(log.Contains("socket.NoDelay could not be set"));
  EXPECT_TRUE(log.Contains("buffer sizes could not be read"));
}

// Cancel comes before release, so the token is already cancelled whenever the lookup returns its
// address. The address must then be dropped and the task must end as cancelled, not as completed.
TEST_F(PublicDnsPathTest, CancellationDuringTheLookupIsACancellation) {
  // The lookup blocks until the token is cancelled.
  std::atomic<bool> release{false};
  auto& fake = Platform::Android::FakeAndroid::Get();
  fake.Class("com.korvane.sdk.wrapper.AlipdnsWrapper").OnStatic("getIPsV4ByHost", [&](Platform::Android::FakeCallContext&) {
    while (!release) std::this_thread::yield();
    return Platform::Android::FakeValue("127.0.0.1");
  });
  Platform::CancellationTokenSource source;
  auto target = HttpRPCTransport::SocketConnectCallback({"svc.korvane.test", 443}, source.Token());
  source.Cancel();
  release = true;
  ASSERT_TRUE(target.WaitFor(10s));
  EXPECT_TRUE(target.IsCanceled());
  EXPECT_THROW(std::rethrow_exception(target.Exception()), Platform::TaskCanceledException);
}

}  // namespace
}  // namespace Korvane::RPC
