#include <gtest/gtest.h>

#include <string>

#include "platform/base64.hpp"

namespace orb {
namespace {

struct Vector {
    const char* plain;
    const char* encoded;
};

// The test vectors of RFC 4648, section 10.
constexpr Vector kRfcVectors[] = {
    {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
};

TEST(Base64, EncodesAndDecodesRfcVectors) {
    for (const Vector& v : kRfcVectors) {
        SCOPED_TRACE(v.plain);
        EXPECT_EQ(base64Encode(v.plain), v.encoded);
        EXPECT_EQ(base64Decode(v.encoded), std::optional<std::string>(v.plain));
    }
}

TEST(Base64, RoundTripsEveryByteValue) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    // Every length remainder, so each padding case meets high bytes and NULs.
    for (std::size_t length = bytes.size() - 3; length <= bytes.size(); ++length) {
        const std::string part = bytes.substr(0, length);
        EXPECT_EQ(base64Decode(base64Encode(part)), part) << "length " << length;
    }
    EXPECT_EQ(base64Encode(std::string("\xFB\xFF", 2)), "+/8=");
}

TEST(Base64, ToleratesSurroundingWhitespace) {
    EXPECT_EQ(base64Decode("  Zm9vYg==\r\n"), std::optional<std::string>("foob"));
    EXPECT_EQ(base64Decode("\t\n"), std::optional<std::string>(""));
}

TEST(Base64, RejectsInvalidInput) {
    const char* const kInvalid[] = {
        "Zg",        // padding missing: length is not a multiple of four
        "Zg=",       // too little padding
        "Zm9vY",     // length 5
        "Z===",      // three pads
        "====",      // nothing but padding
        "=Zg=",      // padding at the start
        "Zg==Zm8=",  // padding in the middle
        "Zm=v",      // padding inside a group
        "Zm9v!A==",  // character outside the alphabet
        "Zm9-",      // URL-safe alphabet is not accepted
        "Zm 9v",     // whitespace inside the text
        "Zh==",      // leftover bits are not zero
        "Zm9=",      // leftover bits are not zero
    };
    for (const char* text : kInvalid) EXPECT_EQ(base64Decode(text), std::nullopt) << text;
    EXPECT_EQ(base64Decode(std::string("Zm9v\0AAA", 8)), std::nullopt);
}

}  // namespace
}  // namespace orb
