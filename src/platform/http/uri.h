// Just enough of URIs for the HTTP layer: split an absolute http(s) URL into its parts, and
// resolve a reference ("Role/Upgrade", "/App/Check", "https://other/x") against a base address
// the way browsers and the platform's HTTP client do (RFC 3986, section 5).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Platform::Http {

struct Uri {
  std::string scheme;     // lower case: "http", "https"
  std::string host;       // without brackets for IPv6
  int port = 0;           // explicit or the scheme's default
  bool explicit_port = false;
  std::string path_and_query;  // "/" at least

  // "scheme://host[:port]/path?query"; the port only when explicit.
  std::string ToString() const;
  // host, bracketed when it is an IPv6 literal.
  std::string HostForUrl() const;
};

// An absolute URL with a scheme and an authority, or nullopt.
std::optional<Uri> ParseAbsoluteUri(std::string_view text);
// True for an absolute http or https URL with a host: what may be opened as a web page.
bool IsWebAddress(std::string_view text);
// text with the query and fragment of every http(s) URL in it cut off ("https://pay.example/p?
// session=x" -> "https://pay.example/p"), for logging: a query may carry a session or a token.
// A URL ends at white space, a quote, a backslash, '<' or '>'. Other text stays as it is.
std::string WithoutUrlQueries(std::string_view text);
// True when text has a scheme ("x:" before any "/", "?" or "#").
bool HasScheme(std::string_view text);
// reference resolved against base (an absolute URL). nullopt when base is not absolute.
std::optional<std::string> ResolveReference(std::string_view base, std::string_view reference);

// True for an IPv4 or IPv6 address literal (no brackets, no port).
bool IsIpAddress(std::string_view host);
bool IsIpv4Address(std::string_view host);

}  // namespace Platform::Http
