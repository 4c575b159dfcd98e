// Base64 as the save slot stores it: decoding any text is safe, and whatever decodes encodes
// back to text that decodes to the same bytes; encoding any bytes decodes back to them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/base64.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (auto decoded = orb::base64Decode(bytes)) {
        if (orb::base64Decode(orb::base64Encode(*decoded)) != decoded) __builtin_trap();
    }
    if (orb::base64Decode(orb::base64Encode(bytes)) != bytes) __builtin_trap();
    return 0;
}
