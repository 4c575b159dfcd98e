#pragma once
// The game's saved-data folder. Files are used one at a time: open a file, read and write its
// keys in memory, and close it to write the whole file back safely if anything changed.
#include <optional>
#include <string>
#include <string_view>

#include "platform/ini_file.hpp"

namespace orb {

class SaveFolder {
public:
    explicit SaveFolder(std::string dir);

    const std::string& dir() const { return dir_; }

    // Loads the named file, or starts an empty one when it is missing or unreadable. A file
    // still open is closed first (and saved if it changed). Only plain file names are accepted:
    // for anything else no file is open afterwards, so reads give defaults and writes are dropped.
    void open(const std::string& name);
    // Opens the named file to be written anew: it starts empty, and closing it replaces the
    // whole file at once, so the old content stays on disk until the new one is complete.
    void openFresh(const std::string& name);

    double read(std::string_view section, std::string_view key, double def) const;
    std::string readText(std::string_view section, std::string_view key,
                         const std::string& def) const;

    // Change the open file in memory; without an open file they do nothing.
    void write(std::string_view section, std::string_view key, double value);
    void writeText(std::string_view section, std::string_view key, std::string_view value);

    // Saves the open file if it was written to since open (creating the folder if needed), then
    // leaves no file open. A failed save keeps the old file; nothing is reported to the player.
    void close();

    bool exists(const std::string& name) const;
    // Deletes the named file; a missing file is fine. If it is the open file, its unsaved
    // changes are dropped too, so a later close only saves what is written after this.
    void remove(const std::string& name);
    // The file's bytes as stored on disk, for tests and debug dumps.
    std::optional<std::string> rawContent(const std::string& name) const;

    // True when `name` is a plain file name that cannot point outside the folder.
    static bool isPlainFileName(std::string_view name);

private:
    std::string pathOf(const std::string& name) const;
    void forgetOpenFile();

    std::string dir_;
    std::optional<std::string> openName_;
    IniDocument doc_;
    bool changed_ = false;
};

}  // namespace orb
