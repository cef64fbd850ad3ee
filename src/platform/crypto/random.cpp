/*
 * Fills a string of the requested length from the generator of the module's own library context; a
 * count of 0 returns empty without calling OpenSSL.
 */
#include "platform/crypto/random.h"

#include <openssl/rand.h>

#include "platform/base/errors.h"
#include "platform/crypto/openssl_context.h"

namespace Platform::Crypto {

std::string RandomBytes(size_t count) {
  std::string bytes(count, '\0');
  if (count > 0 && RAND_bytes_ex(detail::Get().context, reinterpret_cast<unsigned char*>(bytes.data()), count, 0) != 1)
    throw CryptographicException(detail::OpenSslError("No random bytes"));
  return bytes;
}

}  // namespace Platform::Crypto
