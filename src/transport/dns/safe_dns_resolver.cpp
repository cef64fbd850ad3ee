/*
 * Resolves a host name to normalised IP texts, or to null. Resolve awaits the helper's list, logs
 * it as received and puts the entries through ParseAddress; one bad entry throws, and the catch
 * gives up the whole answer.
 */
#include "transport/dns/safe_dns_resolver.h"

#include <arpa/inet.h>

#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/base/text.h"
#include "transport/dns/alipdns_helper.h"

namespace Korvane::RPC {
namespace {

// The address in its normal text form; FormatException when it is not an IP address.
std::string ParseAddress(const std::string& text) {
  char out[INET6_ADDRSTRLEN] = {};
  in_addr v4{};
  // Parsing and writing back gives one spelling per address: "::0001" fails as IPv4, parses as
  // IPv6 and comes back as "::1".
  if (inet_pton(AF_INET, text.c_str(), &v4) == 1 && inet_ntop(AF_INET, &v4, out, sizeof out)) return out;
  in6_addr v6{};
  if (inet_pton(AF_INET6, text.c_str(), &v6) == 1 && inet_ntop(AF_INET6, &v6, out, sizeof out)) return out;
  throw Platform::FormatException("An invalid IP address was specified.");
}

}  // namespace

bool SafeDNSResolver::IsOSSupported() { return Alibaba::pdns::AlipdnsHelper::IsSupportedPDNS(); }

Platform::Task<std::optional<std::vector<std::string>>> SafeDNSResolver::Resolve(std::string domain) {
  try {
    auto list = co_await Alibaba::pdns::AlipdnsHelper::getIPsV4ByHost(std::move(domain));
    // An empty list counts as no answer, so a list given to the caller has at least one address.
    if (!list || list->empty()) co_return std::nullopt;
    Platform::Log::Info("Get ips:\n" + Platform::Text::Join(*list, ","));
    std::vector<std::string> addresses;
    addresses.reserve(list->size());
    for (const auto& text : *list) addresses.push_back(ParseAddress(text));
    co_return addresses;
  } catch (...) {
    co_return std::nullopt;
  }
}

}  // namespace Korvane::RPC
