#include "platform/http/http_client.h"

#include <map>

#include "platform/async/main_thread.h"
#include "platform/base/errors.h"
#include "platform/base/process_state.h"
#include "platform/base/text.h"
#include "platform/http/connection_routes.h"
#include "platform/http/transfer_loop.h"
#include "platform/http/uri.h"

namespace Platform::Http {

namespace detail {
struct ResolvedUrl {
  std::string base;
  std::string reference;  // the request's URL
  std::string url;
  Uri uri;
};
}  // namespace detail

namespace {

std::mutex& HostsMutex() {
  static auto* mu = new std::mutex;
  return *mu;
}
std::map<std::string, std::string>& Hosts() {
  static auto* hosts = new std::map<std::string, std::string>;
  return *hosts;
}

std::map<std::string, int>& HostPorts() {
  static auto* ports = new std::map<std::string, int>;
  return *ports;
}

const bool registered = ProcessState::Register(
    "platform.http_host_overrides", [] { HostOverrides::Clear(); }, ProcessState::kPlatform);

// A second loop doubles what one client can carry at once (each loop is one thread's work at a
// time), at the price of up to twice the kept-alive connections.
constexpr size_t kLoops = 2;

}  // namespace

// ---- DefaultRequestHeaders ----

DefaultRequestHeaders::DefaultRequestHeaders() : headers_(std::make_shared<const HttpHeaders>()) {}

template <typename F>
void DefaultRequestHeaders::Update(F&& change) {
  std::lock_guard lock(mu_);
  auto next = std::make_shared<HttpHeaders>(*headers_);
  change(*next);
  headers_ = std::move(next);
}

void DefaultRequestHeaders::Add(std::string_view name, std::string_view value) {
  ValidateHeaderName(name);
  ValidateHeaderValue(name, value);
  Update([&](HttpHeaders& h) { h.Add(name, value); });
}

void DefaultRequestHeaders::Set(std::string_view name, std::string_view value) {
  ValidateHeaderName(name);
  ValidateHeaderValue(name, value);
  Update([&](HttpHeaders& h) { h.Set(name, value); });
}

bool DefaultRequestHeaders::Remove(std::string_view name) {
  bool removed = false;
  Update([&](HttpHeaders& h) { removed = h.Remove(name); });
  return removed;
}

void DefaultRequestHeaders::Clear() {
  std::lock_guard lock(mu_);
  headers_ = std::make_shared<const HttpHeaders>();
}

bool DefaultRequestHeaders::Contains(std::string_view name) const { return Snapshot()->Contains(name); }

std::vector<std::string> DefaultRequestHeaders::Values(std::string_view name) const {
  auto snapshot = Snapshot();
  const auto* values = snapshot->Find(name);
  return values ? *values : std::vector<std::string>{};
}

std::shared_ptr<const HttpHeaders> DefaultRequestHeaders::Snapshot() const {
  std::lock_guard lock(mu_);
  return headers_;
}

// ---- HostOverrides ----

void HostOverrides::Set(std::string host, std::string address) {
  std::lock_guard lock(HostsMutex());
  HostPorts().erase(Text::ToLowerAscii(host));
  Hosts()[Text::ToLowerAscii(host)] = std::move(address);
}

void HostOverrides::Set(std::string host, std::string address, int port) {
  std::lock_guard lock(HostsMutex());
  HostPorts()[Text::ToLowerAscii(host)] = port;
  Hosts()[Text::ToLowerAscii(host)] = std::move(address);
}

void HostOverrides::Remove(const std::string& host) {
  std::lock_guard lock(HostsMutex());
  Hosts().erase(Text::ToLowerAscii(host));
  HostPorts().erase(Text::ToLowerAscii(host));
}

void HostOverrides::Clear() {
  std::lock_guard lock(HostsMutex());
  Hosts().clear();
  HostPorts().clear();
}

std::optional<int> HostOverrides::FindPort(const std::string& host) {
  std::lock_guard lock(HostsMutex());
  auto it = HostPorts().find(Text::ToLowerAscii(host));
  if (it == HostPorts().end()) return std::nullopt;
  return it->second;
}

std::optional<std::string> HostOverrides::Find(const std::string& host) {
  std::lock_guard lock(HostsMutex());
  auto& hosts = Hosts();
  if (hosts.empty()) return std::nullopt;
  auto it = hosts.find(Text::ToLowerAscii(host));
  if (it == hosts.end()) return std::nullopt;
  return it->second;
}

// ---- HttpClient ----

HttpClient::HttpClient(HttpClientOptions options) : options_(std::move(options)) {
  detail::EasyHandle::Config config;
  config.proxy = options_.proxy;
  if (options_.connect) {
    routes_ = std::make_shared<detail::ConnectionRoutes>(options_.connect);
    config.routes = routes_;
  }
  for (size_t i = 0; i < kLoops; ++i) loops_.push_back(detail::TransferLoop::Make(config));
}

HttpClient::~HttpClient() {
  for (auto& loop : loops_) loop->Stop();
}

void HttpClient::SetBaseAddress(std::string base) {
  if (!base.empty()) {
    auto uri = ParseAbsoluteUri(base);
    if (!uri || (uri->scheme != "http" && uri->scheme != "https"))
      throw ArgumentException("The base address must be an absolute http or https URL.", "base");
  }
  std::lock_guard lock(mu_);
  base_address_ = std::move(base);
}

std::string HttpClient::BaseAddress() const {
  std::lock_guard lock(mu_);
  return base_address_;
}

void HttpClient::SetTimeout(std::chrono::milliseconds timeout) {
  if (timeout.count() <= 0)
    throw ArgumentOutOfRangeException("The time limit must be positive.", "timeout");
  std::lock_guard lock(mu_);
  timeout_ = timeout;
}

std::chrono::milliseconds HttpClient::Timeout() const {
  std::lock_guard lock(mu_);
  return timeout_;
}

Task<HttpResponse> HttpClient::GetAsync(std::string url, CancellationToken cancellation) {
  HttpRequest request;
  request.url = std::move(url);
  request.cancellation = std::move(cancellation);
  return SendAsync(std::move(request));
}

Task<HttpResponse> HttpClient::PostAsync(std::string url, std::string body, std::string content_type,
                                         CancellationToken cancellation) {
  HttpRequest request;
  request.method = "POST";
  request.url = std::move(url);
  request.body = std::move(body);
  if (!content_type.empty()) request.headers.Set("Content-Type", content_type);
  request.cancellation = std::move(cancellation);
  return SendAsync(std::move(request));
}

Task<HttpResponse> HttpClient::SendAsync(HttpRequest request) {
  return SendAsync<HttpResponse>(std::move(request), [](HttpOutcome&& outcome) { return outcome.Take(); });
}

std::shared_ptr<TaskDriver> HttpClient::Send(HttpRequest request, detail::TransferFinish finish) {
  const auto started = std::chrono::steady_clock::now();
  auto fail = [&](std::exception_ptr error) -> std::shared_ptr<TaskDriver> {
    finish(HttpResponse{}, std::move(error), nullptr);
    return nullptr;
  };
  if (request.cancellation.IsCancellationRequested()) return fail(MakeTaskCanceledError());

  std::shared_ptr<const detail::ResolvedUrl> resolved;
  std::string base;
  std::chrono::milliseconds client_limit;
  {
    std::lock_guard lock(mu_);
    client_limit = timeout_;
    if (last_url_ && last_url_->reference == request.url && last_url_->base == base_address_)
      resolved = last_url_;
    else
      base = base_address_;
  }
  if (!resolved) {
    std::string url = request.url;
    if (!HasScheme(url)) {
      if (base.empty()) {
        return fail(std::make_exception_ptr(InvalidOperationException(
            "An invalid request URI was provided. Either the request URI must be an absolute URI or "
            "BaseAddress must be set.")));
      }
      url = ResolveReference(base, url).value_or(url);
    }
    auto uri = ParseAbsoluteUri(url);
    if (!uri || (uri->scheme != "http" && uri->scheme != "https")) {
      return fail(std::make_exception_ptr(
          InvalidOperationException("The request URI '" + url + "' is not an absolute http or https URL.")));
    }
    auto next = std::make_shared<detail::ResolvedUrl>(
        detail::ResolvedUrl{std::move(base), request.url, std::move(url), std::move(*uri)});
    std::lock_guard lock(mu_);
    last_url_ = next;
    resolved = std::move(next);
  }
  const std::string& url = resolved->url;
  const Uri* uri = &resolved->uri;
  std::string method = Text::ToUpperAscii(request.method.empty() ? "GET" : request.method);
  try {
    ValidateHeaderName(method);
  } catch (...) {
    return fail(std::current_exception());
  }

  auto t = std::make_shared<detail::Transfer>();
  t->method = std::move(method);
  t->url = url;
  t->host = uri->host;
  t->port = uri->port;
  t->body = std::move(request.body);
  t->decode = options_.automatic_decompression;
  t->max_body = options_.max_response_body;
  t->headers_completion = request.completion == HttpCompletion::ResponseHeadersRead;
  t->expected_body = request.expected_body_size;
  t->connect_timeout = request.connect_timeout;

  // Headers: the request's own, then the defaults it does not override.
  auto defaults = default_headers_.Snapshot();
  t->header_lines.reserve(request.headers.Size() + defaults->Size() + 4);
  auto left_out = [&](std::string_view name) {
    for (const auto& omitted : request.without_default_headers)
      if (Text::EqualsIgnoreCaseAscii(omitted, name)) return true;
    return false;
  };
  auto add_lines = [&](const HttpHeaders& headers, const HttpHeaders* skip) {
    for (const auto& entry : headers.Entries()) {
      if (skip && (skip->Contains(entry.name) || left_out(entry.name))) continue;
      if (entry.values.empty()) continue;
      // Values of one name travel as one line. An empty value still goes out ("Name;" is
      // libcurl's form for that; "Name:" would remove the header).
      std::string line = entry.name;
      for (size_t i = 0; i < entry.values.size(); ++i) {
        line += i == 0 ? ": " : ", ";
        line += entry.values[i];
      }
      if (line.size() == entry.name.size() + 2) line.replace(entry.name.size(), 2, ";");
      t->header_lines.push_back(std::move(line));
    }
  };
  add_lines(request.headers, nullptr);
  add_lines(*defaults, &request.headers);
  auto has = [&](std::string_view name) {
    return request.headers.Contains(name) || (defaults->Contains(name) && !left_out(name));
  };
  // Headers libcurl would add on its own: a request carries only the headers it was given.
  t->header_lines.push_back("Expect:");
  if (!has("Accept")) t->header_lines.push_back("Accept:");
  if (!has("Content-Type")) t->header_lines.push_back("Content-Type:");
  if (options_.automatic_decompression && !has("Accept-Encoding"))
    t->header_lines.push_back("Accept-Encoding: gzip, deflate");

  t->client_limit = client_limit;
  t->call_limit = request.timeout;
  auto limit = client_limit;
  if (request.timeout && request.timeout->count() > 0 && *request.timeout <= client_limit) {
    limit = *request.timeout;
    t->call_limit_binds = true;
  }
  if (limit != kInfiniteTimeout) t->deadline = started + limit;

  // A plain-HTTP request needs the check only if a redirect takes it to HTTPS; the TLS
  // context callback fills in what is missing then.
  if (uri->scheme == "https") detail::PrepareTlsCheck(*t);
  switch (options_.tls) {
    case TlsValidation::Platform:
      t->tls.source = detail::HookSource::None;
      break;
    case TlsValidation::Hook:
      t->tls.source = detail::HookSource::Fixed;
      if (options_.validation)
        t->tls.callback = std::make_shared<const CertificateValidationCallback>(options_.validation);
      break;
    case TlsValidation::ProcessWide:
      t->tls.source = detail::HookSource::ProcessWide;
      break;
  }

  // The less busy loop; the first on a tie, so requests one at a time share one connection.
  auto loop = loops_.front();
  for (const auto& other : loops_)
    if (other->Load()->load() < loop->Load()->load()) loop = other;
  t->loop = loop;
  t->load = loop->Load();
  t->load->fetch_add(1);
  t->finish = std::move(finish);

  if (routes_) {
    t->routes = routes_;
    t->route = t->host + ":" + std::to_string(t->port);
  }

  std::weak_ptr<detail::TransferLoop> weak_loop = loop;
  std::weak_ptr<detail::Transfer> weak_transfer = t;
  t->registration = request.cancellation.Register([weak_loop, weak_transfer] {
    auto transfer = weak_transfer.lock();
    auto loop = weak_loop.lock();
    if (transfer && loop) loop->Cancel(transfer);
  });

  std::shared_ptr<TaskDriver> driver = t;
  const bool start_here = !MainThread::IsCurrent();
  if (routes_)
    routes_->Route(t, start_here);
  else if (start_here)
    loop->StartHere(std::move(t));
  else
    loop->Start(std::move(t));
  return driver;
}

}  // namespace Platform::Http
