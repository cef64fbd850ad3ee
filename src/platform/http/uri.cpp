/*
 * Works on URL text alone and opens no connection. Split cuts a string at its delimiters without
 * judging the pieces; ParseAbsoluteUri checks them and fills in defaults, and IsWebAddress narrows
 * its result to http and https. ResolveReference settles the common cases by joining strings and
 * leaves the others to libcurl's URL handle. Malformed URLs are reported as nullopt or false, and
 * no state is kept between calls.
 */
#include "platform/http/uri.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>

#include "platform/base/text.h"

namespace Platform::Http {
namespace {

struct Parts {
  std::optional<std::string> scheme;
  std::optional<std::string> authority;
  std::string path;
  std::optional<std::string> query;
  std::optional<std::string> fragment;
};

Parts Split(std::string_view s) {
  Parts p;
  if (HasScheme(s)) {
    size_t colon = s.find(':');
    p.scheme = Text::ToLowerAscii(s.substr(0, colon));
    s.remove_prefix(colon + 1);
  }
  if (s.starts_with("//")) {
    s.remove_prefix(2);
    size_t end = s.find_first_of("/?#");
    p.authority = std::string(s.substr(0, end));
    // substr throws when it starts at npos, so an authority that runs to the end of the text needs
    // its own case.
    s = end == std::string_view::npos ? std::string_view() : s.substr(end);
  }
  // The fragment comes off before the query because it may contain a '?': "/p#a?b" has the
  // fragment "a?b" and no query.
  size_t hash = s.find('#');
  if (hash != std::string_view::npos) {
    p.fragment = std::string(s.substr(hash + 1));
    s = s.substr(0, hash);
  }
  size_t q = s.find('?');
  if (q != std::string_view::npos) {
    p.query = std::string(s.substr(q + 1));
    s = s.substr(0, q);
  }
  p.path = std::string(s);
  return p;
}

// libcurl's URL handle, freed on scope exit.
struct CurlUrl {
  CURLU* handle = curl_url();
  CurlUrl() = default;
  // Not copyable: two copies would free the same handle.
  CurlUrl(const CurlUrl&) = delete;
  CurlUrl& operator=(const CurlUrl&) = delete;
  ~CurlUrl() { curl_url_cleanup(handle); }
  bool Set(const std::string& text) { return handle && curl_url_set(handle, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK; }
  // libcurl allocates the text it returns, so it is copied and then given back with curl_free.
  std::optional<std::string> Get() const {
    char* out = nullptr;
    if (!handle || curl_url_get(handle, CURLUPART_URL, &out, 0) != CURLUE_OK) return std::nullopt;
    std::string text(out);
    curl_free(out);
    return text;
  }
};

}  // namespace

// The first character that cannot be part of a scheme decides: "v1.2/x" stops at '/' and has none.
// "localhost:8080" does count as having one, and ParseAbsoluteUri then turns it down for want of
// an authority.
bool HasScheme(std::string_view text) {
  if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) return false;
  for (size_t i = 1; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == ':') return true;
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
  }
  return false;
}

std::optional<Uri> ParseAbsoluteUri(std::string_view text) {
  Parts p = Split(Text::Trim(text));
  if (!p.scheme || !p.authority) return std::nullopt;
  Uri uri;
  uri.scheme = *p.scheme;
  std::string_view authority = *p.authority;
  // The last '@' ends the user info, so "a@b@host" leaves "host".
  size_t at = authority.rfind('@');
  if (at != std::string_view::npos) authority.remove_prefix(at + 1);
  std::string_view host = authority;
  std::string_view port;
  // An IPv6 literal has colons of its own, so its port is looked for only after the ']':
  // "[::1]:8080" gives host "::1" and port "8080".
  if (authority.starts_with('[')) {
    size_t close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    host = authority.substr(1, close - 1);
    std::string_view rest = authority.substr(close + 1);
    if (!rest.empty()) {
      if (rest[0] != ':') return std::nullopt;
      port = rest.substr(1);
    }
  } else {
    size_t colon = authority.rfind(':');
    if (colon != std::string_view::npos) {
      host = authority.substr(0, colon);
      port = authority.substr(colon + 1);
    }
  }
  if (host.empty()) return std::nullopt;
  uri.host = Text::ToLowerAscii(host);
  // A colon with nothing after it ("host:") is treated as no port at all. A scheme other than http
  // and https then keeps port 0.
  if (!port.empty()) {
    auto value = Text::ParseInteger<uint16_t>(port, Text::Sign::None);
    if (!value) return std::nullopt;
    uri.port = *value;
    uri.explicit_port = true;
  } else if (uri.scheme == "https") {
    uri.port = 443;
  } else if (uri.scheme == "http") {
    uri.port = 80;
  }
  uri.path_and_query = p.path.empty() ? "/" : p.path;
  if (p.query) uri.path_and_query += "?" + *p.query;
  return uri;
}

// Uri holds the host without brackets; in a URL the colons of "::1" would otherwise run into the
// one before the port.
std::string Uri::HostForUrl() const {
  return host.find(':') != std::string::npos ? "[" + host + "]" : host;
}

std::string Uri::ToString() const {
  std::string s = scheme + "://" + HostForUrl();
  if (explicit_port) s += ":" + std::to_string(port);
  return s + path_and_query;
}

namespace {

// A relative path of plain segments ("Role/Upgrade", "v1.2/x"): no scheme, query, fragment,
// escapes or dot segments. Against a base path ending in "/" with no query, resolving it is
// appending it (RFC 3986, 5.2.3), the usual case of a client with a base address.
bool IsPlainRelativePath(std::string_view reference) {
  // The leading slash also matters to the caller that passes reference.substr(1): "//other/x"
  // arrives as "/other/x" and is refused, as it names another host and not a path.
  if (reference.empty() || reference.front() == '/') return false;
  for (char c : reference) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                 c == '_' || c == '~' || c == '.' || c == '/';
    if (!plain) return false;
  }
  // The loop runs while start <= size so that the piece after the last '/' is checked too, which
  // catches "a/..".
  for (size_t start = 0; start <= reference.size();) {
    size_t end = std::min(reference.find('/', start), reference.size());
    std::string_view segment = reference.substr(start, end - start);
    if (segment == "." || segment == "..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

std::optional<std::string> ResolveReference(std::string_view base_text, std::string_view reference) {
  std::string base(base_text);
  if (!HasScheme(base)) return std::nullopt;
  const size_t authority = base.find("://");
  const bool plain_base = authority != std::string::npos && base.find_first_of("?#") == std::string::npos;
  if (plain_base && base.ends_with('/') && IsPlainRelativePath(reference)) return base + std::string(reference);
  // An absolute path of plain segments ("/Role/Upgrade", every game-backend route) replaces
  // the base's path.
  if (plain_base && reference.size() > 1 && reference.front() == '/' && IsPlainRelativePath(reference.substr(1)))
    return base.substr(0, base.find('/', authority + 3)) + std::string(reference);
  // A same-document reference (empty, or a fragment alone) keeps the base's path and query;
  // libcurl would drop them.
  if (reference.empty() || reference.front() == '#') {
    auto fragment = base.find('#');
    return base.substr(0, fragment) + std::string(reference);
  }
  // The first Set loads the base; the second one, on the same handle, resolves the reference
  // against it. The order therefore matters.
  CurlUrl url;
  if (!url.Set(base) || !url.Set(std::string(reference))) return std::nullopt;
  return url.Get();
}

// inet_pton wants a terminated string, which a string_view need not be, hence the copy. It takes
// the full four-part form only, so "127.1" is not an address here.
bool IsIpv4Address(std::string_view host) {
  in_addr addr{};
  std::string text(host);
  return inet_pton(AF_INET, text.c_str(), &addr) == 1;
}

bool IsIpAddress(std::string_view host) {
  if (IsIpv4Address(host)) return true;
  in6_addr addr{};
  std::string text(host);
  return inet_pton(AF_INET6, text.c_str(), &addr) == 1;
}

bool IsWebAddress(std::string_view text) {
  auto uri = ParseAbsoluteUri(text);
  return uri && (uri->scheme == "http" || uri->scheme == "https") && !uri->host.empty();
}

std::string WithoutUrlQueries(std::string_view text) {
  auto url_end = [&](size_t from) {
    size_t end = from;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) &&
           std::string_view("\"'\\<>").find(text[end]) == std::string_view::npos)
      ++end;
    return end;
  };
  // Used for searching only. It is as long as text, so positions found in it are valid in text,
  // which is what gets copied out with its case intact.
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  std::string out;
  size_t done = 0;
  for (size_t at = 0; at < text.size();) {
    size_t start = std::min(lower.find("http://", at), lower.find("https://", at));
    if (start == std::string_view::npos) break;
    const size_t end = url_end(start);
    const size_t cut = std::min(text.find_first_of("?#", start), end);
    out.append(text.substr(done, cut - done));
    done = end;
    at = end;
  }
  out.append(text.substr(done));
  return out;
}

}  // namespace Platform::Http
