#include "platform/folder_lock.hpp"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

#include "platform/atomic_file.hpp"

namespace orb {

namespace {

constexpr mode_t kLockFileMode = 0644;  // the umask narrows it further
// Another copy holds the lock for one file's write and sync; waiting longer than this means it
// is stopped or stuck, and the save is given up like one on a full disk.
constexpr auto kLongestWait = std::chrono::seconds(10);
constexpr auto kRetryPause = std::chrono::milliseconds(1);

}  // namespace

FolderLock::FolderLock(FolderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

bool FolderLock::acquire(const std::string& folder) {
    release();
    const std::string dir = folder.empty() ? "." : folder;
    // A lock of its own open file: a forked copy of the game does not share it.
    const std::string path = dir + "/" + kFileName;
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, kLockFileMode);
    } while (fd < 0 && errno == EINTR);
    // A lock file this user may only read still takes the lock.
    if (fd < 0 && errno == EACCES) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;
    const auto giveUp = std::chrono::steady_clock::now() + kLongestWait;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= giveUp) {
            ::close(fd);
            return false;
        }
        std::this_thread::sleep_for(kRetryPause);
    }
    fd_ = fd;
    return true;
}

void FolderLock::release() {
    if (fd_ < 0) return;
    // Unlocked first: a forked child may hold a copy of the descriptor, which would keep the
    // lock past the close.
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

}  // namespace orb
