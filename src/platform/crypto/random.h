// Bytes from OpenSSL's cryptographically secure generator; CryptographicException when it
// has none to give. Any thread.
#pragma once

#include <cstddef>
#include <string>

namespace Platform::Crypto {

std::string RandomBytes(size_t count);

}  // namespace Platform::Crypto
