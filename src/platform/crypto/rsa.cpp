/*
 * Turns an XML key text into an OpenSSL key and performs one PKCS#1 v1.5 operation with it. Both
 * public functions go through Run, which has ReadXmlKey parse the text and import the numbers into
 * the module's library context, then sizes and fills the output. OpenSSL objects are held by Owned
 * pointers, so an exception midway releases them as well.
 */
#include "platform/crypto/rsa.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/base/errors.h"
#include "platform/base/text.h"
#include "platform/crypto/base64.h"
#include "platform/crypto/openssl_context.h"

namespace Platform::Crypto {
namespace {

using detail::OpenSslError;

// One deleter with an overload per OpenSSL type, so Owned picks the matching release function at
// compile time. Numbers go through BN_clear_free, which wipes them first, since they may be
// private key parts.
struct Free {
  void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
  void operator()(EVP_PKEY_CTX* p) const { EVP_PKEY_CTX_free(p); }
  void operator()(OSSL_PARAM_BLD* p) const { OSSL_PARAM_BLD_free(p); }
  void operator()(OSSL_PARAM* p) const { OSSL_PARAM_free(p); }
  void operator()(BIGNUM* p) const { BN_clear_free(p); }
};
template <typename T>
using Owned = std::unique_ptr<T, Free>;

CryptographicException NotAnXmlKey() { return CryptographicException("The key is not in the XML key format."); }

// The text of <name>...</name> inside body, white space trimmed; none when absent.
std::optional<std::string_view> Member(std::string_view body, std::string_view name) {
  // The brackets are part of the search text, so looking for P does not hit the DP element.
  const std::string open = "<" + std::string(name) + ">";
  const std::string close = "</" + std::string(name) + ">";
  const size_t start = body.find(open);
  if (start == std::string_view::npos) return std::nullopt;
  const size_t end = body.find(close, start + open.size());
  // An element that opens but never closes is a broken text and throws; an absent one returns
  // nullopt, leaving the caller to choose the error.
  if (end == std::string_view::npos) throw NotAnXmlKey();
  // For a P element at offset 0 holding AQAB, open is 3 characters and the closing tag is found at
  // 7, which leaves 7 - 0 - 3 = 4.
  return Text::Trim(body.substr(start + open.size(), end - start - open.size()));
}

Owned<EVP_PKEY> ReadXmlKey(std::string_view xml, bool need_private) {
  const std::string_view text = Text::Trim(xml);
  constexpr std::string_view kOpen = "<RSAKeyValue>", kClose = "</RSAKeyValue>";
  // The two tags cannot overlap, so a text that passes both tests has at least 13 + 14 = 27
  // characters and the subtraction below cannot wrap.
  if (!text.starts_with(kOpen) || !text.ends_with(kClose)) throw NotAnXmlKey();
  const std::string_view body = text.substr(kOpen.size(), text.size() - kOpen.size() - kClose.size());

  struct Part {
    const char* element;
    const char* param;
  };
  static constexpr Part kPublic[] = {{"Modulus", OSSL_PKEY_PARAM_RSA_N}, {"Exponent", OSSL_PKEY_PARAM_RSA_E}};
  static constexpr Part kPrivate[] = {
      {"D", OSSL_PKEY_PARAM_RSA_D},           {"P", OSSL_PKEY_PARAM_RSA_FACTOR1},
      {"Q", OSSL_PKEY_PARAM_RSA_FACTOR2},     {"DP", OSSL_PKEY_PARAM_RSA_EXPONENT1},
      {"DQ", OSSL_PKEY_PARAM_RSA_EXPONENT2},  {"InverseQ", OSSL_PKEY_PARAM_RSA_COEFFICIENT1},
  };

  Owned<OSSL_PARAM_BLD> builder(OSSL_PARAM_BLD_new());
  if (!builder) throw CryptographicException(OpenSslError("Cannot build the key"));
  std::vector<Owned<BIGNUM>> numbers;  // live until the parameters are made
  // Returns false only when the element is absent; one that is present but empty or not Base64
  // throws.
  auto push = [&](const Part& part) {
    auto member = Member(body, part.element);
    if (!member) return false;
    std::optional<std::string> bytes = Base64Decode(*member);
    if (!bytes || bytes->empty()) throw NotAnXmlKey();
    // Reads the bytes as a big-endian number: AQAB decodes to 01 00 01, which is 65537.
    numbers.emplace_back(BN_bin2bn(reinterpret_cast<const unsigned char*>(bytes->data()),
                                   static_cast<int>(bytes->size()), nullptr));
    if (!numbers.back() || !OSSL_PARAM_BLD_push_BN(builder.get(), part.param, numbers.back().get()))
      throw CryptographicException(OpenSslError("Cannot build the key"));
    return true;
  };
  for (const auto& part : kPublic)
    if (!push(part)) throw NotAnXmlKey();
  // Private members are looked at only for decryption, so a full key pair also serves to encrypt.
  // Decryption needs all six.
  if (need_private) {
    for (const auto& part : kPrivate)
      if (!push(part)) throw CryptographicException("The key holds no private part.");
  }

  Owned<OSSL_PARAM> params(OSSL_PARAM_BLD_to_param(builder.get()));
  Owned<EVP_PKEY_CTX> ctx(EVP_PKEY_CTX_new_from_name(detail::Get().context, "RSA", nullptr));
  EVP_PKEY* key = nullptr;
  if (!params || !ctx || EVP_PKEY_fromdata_init(ctx.get()) <= 0 ||
      EVP_PKEY_fromdata(ctx.get(), &key, need_private ? EVP_PKEY_KEYPAIR : EVP_PKEY_PUBLIC_KEY, params.get()) <= 0)
    throw CryptographicException(OpenSslError("The key is not a valid RSA key"));
  return Owned<EVP_PKEY>(key);
}

std::string Run(bool encrypt, std::string_view xml, std::string_view input) {
  Owned<EVP_PKEY> key = ReadXmlKey(xml, !encrypt);
  Owned<EVP_PKEY_CTX> ctx(EVP_PKEY_CTX_new_from_pkey(detail::Get().context, key.get(), nullptr));
  if (!ctx || (encrypt ? EVP_PKEY_encrypt_init(ctx.get()) : EVP_PKEY_decrypt_init(ctx.get())) <= 0 ||
      EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) <= 0)
    throw CryptographicException(OpenSslError("Cannot start the cipher"));
  const auto* in = reinterpret_cast<const unsigned char*>(input.data());
  auto run = [&](unsigned char* out, size_t* length) {
    return encrypt ? EVP_PKEY_encrypt(ctx.get(), out, length, in, input.size())
                   : EVP_PKEY_decrypt(ctx.get(), out, length, in, input.size());
  };
  // The first call, with no output buffer, asks for the largest possible size; the second writes
  // and sets length to the bytes produced. Decrypting a 5-byte message under a 2048-bit key
  // allocates 256 bytes, and the resize cuts them to 5.
  size_t length = 0;
  if (run(nullptr, &length) <= 0) throw CryptographicException(OpenSslError("The cipher failed"));
  std::string out(length, '\0');
  if (run(reinterpret_cast<unsigned char*>(out.data()), &length) <= 0)
    throw CryptographicException(OpenSslError(encrypt ? "Encryption failed" : "Decryption failed"));
  out.resize(length);
  return out;
}

}  // namespace

std::string RsaPkcs1Encrypt(std::string_view xml_public_key, std::string_view plain) {
  return Run(true, xml_public_key, plain);
}

std::string RsaPkcs1Decrypt(std::string_view xml_private_key, std::string_view cipher) {
  return Run(false, xml_private_key, cipher);
}

}  // namespace Platform::Crypto
