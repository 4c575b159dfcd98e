// The INI reader takes any text a player may have edited: it must never fail or crash, and
// a value it writes must read back the same, and a saved file saved again must not change.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/ini_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    orb::IniDocument doc = orb::IniDocument::parse(text);
    doc.readReal("general", "volume", 1);
    doc.readText("", "name", "x");
    doc.setReal("general", "volume", 0.5);
    doc.setText("a b", "key", text.substr(0, 16));
    const std::string out = doc.serialize();
    const orb::IniDocument again = orb::IniDocument::parse(out);
    if (again.get("general", "volume") != doc.get("general", "volume")) __builtin_trap();
    if (again.serialize() != out) __builtin_trap();
    return 0;
}
