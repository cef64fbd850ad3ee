// The cost of the HTTP stack over bare libcurl: the same small POST against a loopback server,
// one at a time and 64 in flight, through
//   - bare libcurl with keep-alive (one easy handle; a multi handle with 64 for the batch),
//   - the shared HTTP client (HttpClient::SendAsync),
//   - the RPC transport (RPCClient::CallRpc: JSON out, JSON back),
//   - the game-backend client template (one operation: record out, record back).
// Each batch benchmark reports the time for 64 requests; items per second is the throughput.
// Run: build-*/tools/bench/http_bench (repetitions and medians are built in). The repetitions
// of the eight run interleaved in random order, so a machine whose load drifts during the run
// weighs on all of them alike and the ratios stay readable.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "game_api/client/game_api_client.h"
#include "platform/base/log.h"
#include "platform/json/record.h"
#include "testing/http_server.h"
#include "transport/rpc_client.h"

namespace Korvane::Services::Emberwake {
struct BenchEcho {
  std::optional<std::string> Text{};
  int32_t Count = 0;
};
GAME_RECORD(BenchEcho, Text, Count);
}  // namespace Korvane::Services::Emberwake

namespace {

struct EchoArgs {
  std::string Text{};
  int32_t Count = 0;
};
JSON_RECORD(EchoArgs, Text, Count);

constexpr int kInFlight = 64;
const std::string kBody = R"({"Text":"hello","Count":1})";

Platform::Testing::HttpServer& Server() {
  static auto* server = [] {
    Platform::Testing::HttpServerOptions options;
    options.threads = 2 * kInFlight + 16;
    auto* s = new Platform::Testing::HttpServer(options);
    s->Reply("POST", "/echo", Platform::Testing::HttpReply{.body = kBody});
    return s;
  }();
  return *server;
}

std::string Url() { return Server().BaseUrl() + "/echo"; }

// The server records every request; each benchmark starts with an empty record, so the later
// ones do not pay for the earlier ones' history.
void Fresh() { Server().ClearRequests(); }

size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

CURL* MakeEasy(curl_slist* headers) {
  CURL* easy = curl_easy_init();
  curl_easy_setopt(easy, CURLOPT_URL, Url().c_str());
  curl_easy_setopt(easy, CURLOPT_POSTFIELDS, kBody.c_str());
  curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(kBody.size()));
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Discard);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_TCP_NODELAY, 1L);
  return easy;
}

curl_slist* JsonHeaders() {
  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
  return curl_slist_append(headers, "Expect:");
}

void BM_BareCurl_OneAtATime(benchmark::State& state) {
  Fresh();
  curl_slist* headers = JsonHeaders();
  CURL* easy = MakeEasy(headers);
  for (auto _ : state) {
    if (curl_easy_perform(easy) != CURLE_OK) state.SkipWithError("request failed");
  }
  curl_easy_cleanup(easy);
  curl_slist_free_all(headers);
  state.SetItemsProcessed(state.iterations());
}

void BM_BareCurl_64InFlight(benchmark::State& state) {
  Fresh();
  curl_slist* headers = JsonHeaders();
  CURLM* multi = curl_multi_init();
  // libcurl's default cache shrinks as handles leave, closing connections of every batch.
  curl_multi_setopt(multi, CURLMOPT_MAXCONNECTS, static_cast<long>(kInFlight));
  std::vector<CURL*> handles;
  for (int i = 0; i < kInFlight; ++i) handles.push_back(MakeEasy(headers));
  auto batch = [&] {
    for (CURL* easy : handles) curl_multi_add_handle(multi, easy);
    int running = kInFlight;
    while (running > 0) {
      curl_multi_perform(multi, &running);
      int queued = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
        if (msg->msg == CURLMSG_DONE) {
          if (msg->data.result != CURLE_OK) state.SkipWithError("request failed");
          curl_multi_remove_handle(multi, msg->easy_handle);
        }
      }
      if (running > 0) curl_multi_poll(multi, nullptr, 0, 100, nullptr);
    }
  };
  // The connections are opened before timing starts, here and in the other batch benchmarks.
  batch();
  for (auto _ : state) batch();
  for (CURL* easy : handles) curl_easy_cleanup(easy);
  curl_multi_cleanup(multi);
  curl_slist_free_all(headers);
  state.SetItemsProcessed(state.iterations() * kInFlight);
}

Platform::Http::HttpRequest EchoRequest() {
  Platform::Http::HttpRequest request;
  request.method = "POST";
  request.url = "echo";
  request.body = kBody;
  request.headers.Set("Content-Type", "application/json");
  return request;
}

std::shared_ptr<Platform::Http::HttpClient> SharedClient() {
  auto client = std::make_shared<Platform::Http::HttpClient>();
  client->SetBaseAddress(Server().BaseUrl() + "/");
  return client;
}

void BM_SharedClient_OneAtATime(benchmark::State& state) {
  Fresh();
  auto client = SharedClient();
  for (auto _ : state) {
    auto reply = client->SendAsync(EchoRequest());
    if (reply.Result().status != 200) state.SkipWithError("request failed");
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_SharedClient_64InFlight(benchmark::State& state) {
  Fresh();
  auto client = SharedClient();
  auto batch = [&] {
    std::vector<Platform::Task<Platform::Http::HttpResponse>> replies;
    replies.reserve(kInFlight);
    for (int i = 0; i < kInFlight; ++i) replies.push_back(client->SendAsync(EchoRequest()));
    for (auto& reply : replies)
      if (reply.Result().status != 200) state.SkipWithError("request failed");
  };
  batch();
  for (auto _ : state) batch();
  state.SetItemsProcessed(state.iterations() * kInFlight);
}

Korvane::RPC::RPCClient MakeRpcClient() {
  return Korvane::RPC::RPCClient::Builder().WithServerOverride("127.0.0.1:" + std::to_string(Server().Port())).Build();
}

void BM_RPCClient_OneAtATime(benchmark::State& state) {
  Fresh();
  auto client = MakeRpcClient();
  const EchoArgs args{.Text = "hello", .Count = 1};
  for (auto _ : state) {
    auto reply = client.CallRpc<EchoArgs, EchoArgs>("echo", args, std::chrono::seconds(15));
    if (reply.Result().Count != 1) state.SkipWithError("request failed");
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_RPCClient_64InFlight(benchmark::State& state) {
  Fresh();
  auto client = MakeRpcClient();
  const EchoArgs args{.Text = "hello", .Count = 1};
  auto batch = [&] {
    std::vector<Platform::Task<EchoArgs>> replies;
    replies.reserve(kInFlight);
    for (int i = 0; i < kInFlight; ++i)
      replies.push_back(client.CallRpc<EchoArgs, EchoArgs>("echo", args, std::chrono::seconds(15)));
    for (auto& reply : replies)
      if (reply.Result().Count != 1) state.SkipWithError("request failed");
  };
  batch();
  for (auto _ : state) batch();
  state.SetItemsProcessed(state.iterations() * kInFlight);
}

// The same small body and reply as the bare-libcurl POST above, through the template every
// game-backend client is made of, on the shared platform client.
using Korvane::Services::Emberwake::BenchEcho;

class BenchClient : public Korvane::Services::Emberwake::GameApiClient {
 public:
  using GameApiClient::GameApiClient;
  Platform::Task<BenchEcho> EchoAsync(const BenchEcho& body) { return Post<BenchEcho>("Bench", "Echo", body, {}); }
};

std::shared_ptr<BenchClient> MakeBenchClient() {
  Fresh();
  Server().Reply("POST", "/Bench/Echo", Platform::Testing::HttpReply{.body = kBody});
  return std::make_shared<BenchClient>(std::string(), SharedClient());
}

void BM_GameApi_OneAtATime(benchmark::State& state) {
  auto client = MakeBenchClient();
  const BenchEcho body{.Text = "hello", .Count = 1};
  for (auto _ : state) {
    auto reply = client->EchoAsync(body);
    if (reply.Result().Count != 1) state.SkipWithError("request failed");
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_GameApi_64InFlight(benchmark::State& state) {
  auto client = MakeBenchClient();
  const BenchEcho body{.Text = "hello", .Count = 1};
  auto batch = [&] {
    std::vector<Platform::Task<BenchEcho>> replies;
    replies.reserve(kInFlight);
    for (int i = 0; i < kInFlight; ++i) replies.push_back(client->EchoAsync(body));
    for (auto& reply : replies)
      if (reply.Result().Count != 1) state.SkipWithError("request failed");
  };
  batch();
  for (auto _ : state) batch();
  state.SetItemsProcessed(state.iterations() * kInFlight);
}

// HTTP_BENCH_ITERATIONS=N fixes the iterations per repetition, so that whole-process counters
// (CPU time, context switches) can be divided per request; HTTP_BENCH_REPETITIONS=N sets the
// repetitions (5), more of them for steadier medians on a busy machine.
void Shape(benchmark::internal::Benchmark* b) {
  const char* repetitions = std::getenv("HTTP_BENCH_REPETITIONS");
  b->UseRealTime()->Repetitions(repetitions ? std::max(1, std::atoi(repetitions)) : 5)->ReportAggregatesOnly(true);
  if (const char* n = std::getenv("HTTP_BENCH_ITERATIONS"))
    b->Iterations(std::atoll(n));
  else
    b->MinTime(0.5);
}
#define HTTP_BENCH(fn) BENCHMARK(fn)->Apply(Shape)
HTTP_BENCH(BM_BareCurl_OneAtATime);
HTTP_BENCH(BM_SharedClient_OneAtATime);
HTTP_BENCH(BM_RPCClient_OneAtATime);
HTTP_BENCH(BM_BareCurl_64InFlight);
HTTP_BENCH(BM_SharedClient_64InFlight);
HTTP_BENCH(BM_RPCClient_64InFlight);
HTTP_BENCH(BM_GameApi_OneAtATime);
HTTP_BENCH(BM_GameApi_64InFlight);

}  // namespace

int main(int argc, char** argv) {
  Platform::Log::SetConsoleOutput(false);  // the transports' set-up lines would drown the table
  // Interleaved unless the command line says otherwise (a later flag wins).
  std::vector<char*> args(argv, argv + argc);
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave.data());
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  argc = count;
  argv = args.data();
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
