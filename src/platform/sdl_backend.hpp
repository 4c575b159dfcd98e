#pragma once
// The SDL2 backend: window and whole-number scaled canvas, keyboard, two gamepads with
// hot-plug, touch and mouse, the audio device over our mixer, and frame pacing.
// The only code of the game that includes SDL.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/image.hpp"
#include "platform/input_state.hpp"
#include "platform/mixer.hpp"
#include "platform/services.hpp"

namespace orb {

class SdlBackend {
public:
    SdlBackend();
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Opens the window (hidden until the first frame is shown) and the audio device; extra
    // gamepad mappings come from gamecontrollerdb.txt in the saved-data folder, if present.
    bool open(Mixer::Source source, const std::string& saveDir, std::string& error);
    // Starts looking for gamepads (those plugged in already arrive as events at the next
    // poll), with the extra mappings read at open; called once the first frame is shown,
    // since asking the system for its devices slows the start.
    void openGamepads();
    // Reads every pending event into the input state; false once the player closed the window.
    bool poll(InputState& input);
    void present(const std::vector<Pixel>& canvas);
    // Sleeps until the next frame is due at the given rate (drift-free, no busy core).
    void pace(double fps);
    std::uint64_t clockValue() const;

    AudioService& audio();
    // Whether a sound device was opened (without one the game plays silent).
    bool hasSoundDevice() const;
    WindowService& window();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace orb
