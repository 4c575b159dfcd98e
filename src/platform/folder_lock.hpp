#pragma once
// An advisory lock (flock) on a lock file in a folder, held while a copy of the game reads,
// changes and writes back one of the folder's files, so two copies of the game saving into
// the same folder take turns instead of each writing back what it read before the other saved.
#include <string>

namespace orb {

class FolderLock {
public:
    FolderLock() = default;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    ~FolderLock() { release(); }

    // Waits for the lock of an existing `folder` (creating its lock file when missing) for at
    // most a few seconds. False when it is not held afterwards: there is no such folder, it
    // cannot take the lock file, or another process kept the lock all that time.
    bool acquire(const std::string& folder);
    void release();
    bool held() const { return fd_ >= 0; }

    // The lock file's name in every saved-data folder.
    static constexpr const char* kFileName = "orbivane.lock";

private:
    int fd_ = -1;
};

}  // namespace orb
