// Internal: one request on its way, and the libcurl easy handle that carries it. Prepared by
// the client, routed (connection_routes.h), run by a transfer loop (transfer_loop.h).
#pragma once

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/cancellation.h"
#include "platform/async/task.h"
#include "platform/http/content_decoding.h"
#include "platform/http/http_client.h"
#include "platform/http/tls_verifier.h"

namespace Platform::Http::detail {

class ConnectionRoutes;
class TransferLoop;
struct EasyHandle;

// A transfer drives its own task: a thread that waits for the task lends itself to the
// transfer's loop.
struct Transfer : TaskDriver {
  std::string method;
  std::string url;
  std::string host;  // of url
  int port = 0;
  std::vector<std::string> header_lines;  // "Name: value", and "Name:" to suppress a default
  std::string body;
  bool decode = true;
  size_t max_body = 0;
  // HttpCompletion::ResponseHeadersRead: once the final head arrived (head_done), the token
  // no longer cancels and a failure becomes the reply's body_error.
  bool headers_completion = false;
  // The request's expected_body_size.
  std::optional<uint64_t> expected_body;

  // Limits: the effective one and whether it is the request's own.
  std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
  std::chrono::milliseconds client_limit = kInfiniteTimeout;
  std::optional<std::chrono::milliseconds> call_limit;
  bool call_limit_binds = false;
  std::optional<std::chrono::milliseconds> connect_timeout;

  // Connection routing (clients with a connect hook): the route's key is host:port; the target
  // is filed in once the hook has given it.
  std::shared_ptr<ConnectionRoutes> routes;
  std::string route;
  bool routed = false;  // counted as a user of its route; guarded by the routes' lock
  std::string connect_address;
  std::function<void(int)> configure_socket;

  TlsCheckConfig tls;

  // How to end the caller's task: finish runs once, with the reply or the error; its runner
  // takes the task's continuations (null: they run on the finishing thread).
  TransferFinish finish;
  CancellationRegistration registration;
  std::weak_ptr<TransferLoop> loop;
  std::shared_ptr<std::atomic<int>> load;  // the loop's count of unfinished transfers
  std::atomic<bool> started{false};        // handed to the loop
  std::atomic<bool> cancel_requested{false};
  std::atomic<bool> finished{false};

  // Used by the thread driving the loop only.
  EasyHandle* handle = nullptr;
  HttpResponse response;
  bool in_headers = false;
  bool head_done = false;  // the final reply head (not a 1xx, not a redirect that is followed)
  bool body_started = false;
  bool body_too_large = false;
  // Why a body that disagreed with expected_body was refused.
  std::string body_refusal;
  std::unique_ptr<BodyDecoder> decoder;
  bool decode_failed = false;  // the body did not decode (its coding, not the connection)
  std::exception_ptr callback_error;
  curl_slist* connect_to = nullptr;

  void DriveUntilDone(std::chrono::steady_clock::time_point deadline) override;
  void Awaited() override;
};

// Ends transfer's task, once: later calls do nothing. From inside the transfer's own
// cancellation callback, unregister is false (the callback is gone already).
void Complete(Transfer& transfer, std::exception_ptr error, const TaskContinuationRunner* runner,
              bool unregister = true);

// Fills in the transfer's TLS check (its host, URL and a fresh outcome), once.
void PrepareTlsCheck(Transfer& transfer);

// A reusable easy handle. The options that never change for the client are set once; each
// transfer sets only its own.
struct EasyHandle {
  // What is fixed for the handles of one client.
  struct Config {
    std::optional<std::string> proxy;
    std::shared_ptr<ConnectionRoutes> routes;  // null: the client has no connect hook
  };

  explicit EasyHandle(const Config& config);
  ~EasyHandle();
  EasyHandle(const EasyHandle&) = delete;
  EasyHandle& operator=(const EasyHandle&) = delete;

  // Sets the transfer's own options. False when libcurl refuses one.
  bool Attach(Transfer& transfer);
  // Clears what Attach set that would outlive the transfer.
  void Detach();

  CURL* easy = nullptr;
  Transfer* current = nullptr;
  char error[CURL_ERROR_SIZE] = {};
  std::string ca_file;
  // The header list libcurl holds, kept for the next transfer that sends the same lines (most
  // requests of one client do).
  std::vector<std::string> header_lines;
  curl_slist* headers = nullptr;
};

// The reply as the caller gets it, once libcurl ended the transfer with CURLE_OK: status, URL,
// the end of the decoded body and the headers that go with it. Null, or the failure.
std::exception_ptr FinishReply(CURL* easy, Transfer& transfer);

// The exception a failed libcurl transfer stands for.
std::exception_ptr MapTransferError(CURLcode code, Transfer& transfer, long os_errno);

// For a transfer whose final head arrived under HttpCompletion::ResponseHeadersRead: error
// (what ended it, code libcurl's result) becomes the reply's body_error. A network failure stays
// the kind the send would have ended with, so whoever sorts failures reads it as one: a broken
// connection as HttpRequestException with its IOException inside, the time limit as the time-out
// it is. A coding that does not decode is the reply's own fault: its bare IOException (but a
// stream cut where only the close ends the body is a broken connection, FinishReply).
void FailBody(CURL* easy, Transfer& transfer, std::exception_ptr error, CURLcode code);

}  // namespace Platform::Http::detail
