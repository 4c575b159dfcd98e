/*
 * Appends JSON to one string as the calls come in, with no tree in between. A single flag, first_,
 * decides about commas for all nesting levels: opening a container or writing a key sets it, and
 * writing a value or closing a container clears it. Nesting is not checked, so the caller must
 * pair each begin with its end and follow each key with one value.
 */
#pragma once
// A small JSON writer for state dumps: numbers in their shortest exact form, whole
// numbers without a decimal point, strings escaped.
#include <charconv>
#include <cstdio>
#include <cmath>
#include <string>
#include <string_view>

#include "base/real_chars.hpp"

namespace orb {

class JsonWriter {
public:
    void beginObject() { separate(); out_ += '{'; first_ = true; }
    // The closed container was itself an item of its parent, so whatever comes next there needs a
    // comma.
    void endObject() { out_ += '}'; first_ = false; }
    void beginArray() { separate(); out_ += '['; first_ = true; }
    void endArray() { out_ += ']'; first_ = false; }
    void key(std::string_view k) {
        separate();
        string(k);
        out_ += ':';
        first_ = true;  // the value follows without a comma
    }
    void value(double v) {
        separate();
        number(v);
    }
    void value(std::string_view s) {
        separate();
        string(s);
    }
    void value(bool b) {
        separate();
        out_ += b ? "true" : "false";
    }
    // Keeps whole numbers out of double, which would round some beyond 2^53.
    void valueInt(long long v) {
        separate();
        out_ += std::to_string(v);
    }
    const std::string& str() const { return out_; }

private:
    void separate() {
        if (!first_) out_ += ',';
        first_ = false;
    }
    void number(double v) {
        // JSON has no way to write infinity or NaN.
        if (!std::isfinite(v)) {
            out_ += "null";
            return;
        }
        if (v == 0) v = 0;  // no "-0"
        char buf[64];
        auto r = realToChars(buf, buf + sizeof buf, v);
        out_.append(buf, r.ptr);
    }
    void string(std::string_view s) {
        out_ += '"';
        // Unsigned, so that UTF-8 bytes from 0x80 up do not pass for control characters below and
        // are copied as they are.
        for (unsigned char c : s) {
            switch (c) {
                case '"': out_ += "\\\""; break;
                case '\\': out_ += "\\\\"; break;
                case '\n': out_ += "\\n"; break;
                case '\r': out_ += "\\r"; break;
                case '\t': out_ += "\\t"; break;
                default:
                    if (c < 0x20) {
                        char b[8];
                        std::snprintf(b, sizeof b, "\\u%04x", c);
                        out_ += b;
                    } else {
                        out_ += char(c);
                    }
            }
        }
        out_ += '"';
    }
    std::string out_;
    bool first_ = true;
};

}  // namespace orb
