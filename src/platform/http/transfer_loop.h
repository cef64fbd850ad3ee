// Internal: the transfer thread of one HttpClient. It owns a libcurl multi handle (and so the
// client's connection cache), takes prepared transfers from any thread, runs them all at once
// and hands each outcome to the thread pool.
#pragma once

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/async/cancellation.h"
#include "platform/async/task.h"
#include "platform/http/http_client.h"
#include "platform/http/tls_verifier.h"

namespace Platform::Http::detail {

// One request on its way: everything the transfer thread needs, prepared by the client.
struct Transfer {
  uint64_t id = 0;
  std::string method;
  std::string url;
  std::string host;  // of url
  int port = 0;
  std::vector<std::string> header_lines;  // "Name: value", and "Name:" to suppress a default
  std::string body;
  bool decode = true;
  std::optional<std::string> proxy;
  size_t max_body = 0;

  // Limits: the effective one and whether it is the request's own.
  std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
  std::chrono::milliseconds client_limit = kInfiniteTimeout;
  std::optional<std::chrono::milliseconds> call_limit;
  bool call_limit_binds = false;
  std::optional<std::chrono::milliseconds> connect_timeout;

  // Connection routing.
  std::string connect_address;
  std::function<void(int)> configure_socket;

  TlsCheckConfig tls;
  std::shared_ptr<Platform::detail::TaskState<HttpResponse>> completion =
      std::make_shared<Platform::detail::TaskState<HttpResponse>>();
  CancellationRegistration registration;
  std::atomic<bool> cancel_requested{false};

  // Filled on the transfer thread.
  HttpResponse response;
  bool in_headers = false;
  bool body_too_large = false;
  std::exception_ptr callback_error;
  char error_buffer[CURL_ERROR_SIZE] = {};
  curl_slist* headers = nullptr;
  curl_slist* connect_to = nullptr;
};

class TransferLoop : public std::enable_shared_from_this<TransferLoop> {
 public:
  TransferLoop();
  ~TransferLoop();
  TransferLoop(const TransferLoop&) = delete;
  TransferLoop& operator=(const TransferLoop&) = delete;

  // Queues transfer; fails it as cancelled when the loop has stopped.
  void Start(std::shared_ptr<Transfer> transfer);
  // Ends the transfer as cancelled if it is still running.
  void Cancel(uint64_t id);
  // Fails every pending transfer as cancelled and joins the thread. Idempotent.
  void Stop();

 private:
  void Run();
  void Begin(const std::shared_ptr<Transfer>& transfer);
  void Finish(CURL* easy, CURLcode code);
  void Drop(CURL* easy);
  CURL* TakeEasy();
  // From any thread: hands the outcome to the pool at once.
  static void Deliver(std::shared_ptr<Transfer> transfer, std::exception_ptr error);
  // On the transfer thread: collected, then handed over by Flush.
  void Queue(std::shared_ptr<Transfer> transfer, std::exception_ptr error);
  void Flush();
  static void Publish(Transfer& transfer, std::exception_ptr error);
  std::vector<std::pair<std::shared_ptr<Transfer>, std::exception_ptr>> outgoing_;

  CURLM* multi_ = nullptr;
  std::mutex mu_;
  std::vector<std::shared_ptr<Transfer>> incoming_;
  std::vector<uint64_t> cancels_;
  bool stopping_ = false;
  bool stopped_ = false;
  std::unordered_map<CURL*, std::shared_ptr<Transfer>> active_;
  std::vector<CURL*> spare_;
  std::thread thread_;
};

// The exception a failed libcurl transfer stands for.
std::exception_ptr MapTransferError(CURLcode code, Transfer& transfer, long os_errno);

}  // namespace Platform::Http::detail
