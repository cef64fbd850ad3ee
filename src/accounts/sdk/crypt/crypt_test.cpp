// The legacy text ciphers. DES answers were made with the openssl command line, e.g.
//   printf 'hello world' | openssl enc -des-cbc -K 3132333435363738 -iv 3837363534333231
//     -provider legacy -provider default -base64 -A   (one line)
// RSA keys are generated here and the ciphertexts checked against OpenSSL directly.
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "accounts/sdk/crypt/cipher_support.h"
#include "accounts/sdk/crypt/des_crypt.h"
#include "accounts/sdk/crypt/rsa_crypt.h"
#include "accounts/sdk/crypt/xor_crypt.h"
#include "platform/base/errors.h"
#include "platform/crypto/base64.h"
#include "service_core/concrete_log.h"
#include "service_core/log_helper.h"
#include "testing/log_capture.h"
#include "testing/test_engine.h"

namespace Korvane::Services::Accounts::Utils {
namespace {

using Platform::CryptographicException;
using Platform::Testing::LogCapture;
using Platform::Testing::TestEngine;

TEST(DESCrypt, KnownAnswersOfTheOpenSslCommandLine) {
  struct Case {
    const char* text;
    const char* key;
    const char* iv;
    const char* sealed;
  };
  const Case cases[] = {
      {"hello world", "12345678", "87654321", "f66U/RqLiA2NVFTdjfMMQA=="},
      {"hello world", "123456789xyz", "87654321ABC", "f66U/RqLiA2NVFTdjfMMQA=="},  // only 8 characters count
      {"中文 text", "abc", "abcdefgh", "D3f5FONN9MzTHvTNk9QxqQ=="},              // "abc" and five zero bytes
      {"", "12345678", "87654321", "zazGg9qwr7w="},
      {"x", "\xC3\xA9" "bcdefgh", "87654321", "NO3hg3Of+wQ="},                    // é counts as "?"
  };
  auto& des = DESCrypt::Instance();
  for (const auto& c : cases) {
    EXPECT_EQ(des.Encrypt(std::string(c.text), c.key, c.iv), c.sealed) << c.text;
    EXPECT_EQ(des.Decrypt(std::string(c.sealed), c.key, c.iv), c.text) << c.sealed;
  }
  EXPECT_EQ(des.Encrypt(std::nullopt, "12345678", "87654321"), "");
  EXPECT_EQ(des.Decrypt(std::nullopt, "12345678", "87654321"), "");
  // A leading byte-order mark is dropped.
  const std::string with_bom = des.Encrypt(std::string("\xEF\xBB\xBFhi"), "12345678", "87654321");
  EXPECT_EQ(des.Decrypt(with_bom, "12345678", "87654321"), "hi");
}

TEST(DESCrypt, EveryDecryptFailureIsLoggedAndReportedAsAKeyError) {
  TestEngine engine;
  Core::Libs::LogHelper::Instance().Init(std::make_shared<Core::Libs::ConcreteLog>(), true);
  Core::Libs::LogHelper::IsShowLog = true;
  LogCapture log;
  auto& des = DESCrypt::Instance();
  const std::string bad_inputs[][3] = {
      {"not base64!", "12345678", "87654321"},
      {"f66U/RqLiA2NVFTdjfMMQA==", "zzzzzzzz", "87654321"},  // wrong key: bad padding
      {"f66U/RqLiA2NVFTdjfMMQA", "12345678", "87654321"},    // cut short
      {"f66U/RqLiA2NVFTdjfMMQA==", "", "87654321"},          // all-zero key: weak
  };
  for (const auto& [text, key, iv] : bad_inputs) {
    try {
      des.Decrypt(text, key, iv);
      ADD_FAILURE() << text << " deciphered";
    } catch (const CryptographicException& e) {
      EXPECT_STREQ(e.what(), "密钥错误,数据包解密失败.");
      EXPECT_TRUE(e.InnerException());
    }
  }
  EXPECT_EQ(log.Count("Decrypt err "), 4u);
  Core::Libs::LogHelper::IsShowLog = false;
  // Encrypt raises its own error unchanged.
  EXPECT_THROW(des.Encrypt(std::string("x"), std::string(8, '\x01'), "87654321"), CryptographicException);
}

struct FreeKey {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
  void operator()(EVP_PKEY_CTX* c) const { EVP_PKEY_CTX_free(c); }
};

std::string Member(EVP_PKEY* key, const char* name, const char* param) {
  BIGNUM* n = nullptr;
  EXPECT_TRUE(EVP_PKEY_get_bn_param(key, param, &n));
  std::string bytes(static_cast<size_t>(BN_num_bytes(n)), '\0');
  BN_bn2bin(n, reinterpret_cast<unsigned char*>(bytes.data()));
  BN_free(n);
  return std::string("<") + name + ">" + Platform::Crypto::Base64Encode(bytes) + "</" + name + ">";
}

class RSACryptTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    key_.reset(EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", static_cast<size_t>(2048)));
    ASSERT_TRUE(key_);
    const std::string pub = Member(key_.get(), "Modulus", OSSL_PKEY_PARAM_RSA_N) +
                            Member(key_.get(), "Exponent", OSSL_PKEY_PARAM_RSA_E);
    public_xml_ = "<RSAKeyValue>" + pub + "</RSAKeyValue>";
    private_xml_ = "<RSAKeyValue>" + pub + Member(key_.get(), "P", OSSL_PKEY_PARAM_RSA_FACTOR1) +
                   Member(key_.get(), "Q", OSSL_PKEY_PARAM_RSA_FACTOR2) +
                   Member(key_.get(), "DP", OSSL_PKEY_PARAM_RSA_EXPONENT1) +
                   Member(key_.get(), "DQ", OSSL_PKEY_PARAM_RSA_EXPONENT2) +
                   Member(key_.get(), "InverseQ", OSSL_PKEY_PARAM_RSA_COEFFICIENT1) +
                   Member(key_.get(), "D", OSSL_PKEY_PARAM_RSA_D) + "</RSAKeyValue>";
  }
  static void TearDownTestSuite() { key_.reset(); }

  // OpenSSL itself, PKCS#1 v1.5, with the generated key.
  static std::string Direct(bool encrypt, const std::string& input) {
    std::unique_ptr<EVP_PKEY_CTX, FreeKey> ctx(EVP_PKEY_CTX_new(key_.get(), nullptr));
    EXPECT_GT(encrypt ? EVP_PKEY_encrypt_init(ctx.get()) : EVP_PKEY_decrypt_init(ctx.get()), 0);
    EXPECT_GT(EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING), 0);
    size_t length = 512;
    std::string out(length, '\0');
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    auto* i = reinterpret_cast<const unsigned char*>(input.data());
    const int rc = encrypt ? EVP_PKEY_encrypt(ctx.get(), o, &length, i, input.size())
                           : EVP_PKEY_decrypt(ctx.get(), o, &length, i, input.size());
    EXPECT_GT(rc, 0);
    out.resize(length);
    return out;
  }

  static inline std::unique_ptr<EVP_PKEY, FreeKey> key_;
  static inline std::string public_xml_, private_xml_;
};

TEST_F(RSACryptTest, RoundTripsAndSpeaksPlainPkcs1) {
  auto& rsa = RSACrypt::Instance();
  const std::string text = "账号 token 123";
  const std::string a = rsa.Encrypt(text, public_xml_, "");
  const std::string b = rsa.Encrypt(text, public_xml_, "");
  EXPECT_NE(a, b);  // random padding
  EXPECT_EQ(rsa.Decrypt(a, private_xml_, ""), text);
  EXPECT_EQ(Direct(false, detail::Base64Decode(b)), text);
  EXPECT_EQ(rsa.Decrypt(Platform::Crypto::Base64Encode(Direct(true, text)), private_xml_, ""), text);
  // White space around the members, as key files often have it.
  std::string spaced = private_xml_;
  for (size_t at = spaced.find("><"); at != std::string::npos; at = spaced.find("><", at + 3)) spaced.insert(at + 1, "\n  ");
  EXPECT_EQ(rsa.Decrypt(a, spaced, ""), text);
}

TEST_F(RSACryptTest, RefusesBadKeysAndInputs) {
  auto& rsa = RSACrypt::Instance();
  const std::string sealed = rsa.Encrypt(std::string("x"), public_xml_, "");
  EXPECT_THROW(rsa.Encrypt(std::string("x"), "not xml", ""), CryptographicException);
  EXPECT_THROW(rsa.Encrypt(std::string("x"), "<RSAKeyValue><Modulus>AQAB</Modulus></RSAKeyValue>", ""),
               CryptographicException);
  EXPECT_THROW(rsa.Encrypt(std::string("x"), "<RSAKeyValue><Modulus>@@@@</Modulus><Exponent>AQAB</Exponent></RSAKeyValue>", ""),
               CryptographicException);
  EXPECT_THROW(rsa.Decrypt(sealed, public_xml_, ""), CryptographicException);  // no private part
  EXPECT_THROW(rsa.Encrypt(std::string(246, 'a'), public_xml_, ""), CryptographicException);  // over 256 - 11
  EXPECT_NO_THROW(rsa.Encrypt(std::string(245, 'a'), public_xml_, ""));
  EXPECT_THROW(rsa.Decrypt(Platform::Crypto::Base64Encode(std::string(256, '\x05')), private_xml_, ""), CryptographicException);
  EXPECT_THROW(rsa.Decrypt(std::string("%%%"), private_xml_, ""), Platform::FormatException);
  EXPECT_THROW(rsa.Encrypt(std::nullopt, public_xml_, ""), Platform::ArgumentNullException);
}

TEST(XORCrypt, IsItsOwnInverseWhereTheBytesStayText) {
  auto& x = XORCrypt::Instance();
  const std::string text = "The quick brown fox jumps over the lazy dog 0123456789";
  const std::string sealed = x.Encrypt(text, "secret", "");
  EXPECT_NE(sealed, text);
  EXPECT_EQ(sealed.size(), text.size());  // ASCII under an ASCII password stays ASCII
  EXPECT_EQ(x.Decrypt(sealed, "secret", ""), text);
  EXPECT_EQ(x.Encrypt(sealed, "secret", ""), text);
  // Other text may not survive, but always comes back as well-formed UTF-8.
  const std::string mixed = x.Encrypt(std::string("中文"), "k", "");
  EXPECT_EQ(detail::RepairUtf8(mixed), mixed);
  EXPECT_THROW(x.Encrypt(std::string("a"), "", ""), Platform::ArgumentException);
  EXPECT_THROW(x.Decrypt(std::nullopt, "k", ""), Platform::ArgumentNullException);
}

TEST(CipherSupport, Base64IsStrictAboutPaddingButSkipsWhiteSpace) {
  EXPECT_EQ(detail::Base64Decode("aGk=\n"), "hi");
  EXPECT_EQ(detail::Base64Decode(" aG k= "), "hi");
  EXPECT_EQ(detail::Base64Decode(""), "");
  for (const char* bad : {"aGk", "a=Gk", "aG==k===", "aGk*", "===="})
    EXPECT_THROW(detail::Base64Decode(bad), Platform::FormatException) << bad;
}

}  // namespace
}  // namespace Korvane::Services::Accounts::Utils
