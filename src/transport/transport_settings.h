// The built-in values of the transport, kept as settings (Platform::Settings) so the embedding
// app and tests can replace them: the default address resolver, the maker's domains and the
// certificate pins. Pin lists are SHA-1 thumbprints (40 upper-case hexadecimal digits),
// separated by commas.
#pragma once

#include <string>
#include <vector>

namespace Korvane::RPC::TransportSettings {

inline constexpr const char* kDefaultResolveUrl = "transport.default_resolve_url";
inline constexpr const char* kProductionDomain = "transport.production_domain";
inline constexpr const char* kPinnedTestHost = "transport.pinned_test_host";
inline constexpr const char* kTrustedRoots = "transport.pins.trusted_roots";
inline constexpr const char* kTrustedIntermediates = "transport.pins.trusted_intermediates";
inline constexpr const char* kExpiredTrustedRoots = "transport.pins.expired_roots";

// Registers the built-in values (once).
void Define();
std::string Get(const char* key);
// A pin list, split at commas, blanks dropped.
std::vector<std::string> GetList(const char* key);

}  // namespace Korvane::RPC::TransportSettings
