#include "platform/http/uri.h"

#include <arpa/inet.h>

#include <cctype>
#include <vector>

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
    s = end == std::string_view::npos ? std::string_view() : s.substr(end);
  }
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

std::string RemoveDotSegments(std::string_view input) {
  std::vector<std::string> out;
  bool absolute = input.starts_with('/');
  auto segments = Text::Split(input, "/");
  if (absolute) segments.erase(segments.begin());
  for (size_t i = 0; i < segments.size(); ++i) {
    const std::string& seg = segments[i];
    bool last = i + 1 == segments.size();
    if (seg == ".") {
      if (last) out.emplace_back();
    } else if (seg == "..") {
      if (!out.empty()) out.pop_back();
      if (last) out.emplace_back();
    } else {
      out.push_back(seg);
    }
  }
  std::string result = absolute ? "/" : "";
  result += Text::Join(out, "/");
  return result;
}

std::string Merge(const Parts& base, std::string_view ref_path) {
  if (base.authority && base.path.empty()) return "/" + std::string(ref_path);
  size_t slash = base.path.rfind('/');
  if (slash == std::string::npos) return std::string(ref_path);
  return base.path.substr(0, slash + 1) + std::string(ref_path);
}

std::string Compose(const Parts& p) {
  std::string s;
  if (p.scheme) s += *p.scheme + ":";
  if (p.authority) s += "//" + *p.authority;
  s += p.path;
  if (p.query) s += "?" + *p.query;
  if (p.fragment) s += "#" + *p.fragment;
  return s;
}

}  // namespace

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
  size_t at = authority.rfind('@');
  if (at != std::string_view::npos) authority.remove_prefix(at + 1);
  std::string_view host = authority;
  std::string_view port;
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
  if (!port.empty()) {
    int value = 0;
    for (char c : port) {
      if (c < '0' || c > '9') return std::nullopt;
      value = value * 10 + (c - '0');
      if (value > 65535) return std::nullopt;
    }
    uri.port = value;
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

std::string Uri::HostForUrl() const {
  return host.find(':') != std::string::npos ? "[" + host + "]" : host;
}

std::string Uri::ToString() const {
  std::string s = scheme + "://" + HostForUrl();
  if (explicit_port) s += ":" + std::to_string(port);
  return s + path_and_query;
}

std::optional<std::string> ResolveReference(std::string_view base_text, std::string_view reference) {
  Parts base = Split(base_text);
  if (!base.scheme) return std::nullopt;
  Parts ref = Split(reference);
  Parts t;
  if (ref.scheme) {
    t = ref;
    t.path = RemoveDotSegments(ref.path);
  } else {
    if (ref.authority) {
      t.authority = ref.authority;
      t.path = RemoveDotSegments(ref.path);
      t.query = ref.query;
    } else {
      if (ref.path.empty()) {
        t.path = base.path;
        t.query = ref.query ? ref.query : base.query;
      } else {
        t.path = ref.path.starts_with('/') ? RemoveDotSegments(ref.path)
                                           : RemoveDotSegments(Merge(base, ref.path));
        t.query = ref.query;
      }
      t.authority = base.authority;
    }
    t.scheme = base.scheme;
  }
  t.fragment = ref.fragment;
  return Compose(t);
}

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

}  // namespace Platform::Http
