#include <gtest/gtest.h>

#include <string>

#include "platform/base/errors.h"
#include "platform/base/files.h"
#include "platform/crypto/base64.h"
#include "platform/crypto/cipher.h"
#include "platform/crypto/digest.h"
#include "platform/crypto/random.h"
#include "platform/crypto/signature.h"
#include "testing/temp_dir.h"

namespace Platform::Crypto {
namespace {

std::string Unbase64(std::string_view text) { return Base64Decode(text).value(); }

TEST(Base64, EncodesAndDecodesStrictly) {
  // RFC 4648, section 10.
  const std::pair<const char*, const char*> vectors[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},
                                                         {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
                                                         {"foobar", "Zm9vYmFy"}};
  for (const auto& [plain, text] : vectors) {
    EXPECT_EQ(Base64Encode(plain), text);
    EXPECT_EQ(Base64Decode(text), plain);
  }
  EXPECT_EQ(Base64Encode(std::string("\xff\xfe\x00", 3)), "//4A");
  EXPECT_EQ(Base64Decode("Zm9v\r\nYmFy "), "foobar");
  for (const char* bad : {"abc", "ab=c", "a===", "ab$=", "====", "Zm9v-_=="})
    EXPECT_EQ(Base64Decode(bad), std::nullopt) << bad;
}

TEST(Digest, KnownAnswersAndRepeatedRounds) {
  EXPECT_EQ(Hex(Md5("")), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Hex(Md5("abc")), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(Hex(Sha256(""), true), "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855");
  EXPECT_EQ(Hex(Sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(FromHex("00fF7a"), std::string("\x00\xff\x7a", 3));
  EXPECT_EQ(FromHex(""), "");
  EXPECT_EQ(FromHex("abc"), std::nullopt);
  EXPECT_EQ(FromHex("zz"), std::nullopt);

  // Each round hashes the 16 digest bytes of the one before, not their hex text.
  EXPECT_EQ(Md5Rounds("data", 2), Md5(Md5("data")));
  EXPECT_EQ(Md5Rounds("data", 0), "data");
  EXPECT_EQ(Md5RoundsHex("abc", 1), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(Md5RoundsHex("abc", -1), std::string(26, '0') + "616263");
  EXPECT_EQ(Md5RoundsBase64("abc", 1, 2), "kAFQmDzST7DWlj99KOF/cg");
  EXPECT_EQ(Md5RoundsBase64("abc", 0, 0), "YWJj");
  EXPECT_THROW(Md5RoundsBase64("abc", 1, 25), ArgumentOutOfRangeException);
  EXPECT_THROW(Md5RoundsBase64("abc", 1, -1), ArgumentOutOfRangeException);

  Testing::TempDir dir;
  std::string big(200'000, 'x');  // more than one read buffer
  Files::WriteAtomic(dir / "f", big);
  EXPECT_EQ(Md5OfFile(dir / "f"), Md5(big));
  EXPECT_THROW(Md5OfFile(dir / "missing"), IOException);
}

// Produced with the command-line tool, independently of this code:
//   openssl enc -des-cbc -provider legacy -provider default -K <key> -iv <iv> -base64 -A
//   openssl enc -aes-128-ecb -K <key> -base64 -A
TEST(Cipher, DesAndAesMatchKnownAnswers) {
  struct Case {
    std::string key, iv;
    const char* plain;
    const char* base64;
  };
  const Case des[] = {
      {std::string("abcdef\0\0", 8), std::string("nVjhXy\0\0", 8), "hello", "t9jQhelTtG8="},
      {"12345678", "\x01\x02\x03\x04\x05\x06\x07\x08", "The quick brown fox jumps",
       "ozuT/vzr0lCRsS0HvL4q0xD7IYEFfzlsDclePOt3l+M="},
  };
  for (const auto& c : des) {
    EXPECT_EQ(Base64Encode(DesCbcEncrypt(c.key, c.iv, c.plain)), c.base64) << c.plain;
    EXPECT_EQ(DesCbcDecrypt(c.key, c.iv, Unbase64(c.base64)), c.plain) << c.plain;
  }
  const std::string iv(8, '\0');
  EXPECT_THROW(DesCbcEncrypt(std::string(8, '\0'), iv, "x"), CryptographicException) << "weak key";
  EXPECT_THROW(DesCbcEncrypt("\x1F\x1F\x1F\x1F\x0E\x0E\x0E\x0F", iv, "x"), CryptographicException)
      << "weak but for parity";
  EXPECT_THROW(DesCbcEncrypt("short", iv, "x"), CryptographicException);
  EXPECT_THROW(DesCbcDecrypt("12345678", iv, "1234567"), CryptographicException) << "not whole blocks";

  EXPECT_EQ(AesEcbDecrypt("0123456789abcdef", Unbase64("lXwmyU2BIOeau5tQ44if9w==")), "hello aes");
  EXPECT_THROW(AesEcbDecrypt("fedcba9876543210", Unbase64("lXwmyU2BIOeau5tQ44if9w==")), CryptographicException);
  EXPECT_THROW(AesEcbDecrypt("short", Unbase64("lXwmyU2BIOeau5tQ44if9w==")), CryptographicException);
}

TEST(Cipher, AesGcmOpensOnlyWhatItSealedUnderTheSameKeyAndAssociatedText) {
  const std::string key = RandomBytes(32);
  const std::string sealed = AesGcmSeal(key, "secret", "entry#7");
  EXPECT_EQ(sealed.size(), kAesGcmNonceSize + 6 + kAesGcmTagSize);
  EXPECT_NE(AesGcmSeal(key, "secret", "entry#7"), sealed) << "a fresh nonce every time";
  EXPECT_EQ(AesGcmOpen(key, sealed, "entry#7"), "secret");
  EXPECT_EQ(AesGcmOpen(key, AesGcmSeal(key, ""), ""), "");

  EXPECT_EQ(AesGcmOpen(key, sealed, "entry#8"), std::nullopt);
  EXPECT_EQ(AesGcmOpen(RandomBytes(32), sealed, "entry#7"), std::nullopt);
  for (size_t i = 0; i < sealed.size(); ++i) {
    std::string changed = sealed;
    changed[i] = static_cast<char>(changed[i] ^ 0x01);
    EXPECT_EQ(AesGcmOpen(key, changed, "entry#7"), std::nullopt) << "byte " << i;
  }
  EXPECT_EQ(AesGcmOpen(key, sealed.substr(0, kAesGcmNonceSize + kAesGcmTagSize - 1)), std::nullopt);
  EXPECT_THROW(AesGcmSeal("short", "x"), CryptographicException);
  EXPECT_THROW(AesGcmOpen("short", sealed), CryptographicException);
}


std::string Unhex(std::string_view hex) { return FromHex(hex).value(); }

TEST(Signature, Ed25519MatchesTheRfcVectorAndRefusesAnyChange) {
  // RFC 8032, section 7.1, test 1 (the empty message).
  const std::string seed = Unhex("9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60");
  const std::string expected_public = Unhex("d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a");
  const std::string expected_signature = Unhex(
      "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39701cf9b46bd25bf5f0595bbe24655141438e7a100b");
  EXPECT_EQ(Ed25519PublicKey(seed), expected_public);
  EXPECT_EQ(Ed25519Sign(seed, ""), expected_signature);
  EXPECT_TRUE(Ed25519Verify(expected_public, "", expected_signature));

  auto keys = Ed25519Generate();
  const std::string message = "manifest bytes";
  std::string signature = Ed25519Sign(keys.private_key, message);
  EXPECT_TRUE(Ed25519Verify(keys.public_key, message, signature));
  std::string flipped = signature;
  flipped[10] ^= 1;
  EXPECT_FALSE(Ed25519Verify(keys.public_key, message, flipped));
  EXPECT_FALSE(Ed25519Verify(keys.public_key, "manifest bytez", signature));
  EXPECT_FALSE(Ed25519Verify(expected_public, message, signature));
  EXPECT_FALSE(Ed25519Verify(keys.public_key.substr(1), message, signature));
  EXPECT_FALSE(Ed25519Verify(keys.public_key, message, signature.substr(1)));
  EXPECT_THROW(Ed25519Sign("short", message), CryptographicException);

  std::string pem = Ed25519PrivateKeyToPem(keys.private_key);
  EXPECT_NE(pem.find("BEGIN PRIVATE KEY"), std::string::npos);
  EXPECT_EQ(Ed25519PrivateKeyFromPem(pem), keys.private_key);
  EXPECT_THROW(Ed25519PrivateKeyFromPem("not pem"), CryptographicException);
}

}  // namespace
}  // namespace Platform::Crypto
