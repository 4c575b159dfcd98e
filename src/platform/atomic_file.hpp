#pragma once
// Whole-file reads and crash-safe whole-file writes for the saved-data folder.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orb {

// What a read found. Only `Missing` means "there is no such file"; `Failed` covers every other
// way of not getting the bytes (no permission, an I/O error, a folder, a pipe or a device in
// the file's place), so a caller can tell a file it may start afresh from one it must not touch.
enum class ReadStatus { Ok, Missing, Failed, TooLarge };

struct FileRead {
    ReadStatus status = ReadStatus::Failed;
    std::string content;  // the bytes when `status` is Ok
};

// Reads a regular file whole. It never blocks on a pipe or a device: the file is opened without
// waiting and anything but a regular file is refused at once. A file of more than `maxBytes`
// is `TooLarge`, found without reading (or holding) more than `maxBytes` + 1 of it.
FileRead readFile(const std::string& path, std::size_t maxBytes = SIZE_MAX);

// The file's bytes, or nullopt when it is missing, not a regular file or cannot be read.
std::optional<std::string> readWholeFile(const std::string& path);

// Replaces the file at `path` with `content` so that a crash or power cut at any moment leaves
// either the old or the new content: the bytes go to the temporary `temporaryPathFor(path)`, are
// synced to disk, and the temporary is renamed over the target. A symbolic link at `path` is
// followed, so the file it points to is replaced and the link stays. Only a regular file is
// replaced: a device, a pipe, a socket or a folder at the target is left as it is and the
// result is false. On failure the temporary is removed, the old file is left untouched and
// the result is false. Once the rename has
// happened the result is true even if the folder sync afterwards fails (some file systems
// cannot sync folders); where saved files are kept in a store of their own (the browser's),
// it is true only once the store has them (commitSavedFiles).
// `ownerOnly` makes the new file readable and writable by its owner alone (a secret).
enum class FileAccess { usual, ownerOnly };
[[nodiscard]] bool writeFileAtomically(const std::string& path, std::string_view content,
                                       FileAccess access = FileAccess::usual);

// The file a write of `path` lands in: `path` itself, or where its symbolic links lead (a
// chain of links that does not end stays at its last name).
std::string linkTarget(const std::string& path);

// True when something other than a regular file stands at `path`, after its links: a folder,
// a device, a pipe, a socket, or links that never end. Nothing there, or a regular file, is false.
bool specialFileAt(const std::string& path);

// The temporary a write of `path` goes through: beside it, named for this process, so two
// copies of the game saving the same file never write into each other's temporary.
std::string temporaryPathFor(const std::string& path);

// Removes the temporaries in `folder` that a process which is gone left behind (a kill or a
// crash in the middle of a write) while writing one of `names`: exactly "NAME.tmp.PID" for a
// NAME of the list. Temporaries of running processes, and every other file (a player's own
// "notes.tmp.123" in the same folder), are left alone.
void removeStaleTemporaries(const std::string& folder, std::span<const std::string> names);

// A write past the file-size limit then fails with an error instead of killing the process,
// so the temporary is removed and the old file stays. Called once at start.
void ignoreFileSizeSignal();

// True when no file is left at `path` afterwards (it was removed or was already missing).
[[nodiscard]] bool removeFile(const std::string& path);

// True for an existing regular file (folders do not count).
bool fileExists(const std::string& path);

// Creates the folder and any missing parents (like mkdir -p); true if the folder exists afterwards.
[[nodiscard]] bool makeDirectories(const std::string& path);

// True when a file could be written at `path` now: its folder exists and takes new files,
// nothing but a regular file stands at `path`, and a file already there may be written.
// Nothing is left behind.
bool canWriteFileAt(const std::string& path);

}  // namespace orb
