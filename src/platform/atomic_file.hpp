#pragma once
// Whole-file reads and crash-safe whole-file writes for the saved-data folder.
#include <optional>
#include <string>
#include <string_view>

namespace orb {

// The file's bytes, or nullopt when it is missing, not a regular file or cannot be read.
std::optional<std::string> readWholeFile(const std::string& path);

// Replaces the file at `path` with `content` so that a crash or power cut at any moment leaves
// either the old or the new content: the bytes go to the temporary `temporaryPathFor(path)`, are
// synced to disk, and the temporary is renamed over the target. On failure the temporary is removed, the old file is left
// untouched and the result is false. Once the rename has happened the result is true even if the
// folder sync afterwards fails (some file systems cannot sync folders).
bool writeFileAtomically(const std::string& path, std::string_view content);

// The temporary a write of `path` goes through: beside it, named for this process, so two
// copies of the game saving the same file never write into each other's temporary.
std::string temporaryPathFor(const std::string& path);

// True when no file is left at `path` afterwards (it was removed or was already missing).
bool removeFile(const std::string& path);

// True for an existing regular file (folders do not count).
bool fileExists(const std::string& path);

// Creates the folder and any missing parents (like mkdir -p); true if the folder exists afterwards.
bool makeDirectories(const std::string& path);

}  // namespace orb
