// Input scripts: any text parses or gives an error; a parsed script applies to every frame.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/input_script.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto script = orb::InputScript::parse(text, "fuzz.input", error);
    if (!script) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    orb::InputState input;
    long long last = 0;
    for (const auto& e : script->events()) last = e.frame > last ? e.frame : last;
    // Events far in the future are not walked to frame by frame.
    for (long long f = 1; f <= last && f <= 2000; ++f) {
        input.beginFrame();
        script->apply(f, input);
    }
    return 0;
}
