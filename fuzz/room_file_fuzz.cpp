// The room-file parser: any text gives a layout or an error message, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/room_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    orb::RoomFileChecks checks;
    checks.isRoom = [](const std::string& name) { return name == "level1" || name == "testRoom"; };
    checks.isKind = [](const std::string& name) { return name == "wall" || name == "collectible"; };
    checks.isImage = [](const std::string& name) { return name.rfind("spr_", 0) == 0 || name.rfind("bg_", 0) == 0; };
    std::string error;
    auto layout = orb::parseRoomFile(text, "fuzz.room", checks, error);
    if (!layout && error.empty()) __builtin_trap();
    return 0;
}
