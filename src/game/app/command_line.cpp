/*
 * Reads the argument list in one left-to-right pass into an Options, then tests whether the chosen
 * flags fit together. The first bad argument ends the pass with nullopt and a message in error, so
 * a caller never gets a half-filled Options. Numbers go through helpers that accept a string only
 * when all of it is the number. Messages quote arguments raw, because reportError passes the
 * finished text through oneLine, which escapes whatever could break the line or steer the
 * terminal.
 */
#include "game/app/command_line.hpp"

#include <charconv>
#include <cstdio>

namespace orb {

namespace {

// from_chars skips no spaces and takes no plus sign, and the pointer test refuses trailing text:
// "60" passes, while "60x", "+60" and " 60" fail. "-5" parses but fails the sign test, so a
// negative frame count in Options can only mean that --frames was not given.
bool toCount(const std::string& s, long long& v) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && v >= 0;
}

// Refusing 0 keeps timerPort == 0 free to mean "not given". "70000" fits an int and is stopped by
// the range test.
bool toPort(const std::string& s, int& v) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && v >= 1 && v <= 65535;
}

// With an unsigned target from_chars takes no minus sign, so "-1" fails, as does a number too big
// for 64 bits. 0 is a valid seed.
bool toSeed(const std::string& s, std::uint64_t& v) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// A replay is re-played as its file says, in a folder of its own: nothing else may change it.
bool verifyAlone(const Options& o) {
    // The seed is tested through seedGiven because --seed 1 leaves the same value as the default.
    return !o.headless && o.frames < 0 && o.room.empty() && o.roomFiles.empty() && o.sets.empty() && !o.seedGiven &&
           o.input.empty() && o.record.empty() && o.dump.empty() && o.trace.empty() && o.screenshot.empty() &&
           !o.printHash && o.saveDir.empty() && !o.timer;
}

// Returns the message of the first broken rule, or an empty string. Help and version come first,
// so they work beside flags that would otherwise clash.
std::string checkCombination(const Options& o) {
    if (o.help || o.version) return "";
    if (!o.verify.empty()) return verifyAlone(o) ? "" : "--verify takes no other options";
    if (!o.headless && o.printHash) return "--hash is for --headless runs";
    // --frames 0 passes here: such a run plays no frame, and its dump shows the state right after
    // start-up.
    if (o.headless && o.frames < 0) return "--headless needs --frames N";
    if (!o.headless && o.frames >= 0) return "--frames is for --headless runs";
    if (!o.headless && (!o.dump.empty() || !o.trace.empty() || !o.screenshot.empty()))
        return "--dump, --trace and --screenshot are for --headless runs";
    if (o.headless && !o.record.empty()) return "--record is for windowed play";
    return "";
}

}  // namespace

std::optional<Options> parseCommandLine(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the flag's value and moves the loop's own i past it, so the
        // value is not read again as a flag. The argument is taken even if it begins with dashes;
        // an empty one counts as missing. The reference a stays on the flag, so the message names
        // the flag.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--hash") {
            o.printHash = true;
        } else if (a == "--verify") {
            if (!value(o.verify)) return std::nullopt;
        } else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            // The comma operator sets error first and then yields nullopt as the returned value;
            // the branches below use the same form.
            if (!toCount(v, o.frames)) return error = "--frames needs a whole number, got '" + v + "'", std::nullopt;
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            if (!toSeed(v, o.seed)) return error = "--seed needs a whole number, got '" + v + "'", std::nullopt;
            o.seedGiven = true;
        } else if (a == "--store") {
            if (!value(v)) return std::nullopt;
            if (v != "none" && v != "record") return error = "--store takes none or record, got '" + v + "'", std::nullopt;
            o.storeRecording = v == "record";
        } else if (a == "--timer") {
            o.timer = true;
        } else if (a == "--timer-port") {
            if (!value(v)) return std::nullopt;
            if (!toPort(v, o.timerPort)) return error = "--timer-port needs a port 1-65535, got '" + v + "'", std::nullopt;
        } else if (a == "--set") {
            if (!value(v)) return std::nullopt;
            // Only the first '=' splits, so "name=a=b" gives the field "name" and the value "a=b".
            // "name=" passes with an empty value, and "=3" is refused for having no field.
            auto eq = v.find('=');
            if (eq == std::string::npos || eq == 0) return error = "--set needs FIELD=VALUE, got '" + v + "'", std::nullopt;
            o.sets.emplace_back(v.substr(0, eq), v.substr(eq + 1));
        } else if (a == "--room-file") {
            if (!value(v)) return std::nullopt;
            // Repeated files pile up in the order given, whereas a repeated single-value flag such
            // as --room keeps its last value.
            o.roomFiles.push_back(v);
        } else if (a == "--save-dir") {
            if (!value(o.saveDir)) return std::nullopt;
        } else if (a == "--room") {
            if (!value(o.room)) return std::nullopt;
        } else if (a == "--input") {
            if (!value(o.input)) return std::nullopt;
        } else if (a == "--record") {
            if (!value(o.record)) return std::nullopt;
        } else if (a == "--dump") {
            if (!value(o.dump)) return std::nullopt;
        } else if (a == "--trace") {
            if (!value(o.trace)) return std::nullopt;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return std::nullopt;
        } else {
            error = "unknown argument '" + a + "' (see --help)";
            return std::nullopt;
        }
    }
    // Runs after the loop so that the order of flags does not matter: "--frames 10 --headless" is
    // as good as the reverse. On success this also empties error.
    error = checkCombination(o);
    if (!error.empty()) return std::nullopt;
    return o;
}

// The text is kept by hand: a new flag needs its branch in parseCommandLine and its line here.
const char* usageText() {
    return "usage: orbivane [options]\n"
           "  (no options)          play in a window\n"
           "  --save-dir DIR        saved-data folder (default: the per-user data folder)\n"
           "  --room NAME           go to room NAME at the end of the first frame\n"
           "  --room-file FILE      use FILE as the layout of the room it names (repeatable)\n"
           "  --set FIELD=VALUE     set a global field after start-up (repeatable)\n"
           "  --seed N              seed of the random generator\n"
           "  --headless            no window, no audio device, as fast as possible\n"
           "  --frames N            headless: run N frames, then stop\n"
           "  --input FILE          input script, headless or windowed\n"
           "  --record FILE         windowed: write the session's input as an input script\n"
           "  --dump FILE           headless: write the final state as JSON\n"
           "  --trace FILE          headless: write the state after every frame, one JSON line each\n"
           "  --screenshot FILE     headless: write the final frame as a 384x216 PNG\n"
           "  --store none|record   headless: store service absent, or recording (default)\n"
           "  --hash                headless: print the gameplay state hash after the last frame\n"
           "                        (16 hex digits; the same for every seed, see --trace's \"hash\")\n"
           "  --verify FILE         re-play a replay file headless and check its state hashes:\n"
           "                        one line; exit 0 verified, 1 not verified, 2 bad file\n"
           "  --timer               send the run to the speedrun timer's server on 127.0.0.1\n"
           "  --timer-port N        the timer server's port (default: config.cfg, else 16834)\n"
           "  --help, --version\n";
}

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// Writes one byte as four characters: 0x1B has the high half 1 and the low half 11, giving \x1b.
// Being unsigned, c keeps both indexes within 0 to 15.
void appendEscaped(std::string& out, unsigned char c) {
    out += "\\x";
    out += kHexDigits[c >> 4];
    out += kHexDigits[c & 0xF];
}

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 sequence of a printable character at `at`, or 0.
std::size_t printableSequence(std::string_view text, std::size_t at) {
    // Plain char may be signed, and a byte such as 0xE2 would then compare as negative and miss
    // the ranges below.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    // The narrower limits keep out overlong forms (after E0 and F0), surrogates (after ED) and
    // values above U+10FFFF (after F4).
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
    // Must come before byte(1) is read: a text ending in E2 82 lacks the third byte and gives 0
    // here.
    if (length == 0 || at + length > text.size()) return 0;
    if (byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (!isContinuation(byte(i))) return 0;
    if (lead == 0xC2 && byte(1) < 0xA0) return 0;  // U+0080 … U+009F are control characters
    return length;
}

}  // namespace

// A backslash in the input is copied unchanged, so the result is for reading and cannot be turned
// back: a typed \x0a looks the same as an escaped newline.
std::string oneLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F) {
            out += char(c);
            ++i;
        } else if (const std::size_t n = c >= 0x80 ? printableSequence(text, i) : 0; n > 0) {
            out.append(text.substr(i, n));
            i += n;
        } else {
            // Only this byte is escaped and the scan resumes at the next, so a broken sequence
            // does not swallow good text: E2 followed by "A" becomes \xe2A.
            appendEscaped(out, c);
            ++i;
        }
    }
    return out;
}

// The message is an argument of the format, not the format itself, so a percent sign in it prints
// as it is.
void reportError(std::string_view message) {
    std::fprintf(stderr, "orbivane: %s\n", oneLine(message).c_str());
}

}  // namespace orb
