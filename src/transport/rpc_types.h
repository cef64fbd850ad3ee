// The enumerations of the RPC client, shared by the client and its transports.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Korvane::RPC {

// How server certificates are checked. Every policy keeps the platform's chain and host-name
// check; ValidateKorvaneHosts adds the certificate pins for the maker's hosts.
enum class CertificateValidationPolicy : int32_t { TrustAll = 0, Loose = 1, ValidateKorvaneHosts = 2 };
const char* ToString(CertificateValidationPolicy policy) noexcept;

enum class TransportType : int32_t { Http = 0, Https = 1 };

// Request headers in the order they are given.
using HeaderPairs = std::vector<std::pair<std::string, std::string>>;

// A proxy URL ("http://proxy:3128"); none: the system's settings.
using Proxy = std::optional<std::string>;

}  // namespace Korvane::RPC
