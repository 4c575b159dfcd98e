/*
 * Turns replay text into a ReplayFile record and back. Reading splits each header line into words
 * and passes them to headerLine, which fills the record and ticks off required fields in Seen. The
 * events line ends the header; headerComplete then judges it as a whole, and the remaining text is
 * kept raw in `events` and parsed into `script`. The header helpers return a problem as text,
 * empty when all is well, and parseReplayFile puts the name and line number before it. Writer and
 * reader share the header keys, so a new key needs a change in both.
 */
#include "game/speedrun/replay_file.hpp"

#include <charconv>
#include <cmath>
#include <sstream>
#include <string_view>

#include "game/core/state_hash.hpp"
#include "platform/atomic_file.hpp"
#include "base/real_chars.hpp"

namespace orb {

namespace {

// Must stay exactly two words: the parser joins the first two words of the line with one space and
// compares them with this.
constexpr const char* kMagic = "orbivane replay";
constexpr const char* kEventsLine = "events";
constexpr int kHashDigits = 16;
// Anything a run can reach is far below this; larger values only guard the conversions.
constexpr double kMaxFigure = 1e9;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The text without the byte-order marks an editor put before it (some put two).
std::string_view withoutByteOrderMark(std::string_view text) {
    while (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
    return text;
}

// from_chars skips no leading blanks and stops at the first character that does not fit, so the
// end check refuses "12x". A number too big for T fails through r.ec.
template <typename T>
bool wholeNumber(const std::string& s, T& v) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// v may already hold a refused value when this returns false, so the caller must drop it.
bool figure(const std::string& s, double& v) {
    auto r = realFromChars(s.data(), s.data() + s.size(), v);
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(v) && v >= 0 &&
           v <= kMaxFigure;
}

// The length is checked first because from_chars would also take a short "ff". Sixteen hex digits
// are exactly 64 bits, so no accepted text can overflow.
bool hexHash(const std::string& s, std::uint64_t& v) {
    if (s.size() != kHashDigits) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v, 16);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

std::string figureText(double v) {
    char b[64];
    auto r = realToChars(b, b + sizeof b, v);
    return std::string(b, r.ptr);
}

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string t; in >> t;) w.push_back(t);
    return w;
}

// The header's fields seen so far, so each required one is there exactly once.
struct Seen {
    // `set` and `hash` have no flag here because they may repeat.
    bool build = false, room = false, mode = false, seed = false, frames = false, time = false, deaths = false;
};

// Reads one header line into the record; returns a problem or "".
std::string headerLine(const std::vector<std::string>& w, ReplayFile& r, Seen& seen) {
    const std::string& key = w[0];
    // True the first time a field is met, and marks it as seen; false on every repeat.
    auto once = [&](bool& flag) {
        if (flag) return false;
        return flag = true;
    };
    // The comma stores the word and then yields the empty text that means no problem.
    if (key == "build" && w.size() == 2) return once(seen.build) ? (r.build = w[1], "") : "build given twice";
    if (key == "room" && w.size() == 2) return once(seen.room) ? (r.room = w[1], "") : "room given twice";
    if (key == "mode" && w.size() == 3) {
        if (!once(seen.mode)) return "mode given twice";
        auto m = gameModeNamed(w[1]);
        auto s = soloModeNamed(w[2]);
        if (!m || !s) return "expected: mode GAMEMODE SOLOMODE";
        r.mode = *m, r.solo = *s;
        return "";
    }
    if (key == "seed" && w.size() == 2) {
        if (!once(seen.seed)) return "seed given twice";
        return wholeNumber(w[1], r.seed) ? "" : "seed needs a whole number";
    }
    if (key == "frames" && w.size() == 2) {
        if (!once(seen.frames)) return "frames given twice";
        return wholeNumber(w[1], r.frames) && r.frames >= kReplayFirstRoomFrame && r.frames <= kReplayMaxFrames
                   ? ""
                   : "frames needs a whole number from 2 to " + std::to_string(kReplayMaxFrames);
    }
    if (key == "time" && w.size() == 2) {
        if (!once(seen.time)) return "time given twice";
        return figure(w[1], r.time) ? "" : "time needs a number of frames";
    }
    if (key == "deaths" && w.size() == 2) {
        if (!once(seen.deaths)) return "deaths given twice";
        return figure(w[1], r.deaths) ? "" : "deaths needs a number";
    }
    if (key == "set" && w.size() == 2) {
        // Only the first '=' splits, so "a=b=c" sets a to "b=c". An empty value is accepted, an
        // empty field name is not.
        const auto eq = w[1].find('=');
        if (eq == std::string::npos || eq == 0) return "expected: set FIELD=VALUE";
        r.sets.emplace_back(w[1].substr(0, eq), w[1].substr(eq + 1));
        return "";
    }
    if (key == "hash" && w.size() == 3) {
        ReplayCheckpoint c;
        if (!wholeNumber(w[1], c.frame) || c.frame < 1 || !hexHash(w[2], c.hash))
            return "expected: hash FRAME HEX16";
        // Strictly rising, so a second hash for frame 300 is refused as well as an earlier one.
        if (!r.hashes.empty() && c.frame <= r.hashes.back().frame) return "hash frames must rise";
        r.hashes.push_back(c);
        return "";
    }
    // A known key with the wrong number of words also ends here: "build 0.1 beta" has three and is
    // reported as unknown.
    return "unknown header line '" + key + "'";
}

// What must hold of the whole header once it has been read.
std::string headerComplete(const ReplayFile& r, const Seen& seen) {
    if (!seen.build || !seen.room || !seen.mode || !seen.seed || !seen.frames || !seen.time || !seen.deaths)
        return "the header needs build, room, mode, seed, frames, time and deaths";
    // Checked only now because header lines may come in any order, so `frames` can follow the
    // hashes. As hash frames rise, a last one equal to `frames` also proves that none lies beyond
    // the end.
    if (r.hashes.empty() || r.hashes.back().frame != r.frames) return "the last hash must be at the end frame";
    return "";
}

}  // namespace

std::optional<ReplayFile> parseReplayFile(const std::string& file, const std::string& name, std::string& error) {
    if (file.size() > kMaxReplayBytes) {
        error = name + ": larger than a replay can be (" + std::to_string(kMaxReplayBytes) + " bytes)";
        return std::nullopt;
    }
    const std::string text(withoutByteOrderMark(file));
    ReplayFile r;
    Seen seen;
    std::istringstream in(text);
    std::string raw;
    int line = 0;
    bool magic = false;
    std::size_t eventsAt = std::string::npos;
    auto fail = [&](const std::string& problem) {
        error = name + ":" + std::to_string(line) + ": " + problem;
        return std::nullopt;
    };
    std::size_t offset = 0;
    while (std::getline(in, raw)) {
        ++line;
        // Counted before the carriage return and comment are cut, since it must match positions in
        // `text`: "events\r\n" is 7 characters plus the newline, 8 in all.
        offset += raw.size() + 1;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        if (auto h = raw.find('#'); h != std::string::npos) raw.erase(h);
        const std::vector<std::string> w = words(raw);
        if (w.empty()) continue;
        if (!magic) {
            if (w.size() != 3 || w[0] + " " + w[1] != kMagic) return fail("not a replay file");
            if (!wholeNumber(w[2], r.version) || r.version != kReplayFormatVersion)
                return fail("replay format " + w[2] + " is not known (this game reads " +
                            std::to_string(kReplayFormatVersion) + ")");
            magic = true;
            continue;
        }
        if (w.size() == 1 && w[0] == kEventsLine) {
            // A last line without a newline makes offset one more than the text's size, and substr
            // would throw on that.
            eventsAt = std::min(offset, text.size());
            break;
        }
        if (std::string p = headerLine(w, r, seen); !p.empty()) return fail(p);
    }
    if (!magic) return fail("not a replay file");
    if (eventsAt == std::string::npos) return fail("no events line");
    if (std::string p = headerComplete(r, seen); !p.empty()) return fail(p);
    r.events = text.substr(eventsAt);
    // The events keep their line numbers in the file: the header's lines stand in as blank ones.
    auto script = InputScript::parse(std::string(std::size_t(line), '\n') + r.events, name, error);
    if (!script) return std::nullopt;
    r.script = std::move(*script);
    return r;
}

std::optional<ReplayFile> readReplayFile(const std::string& path, std::string& error) {
    FileRead read = readFile(path, kMaxReplayBytes);
    if (read.status == ReadStatus::TooLarge) {
        error = path + ": larger than a replay can be (" + std::to_string(kMaxReplayBytes) + " bytes)";
        return std::nullopt;
    }
    // Missing files, failed reads and anything that is not a regular file share this message.
    if (read.status != ReadStatus::Ok) {
        error = "cannot read replay '" + path + "'";
        return std::nullopt;
    }
    return parseReplayFile(read.content, path, error);
}

std::string replayFileText(const ReplayFile& r) {
    std::string out = std::string(kMagic) + " " + std::to_string(r.version) + "\n";
    out += "build " + r.build + "\n";
    out += "room " + r.room + "\n";
    out += "mode " + std::string(modeName(r.mode)) + " " + std::string(modeName(r.solo)) + "\n";
    out += "seed " + std::to_string(r.seed) + "\n";
    out += "frames " + std::to_string(r.frames) + "\n";
    out += "time " + figureText(r.time) + "\n";
    out += "deaths " + figureText(r.deaths) + "\n";
    for (const auto& [field, value] : r.sets) out += "set " + field + "=" + value + "\n";
    for (const ReplayCheckpoint& c : r.hashes) out += "hash " + std::to_string(c.frame) + " " + hashText(c.hash) + "\n";
    out += std::string(kEventsLine) + "\n";
    out += r.events;
    // With no events nothing is added, and the file ends at the events line.
    if (!r.events.empty() && r.events.back() != '\n') out += "\n";
    return out;
}

std::string personalBestReplayName(const std::string& roomName) { return "best_" + roomName + ".replay"; }

// saveDir must not be empty: the slash is always added, so the path would then start at the root.
std::string personalBestReplayPath(const std::string& saveDir, const std::string& roomName) {
    return saveDir + "/" + personalBestReplayName(roomName);
}

}  // namespace orb
