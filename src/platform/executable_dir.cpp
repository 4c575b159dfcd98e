/*
 * Reads the Linux /proc/self/exe link with the non-throwing overload, so a failed read gives an
 * empty string.
 */
#include "platform/executable_dir.hpp"

#include <filesystem>
#include <system_error>

namespace orb {

std::string executableDir() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    return exe.parent_path().string();
}

}  // namespace orb
