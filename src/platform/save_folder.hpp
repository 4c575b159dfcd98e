#pragma once
// The game's saved-data folder. Files are used one at a time: open a file, read and write its
// keys in memory, and close it to write the whole file back safely if anything changed. From
// open to close the folder's lock is held, so other copies of the game playing from the same
// folder wait for the file to be written back before they read it, and no save is lost.
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "platform/atomic_file.hpp"
#include "platform/folder_lock.hpp"
#include "platform/ini_file.hpp"

namespace orb {

class SaveFolder {
public:
    explicit SaveFolder(std::string dir);
    // A folder of its own that touches no disk: it starts empty and keeps what is written in
    // memory for its life (the hidden second run of a ghost reads and writes nothing real).
    static SaveFolder inMemory();

    const std::string& dir() const { return dir_; }

    // The largest file the folder reads (settings, key bindings, records, the quicksave: a few
    // kilobytes when the game writes them). A larger one is treated as unreadable: it reads as
    // empty and is never written in that run.
    static constexpr std::size_t kMaxFileBytes = std::size_t{4} << 20;
    static constexpr const char* kMaxFileText = "4 MB";

    // Where the folder says in one line why it leaves a file alone (too large or unreadable, a
    // link that leads out of the folder, something other than a file in its place); each file
    // once a run. Without a reporter nothing is said.
    void setReporter(std::function<void(std::string_view)> report);

    // Loads the named file, or starts an empty one when it does not exist. A file that exists
    // but cannot be read (no permission, an I/O error, a folder or a pipe in its place) reads as
    // empty and is never written for the rest of the run, so a player's settings or records
    // cannot be replaced by the few keys the game writes. A file still open is closed first
    // (and saved if it changed; close it yourself to learn whether that worked). Only plain
    // file names are accepted: for anything else no file is open afterwards, so reads give
    // defaults and writes are dropped.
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
    // leaves no file open and the folder's lock released. True when nothing needed saving or the
    // new content reached the disk; false when it did not (the old file stays), the file's
    // writes are refused this run or the folder's lock could not be had at open.
    [[nodiscard]] bool close();

    // Replaces the named file whole with `content` at once (the old content stays until the new
    // one is complete). Made to be called while another file is open, so that both are written
    // under one hold of the folder's lock. True when the new content reached the disk.
    // Like close, it never writes through a link out of the folder or over anything but a
    // regular file.
    [[nodiscard]] bool writeWhole(const std::string& name, std::string_view content);

    bool exists(const std::string& name) const;
    // Deletes the named file; a missing file is fine. If it is the open file, its unsaved
    // changes are dropped too, so a later close only saves what is written after this.
    // True when no such file is left afterwards.
    [[nodiscard]] bool remove(const std::string& name);
    // The file's bytes as stored on disk, for tests and debug dumps.
    std::optional<std::string> rawContent(const std::string& name) const;

    // True when `name` is a plain file name that cannot point outside the folder.
    static bool isPlainFileName(std::string_view name);

    // Clears away temporaries left in the folder by a copy of the game that was killed while
    // saving. Called once at launch.
    // Only the temporaries of `names`, the files the game writes, are touched.
    void removeStaleTemporaries(std::span<const std::string> names) const;

private:
    std::string pathOf(const std::string& name) const;
    void forgetOpenFile();
    bool lockedForWriting();
    bool storeOnDisk(const std::string& name, std::string_view content);
    bool leadsOutside(const std::string& path) const;
    void say(const std::string& name, std::string_view why);

    std::string dir_;
    std::optional<std::map<std::string, std::string, std::less<>>> memory_;  // in-memory files by name
    std::optional<std::string> openName_;
    IniDocument doc_;
    bool changed_ = false;
    std::set<std::string, std::less<>> unreadable_;  // files whose writes are refused this run
    FolderLock lock_;  // held from open to close
    // What open read, for a file opened without the lock (its folder did not exist yet): it is
    // only written when it still holds this once the lock is had.
    FileRead readAtOpen_;
    std::function<void(std::string_view)> report_;
    std::set<std::string, std::less<>> spokenOf_;  // files the reporter was told about
};

}  // namespace orb
