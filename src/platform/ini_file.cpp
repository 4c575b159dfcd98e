#include "platform/ini_file.hpp"
#include "base/real_chars.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>
#include <utility>

namespace orb {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kBlanks = " \t\v\f\r";
constexpr std::string_view kLineBreaks = "\r\n";
constexpr std::string_view kCommentStarts = ";#";
constexpr std::string_view kCharsStrippedFromText = "\r\n\"";
constexpr std::string_view kCharsForbiddenInSection = "[]\r\n";
constexpr std::string_view kCharsForbiddenInKey = "=\r\n";
constexpr std::string_view kCharsForbiddenAtKeyStart = "[;#";
constexpr char kQuote = '"';
constexpr std::size_t kRealTextBytes = 32;  // more than the longest shortest-form double (24)

std::string_view trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

// Blanks and byte-order marks around a line's text, in any order: a mark after the indent
// is no more text than one at the start, and once the indent is gone on a rewrite it would
// stand at the start and vanish on the next read, changing the key.
std::string_view trimBlanksAndMarks(std::string_view text) {
    text = trim(text);
    while (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text = trim(text.substr(kByteOrderMark.size()));
    return text;
}

bool isComment(std::string_view line) {
    return !line.empty() && kCommentStarts.find(line.front()) != std::string_view::npos;
}

bool containsAny(std::string_view text, std::string_view chars) {
    return text.find_first_of(chars) != std::string_view::npos;
}

bool isSurroundedByQuotes(std::string_view value) {
    return value.size() >= 2 && value.front() == kQuote && value.back() == kQuote;
}

// Names written by the setters must parse back to themselves.
bool isWritableSection(std::string_view name) {
    return trim(name) == name && !containsAny(name, kCharsForbiddenInSection);
}

bool isWritableKey(std::string_view key) {
    return !key.empty() && trim(key) == key && !containsAny(key, kCharsForbiddenInKey) &&
           kCharsForbiddenAtKeyStart.find(key.front()) == std::string_view::npos;
}

// A complete, finite decimal number with an optional sign; nothing else is accepted.
std::optional<double> parseFiniteReal(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = realFromChars(text.data(), end, value);
    if (error != std::errc{} || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string shortestRealText(double value) {
    char buffer[kRealTextBytes];
    const auto [stop, error] = realToChars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc{}) return {};
    return std::string(buffer, stop);
}

std::string stripUnsafeTextChars(std::string_view value) {
    std::string clean;
    clean.reserve(value.size());
    for (const char c : value)
        if (kCharsStrippedFromText.find(c) == std::string_view::npos) clean += c;
    return clean;
}

// Returns the section name of a "[name]" line, or nullopt when the line is not a sound header.
// A comment may follow the closing bracket; any other trailing text makes the line unreadable.
std::optional<std::string_view> sectionHeaderName(std::string_view line) {
    const std::size_t close = line.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view rest = trim(line.substr(close + 1));
    if (!rest.empty() && !isComment(rest)) return std::nullopt;
    return trim(line.substr(1, close - 1));
}

void appendEntry(std::string& out, std::string_view key, std::string_view value, bool quoted) {
    out += key;
    out += '=';
    if (quoted) out += kQuote;
    out += value;
    if (quoted) out += kQuote;
    out += '\n';
}

}  // namespace

IniDocument IniDocument::parse(std::string_view text) {
    // Editors that add a byte-order mark may add it twice; none of them is text.
    while (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());

    IniDocument doc;
    Section* current = nullptr;  // keys before any header go to section ""
    bool lastEndedInCr = false;
    while (!text.empty()) {
        // CR, LF and CRLF all end a line; the empty line between the CR and LF of a CRLF is
        // not a line of its own.
        const std::size_t lineEnd = std::min(text.find_first_of(kLineBreaks), text.size());
        std::string_view raw = text.substr(0, lineEnd);
        // A mark can also stand mid-file (two files run together); it is not text there either.
        // Kept, it could move to the start of the file when its section is written first and
        // vanish on the next read, so a second save would differ from the first.
        while (raw.substr(0, kByteOrderMark.size()) == kByteOrderMark) raw.remove_prefix(kByteOrderMark.size());
        const bool crlfTail = lineEnd == 0 && lastEndedInCr && text.front() == '\n';
        lastEndedInCr = lineEnd < text.size() && text[lineEnd] == '\r';
        text.remove_prefix(std::min(lineEnd + 1, text.size()));
        if (crlfTail) continue;

        const std::string_view line = trimBlanksAndMarks(raw);
        if (line.empty() || isComment(line)) {
            doc.keepLine(current, raw);
            continue;
        }
        if (line.front() == '[') {
            if (const auto name = sectionHeaderName(line)) {
                const bool isNew = doc.findSection(*name) == nullptr;
                current = &doc.sectionNamed(*name);
                // A repeated header adds its keys to the first one; its own line goes.
                if (isNew && !name->empty()) current->header = std::string(raw);
            } else {
                doc.keepLine(current, raw);
            }
            continue;
        }
        const std::size_t equals = line.find('=');
        const std::string_view key = trim(line.substr(0, std::min(equals, line.size())));
        if (equals == std::string_view::npos || key.empty()) {
            doc.keepLine(current, raw);
            continue;
        }
        std::string_view value = trim(line.substr(equals + 1));
        const bool quoted = isSurroundedByQuotes(value);
        if (quoted) value = value.substr(1, value.size() - 2);
        if (current == nullptr) current = &doc.sectionNamed("");
        doc.storeRead(*current, key, std::string(value), quoted, raw);
    }
    return doc;
}

std::string IniDocument::serialize() const {
    std::string out;
    const auto writeItems = [&out](const Section& section) {
        for (const Item& item : section.items) {
            if (item.line.empty() && item.isKey)
                appendEntry(out, item.key, item.value, item.quoted);
            else
                out.append(item.line).append(1, '\n');
        }
    };
    if (const Section* unnamed = findSection("")) writeItems(*unnamed);
    for (const Section& section : sections_) {
        if (section.name.empty()) continue;
        if (section.header.empty()) {
            // A new section stands after a blank line, as a player would write it.
            if (!out.empty() && !out.ends_with("\n\n")) out += '\n';
            out += '[';
            out += section.name;
            out += "]\n";
        } else {
            out.append(section.header).append(1, '\n');
        }
        writeItems(section);
    }
    return out;
}

std::optional<std::string> IniDocument::get(std::string_view section, std::string_view key) const {
    const Section* found = findSection(section);
    if (found == nullptr) return std::nullopt;
    const auto at = found->keyAt.find(key);
    if (at == found->keyAt.end()) return std::nullopt;
    return found->items[at->second].value;
}

double IniDocument::readReal(std::string_view section, std::string_view key, double def) const {
    const std::optional<std::string> text = get(section, key);
    if (!text) return def;
    return parseFiniteReal(*text).value_or(def);
}

std::string IniDocument::readText(std::string_view section, std::string_view key,
                                  const std::string& def) const {
    return get(section, key).value_or(def);
}

void IniDocument::setReal(std::string_view section, std::string_view key, double value) {
    if (!std::isfinite(value)) return;
    if (!isWritableSection(section) || !isWritableKey(key)) return;
    store(section, key, shortestRealText(value), false);
}

void IniDocument::setText(std::string_view section, std::string_view key, std::string_view value) {
    if (!isWritableSection(section) || !isWritableKey(key)) return;
    store(section, key, stripUnsafeTextChars(value), true);
}

void IniDocument::clear() {
    sections_.clear();
    sectionAt_.clear();
}

const IniDocument::Section* IniDocument::findSection(std::string_view name) const {
    const auto at = sectionAt_.find(name);
    return at == sectionAt_.end() ? nullptr : &sections_[at->second];
}

IniDocument::Section& IniDocument::sectionNamed(std::string_view name) {
    const auto at = sectionAt_.find(name);
    if (at != sectionAt_.end()) return sections_[at->second];
    sectionAt_.emplace(std::string(name), sections_.size());
    sections_.push_back(Section{std::string(name), {}, {}, {}});
    return sections_.back();
}

void IniDocument::keepLine(Section* current, std::string_view raw) {
    Section& target = current != nullptr ? *current : sectionNamed("");
    target.items.push_back(Item{std::string(raw), false, {}, {}, false});
}

void IniDocument::storeRead(Section& target, std::string_view key, std::string value, bool quoted,
                            std::string_view line) {
    const auto at = target.keyAt.find(key);
    if (at == target.keyAt.end()) {
        target.keyAt.emplace(std::string(key), target.items.size());
        target.items.push_back(Item{std::string(line), true, std::string(key), std::move(value), quoted});
        return;
    }
    // A repeated key: the first line takes the last value and is written anew.
    Item& first = target.items[at->second];
    first.value = std::move(value);
    first.quoted = quoted;
    first.line.clear();
}

void IniDocument::store(std::string_view section, std::string_view key, std::string value,
                        bool quoted) {
    Section& target = sectionNamed(section);
    const auto at = target.keyAt.find(key);
    if (at != target.keyAt.end()) {
        Item& item = target.items[at->second];
        if (item.value != value || item.quoted != quoted) item.line.clear();
        item.value = std::move(value);
        item.quoted = quoted;
        return;
    }
    // After the section's last line that is not blank, so a blank line before the next
    // section stays where it is. Only blank lines move, and they are no keys.
    std::size_t place = target.items.size();
    while (place > 0 && !target.items[place - 1].isKey && trim(target.items[place - 1].line).empty())
        --place;
    target.keyAt.emplace(std::string(key), place);
    target.items.insert(target.items.begin() + static_cast<std::ptrdiff_t>(place),
                        Item{{}, true, std::string(key), std::move(value), quoted});
}

}  // namespace orb
