// The two readers of what the player and an online board hand the game: the board's address
// (config.cfg's boardsUrl) and the board's JSON answers.
#include <string>

#include <gtest/gtest.h>

#include "engine/json_reader.hpp"
#include "platform/board_client.hpp"

namespace orb {
namespace {

TEST(BoardAddress, ReadsWhatAPlayerWritesAndRefusesTheRest) {
    // Only the text and the verdict are needed for a refused row; the defaulted fields are
    // compared only when an address was read.
    struct Case {
        const char* text;
        bool ok;
        bool https = false;
        const char* host = "";
        int port = 0;
        const char* base = "";
        bool loopback = false;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080", true, false, "127.0.0.1", 8080, "", true},
        {"HTTPS://boards.example.org/", true, true, "boards.example.org", 443, "", false},
        {"http://localhost/orbivane/api//", true, false, "localhost", 80, "/orbivane/api", true},
        {"http://[::1]:9000/b", true, false, "[::1]", 9000, "/b", true},
        {"http://127.0.0.1.evil.org", true, false, "127.0.0.1.evil.org", 80, "", false},
        {"http://10.0.0.2:1", true, false, "10.0.0.2", 1, "", false},
        {"ftp://boards.example.org", false},
        {"boards.example.org", false},
        {"http://", false},
        {"http://user:pw@boards.example.org", false},
        {"http://boards.example.org:0", false},
        {"http://boards.example.org:65536", false},
        {"http://boards.example.org:80x", false},
        {"http://boards.example.org:", false},
        {"http://boards.example.org/a?secret=1", false},
        {"http://boards.example.org/#top", false},
        {"http://boards example.org", false},
        {"http://boards.example.org/\r\nX-Evil: 1", false},
        {"http://bo_ards.example.org", false},
        {"http://[::1", false},
    };
    for (const Case& c : cases) {
        std::string why;
        const auto a = parseBoardAddress(c.text, why);
        // A wrong verdict ends the test here, so the field checks below never read an empty
        // result.
        ASSERT_EQ(a.has_value(), c.ok) << c.text << ": " << why;
        if (!a) {
            // A refusal has to come with a reason.
            EXPECT_FALSE(why.empty()) << c.text;
            continue;
        }
        EXPECT_EQ(a->https, c.https) << c.text;
        EXPECT_EQ(a->host, c.host) << c.text;
        EXPECT_EQ(a->port, c.port) << c.text;
        EXPECT_EQ(a->base, c.base) << c.text;
        EXPECT_EQ(a->loopback, c.loopback) << c.text;
    }
    std::string why;
    // Plain letters are valid in a host, so only the length of 600 can cause this refusal.
    EXPECT_FALSE(parseBoardAddress("http://" + std::string(600, 'a'), why));
}

TEST(JsonReader, ReadsBoardAnswersAndRefusesBrokenOrBoundlessText) {
    const auto board = parseJson(
        R"({"board":"level1","entries":[{"rank":1,"name":"Ad\u00e9 \"x\"","time":618,"timeText":"00:10.30","id":7}]})");
    ASSERT_TRUE(board);
    const JsonValue* entries = board->member("entries");
    ASSERT_TRUE(entries && entries->type == JsonValue::Type::array && entries->items.size() == 1);
    EXPECT_EQ(entries->items[0].textOf("name"), "Ad\xC3\xA9 \"x\"");
    EXPECT_EQ(entries->items[0].numberOf("id"), 7);
    // A member of another type reads as absent; the string is not converted to a number.
    EXPECT_EQ(entries->items[0].numberOf("name"), std::nullopt);
    EXPECT_EQ(board->textOf("missing"), std::nullopt);
    // The two escapes are one surrogate pair: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, four bytes
    // in UTF-8.
    EXPECT_EQ(parseJson(" [1.5e2, true, null, \"\\ud83d\\ude00\"] ")->items[3].text, "\xF0\x9F\x98\x80");

    for (const char* bad : {"", "{", "{\"a\":}", "[1,]", "{\"a\" 1}", "\"open", "\"tab\there\"", "1e999", "nan",
                            "[1] [2]", "\"\\ud800\"", "\"\\x41\"", "{\"a\":1,}", "tru"})
        EXPECT_FALSE(parseJson(bad)) << bad;
    // Nesting deeper than the bound is refused instead of recursing on.
    EXPECT_FALSE(parseJson(std::string(100000, '[') + std::string(100000, ']')));
    // The bound is inclusive: nesting of exactly kJsonMaxDepth still parses.
    EXPECT_TRUE(parseJson(std::string(kJsonMaxDepth, '[') + std::string(kJsonMaxDepth, ']')));
}

}  // namespace
}  // namespace orb
