#include "accounts/sdk/cipher_support.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <unicode/unistr.h>

#include <vector>

#include "platform/base/errors.h"

namespace Korvane::Services::Accounts::Utils::detail {
namespace {

struct Context {
  OSSL_LIB_CTX* context = nullptr;
  EVP_CIPHER* des_cbc = nullptr;
  std::string failure;

  Context() {
    context = OSSL_LIB_CTX_new();
    if (!context || !OSSL_PROVIDER_load(context, "default")) {
      failure = OpenSslError("Cannot load the OpenSSL default provider");
      return;
    }
    if (!OSSL_PROVIDER_load(context, "legacy")) {
      failure = OpenSslError("Cannot load the OpenSSL legacy provider (single DES)");
      return;
    }
    des_cbc = EVP_CIPHER_fetch(context, "DES-CBC", nullptr);
    if (!des_cbc) failure = OpenSslError("Cannot fetch DES-CBC");
  }
};

// Made once and kept for the life of the process: other threads may still be using it at exit.
const Context& Get() {
  static const Context* context = new Context;
  return *context;
}

bool IsBase64Space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsBase64Digit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

std::string OpenSslError(const char* what) {
  const unsigned long code = ERR_get_error();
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

OSSL_LIB_CTX* CipherContext() {
  const Context& c = Get();
  if (!c.context || !c.des_cbc) throw Platform::CryptographicException(c.failure);
  return c.context;
}

const EVP_CIPHER* DesCbc() {
  CipherContext();
  return Get().des_cbc;
}

std::string Base64Encode(std::string_view bytes) {
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

std::string Base64Decode(std::string_view text) {
  std::string compact;
  compact.reserve(text.size());
  for (char c : text)
    if (!IsBase64Space(c)) compact += c;
  const auto invalid = [] {
    return Platform::FormatException(
        "The input is not a valid Base-64 string as it contains a non-base 64 character, more than two padding "
        "characters, or an illegal character among the padding characters.");
  };
  if (compact.size() % 4 != 0) throw invalid();
  size_t pads = 0;
  while (pads < 2 && pads < compact.size() && compact[compact.size() - 1 - pads] == '=') ++pads;
  for (size_t i = 0; i < compact.size() - pads; ++i)
    if (!IsBase64Digit(compact[i])) throw invalid();
  if (compact.empty()) return {};
  std::string out(compact.size() / 4 * 3, '\0');
  const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(compact.data()), static_cast<int>(compact.size()));
  if (n < 0) throw invalid();
  out.resize(static_cast<size_t>(n) - pads);
  return out;
}

std::string RepairUtf8(std::string_view text) {
  std::string out;
  icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size()))).toUTF8String(out);
  return out;
}

std::u16string Utf16Units(std::string_view text) {
  const auto units = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  return std::u16string(units.getBuffer(), static_cast<size_t>(units.length()));
}

}  // namespace Korvane::Services::Accounts::Utils::detail
