#include "platform/atomic_file.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orb {

namespace {

constexpr const char* kTempSuffix = ".tmp.";
constexpr mode_t kFileMode = 0644;    // the umask narrows it further
constexpr mode_t kFolderMode = 0755;  // the umask narrows it further
constexpr std::size_t kReadChunkBytes = 64 * 1024;

// Closes a descriptor when it goes out of scope; `closeChecked` reports the close result for
// files whose written bytes must be known to have arrived.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    bool closeChecked() {
        // Linux releases the descriptor even when close fails, so it is never retried.
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

int openRetrying(const std::string& path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::open(path.c_str(), flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;  // a zero-byte write would otherwise loop forever
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool syncRetrying(int fd) {
    int result;
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Makes the rename itself durable. Best effort: not every file system can sync a folder.
void syncFolder(const std::string& folder) {
    Descriptor fd(openRetrying(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid()) syncRetrying(fd.get());
}

bool isFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Writes and syncs a fresh temporary. A stale temporary left by an earlier crash is unlinked
// first, so the write never goes through a link someone else planted; anything that cannot be
// unlinked (such as a folder) makes the exclusive create fail instead of being overwritten.
bool writeTemporary(const std::string& tempPath, std::string_view content, bool& created) {
    ::unlink(tempPath.c_str());
    Descriptor fd(openRetrying(tempPath, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                               kFileMode));
    created = fd.valid();
    if (!created) return false;
    const bool synced = writeAll(fd.get(), content) && syncRetrying(fd.get());
    return fd.closeChecked() && synced;
}

}  // namespace

std::optional<std::string> readWholeFile(const std::string& path) {
    Descriptor fd(openRetrying(path, O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) return std::nullopt;
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;

    std::string content;
    char chunk[kReadChunkBytes];
    for (;;) {
        const ssize_t got = ::read(fd.get(), chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) return content;
        content.append(chunk, static_cast<std::size_t>(got));
    }
}

std::string temporaryPathFor(const std::string& path) {
    return path + kTempSuffix + std::to_string(::getpid());
}

bool writeFileAtomically(const std::string& path, std::string_view content) {
    if (path.empty()) return false;
    const std::string tempPath = temporaryPathFor(path);
    bool created = false;
    if (!writeTemporary(tempPath, content, created)) {
        if (created) ::unlink(tempPath.c_str());
        return false;
    }
    if (::rename(tempPath.c_str(), path.c_str()) != 0) {
        ::unlink(tempPath.c_str());
        return false;
    }
    syncFolder(folderOf(path));
    return true;
}

bool removeFile(const std::string& path) {
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

bool fileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool makeDirectories(const std::string& path) {
    if (path.empty()) return false;
    // Create every prefix that ends just before a '/', then the whole path.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string prefix = path.substr(0, slash);
        // An existing folder is fine whatever error mkdir gives for it (EEXIST, EROFS, EACCES).
        if (::mkdir(prefix.c_str(), kFolderMode) != 0 && !isFolder(prefix)) return false;
        if (slash == std::string::npos) break;
    }
    return isFolder(path);
}

}  // namespace orb
