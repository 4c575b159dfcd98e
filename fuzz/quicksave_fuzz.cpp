// The save slot as found on disk: any file content reads as a saved run or as none.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "game/app/session.hpp"
#include "game/core/game.hpp"
#include "game/core/settings_files.hpp"
#include "game/pause/quicksave.hpp"

namespace {
// Each run rewrites the slot. Truncating a file that holds data makes ext4 write it out at
// close (its guard for programs that rewrite files in place), which held the target to a few
// hundred runs a second; a file in memory (/dev/shm), unlinked and made anew, costs nothing.
struct Folder {
    Folder() {
        std::error_code ec;
        const std::filesystem::path shm = "/dev/shm";
        const auto base = std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
        path = base / ("orbivane-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);  // the fuzzer ends through exit(): statics go
    }
    std::filesystem::path path;
};

const std::filesystem::path& folder() {
    static const Folder dir;
    return dir.path;
}

orb::Session& session() {
    static std::unique_ptr<orb::Session> s = [] {
        std::string error;
        auto options = orb::parseCommandLine({"--headless", "--frames", "0", "--save-dir", folder().string()}, error);
        return orb::Session::create(*options, error);
    }();
    return *s;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orb::Session& s = session();
    {
        const std::filesystem::path slot = folder() / orb::kQuicksaveFile;
        std::error_code ec;
        std::filesystem::remove(slot, ec);
        std::ofstream out(slot, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    orb::readQuicksave(s.game());
    return 0;
}
