#include "base/real_chars.hpp"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace orb {

#if defined(__cpp_lib_to_chars)
std::from_chars_result realFromChars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value, std::chars_format::general);
}
std::to_chars_result realToChars(char* first, char* last, double value) { return std::to_chars(first, last, value); }
#else
std::from_chars_result realFromChars(const char* first, const char* last, double& value) {
    return portable::realFromChars(first, last, value);
}
std::to_chars_result realToChars(char* first, char* last, double value) {
    return portable::realToChars(first, last, value);
}
#endif

namespace portable {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Whether [p, last) starts with `word`, letters in any case.
bool startsWithWord(const char* p, const char* last, const char* word) {
    for (; *word; ++word, ++p)
        if (p == last || lower(*p) != *word) return false;
    return true;
}

// The end of the longest prefix of [p, last) that the general format reads after the sign,
// or p itself when there is none.
const char* numberEnd(const char* p, const char* last) {
    if (startsWithWord(p, last, "infinity")) return p + 8;
    if (startsWithWord(p, last, "inf")) return p + 3;
    if (startsWithWord(p, last, "nan")) {
        const char* q = p + 3;
        if (q != last && *q == '(') {
            const char* r = q + 1;
            while (r != last && (isDigit(*r) || (lower(*r) >= 'a' && lower(*r) <= 'z') || *r == '_')) ++r;
            if (r != last && *r == ')') return r + 1;
        }
        return q;
    }
    const char* q = p;
    int digits = 0;
    while (q != last && isDigit(*q)) ++q, ++digits;
    if (q != last && *q == '.') {
        ++q;
        while (q != last && isDigit(*q)) ++q, ++digits;
    }
    if (digits == 0) return p;
    if (q != last && lower(*q) == 'e') {
        const char* e = q + 1;
        if (e != last && (*e == '+' || *e == '-')) ++e;
        if (e != last && isDigit(*e)) {
            while (e != last && isDigit(*e)) ++e;
            q = e;
        }
    }
    return q;
}

}  // namespace

std::from_chars_result realFromChars(const char* first, const char* last, double& value) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    const char* end = numberEnd(p, last);
    if (end == p) return {first, std::errc::invalid_argument};
    const std::string text(first, end);  // strtod needs the end marked
    errno = 0;
    char* stop = nullptr;
    const double v = std::strtod(text.c_str(), &stop);
    if (stop != text.c_str() + text.size()) return {first, std::errc::invalid_argument};
    // As the standard library does: a value beyond the type's range, or one too small for any
    // but zero, is out of range and leaves `value` as it was.
    if (errno == ERANGE && (std::isinf(v) || v == 0)) return {end, std::errc::result_out_of_range};
    value = v;
    return {end, std::errc()};
}

std::to_chars_result realToChars(char* first, char* last, double value) {
    std::string text;
    if (std::isnan(value)) {
        text = std::signbit(value) ? "-nan" : "nan";
    } else if (std::isinf(value)) {
        text = value < 0 ? "-inf" : "inf";
    } else if (value == 0) {
        text = std::signbit(value) ? "-0" : "0";
    } else {
        // The fewest significant digits that read back as the value (rounded to nearest).
        char sci[40];
        for (int precision = 0; precision <= 17; ++precision) {
            std::snprintf(sci, sizeof sci, "%.*e", precision, value);
            if (std::strtod(sci, nullptr) == value) break;
        }
        // sci: [-]d[.ddd]e±XX
        std::string s(sci);
        const bool negative = s[0] == '-';
        if (negative) s.erase(0, 1);
        const std::size_t ePos = s.find('e');
        const int exponent = std::atoi(s.c_str() + ePos + 1);
        std::string digits = s.substr(0, 1) + (ePos > 2 ? s.substr(2, ePos - 2) : std::string());
        const int n = int(digits.size());
        // The exponent form as to_chars writes it: at least two exponent digits.
        char expText[16];
        std::snprintf(expText, sizeof expText, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        const std::string scientific = digits.substr(0, 1) + (n > 1 ? "." + digits.substr(1) : "") + expText;
        std::string fixed;
        if (exponent >= n - 1) {
            // A whole number: as long either way, and the exact digits are the closest text.
            char whole[400];
            std::snprintf(whole, sizeof whole, "%.0f", std::fabs(value));
            fixed = whole;
        }
        else if (exponent >= 0)
            fixed = digits.substr(0, std::size_t(exponent + 1)) + "." + digits.substr(std::size_t(exponent + 1));
        else
            fixed = "0." + std::string(std::size_t(-exponent - 1), '0') + digits;
        text = (negative ? "-" : "") + (fixed.size() <= scientific.size() ? fixed : scientific);
    }
    if (last - first < std::ptrdiff_t(text.size())) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

}  // namespace portable

}  // namespace orb
