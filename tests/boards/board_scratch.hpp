#pragma once
// The scratch folder of the running board test, made fresh (with a tmp/ inside for the
// server's and the game's temporary files), and a whole file read back as text.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/atomic_file.hpp"

namespace boards_test {

inline std::string freshScratchDir(const std::string& prefix) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = prefix + info->name();
    std::replace(name.begin(), name.end(), '/', '_');
    const std::filesystem::path dir = std::filesystem::path(ORBIVANE_TEST_SCRATCH) / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "tmp");
    return dir.string();
}

// "" for a file that is missing or cannot be read, as the tests only compare contents.
inline std::string slurp(const std::filesystem::path& path) { return orb::readWholeFile(path.string()).value_or(""); }

}  // namespace boards_test
