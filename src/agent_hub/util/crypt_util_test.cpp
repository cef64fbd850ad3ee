#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "agent_hub/util/crypt_settings.h"
#include "agent_hub/util/crypt_util.h"
#include "agent_hub/util/encrypt_handler.h"
#include "agent_hub/util/md5.h"
#include "agent_hub/util/string_hash.h"
#include "agent_hub/util/xor_crypt.h"
#include "platform/base/errors.h"
#include "platform/base/files.h"
#include "platform/base/settings.h"
#include "testing/log_capture.h"
#include "testing/temp_dir.h"
#include "testing/test_engine.h"

namespace Halvern {
namespace {

using Platform::Testing::LogCapture;
using Utils::CommonUtils::MD5;

// Produced with the command-line tool, independently of this code:
//   openssl enc -des-cbc -provider legacy -provider default -K <key hex> -iv 6e566a6858790000 -base64 -A
// The IV is "nVjhXy" plus two zero bytes, the built-in IV text; the cipher itself has its own
// known answers in platform/crypto. These pin how passwords become keys.
TEST(EncryptHandler, MatchesDesCbcKnownAnswersAndShapesKeys) {
  struct Case {
    const char* password;
    const char* plain;
    const char* base64;
  };
  const Case cases[] = {
      // key "secret12": a longer secret counts with its first 8 characters
      {"secret12345", R"({"a":1,"名":"值"})", "5jPYMQ+weM+bu8t/Mdd4Ag+3ZKdzo3o4"},
      // key "abcdef\0\0": a 6-character secret is padded with zero bytes
      {"abcdef", "hello", "t9jQhelTtG8="},
      // key "?1234567": a character above 0x7F becomes '?'
      {"é1234567xyz", "hello", "QuIAAR0EZQI="},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncryptHandler::Encrypt(c.plain, c.password), c.base64) << c.password;
    EXPECT_EQ(EncryptHandler::Decrypt(c.base64, c.password), c.plain) << c.password;
  }
  EXPECT_EQ(EncryptHandler::ShapeKey("😀ab"), std::string("??ab\0\0\0\0", 8));
  EXPECT_EQ(XorCrypt::Decrypt(CryptSettings::ScrambledIv(), CryptSettings::Mask()), "nVjhXy");
  EXPECT_EQ(CryptSettings::DistroKey().size(), 6u);
}

TEST(EncryptHandler, NullsAndFailures) {
  Platform::Testing::TestEngine engine;  // the settings override below ends with it
  EXPECT_EQ(EncryptHandler::Encrypt(std::nullopt, "key"), "");
  EXPECT_EQ(EncryptHandler::Decrypt(std::nullopt, "key"), "");
  EXPECT_NE(EncryptHandler::Encrypt("", "key"), "");  // empty text still pads to one block
  EXPECT_THROW(EncryptHandler::Encrypt("x", std::nullopt), Platform::ArgumentNullException);
  // An empty password is the all-zero key, which DES refuses as weak.
  EXPECT_THROW(EncryptHandler::Encrypt("x", ""), Platform::CryptographicException);
  std::string cipher = EncryptHandler::Encrypt("some json text", "right-key");
  for (const char* bad : {"not base64!", "", "AAAA"}) {
    EXPECT_THAT([&] { EncryptHandler::Decrypt(bad, "right-key"); },
                ::testing::ThrowsMessage<Platform::SystemException>(::testing::StrEq("密钥错误,数据包解密失败.")))
        << bad;
  }
  try {
    EXPECT_NE(EncryptHandler::Decrypt(cipher, "wrong-key"), "some json text");
  } catch (const Platform::SystemException& e) {
    EXPECT_EQ(e.Message(), "密钥错误,数据包解密失败.");
  }
  // The IV is a setting: another IV text reads nothing written under the built-in one.
  Platform::Settings::Override(std::string(CryptSettings::kScrambledIvKey), "zzzzzz");
  EXPECT_NE(EncryptHandler::Encrypt("hello", "abcdef"), "t9jQhelTtG8=");
}

TEST(XorCrypt, IsItsOwnInverseOnBytes) {
  // With a zero password byte the output is the position rule itself: (i % 15) * (i % 5).
  std::string zeros(16, '\0');
  std::string rule = XorCrypt::Encrypt(zeros, std::string_view("\0", 1));
  EXPECT_EQ(static_cast<unsigned char>(rule[7]), 14);
  EXPECT_EQ(static_cast<unsigned char>(rule[14]), 56);
  EXPECT_EQ(static_cast<unsigned char>(rule[15]), 0);
  for (std::string text : {std::string("hello"), std::string("中文é😀"), std::string("\xff\x00\x80", 3)}) {
    std::string scrambled = XorCrypt::Encrypt(text, "pässword");
    EXPECT_EQ(scrambled.size(), text.size());
    EXPECT_EQ(XorCrypt::Decrypt(scrambled, "pässword"), text);
  }
  std::string ascii = XorCrypt::Encrypt("Plain ASCII text", "Qm7&zR2!");
  for (char c : ascii) EXPECT_LT(static_cast<unsigned char>(c), 0x80);
  EXPECT_EQ(XorCrypt::Encrypt("", ""), "");
  EXPECT_THROW(XorCrypt::Encrypt("x", ""), Platform::ArgumentException);
}

TEST(CryptUtil, AesDigestsAndSigning) {
  EXPECT_EQ(CryptUtil::DecryptAES("lXwmyU2BIOeau5tQ44if9w==", "0123456789abcdef"), "hello aes");
  EXPECT_EQ(CryptUtil::DecryptAESBase64URL("6WKRKxmpHDDmQtexWGiUCA", "0123456789abcdef0123456789abcdef"),
            "你好, aes-256");
  EXPECT_THROW(CryptUtil::DecryptAES("lXwmyU2BIOeau5tQ44if9w==", "short"), Platform::CryptographicException);
  EXPECT_THROW(CryptUtil::DecryptAES("lXwmyU2BIOeau5tQ44if9w==", "fedcba9876543210"), Platform::CryptographicException);
  EXPECT_THROW(CryptUtil::DecryptAES("%%%", "0123456789abcdef"), Platform::FormatException);

  EXPECT_EQ(CryptUtil::GetMD5(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(CryptUtil::GetMD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(CryptUtil::GetSHA256(""), "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855");
  EXPECT_EQ(CryptUtil::GetSHA256("abc"), "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD");

  EXPECT_EQ(CryptUtil::GetSignDefault({}, "s"), CryptUtil::GetMD5(CryptUtil::GetMD5("s")));
  // Insertion order, no sorting, no escaping.
  Platform::OrderedMap<std::string, std::string> params{{"z", "1"}, {"a", "x&y"}};
  EXPECT_EQ(CryptUtil::GetSignDefault(params, "s"), CryptUtil::GetMD5("z=1&a=x&y&" + CryptUtil::GetMD5("s")));
}

TEST(CryptUtil, Base64Helpers) {
  struct Case {
    std::optional<std::string> in, out;
  };
  const Case cases[] = {{"a-b_", "a+b/"}, {"abcde", "abcde==="}, {"ab", "ab=="}, {"", ""}, {std::nullopt, std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(CryptUtil::ConvertBase64URL2Base64(c.in), c.out);

  LogCapture log;
  EXPECT_EQ(CryptUtil::DecodeBase64("5L2g5aW9\r\n"), "你好");
  EXPECT_EQ(CryptUtil::DecodeBase64(""), std::nullopt);
  EXPECT_EQ(CryptUtil::DecodeBase64(std::nullopt), std::nullopt);
  EXPECT_EQ(log.Count(Platform::LogType::Error, "输入字符串为空或null。"), 2u);
  for (const char* bad : {"abc", "ab=c", "a===", "ab$=", "===="}) EXPECT_EQ(CryptUtil::DecodeBase64(bad), std::nullopt) << bad;
  EXPECT_EQ(log.Count(Platform::LogType::Error, "输入的字符串不是有效的Base64格式。"), 5u);
}

TEST(Md5, RepeatedRoundsAndPadding) {
  std::string once = CryptUtil::GetMD5("data");
  // The second round hashes the 16 digest bytes, not the 32-character hex text.
  EXPECT_NE(MD5::GetHashFromString("data", 2), CryptUtil::GetMD5(once));
  EXPECT_EQ(MD5::GetHashFromString("data", 1), once);
  EXPECT_EQ(MD5::GetHashFromString("abc", 0), std::string(26, '0') + "616263");
  EXPECT_EQ(MD5::GetBase64HashFromString("data", 2, 2).size(), 22u);
  Platform::Testing::TempDir dir;
  EXPECT_EQ(MD5::GetHashFromFile(dir / "missing", 1), "");
  Platform::Files::WriteAtomic(dir / "f", "data");
  EXPECT_EQ(MD5::GetHashFromFile(dir / "f", 2), MD5::GetHashFromString("data", 2));
}

TEST(StringHash, KnownValues) {
  EXPECT_EQ(StringHash::Hash(""), 0u);
  EXPECT_EQ(StringHash::Hash("abc"), 0xF5D3E796u);
  const uint8_t bytes[] = {'a', 'b', 'c'};
  EXPECT_EQ(StringHash::Hash(std::span<const uint8_t>(bytes)), 0xF5D3E796u);
  // Text goes by UTF-16 unit: "é" is one unit 0xE9, not two UTF-8 bytes.
  const uint8_t e_acute[] = {0xE9};
  EXPECT_EQ(StringHash::Hash("é"), StringHash::Hash(std::span<const uint8_t>(e_acute)));
}

}  // namespace
}  // namespace Halvern
