#include "platform/splitter_block.hpp"

#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace orb {

namespace {

constexpr std::size_t kScanChunk = 1 << 20;  // bytes read from the other process at a time
constexpr std::uint64_t kLargestRegion = std::uint64_t(4) << 30;  // bytes
constexpr int kConsistentReadTries = 200;
constexpr std::chrono::microseconds kRetryWait{200};

void storeUpdating(std::uint8_t& flag, std::uint8_t value) {
#if defined(__cpp_lib_atomic_ref)
    std::atomic_ref<std::uint8_t>(flag).store(value, std::memory_order_relaxed);
#else
    // (a library without atomic_ref: the browser's, where no other process reads the block)
    *static_cast<volatile std::uint8_t*>(&flag) = value;
#endif
}

}  // namespace

SplitterBlock::SplitterBlock() : layout_{} {}

SplitterBlock::~SplitterBlock() {
    // Freed memory keeps its bytes: a block that has ended must not be found by a reader.
    volatile char* magic = layout_.magic;
    for (std::size_t i = 0; i < sizeof layout_.magic; ++i) magic[i] = 0;
}

void SplitterBlock::publish(const SplitterFields& values) {
    SplitterFields& f = layout_.fields;
    storeUpdating(f.updating, 1);
    std::atomic_thread_fence(std::memory_order_release);
    if (layout_.version != kSplitterLayoutVersion) {
        std::memcpy(layout_.magic, kSplitterMagic, sizeof layout_.magic);
        layout_.version = kSplitterLayoutVersion;
    }
    f.flags = values.flags;
    f.gameMode = values.gameMode;
    f.soloMode = values.soloMode;
    f.roomIndex = values.roomIndex;
    f.frame = values.frame;
    f.runFrames = values.runFrames;
    f.deaths = values.deaths;
    std::atomic_thread_fence(std::memory_order_release);
    storeUpdating(f.updating, 0);
}

std::string allowAnyTracer() {
#if defined(__linux__) && defined(PR_SET_PTRACER)
    std::ifstream yama("/proc/sys/kernel/yama/ptrace_scope");
    int scope = 0;
    if (!(yama >> scope)) return "";  // no Yama: the user's own processes may read it already
    if (scope >= 2)
        return "kernel.yama.ptrace_scope is " + std::to_string(scope) + ": only an administrator may read the game";
    if (::prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0) != 0)
        return std::string("the system refused: ") + std::strerror(errno);
    return "";
#else
    return "this system offers no way to allow it";
#endif
}

namespace {

struct Region {
    std::uint64_t start, end;
};

ReadError errorOf(int err) {
    if (err == ESRCH) return ReadError::noProcess;
    if (err == EPERM || err == EACCES) return ReadError::notPermitted;
    return ReadError::unreadable;
}

// The process's writable mappings: the heap and the anonymous ones hold the game's globals;
// the block's magic is also in the program's read-only data, which is skipped.
std::optional<std::vector<Region>> writableRegions(int pid, ReadError& error) {
    const std::string path = "/proc/" + std::to_string(pid) + "/maps";
    std::ifstream maps(path);
    if (!maps) {
        error = ::access(("/proc/" + std::to_string(pid)).c_str(), F_OK) == 0 ? ReadError::notPermitted
                                                                              : ReadError::noProcess;
        return std::nullopt;
    }
    std::vector<Region> out;
    std::string line;
    while (std::getline(maps, line)) {
        std::istringstream words(line);
        std::string range, perms;
        if (!(words >> range >> perms) || perms.size() < 2 || perms[0] != 'r' || perms[1] != 'w') continue;
        if (line.find("[vvar") != std::string::npos || line.find("[vsyscall]") != std::string::npos) continue;
        const auto dash = range.find('-');
        if (dash == std::string::npos) continue;
        Region r{};
        const char* text = range.data();
        const auto a = std::from_chars(text, text + dash, r.start, 16);
        const auto b = std::from_chars(text + dash + 1, text + range.size(), r.end, 16);
        if (a.ec != std::errc() || b.ec != std::errc()) continue;  // a line of a form this reader does not know
        // Reserved spaces of that size (a sanitizer's shadow memory) hold no game.
        if (r.end > r.start && r.end - r.start <= kLargestRegion) out.push_back(r);
    }
    return out;
}

// Reads `size` bytes at `address` of process `pid`; the count read, or -1 with errno set.
ssize_t readRemote(int pid, std::uint64_t address, void* into, std::size_t size) {
    iovec local{into, size};
    iovec remote{reinterpret_cast<void*>(static_cast<std::uintptr_t>(address)), size};
    const ssize_t n = ::process_vm_readv(pid, &local, 1, &remote, 1, 0);
    if (n >= 0 || errno != ENOSYS) return n;
    // Kernels without the call: the same through the process's memory file.
    const int fd = ::open(("/proc/" + std::to_string(pid) + "/mem").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    const ssize_t m = ::pread(fd, into, size, static_cast<off_t>(address));
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return m;
}

bool validAt(const char* bytes) {
    std::uint32_t version = 0;
    std::memcpy(&version, bytes + offsetof(SplitterLayout, version), sizeof version);
    return std::memcmp(bytes, kSplitterMagic, sizeof kSplitterMagic) == 0 && version == kSplitterLayoutVersion;
}

}  // namespace

std::optional<FoundBlock> findSplitterBlock(int pid, ReadError& error) {
    error = ReadError::none;
    auto regions = writableRegions(pid, error);
    if (!regions) return std::nullopt;
    std::vector<char> buffer(kScanChunk + sizeof(SplitterLayout));
    for (const Region& r : *regions) {
        // Chunks overlap by one block, so a block across a chunk's end is still seen whole.
        for (std::uint64_t at = r.start; at < r.end; at += kScanChunk) {
            const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), r.end - at));
            const ssize_t n = readRemote(pid, at, buffer.data(), want);
            if (n < 0) {
                if (errno == EFAULT || errno == EIO) break;  // the mapping went away or cannot be read
                error = errorOf(errno);
                return std::nullopt;
            }
            const std::size_t got = static_cast<std::size_t>(n);
            // The block is 8-byte aligned wherever it lives.
            for (std::size_t i = 0; i + sizeof(SplitterLayout) <= got; i += alignof(SplitterLayout)) {
                if (buffer[i] != kSplitterMagic[0] || !validAt(buffer.data() + i)) continue;
                auto block = readSplitterBlock(pid, at + i, error);
                if (!block) return std::nullopt;
                return FoundBlock{at + i, *block};
            }
        }
    }
    error = ReadError::notFound;
    return std::nullopt;
}

std::optional<SplitterLayout> readSplitterBlock(int pid, std::uint64_t address, ReadError& error) {
    error = ReadError::none;
    SplitterLayout first{}, second{};
    for (int attempt = 0; attempt < kConsistentReadTries; ++attempt) {
        if (readRemote(pid, address, &first, sizeof first) != ssize_t(sizeof first)) {
            error = errno == EFAULT ? ReadError::notFound : errorOf(errno);
            return std::nullopt;
        }
        if (!validAt(reinterpret_cast<const char*>(&first))) {
            error = ReadError::notFound;
            return std::nullopt;
        }
        if (first.fields.updating == 0 && readRemote(pid, address, &second, sizeof second) == ssize_t(sizeof second) &&
            std::memcmp(&first, &second, sizeof first) == 0)
            return first;
        std::this_thread::sleep_for(kRetryWait);
    }
    error = ReadError::unreadable;
    return std::nullopt;
}

std::string readErrorText(ReadError e, int pid) {
    const std::string p = "process " + std::to_string(pid);
    switch (e) {
    case ReadError::none: return "";
    case ReadError::noProcess: return "no " + p;
    case ReadError::notPermitted:
        return "not permitted to read " + p +
               " (run it as your own user with timerMemoryReading=1 in its config.cfg, or start it from the reader)";
    case ReadError::notFound: return p + " holds no Orbivane state block of layout " + std::to_string(kSplitterLayoutVersion);
    case ReadError::unreadable: return "the state block of " + p + " did not hold still long enough to read";
    }
    return "";
}

}  // namespace orb
