/*
 * Checks that several spellings of one identifier parse to the same value and print as one
 * canonical text, and that malformed ones give nothing.
 */
#include <gtest/gtest.h>

#include "platform/base/guid.h"

namespace Platform {
namespace {

TEST(Guid, ParsesTheUsualTextFormsAndWritesOne) {
  const std::string canonical = "3f2504e0-4f89-11d3-9a0c-0305e82c3301";
  for (const char* text : {"3f2504e0-4f89-11d3-9a0c-0305e82c3301", "3F2504E0-4F89-11D3-9A0C-0305E82C3301",
                           "3f2504e04f8911d39a0c0305e82c3301", "{3f2504e0-4f89-11d3-9a0c-0305e82c3301}",
                           "(3f2504e0-4f89-11d3-9a0c-0305e82c3301)", " 3f2504e0-4f89-11d3-9a0c-0305e82c3301 "}) {
    SCOPED_TRACE(text);
    auto id = Guid::Parse(text);
    ASSERT_TRUE(id);
    EXPECT_EQ(id->ToString(), canonical);
    EXPECT_EQ(id->Bytes()[0], 0x3f);
  }
  // The fourth entry has the full 36 characters but lacks the first dash, so the dash check
  // refuses it, not the length; the mismatched pair stays at 38 characters and fails on length.
  for (const char* text : {"", "not-a-guid", "3f2504e0-4f89-11d3-9a0c-0305e82c330", "3f2504e04f89-11d3-9a0c-0305e82c33011",
                           "3f2504e0-4f89-11d3-9a0c-0305e82c330g", "{3f2504e0-4f89-11d3-9a0c-0305e82c3301)",
                           "{3f2504e04f8911d39a0c0305e82c3301}"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(Guid::Parse(text));
  }
  EXPECT_TRUE(Guid().IsEmpty());
  EXPECT_EQ(Guid().ToString(), "00000000-0000-0000-0000-000000000000");
  EXPECT_LT(Guid(), *Guid::Parse(canonical));
}

}  // namespace
}  // namespace Platform
