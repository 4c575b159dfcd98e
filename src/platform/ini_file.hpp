#pragma once
// An in-memory INI document for the saved-data files. It reads text a player may have edited by
// hand without ever failing, and writes it back as it was: sections and keys in their original
// order, and the player's comments and lines it does not understand kept where they stood.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orb {

class IniDocument {
public:
    // Never fails: lines it cannot make sense of are ignored for reading (and kept for writing).
    // Keys before any "[section]" line belong to section "". A repeated key keeps its first
    // position and its last value. Parsing takes time in proportion to the text.
    static IniDocument parse(std::string_view text);

    // Lines read by `parse` come back as they were, except a key whose value changed, which is
    // written "key=value". New keys go after the last key of their section, new sections at the
    // end as "[section]" after a blank line; section "" comes first with no header. Text values
    // are quoted, numbers are plain. Lines end in "\n".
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

    void clear();

private:
    // One line of a section: a key, or a line kept only to be written back (a comment, a blank
    // line, text that is no key). `line` is the text as read; empty once a key's value changed.
    struct Item {
        std::string line;
        bool isKey = false;
        std::string key;
        std::string value;
        bool quoted = false;
    };
    struct Section {
        std::string name;
        std::string header;  // the "[name]" line as read, or empty for a new section
        std::vector<Item> items;
        std::map<std::string, std::size_t, std::less<>> keyAt;  // key -> index in items
    };

    const Section* findSection(std::string_view name) const;
    Section& sectionNamed(std::string_view name);
    void store(std::string_view section, std::string_view key, std::string value, bool quoted);
    void keepLine(Section* current, std::string_view raw);
    void storeRead(Section& target, std::string_view key, std::string value, bool quoted,
                   std::string_view line);

    std::vector<Section> sections_;
    std::map<std::string, std::size_t, std::less<>> sectionAt_;  // name -> index in sections_
};

}  // namespace orb
