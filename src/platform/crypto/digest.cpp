#include "platform/crypto/digest.h"

#include <fstream>
#include <memory>

#include "platform/base/errors.h"
#include "platform/crypto/base64.h"
#include "platform/crypto/openssl_context.h"

namespace Platform::Crypto {
namespace {

struct DigestContextDeleter {
  void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

std::string Digest(const EVP_MD* md, std::string_view bytes) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!EVP_Digest(bytes.data(), bytes.size(), out, &length, detail::Require(md), nullptr))
    throw CryptographicException(detail::OpenSslError("Digest failed"));
  return std::string(reinterpret_cast<char*>(out), length);
}

}  // namespace

std::string Md5(std::string_view bytes) { return Digest(detail::Get().md5, bytes); }

std::string Sha256(std::string_view bytes) { return Digest(detail::Get().sha256, bytes); }

std::string Md5OfFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw IOException("Cannot open '" + path + "'.");
  const EVP_MD* md5 = detail::Require(detail::Get().md5);
  std::unique_ptr<EVP_MD_CTX, DigestContextDeleter> ctx(EVP_MD_CTX_new());
  if (!ctx || !EVP_DigestInit_ex2(ctx.get(), md5, nullptr))
    throw CryptographicException(detail::OpenSslError("Digest failed"));
  char buffer[64 * 1024];
  while (in) {
    in.read(buffer, sizeof buffer);
    if (in.gcount() > 0 && !EVP_DigestUpdate(ctx.get(), buffer, static_cast<size_t>(in.gcount())))
      throw CryptographicException(detail::OpenSslError("Digest failed"));
  }
  if (in.bad()) throw IOException("Cannot read '" + path + "'.");
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!EVP_DigestFinal_ex(ctx.get(), out, &length)) throw CryptographicException(detail::OpenSslError("Digest failed"));
  return std::string(reinterpret_cast<char*>(out), length);
}

std::string Hex(std::string_view bytes, bool upper_case) {
  const char* digits = upper_case ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 0xF];
  }
  return out;
}

std::string Md5Rounds(std::string_view bytes, int rounds) {
  std::string value(bytes);
  for (int i = 0; i < rounds; ++i) value = Md5(value);
  return value;
}

std::string Md5RoundsHex(std::string_view bytes, int rounds) {
  std::string hex = Hex(Md5Rounds(bytes, rounds));
  if (hex.size() < 32) hex.insert(0, 32 - hex.size(), '0');
  return hex;
}

std::string Md5RoundsBase64(std::string_view bytes, int rounds, int drop_last) {
  std::string text = Base64Encode(Md5Rounds(bytes, rounds));
  if (drop_last < 0 || static_cast<size_t>(drop_last) > text.size())
    throw ArgumentOutOfRangeException("More characters to drop than the Base64 text has.", "drop_last");
  text.resize(text.size() - static_cast<size_t>(drop_last));
  return text;
}

std::optional<std::string> FromHex(std::string_view hex) {
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string out;
  out.reserve(hex.size() / 2);
  for (size_t i = 0; i < hex.size(); i += 2) {
    int hi = digit(hex[i]), lo = digit(hex[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out.push_back(static_cast<char>(hi * 16 + lo));
  }
  return out;
}

}  // namespace Platform::Crypto
