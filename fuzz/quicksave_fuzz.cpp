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
std::filesystem::path folder() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("orbivane-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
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
        std::ofstream out(folder() / orb::kQuicksaveFile, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    orb::readQuicksave(s.game());
    return 0;
}
