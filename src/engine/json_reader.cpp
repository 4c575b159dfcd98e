/*
 * Turns a JSON text into a tree of JsonValue by recursive descent, and answers typed look-ups on
 * that tree. After the length check, one Reader walks the text with a single cursor: value()
 * chooses by the next character, and object() and array() call it again one level deeper for what
 * they hold. A failure inside a nested value is passed straight up, so the caller gets a complete
 * tree or nullopt, never a part of one.
 */
#include "engine/json_reader.hpp"

#include <cctype>
#include <charconv>
#include <cmath>

#include "base/real_chars.hpp"

namespace orb {

namespace {

// Holds only a view, so the text must outlive the Reader. The cursor is not wound back after a
// failed parse, so each text needs its own Reader.
class Reader {
public:
    explicit Reader(std::string_view s) : s_(s) {}

    std::optional<JsonValue> document() {
        JsonValue v;
        if (!value(v, 0)) return std::nullopt;
        space();
        // Anything but white space after the value refuses the whole text: "1 2" fails here with
        // the cursor on the 2.
        if (at_ != s_.size()) return std::nullopt;
        return v;
    }

private:
    void space() {
        while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\t' || s_[at_] == '\n' || s_[at_] == '\r')) ++at_;
    }
    bool take(char c) {
        space();
        if (at_ < s_.size() && s_[at_] == c) return ++at_, true;
        return false;
    }
    // Moves only on a match, so callers can try several words in turn. Near the end substr gives a
    // shorter piece, which compares unequal.
    bool word(std::string_view w) {
        if (s_.substr(at_, w.size()) != w) return false;
        at_ += w.size();
        return true;
    }

    bool value(JsonValue& v, std::size_t depth) {
        // The outermost value has depth 0, so with a limit of 16 an array may be the 17th one
        // nested, but only if it is empty.
        if (depth > kJsonMaxDepth) return false;
        space();
        if (at_ >= s_.size()) return false;
        const char c = s_[at_];
        if (c == '{') return object(v, depth);
        if (c == '[') return array(v, depth);
        if (c == '"') return v.type = JsonValue::Type::text, text(v.text);
        if (word("true")) return v.type = JsonValue::Type::boolean, v.boolean = true, true;
        if (word("false")) return v.type = JsonValue::Type::boolean, v.boolean = false, true;
        if (word("null")) return v.type = JsonValue::Type::null, true;
        // Whatever starts no other value ends up here; number() refuses it if it takes no
        // character.
        return number(v);
    }

    bool object(JsonValue& v, std::size_t depth) {
        v.type = JsonValue::Type::object;
        ++at_;
        if (take('}')) return true;
        do {
            space();
            std::string key;
            // text() skips one character unseen, so the quote must be checked first. This also
            // refuses {"a":1,}, where a brace stands in place of the next key.
            if (at_ >= s_.size() || s_[at_] != '"' || !text(key) || !take(':')) return false;
            JsonValue member;
            if (!value(member, depth + 1)) return false;
            v.members.insert_or_assign(std::move(key), std::move(member));
        } while (take(','));
        return take('}');
    }

    bool array(JsonValue& v, std::size_t depth) {
        v.type = JsonValue::Type::array;
        ++at_;
        if (take(']')) return true;
        do {
            JsonValue item;
            if (!value(item, depth + 1)) return false;
            v.items.push_back(std::move(item));
        } while (take(','));
        return take(']');
    }

    bool number(JsonValue& v) {
        const std::size_t start = at_;
        // Gathers every character a number could hold without minding their order; the conversion
        // below must then use up the whole run, which refuses leftovers.
        while (at_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[at_])) ||
                                   std::string_view("+-.eE").find(s_[at_]) != std::string_view::npos))
            ++at_;
        if (at_ == start) return false;
        double d = 0;
        const auto [end, ec] = realFromChars(s_.data() + start, s_.data() + at_, d);
        if (ec != std::errc() || end != s_.data() + at_ || !std::isfinite(d)) return false;
        v.type = JsonValue::Type::number;
        v.number = d;
        return true;
    }

    // Writes a code point as one to four UTF-8 bytes, the lead byte carrying the top bits and each
    // later byte six more. 0xE9 becomes 0xC3 (0xC0 | 3) and 0xA9 (0x80 | 0x29).
    static void appendUtf8(std::string& out, unsigned cp) {
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xC0 | (cp >> 6)), out += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += char(0xE0 | (cp >> 12)), out += char(0x80 | ((cp >> 6) & 0x3F)), out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xF0 | (cp >> 18)), out += char(0x80 | ((cp >> 12) & 0x3F));
            out += char(0x80 | ((cp >> 6) & 0x3F)), out += char(0x80 | (cp & 0x3F));
        }
    }

    bool hex4(unsigned& cp) {
        if (at_ + 4 > s_.size()) return false;
        const auto [end, ec] = std::from_chars(s_.data() + at_, s_.data() + at_ + 4, cp, 16);
        // All four characters must be hex digits; from_chars would otherwise be content with the
        // "12" of "12G4".
        if (ec != std::errc() || end != s_.data() + at_ + 4) return false;
        at_ += 4;
        return true;
    }

    bool text(std::string& out) {
        ++at_;  // the opening quote
        while (at_ < s_.size()) {
            const char c = s_[at_++];
            if (c == '"') return true;
            // The cast matters where char is signed: bytes of multi-byte UTF-8 would be negative
            // there and be refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20) return false;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at_ >= s_.size()) return false;
            const char e = s_[at_++];
            switch (e) {
                case '"': case '\\': case '/': out += e; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    unsigned cp = 0;
                    if (!hex4(cp)) return false;
                    if (cp >= 0xD800 && cp < 0xDC00) {
                        unsigned low = 0;
                        if (!word("\\u") || !hex4(low) || low < 0xDC00 || low >= 0xE000) return false;
                        // Each half of a surrogate pair brings ten bits. D83D and DE00 give
                        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    } else if (cp >= 0xDC00 && cp < 0xE000) {
                        return false;
                    }
                    appendUtf8(out, cp);
                    break;
                }
                default: return false;
            }
        }
        return false;
    }

    std::string_view s_;
    std::size_t at_ = 0;
};

}  // namespace

const JsonValue* JsonValue::member(std::string_view key) const {
    if (type != Type::object) return nullptr;
    const auto it = members.find(key);
    // Points into this tree, so it is good only while the object and that member stay in place.
    return it == members.end() ? nullptr : &it->second;
}

std::optional<std::string> JsonValue::textOf(std::string_view key) const {
    const JsonValue* m = member(key);
    // A missing member and one of another type look the same to the caller.
    if (!m || m->type != Type::text) return std::nullopt;
    return m->text;
}

std::optional<double> JsonValue::numberOf(std::string_view key) const {
    const JsonValue* m = member(key);
    if (!m || m->type != Type::number) return std::nullopt;
    return m->number;
}

std::optional<JsonValue> parseJson(std::string_view text) {
    if (text.size() > kJsonMaxBytes) return std::nullopt;
    return Reader(text).document();
}

}  // namespace orb
