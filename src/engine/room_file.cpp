/*
 * Reads a room's text file into a RoomLayout, one statement per line. parseRoomFile cuts the text
 * into lines, drops comments and splits the rest into words; Parser then takes the first word as a
 * built-in statement, one of the caller's own, or else the kind of an entity to place. The first
 * failure stops the reading, leaves a message with file and line in the caller's error string, and
 * yields nullopt.
 */
#include "engine/room_file.hpp"
#include "base/real_chars.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace orb {

namespace {

constexpr int kMaxRoomSide = 65536;  // pixels
// Placements beyond these mean nothing in any room, and larger numbers would overflow the
// drawing and contact arithmetic.
constexpr double kMaxPosition = 1e6;   // px either way
// Scales and angles may be negative, so these two bound the absolute value.
constexpr double kMaxScale = 1000;     // either way
constexpr double kMaxAngle = 1e6;      // degrees either way
constexpr double kMaxFrame = 1e6;      // image frames, from 0

// White space as the C locale has it.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::vector<std::string> words(std::string_view line) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i])) ++i;
        const std::size_t start = i;
        while (i < line.size() && !isBlank(line[i])) ++i;
        // Blanks at the end of a line leave an empty stretch here, which must not become a word.
        if (i > start) out.emplace_back(line.substr(start, i - start));
    }
    return out;
}

// The number must fill the whole word, so "12px" is refused, and so are infinity and NaN, which
// the range checks of the callers can then leave aside.
bool toReal(const std::string& s, double& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    auto r = realFromChars(b, e, out);
    return r.ec == std::errc() && r.ptr == e && std::isfinite(out);
}

// "3.5" fails because from_chars stops at the point, and a number too large for int fails through
// the error code.
bool toInt(const std::string& s, int& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr == e;
}

// Holds references to the caller's file name, checks and error string, so it must not outlive
// them.
struct Parser {
    const std::string& file;
    const RoomFileChecks& checks;
    std::string& error;
    int line = 0;

    // Returns false so that a caller can report and give up in one statement.
    bool fail(const std::string& what) {
        error = file + ":" + std::to_string(line) + ": " + what;
        return false;
    }

    bool option(PlacedEntity& p, const std::string& w) {
        // Splits at the first '=', so a value may itself contain one.
        auto eq = w.find('=');
        if (eq == std::string::npos) return fail("expected name=value, got '" + w + "'");
        std::string k = w.substr(0, eq), v = w.substr(eq + 1);
        if (k == "sprite") {
            // A check the caller left unset is skipped, here and in the other statements, and the
            // name is taken as written.
            if (checks.isImage && !checks.isImage(v)) return fail("unknown sprite '" + v + "'");
            p.sprite = v;
            return true;
        }
        if (k == "depth") {
            int d;
            if (!toInt(v, d)) return fail("depth is not a whole number: '" + v + "'");
            p.depth = d;
            return true;
        }
        // The four options with real values share the conversion and range check below; only the
        // target differs.
        double* target = k == "xscale" ? &p.xscale : k == "yscale" ? &p.yscale : k == "angle" ? &p.angle
                                     : k == "frame"                  ? &p.frame
                                                                     : nullptr;
        if (!target) return fail("unknown option '" + k + "'");
        if (!toReal(v, *target)) return fail(k + " is not a number: '" + v + "'");
        // xscale=-2 passes, since scales are bounded either way, while frame=-1 is refused.
        const bool inRange = k == "frame"   ? *target >= 0 && *target <= kMaxFrame
                             : k == "angle" ? std::fabs(*target) <= kMaxAngle
                                            : std::fabs(*target) <= kMaxScale;
        if (!inRange) return fail(k + " is out of range: '" + v + "'");
        return true;
    }

    bool entity(RoomLayout& room, const std::vector<std::string>& w) {
        // Checked before the word count, so a misspelt statement such as "siez 320 200" is
        // reported as an unknown kind.
        if (checks.isKind && !checks.isKind(w[0])) return fail("unknown kind '" + w[0] + "'");
        if (w.size() < 3) return fail("'" + w[0] + "' needs x and y");
        PlacedEntity p;
        p.kind = w[0];
        p.line = line;
        if (!toReal(w[1], p.x) || !toReal(w[2], p.y)) return fail("position is not a number");
        if (std::fabs(p.x) > kMaxPosition || std::fabs(p.y) > kMaxPosition)
            return fail("position is out of range: " + w[1] + " " + w[2]);
        for (std::size_t i = 3; i < w.size(); ++i)
            if (!option(p, w[i])) return false;
        // Added only after every option passed, so the layout holds no half-read entity.
        room.entities.push_back(std::move(p));
        return true;
    }

    // Built-in words come first, then the caller's statements, then kinds, so a kind named like a
    // statement could not be placed.
    bool statement(RoomLayout& room, const std::vector<std::string>& w, bool& sawRoom) {
        const std::string& head = w[0];
        if (head == "room") {
            if (w.size() != 2) return fail("expected: room NAME");
            if (checks.isRoom && !checks.isRoom(w[1])) return fail("unknown room '" + w[1] + "'");
            room.room = w[1];
            sawRoom = true;
            return true;
        }
        if (head == "size") {
            if (w.size() != 3 || !toInt(w[1], room.width) || !toInt(w[2], room.height))
                return fail("expected: size WIDTH HEIGHT");
            if (room.width < 1 || room.height < 1 || room.width > kMaxRoomSide || room.height > kMaxRoomSide)
                return fail("room size out of range");
            return true;
        }
        if (head == "layer") {
            if (w.size() != 3) return fail("expected: layer NAME IMAGE");
            if (checks.isLayer && !checks.isLayer(w[1])) return fail("unknown layer '" + w[1] + "'");
            if (checks.isImage && !checks.isImage(w[2])) return fail("unknown image '" + w[2] + "'");
            // A later line for the same layer replaces the earlier image.
            room.layers[w[1]] = w[2];
            return true;
        }
        if (auto own = checks.statements.find(head); own != checks.statements.end()) {
            const std::vector<std::string> rest(w.begin() + 1, w.end());
            // The caller's function gets the words after the head and returns an empty string to
            // accept them, or the expected form for the message.
            if (std::string expected = own->second(rest); !expected.empty()) return fail("expected: " + expected);
            room.statements[head] = rest;
            return true;
        }
        return entity(room, w);
    }
};

}  // namespace

std::optional<RoomLayout> parseRoomFile(const std::string& text, const std::string& file, const RoomFileChecks& checks,
                                        std::string& error) {
    RoomLayout room;
    room.file = file;
    Parser p{file, checks, error};
    bool sawRoom = false;
    const std::string_view all(text);
    for (std::size_t start = 0; start < all.size();) {
        // The last line may lack a newline: find then gives npos, min turns it into the text's
        // size, and start moves past the end to finish the loop.
        const std::size_t end = std::min(all.find('\n', start), all.size());
        std::string_view raw = all.substr(start, end - start);
        start = end + 1;
        ++p.line;
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        // A '#' starts a comment wherever it stands, even inside a word. "ship 10 20 angle=90 #
        // left" leaves four words.
        raw = raw.substr(0, raw.find('#'));
        auto w = words(raw);
        if (w.empty()) continue;
        if (!p.statement(room, w, sawRoom)) return std::nullopt;
    }
    if (!sawRoom) {
        // No single line is to blame for a missing statement, so the message points at the first.
        p.line = 1;
        p.fail("missing 'room NAME' line");
        return std::nullopt;
    }
    return room;
}

}  // namespace orb
