#pragma once
// The browser backend: the page's canvas scaled by a whole number, keyboard, gamepads and
// touch as the page's script hands them over, Web Audio fed by our mixer, and the clock.
// The browser build's counterpart of the SDL backend; the only code of the game that talks
// to the page (with the script it is linked with, web/orbivane_page.js).
#include <cstdint>
#include <memory>
#include <vector>

#include "base/image.hpp"
#include "platform/input_state.hpp"
#include "platform/mixer.hpp"
#include "platform/services.hpp"

namespace orb {

// One thing the player did since the last frame, queued by the page's script.
struct PageEvent {
    enum class Kind { key, touchDown, touchMove, touchUp, pad, blur, touchScreen } kind;
    int code = 0;            // key: the game's key code; pad: the slot
    bool down = false;       // key; pad: connected
    long long touch = 0;     // touch id (the mouse is one touch of its own)
    double x = 0, y = 0;     // touch: screen overlay pixels; pad: the left stick
    std::uint32_t buttons = 0;  // pad: bit i is the standard layout's button i
    bool finger = false;     // touch: a finger (a touch screen), not the mouse
};

class WebBackend {
public:
    // `outputRate`: the sample rate of the page's audio context.
    WebBackend(Mixer::Source source, int outputRate);
    ~WebBackend();
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    void queue(const PageEvent& e) { events_.push_back(e); }
    // Hands the events queued since the last frame to the input state.
    void poll(InputState& input);
    // Shows the frame: the picture in the page's byte order, at the window's whole scale.
    void present(const std::vector<Pixel>& canvas);
    // The last frame shown, 384x216 RGBA bytes.
    const std::vector<std::uint8_t>& picture() const { return rgba_; }
    // The page's size in CSS pixels: the largest whole scale that fits follows it.
    void setViewport(int width, int height);
    // Whether the page's audio is running (sound time then follows it, not the frames).
    void setSoundHeard(bool heard);
    // Mixes `frames` stereo frames for the page's audio; the buffer lives until the next call.
    const float* mix(int frames);
    // Milliseconds since the page opened, for "reseed from the clock".
    std::uint64_t clockValue() const;

    AudioService& audio();
    WindowService& window();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    std::vector<PageEvent> events_;
    std::vector<std::uint8_t> rgba_;
    std::vector<float> mixed_;
};

}  // namespace orb
