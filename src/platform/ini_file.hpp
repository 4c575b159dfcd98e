#pragma once
// An in-memory INI document for the saved-data files. It reads text a player may have edited by
// hand without ever failing, and writes it back with sections and keys in their original order.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orb {

class IniDocument {
public:
    // Never fails: lines it cannot make sense of are skipped. Keys before any "[section]" line
    // belong to section "". A repeated key keeps its first position and its last value.
    static IniDocument parse(std::string_view text);

    // "[section]\nkey=value\n" with a blank line between sections; section "" comes first with
    // no header. Text values are quoted, numbers are plain. Comments are not kept.
    std::string serialize() const;

    std::optional<std::string> get(std::string_view section, std::string_view key) const;

    // The value as a finite decimal number, or `def` when it is missing or anything else.
    double readReal(std::string_view section, std::string_view key, double def) const;
    std::string readText(std::string_view section, std::string_view key,
                         const std::string& def) const;

    // Writes the shortest text that reads back as exactly `value`; non-finite values are ignored.
    void setReal(std::string_view section, std::string_view key, double value);
    // CR, LF and '"' are removed from the value so it cannot break the file.
    void setText(std::string_view section, std::string_view key, std::string_view value);
    // Both setters ignore section or key names that would not read back as themselves (names
    // with line breaks, surrounding spaces, '=' in keys, ']' in sections, and so on).

    bool hasSection(std::string_view section) const;
    void clear();

private:
    struct Entry {
        std::string key;
        std::string value;
        bool quoted = false;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };

    const Section* findSection(std::string_view name) const;
    Section& sectionNamed(std::string_view name);
    void store(std::string_view section, std::string_view key, std::string value, bool quoted);

    std::vector<Section> sections_;
};

}  // namespace orb
