#include "platform/atomic_file.hpp"
#include "platform/storage_commit.hpp"

#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace orb {

namespace {

constexpr const char* kTempSuffix = ".tmp.";
constexpr mode_t kFileMode = 0644;    // the umask narrows it further
constexpr mode_t kOwnerOnlyMode = 0600;
constexpr mode_t kFolderMode = 0755;  // the umask narrows it further
constexpr std::size_t kReadChunkBytes = 64 * 1024;
constexpr int kMaxLinksFollowed = 40;  // as the kernel allows in one path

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
#if defined(__EMSCRIPTEN__)
    // The browser's files live in memory until commitSavedFiles carries them to IndexedDB;
    // emscripten's fsync would start a write of its own to it, one the page cannot wait for.
    (void)fd;
    return true;
#endif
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

bool isSpecial(const std::string& resolved) {
    struct stat info {};
    return ::lstat(resolved.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

bool isFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Writes and syncs a fresh temporary. A stale temporary left by an earlier crash is unlinked
// first, so the write never goes through a link someone else planted; anything that cannot be
// unlinked (such as a folder) makes the exclusive create fail instead of being overwritten.
bool writeTemporary(const std::string& tempPath, std::string_view content, bool& created, FileAccess access) {
    ::unlink(tempPath.c_str());
    Descriptor fd(openRetrying(tempPath, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                               access == FileAccess::ownerOnly ? kOwnerOnlyMode : kFileMode));
    created = fd.valid();
    if (!created) return false;
    const bool synced = writeAll(fd.get(), content) && syncRetrying(fd.get());
    return fd.closeChecked() && synced;
}

// The file a write of `path` lands in: symbolic links are followed to their target, so a
// player's link to a settings file elsewhere stays a link. A loop ends at the last name.
std::string followLinks(std::string path) {
    for (int hop = 0; hop < kMaxLinksFollowed; ++hop) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        std::string target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 0) + 256, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) return path;
        target.resize(static_cast<std::size_t>(length));
        path = target.front() == '/' || path.find('/') == std::string::npos
                   ? target
                   : folderOf(path) + '/' + target;
    }
    return path;
}

// The process id in the name of a temporary of `file` ("FILE.tmp.PID"), or nullopt for any
// other name.
std::optional<pid_t> temporaryWriter(std::string_view name, std::string_view file) {
    const std::size_t at = name.rfind(kTempSuffix);
    if (at == std::string_view::npos || at == 0 || name.substr(0, at) != file) return std::nullopt;
    const std::string_view digits = name.substr(at + std::string_view(kTempSuffix).size());
    if (digits.empty() || digits.size() > 9 || digits.front() == '0') return std::nullopt;
    pid_t pid = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        pid = pid * 10 + (c - '0');
    }
    return pid;
}

bool processExists(pid_t pid) { return ::kill(pid, 0) == 0 || errno != ESRCH; }

}  // namespace

FileRead readFile(const std::string& path, std::size_t maxBytes) {
    FileRead result;
    // Without O_NONBLOCK opening a pipe with no writer would wait forever.
    Descriptor fd(openRetrying(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!fd.valid()) {
        if (errno == ENOENT) result.status = ReadStatus::Missing;
        return result;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return result;
    const auto tooLarge = [] { return FileRead{ReadStatus::TooLarge, {}}; };
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return tooLarge();

    char chunk[kReadChunkBytes];
    for (;;) {
        const ssize_t got = ::read(fd.get(), chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return FileRead{};
        if (got == 0) break;
        // The file may grow while it is read.
        if (static_cast<std::size_t>(got) > maxBytes - result.content.size()) return tooLarge();
        result.content.append(chunk, static_cast<std::size_t>(got));
    }
    result.status = ReadStatus::Ok;
    return result;
}

std::optional<std::string> readWholeFile(const std::string& path) {
    FileRead read = readFile(path);
    if (read.status != ReadStatus::Ok) return std::nullopt;
    return std::move(read.content);
}

std::string temporaryPathFor(const std::string& path) {
    return path + kTempSuffix + std::to_string(::getpid());
}

std::string linkTarget(const std::string& path) { return followLinks(path); }

bool specialFileAt(const std::string& path) { return !path.empty() && isSpecial(followLinks(path)); }

bool writeFileAtomically(const std::string& linkOrPath, std::string_view content, FileAccess access) {
    if (linkOrPath.empty()) return false;
    const std::string path = followLinks(linkOrPath);
    // The rename would put a regular file in the place of a device or a pipe.
    if (isSpecial(path)) return false;
    const std::string tempPath = temporaryPathFor(path);
    bool created = false;
    if (!writeTemporary(tempPath, content, created, access)) {
        if (created) ::unlink(tempPath.c_str());
        return false;
    }
    if (::rename(tempPath.c_str(), path.c_str()) != 0) {
        ::unlink(tempPath.c_str());
        return false;
    }
    syncFolder(folderOf(path));
    return commitSavedFiles();
}

void removeStaleTemporaries(const std::string& folder, std::span<const std::string> names) {
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), &::closedir);
    if (!dir) return;
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + '/';
    while (const dirent* entry = ::readdir(dir.get())) {
        for (const std::string& name : names) {
            const std::optional<pid_t> writer = temporaryWriter(entry->d_name, name);
            if (!writer || *writer == ::getpid() || processExists(*writer)) continue;
            // Only a file this game could have left: never a folder or a link of that name.
            struct stat info {};
            const std::string path = prefix + entry->d_name;
            if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) ::unlink(path.c_str());
        }
    }
}

void ignoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

bool canWriteFileAt(const std::string& linkOrPath) {
    if (linkOrPath.empty()) return false;
    const std::string path = followLinks(linkOrPath);
    if (isSpecial(path)) return false;
    if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0) return false;
    const std::string probe = temporaryPathFor(path);
    ::unlink(probe.c_str());
    Descriptor fd(openRetrying(probe, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, kFileMode));
    if (!fd.valid()) return false;
    ::unlink(probe.c_str());
    return true;
}

bool removeFile(const std::string& path) {
    if (::unlink(path.c_str()) == 0) return commitSavedFiles();
    return errno == ENOENT;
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
