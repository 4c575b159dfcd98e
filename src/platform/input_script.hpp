#pragma once
// Input scripts: device events by frame, for headless runs and recorded sessions.
//
//   # comment; frames count from 1, the first frame of the program
//   <frame> down|up <key>
//   <frame> pad<N> down|up <button>
//   <frame> pad<N> axis lx|ly <value>
//   <frame> pad<N> connect|disconnect
//   <frame> pad<N> family xbox|playstation|switch|generic   (plugs in a pad of that look)
//   <frame> touch down|up <x> <y>
// An event at frame F is the device state that frame F reads.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/input_state.hpp"

namespace orb {

struct ScriptEvent {
    enum class Type { Key, Button, Axis, Touch, Plug, Family };
    long long frame = 0;
    Type type = Type::Key;
    bool down = false;  // also: plugged in (true) or pulled out
    int code = 0;  // key code
    int pad = 0;
    PadButton button = PadButton::Face1;
    PadFamily family = PadFamily::generic;
    bool vertical = false;
    double value = 0;  // axis value
    double x = 0, y = 0;  // touch position
    int line = 0;
};

class InputScript {
public:
    // On failure returns nullopt and sets error to "FILE:LINE: problem".
    static std::optional<InputScript> parse(const std::string& text, const std::string& file, std::string& error);
    // Applies the events of one frame (after InputState::beginFrame).
    void apply(long long frame, InputState& input);
    const std::vector<ScriptEvent>& events() const { return events_; }

private:
    std::vector<ScriptEvent> events_;  // sorted by frame, file order within a frame
    std::size_t next_ = 0;
    long long nextTouchId_ = 1;
};

// Writes the device changes of each frame as script lines (windowed --record).
class InputRecorder {
public:
    void frame(long long frame, const InputState& input);
    // Starts a recording in the middle of a session: what `input` held before its present
    // frame is written as held from `frame` (before the frame frame() is given next).
    void startFrom(long long frame, const InputState& input);
    const std::string& text() const { return text_; }

private:
    std::string text_ = "# recorded input\n";
    std::vector<TouchPoint> touches_;
    double axes_[kPadSlots][2] = {};
};

}  // namespace orb
