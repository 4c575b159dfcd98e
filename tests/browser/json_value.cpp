/*
 * Turns JSON text into a tree of Json values and writes strings back out as JSON literals.
 * parseJson clears the result and runs a recursive descent parser over the text: one function
 * picks the kind of value from its first character and calls itself for array items and object
 * members. The parsing steps share a single read position, which also gives the byte reported in
 * an error. Lookup by member name falls back to a shared default value, so reads of absent members
 * need no check first.
 */
#include "json_value.hpp"

#include <cstdio>
#include <cstdlib>

namespace orb::browser {

namespace {

// Holds a view, not a copy, so the text must outlive the parser. One instance parses one text,
// since the position is not rewound.
class Parser {
public:
    explicit Parser(std::string_view t) : t_(t) {}

    // Whitespace may follow the value, but anything else fails, so "1 2" is an error at byte 2. On
    // failure out may hold the part already parsed.
    bool document(Json& out, std::string& error) {
        if (!value(out, 0) || (skip(), pos_ != t_.size())) {
            error = "bad JSON at byte " + std::to_string(pos_);
            return false;
        }
        return true;
    }

private:
    static constexpr int kMaxDepth = 64;

    void skip() {
        while (pos_ < t_.size() && (t_[pos_] == ' ' || t_[pos_] == '\n' || t_[pos_] == '\r' || t_[pos_] == '\t')) ++pos_;
    }
    // Whitespace is skipped even when c does not follow.
    bool eat(char c) {
        skip();
        if (pos_ < t_.size() && t_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    // Moves the position only on a match, so callers can try one word after another.
    bool word(std::string_view w) {
        if (t_.substr(pos_, w.size()) != w) return false;
        pos_ += w.size();
        return true;
    }
    // Appends cp as one to four bytes: 0x20AC falls in the three-byte range and gives E2 82 AC.
    static void utf8(std::string& s, unsigned cp) {
        if (cp < 0x80) {
            s += char(cp);
        } else if (cp < 0x800) {
            s += char(0xC0 | (cp >> 6));
            s += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            s += char(0xE0 | (cp >> 12));
            s += char(0x80 | ((cp >> 6) & 0x3F));
            s += char(0x80 | (cp & 0x3F));
        } else {
            s += char(0xF0 | (cp >> 18));
            s += char(0x80 | ((cp >> 12) & 0x3F));
            s += char(0x80 | ((cp >> 6) & 0x3F));
            s += char(0x80 | (cp & 0x3F));
        }
    }
    bool hex4(unsigned& v) {
        // Checking the length once lets the loop read four characters without further bounds
        // checks.
        if (pos_ + 4 > t_.size()) return false;
        v = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = t_[pos_++];
            v <<= 4;
            if (c >= '0' && c <= '9') v |= unsigned(c - '0');
            else if (c >= 'a' && c <= 'f') v |= unsigned(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') v |= unsigned(c - 'A' + 10);
            else return false;
        }
        return true;
    }
    bool string(std::string& s) {
        if (!eat('"')) return false;
        while (pos_ < t_.size()) {
            const char c = t_[pos_++];
            if (c == '"') return true;
            if (c != '\\') {
                s += c;
                continue;
            }
            if (pos_ >= t_.size()) return false;
            const char e = t_[pos_++];
            switch (e) {
                case '"': s += '"'; break;
                case '\\': s += '\\'; break;
                case '/': s += '/'; break;
                case 'b': s += '\b'; break;
                case 'f': s += '\f'; break;
                case 'n': s += '\n'; break;
                case 'r': s += '\r'; break;
                case 't': s += '\t'; break;
                case 'u': {
                    unsigned cp = 0;
                    if (!hex4(cp)) return false;
                    // Characters above 0xFFFF come as two escapes, each carrying ten bits: D83D
                    // then DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
                    if (cp >= 0xD800 && cp < 0xDC00 && word("\\u")) {
                        unsigned low = 0;
                        if (!hex4(low)) return false;
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    }
                    utf8(s, cp);
                    break;
                }
                default: return false;
            }
        }
        return false;
    }
    bool value(Json& out, int depth) {
        // Bounds the recursion, so deeply nested input fails instead of exhausting the stack.
        if (depth > kMaxDepth) return false;
        skip();
        if (pos_ >= t_.size()) return false;
        const char c = t_[pos_];
        if (c == '"') {
            out.type = Json::Type::String;
            // The opening quote is still unread here, because string() consumes it itself.
            return string(out.text);
        }
        if (c == '{') {
            ++pos_;
            out.type = Json::Type::Object;
            // The empty object is handled first because the loop requires a member on each pass,
            // which also makes a trailing comma an error.
            if (eat('}')) return true;
            do {
                std::string name;
                Json member;
                skip();
                if (!string(name) || !eat(':') || !value(member, depth + 1)) return false;
                out.members.emplace_back(std::move(name), std::move(member));
            } while (eat(','));
            return eat('}');
        }
        if (c == '[') {
            ++pos_;
            out.type = Json::Type::Array;
            if (eat(']')) return true;
            do {
                Json item;
                if (!value(item, depth + 1)) return false;
                out.items.push_back(std::move(item));
            } while (eat(','));
            return eat(']');
        }
        if (word("true")) {
            out.type = Json::Type::Bool;
            out.boolean = true;
            return true;
        }
        if (word("false")) {
            out.type = Json::Type::Bool;
            return true;
        }
        // Leaves out untouched, which relies on each caller passing a freshly default-constructed
        // Json.
        if (word("null")) return true;
        // strtod needs a terminated string, which a view does not promise, so at most 64 bytes are
        // copied. For "12.5," it stops at the comma and the position moves on by 4.
        const std::string rest(t_.substr(pos_, 64));
        char* end = nullptr;
        out.number = std::strtod(rest.c_str(), &end);
        if (end == rest.c_str()) return false;
        out.type = Json::Type::Number;
        pos_ += std::size_t(end - rest.c_str());
        return true;
    }

    std::string_view t_;
    // Never passes t_.size(); substr would throw if it did.
    std::size_t pos_ = 0;
};

}  // namespace

// Scans in document order, so the first of duplicate names wins. The fallback is static because a
// reference to it is returned.
const Json& Json::operator[](std::string_view name) const {
    static const Json kNull;
    for (const auto& [n, v] : members)
        if (n == name) return v;
    return kNull;
}

bool parseJson(std::string_view text, Json& out, std::string& error) {
    out = Json{};
    return Parser(text).document(out, error);
}

std::string jsonQuote(std::string_view s) {
    std::string out = "\"";
    for (const char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned char>(c));
                    out += buf;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

}  // namespace orb::browser
