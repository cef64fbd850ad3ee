/*
 * Runs DES-CBC, AES-ECB, MD5 and SHA-256 through OpenSSL's EVP calls, and does hex and Base64 by
 * hand. The cipher and digest functions share one Crypto object, which Get builds on first use and
 * hands out as const. A provider or algorithm that cannot be loaded leaves a null pointer there,
 * and the function that needs it throws later. Both ciphers check their key size and then meet in
 * RunCipher.
 */
#include "agent_hub/util/crypto_primitives.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <memory>

#include "platform/base/errors.h"

namespace Halvern::detail {
namespace {

using Platform::CryptographicException;

// Takes the oldest entry of the calling thread's OpenSSL error queue and clears the rest, so that
// a later failure is not reported with a stale code. With an empty queue the text is what alone.
std::string OpenSslError(const char* what) {
  unsigned long code = ERR_get_error();
  ERR_clear_error();
  std::string text = what;
  if (code != 0) {
    char buffer[256];
    ERR_error_string_n(code, buffer, sizeof buffer);
    text += ": ";
    text += buffer;
  }
  return text;
}

// The library context with the legacy and default providers, and the algorithms fetched once.
struct Crypto {
  OSSL_LIB_CTX* context = nullptr;
  EVP_CIPHER* des_cbc = nullptr;
  // Indexed 0, 1, 2 for 128, 192 and 256-bit keys; AesEcbDecrypt relies on this order.
  EVP_CIPHER* aes_ecb[3] = {};
  EVP_MD* md5 = nullptr;
  EVP_MD* sha256 = nullptr;
  // Set by a failed provider load or DES fetch. The AES and digest fetches do not set it, which is
  // why Digest and AesEcbDecrypt carry a fallback text.
  std::string failure;

  Crypto() {
    context = OSSL_LIB_CTX_new();
    if (!context || !OSSL_PROVIDER_load(context, "default")) {
      failure = OpenSslError("Cannot load the OpenSSL default provider");
      return;
    }
    // Fetched before the legacy provider is tried, so where that provider is missing DES fails but
    // the digests and AES still work.
    md5 = EVP_MD_fetch(context, "MD5", nullptr);
    sha256 = EVP_MD_fetch(context, "SHA256", nullptr);
    aes_ecb[0] = EVP_CIPHER_fetch(context, "AES-128-ECB", nullptr);
    aes_ecb[1] = EVP_CIPHER_fetch(context, "AES-192-ECB", nullptr);
    aes_ecb[2] = EVP_CIPHER_fetch(context, "AES-256-ECB", nullptr);
    if (!OSSL_PROVIDER_load(context, "legacy")) {
      failure = OpenSslError("Cannot load the OpenSSL legacy provider (single DES)");
      return;
    }
    des_cbc = EVP_CIPHER_fetch(context, "DES-CBC", nullptr);
    if (!des_cbc) failure = OpenSslError("Cannot fetch DES-CBC");
  }
};

const Crypto& Get() {
  // The static's initialisation is thread-safe, and the object is not deleted, so its pointers
  // stay valid for code that runs during process exit.
  static const Crypto* crypto = new Crypto;
  return *crypto;
}

struct CipherContextDeleter {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
struct DigestContextDeleter {
  void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

// The key's length is not checked here: OpenSSL reads as many bytes as the cipher needs, so
// callers must have checked it. EVP applies PKCS#7 padding by default, so with DES 5 bytes encrypt
// to 8, and 8 bytes to 16.
std::string RunCipher(const EVP_CIPHER* cipher, bool encrypt, std::string_view key, std::string_view iv,
                      std::string_view input) {
  std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter> ctx(EVP_CIPHER_CTX_new());
  if (!ctx) throw CryptographicException(OpenSslError("Cannot make a cipher context"));
  const auto* k = reinterpret_cast<const unsigned char*>(key.data());
  const auto* v = iv.empty() ? nullptr : reinterpret_cast<const unsigned char*>(iv.data());
  if (!EVP_CipherInit_ex2(ctx.get(), cipher, k, v, encrypt ? 1 : 0, nullptr))
    throw CryptographicException(OpenSslError("Cannot start the cipher"));
  // Encryption yields at most the input plus one block; the surplus is cut off once both lengths
  // are known.
  std::string out(input.size() + static_cast<size_t>(EVP_CIPHER_get_block_size(cipher)) + 1, '\0');
  int written = 0, final_written = 0;
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  if (!EVP_CipherUpdate(ctx.get(), o, &written, reinterpret_cast<const unsigned char*>(input.data()),
                        static_cast<int>(input.size())))
    throw CryptographicException(OpenSslError("Cipher update failed"));
  // When decrypting, a length that is not a whole number of blocks and padding that does not check
  // out both fail here. A wrong key can by chance leave valid padding, so success does not prove
  // the key right.
  if (!EVP_CipherFinal_ex(ctx.get(), o + written, &final_written))
    throw CryptographicException(OpenSslError(encrypt ? "Encryption failed" : "Padding is invalid and cannot be removed"));
  out.resize(static_cast<size_t>(written + final_written));
  return out;
}

const EVP_CIPHER* DesCipher() {
  const Crypto& c = Get();
  if (!c.des_cbc) throw CryptographicException(c.failure);
  return c.des_cbc;
}

// The weak and semi-weak DES keys, compared without their parity bits.
bool IsWeakDesKey(std::string_view key) {
  static constexpr std::array<std::array<uint8_t, 8>, 16> kWeak = {{
      {0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01}, {0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE},
      {0x1F, 0x1F, 0x1F, 0x1F, 0x0E, 0x0E, 0x0E, 0x0E}, {0xE0, 0xE0, 0xE0, 0xE0, 0xF1, 0xF1, 0xF1, 0xF1},
      {0x01, 0xFE, 0x01, 0xFE, 0x01, 0xFE, 0x01, 0xFE}, {0xFE, 0x01, 0xFE, 0x01, 0xFE, 0x01, 0xFE, 0x01},
      {0x1F, 0xE0, 0x1F, 0xE0, 0x0E, 0xF1, 0x0E, 0xF1}, {0xE0, 0x1F, 0xE0, 0x1F, 0xF1, 0x0E, 0xF1, 0x0E},
      {0x01, 0xE0, 0x01, 0xE0, 0x01, 0xF1, 0x01, 0xF1}, {0xE0, 0x01, 0xE0, 0x01, 0xF1, 0x01, 0xF1, 0x01},
      {0x1F, 0xFE, 0x1F, 0xFE, 0x0E, 0xFE, 0x0E, 0xFE}, {0xFE, 0x1F, 0xFE, 0x1F, 0xFE, 0x0E, 0xFE, 0x0E},
      {0x01, 0x1F, 0x01, 0x1F, 0x01, 0x0E, 0x01, 0x0E}, {0x1F, 0x01, 0x1F, 0x01, 0x0E, 0x01, 0x0E, 0x01},
      {0xE0, 0xFE, 0xE0, 0xFE, 0xF1, 0xFE, 0xF1, 0xFE}, {0xFE, 0xE0, 0xFE, 0xE0, 0xFE, 0xF1, 0xFE, 0xF1},
  }};
  for (const auto& weak : kWeak) {
    bool same = true;
    // The mask drops each byte's lowest bit, the parity bit that DES ignores. Eight 0xFF bytes
    // thus match the 0xFE row, as 0xFF & 0xFE is 0xFE.
    for (size_t i = 0; i < 8 && same; ++i)
      same = (static_cast<uint8_t>(key[i]) & 0xFE) == (weak[i] & 0xFE);
    if (same) return true;
  }
  return false;
}

void CheckDesInputs(std::string_view key, std::string_view iv) {
  // Must come first, since IsWeakDesKey indexes eight bytes of key without looking at its size. A
  // wrong IV size gets the same message.
  if (key.size() != 8 || iv.size() != 8) throw CryptographicException("Specified key is not a valid size for this algorithm.");
  if (IsWeakDesKey(key)) throw CryptographicException("Specified key is a known weak key for 'DES' and cannot be used.");
}

std::string Digest(const EVP_MD* md, std::string_view bytes) {
  if (!md) throw CryptographicException(Get().failure.empty() ? "Digest unavailable" : Get().failure);
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!EVP_Digest(bytes.data(), bytes.size(), out, &length, md, nullptr))
    throw CryptographicException(OpenSslError("Digest failed"));
  return std::string(reinterpret_cast<char*>(out), length);
}

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The position of c in kAlphabet, 'b' giving 27. '=' gives -1 as well, which is how Base64Decode
// rejects a misplaced pad.
int Sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::string Md5(std::string_view bytes) { return Digest(Get().md5, bytes); }
std::string Sha256(std::string_view bytes) { return Digest(Get().sha256, bytes); }

std::string Md5OfFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Platform::IOException("Cannot open '" + path + "'.");
  if (!Get().md5) throw CryptographicException(Get().failure);
  std::unique_ptr<EVP_MD_CTX, DigestContextDeleter> ctx(EVP_MD_CTX_new());
  if (!ctx || !EVP_DigestInit_ex2(ctx.get(), Get().md5, nullptr))
    throw CryptographicException(OpenSslError("Digest failed"));
  char buffer[64 * 1024];
  // The last read usually comes up short and puts the stream in a failed state while gcount still
  // holds valid bytes, so the update depends on gcount. A file of 100,000 bytes is hashed as
  // 65,536 and then 34,464.
  while (in) {
    in.read(buffer, sizeof buffer);
    if (in.gcount() > 0) EVP_DigestUpdate(ctx.get(), buffer, static_cast<size_t>(in.gcount()));
  }
  // Reaching the end sets eof and fail but not bad, so this catches real read errors alone.
  if (in.bad()) throw Platform::IOException("Cannot read '" + path + "'.");
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_DigestFinal_ex(ctx.get(), out, &length);
  return std::string(reinterpret_cast<char*>(out), length);
}

std::string Hex(std::string_view bytes, bool upper_case) {
  const char* digits = upper_case ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  // unsigned char matters: with a signed char, bytes from 0x80 up would give negative indexes into
  // digits.
  for (unsigned char b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 0xF];
  }
  return out;
}

std::string Base64Encode(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  auto at = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[k])); };
  for (; i + 3 <= bytes.size(); i += 3) {
    // Three bytes form 24 bits, cut into four 6-bit indexes: "abc" is 0x616263, giving 24, 22, 9
    // and 35, or "YWJj".
    uint32_t n = at(i) << 16 | at(i + 1) << 8 | at(i + 2);
    out += kAlphabet[n >> 18];
    out += kAlphabet[(n >> 12) & 63];
    out += kAlphabet[(n >> 6) & 63];
    out += kAlphabet[n & 63];
  }
  // One byte left over gives two digits and "==", two bytes give three digits and "=". "a" becomes
  // "YQ==".
  if (size_t rest = bytes.size() - i; rest > 0) {
    uint32_t n = at(i) << 16 | (rest == 2 ? at(i + 1) << 8 : 0);
    out += kAlphabet[n >> 18];
    out += kAlphabet[(n >> 12) & 63];
    out += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
  std::string significant;
  significant.reserve(text.size());
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') significant += c;
  if (significant.size() % 4 != 0) return std::nullopt;
  // Counting stops at two, so in "a===" the first '=' stays among the data and Sextet refuses it.
  size_t pads = 0;
  while (pads < 2 && pads < significant.size() && significant[significant.size() - 1 - pads] == '=') ++pads;
  std::string out;
  out.reserve(significant.size() / 4 * 3);
  // Works as a shift register, with bits counting those not yet written out. "YQ==" brings in 24
  // and 16, making 12 bits; the upper 8 are 97, 'a', and the remaining 4 are dropped. Older bits
  // shift out at the top, which is well defined for an unsigned type.
  uint32_t buffer = 0;
  int bits = 0;
  for (size_t i = 0; i < significant.size() - pads; ++i) {
    int v = Sextet(significant[i]);
    if (v < 0) return std::nullopt;
    buffer = buffer << 6 | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((buffer >> bits) & 0xFF);
    }
  }
  return out;
}

std::string DesCbcEncrypt(std::string_view key, std::string_view iv, std::string_view plain) {
  // Runs before DesCipher, so a bad key or IV is reported as such even where DES could not be
  // loaded.
  CheckDesInputs(key, iv);
  return RunCipher(DesCipher(), true, key, iv, plain);
}

std::string DesCbcDecrypt(std::string_view key, std::string_view iv, std::string_view cipher) {
  CheckDesInputs(key, iv);
  return RunCipher(DesCipher(), false, key, iv, cipher);
}

std::string AesEcbDecrypt(std::string_view key, std::string_view cipher) {
  int index = key.size() == 16 ? 0 : key.size() == 24 ? 1 : key.size() == 32 ? 2 : -1;
  if (index < 0) throw CryptographicException("Specified key is not a valid size for this algorithm.");
  const EVP_CIPHER* aes = Get().aes_ecb[index];
  if (!aes) throw CryptographicException(Get().failure.empty() ? "AES unavailable" : Get().failure);
  // The empty IV reaches OpenSSL as a null pointer; ECB uses none.
  return RunCipher(aes, false, key, {}, cipher);
}

}  // namespace Halvern::detail
