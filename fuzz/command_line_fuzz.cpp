// The command line: arguments are the input split at NUL bytes; every list of arguments is
// accepted or refused with a message.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/app/command_line.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            args.emplace_back();
        else
            args.back() += char(data[i]);
    }
    std::string error;
    auto options = orb::parseCommandLine(args, error);
    if (!options && error.empty()) __builtin_trap();
    return 0;
}
