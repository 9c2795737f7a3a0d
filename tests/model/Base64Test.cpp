#include "base/Base64.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vantry {
namespace base64Test {
namespace {

// RFC 4648's test vectors, both ways, and bytes outside ASCII.
TEST(Base64, EncodesAndDecodesTheStandardVectors) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
        {std::string("\x00\xff\xfe\x80", 4), "AP/+gA=="},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(base64Encoded(bytes), text) << text;
        EXPECT_EQ(base64Decoded(text), bytes) << text;
    }
}

TEST(Base64, RefusesWhatIsNotPaddedBase64) {
    for (const char* text : {"Zg", "Zg=", "Z===", "Zm=v", "Zm9v=", "a*k=", "aGk=aGk=", "Zm9 ", "\xc3\xa9\x41\x41"}) {
        EXPECT_EQ(base64Decoded(text), std::nullopt) << text;
    }
}

}  // namespace
}  // namespace base64Test
}  // namespace vantry
