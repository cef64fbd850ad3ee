/*
 * Keeps the scripted replies and the recorded requests behind the loopback test servers. A test
 * fills the route table through Reply, ReplyOnce and Handle, while a server thread passes each
 * parsed request to Serve, which records it, picks a reply and returns it for the server to act
 * on. One mutex guards the routes, the requests and the stopping flag, and one condition variable
 * signals both new requests and the stop, so each wait checks its own condition after a wakeup.
 * Handlers run with the mutex released.
 */
#include "testing/scripted_server.h"

#include <zlib.h>

#include <exception>

#include "platform/base/errors.h"
#include "platform/base/text.h"

namespace Platform::Testing {
namespace {

std::string GzipCompress(std::string_view data) {
  z_stream stream{};
  // 15 window bits plus 16: a gzip wrapper rather than zlib's.
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) !=
      Z_OK)
    throw InvalidOperationException("deflateInit2 failed");
  // deflateBound gives the worst-case size for this stream, so a single deflate call with Z_FINISH
  // has room to reach Z_STREAM_END; the string is cut to total_out afterwards.
  std::string out(deflateBound(&stream, data.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  int result = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  // The stream is freed before the result is checked, so the throw below leaks nothing.
  deflateEnd(&stream);
  if (result != Z_STREAM_END) throw InvalidOperationException("gzip compression failed");
  return out;
}

}  // namespace

std::optional<std::string> RecordedRequest::Header(std::string_view name) const {
  for (const auto& [key, value] : headers)
    if (Text::EqualsIgnoreCaseAscii(key, name)) return value;
  return std::nullopt;
}

size_t RecordedRequest::HeaderCount(std::string_view name) const {
  size_t n = 0;
  for (const auto& header : headers)
    if (Text::EqualsIgnoreCaseAscii(header.first, name)) ++n;
  return n;
}

std::string HttpReply::EncodedBody() const { return gzip ? GzipCompress(body) : body; }

ScriptedServer::Route& ScriptedServer::RouteFor(const std::string& method,
                                                const std::string& path) {
  // operator[] creates the route on first use; callers hold mu_.
  return routes_[{method, path}];
}

void ScriptedServer::Reply(const std::string& path, int status, std::string body) {
  Reply("*", path, HttpReply{.status = status, .body = std::move(body)});
}

void ScriptedServer::Reply(const std::string& method, const std::string& path, HttpReply reply) {
  // The lambda keeps the reply and returns a copy per request, so a standing reply is not used up.
  Handle(method, path, [reply = std::move(reply)](const RecordedRequest&) { return reply; });
}

void ScriptedServer::ReplyOnce(const std::string& method, const std::string& path,
                               HttpReply reply) {
  std::lock_guard lock(mu_);
  RouteFor(method, path).once.push_back(std::move(reply));
}

void ScriptedServer::Handle(const std::string& method, const std::string& path,
                            ReplyHandler handler) {
  std::lock_guard lock(mu_);
  RouteFor(method, path).standing = std::move(handler);
}

std::vector<RecordedRequest> ScriptedServer::Requests() const {
  std::lock_guard lock(mu_);
  return requests_;
}

size_t ScriptedServer::RequestCount() const {
  std::lock_guard lock(mu_);
  return requests_.size();
}

bool ScriptedServer::WaitForRequests(size_t n, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mu_);
  return cv_.wait_for(lock, timeout, [&] { return requests_.size() >= n; });
}

void ScriptedServer::ClearRequests() {
  std::lock_guard lock(mu_);
  requests_.clear();
}

// Called with mu_ held. A queued one-shot reply is taken off the route and returned; otherwise the
// result is nullopt and handler receives the standing handler, which stays empty when the route
// has none or does not exist.
std::optional<HttpReply> ScriptedServer::Lookup(const std::string& method,
                                                const RecordedRequest& request,
                                                ReplyHandler& handler) {
  auto it = routes_.find({method, request.path});
  if (it == routes_.end()) return std::nullopt;
  Route& route = it->second;
  if (!route.once.empty()) {
    HttpReply reply = std::move(route.once.front());
    route.once.pop_front();
    return reply;
  }
  handler = route.standing;
  return std::nullopt;
}

HttpReply ScriptedServer::Serve(const RecordedRequest& request) {
  ReplyHandler handler;
  {
    std::lock_guard lock(mu_);
    requests_.push_back(request);
    cv_.notify_all();
    if (auto reply = Lookup(request.method, request, handler)) return std::move(*reply);
    // A method's own route also falls through to "*" once its one-shots are used up and it has no
    // standing handler: after ReplyOnce("POST", "/Pay/Order", ...) alone, the second POST gets the
    // "*" route's reply, or the 404 below.
    if (!handler)
      if (auto reply = Lookup("*", request, handler)) return std::move(*reply);
  }
  if (!handler) {
    return HttpReply{
        .status = 404,
        .body = std::string(kUnscriptedReplyBody) + request.method + " " + request.path,
        .content_type = "text/plain"};
  }
  try {
    // mu_ is free here, so a handler may call Requests() or script further replies without a
    // deadlock.
    return handler(request);
  } catch (...) {
    return HttpReply{
        .status = 500,
        .body = "test server: reply handler failed: " + DescribeException(std::current_exception()),
        .content_type = "text/plain"};
  }
}

bool ScriptedServer::WaitUnlessStopping(std::chrono::milliseconds duration) {
  std::unique_lock lock(mu_);
  return !cv_.wait_for(lock, duration, [&] { return stopping_; });
}

void ScriptedServer::WaitUntilStopping() {
  std::unique_lock lock(mu_);
  cv_.wait(lock, [&] { return stopping_; });
}

void ScriptedServer::BeginStopping() {
  std::lock_guard lock(mu_);
  stopping_ = true;
  cv_.notify_all();
}

}  // namespace Platform::Testing
