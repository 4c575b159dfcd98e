/*
 * Turns script text into device events sorted by frame, replays them into an InputState, and
 * writes such text from a live InputState. InputScript::parse splits lines into words, and
 * parseEvent fills one ScriptEvent or returns the error text that ends the parse.
 * InputScript::apply walks the events with a cursor that moves forward, so frames must be given in
 * ascending order. InputRecorder::frame appends what differs from the axes and touches kept at the
 * last call; startFrom fills that same memory beforehand when recording begins mid-session. Replay
 * depends on lines of one frame keeping their file order.
 */
#include "platform/input_script.hpp"
#include "base/real_chars.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

namespace orb {

namespace {

// The whole word must be used up, so "1.5x" fails, as do an empty word, infinities and NaN.
bool toNumber(const std::string& s, double& v) {
    auto r = realFromChars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(v);
}

// A word such as "1.5" stops at the dot and fails the end check; a number too large for long long
// fails through r.ec.
bool toFrame(const std::string& s, long long& v) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && v >= 1;
}

// The comma expressions set `down` and yield true; for any other word `down` is left as it was.
bool parseUpDown(const std::string& s, bool& down) {
    if (s == "down") return down = true, true;
    if (s == "up") return down = false, true;
    return false;
}

std::string fmt(double v) {
    char b[64];
    auto r = realToChars(b, b + sizeof b, v);
    return std::string(b, r.ptr);
}

// Parses the words after the frame number; returns an error text or "".
std::string parseEvent(const std::vector<std::string>& w, ScriptEvent& e) {
    // w[0] is the frame number, already checked by the caller, so a single word means a line with
    // no event.
    if (w.size() < 2) return "missing event";
    const std::string& what = w[1];
    if (what == "down" || what == "up") {
        parseUpDown(what, e.down);
        if (w.size() != 3) return "expected: FRAME down|up KEY";
        auto code = keyCodeFromName(w[2]);
        if (!code) return "unknown key '" + w[2] + "'";
        e.type = ScriptEvent::Type::Key;
        e.code = *code;
        return "";
    }
    if (what == "touch") {
        // The word count is tested first, so w[2] to w[4] exist by the time they are read.
        if (w.size() != 5 || !parseUpDown(w[2], e.down) || !toNumber(w[3], e.x) || !toNumber(w[4], e.y))
            return "expected: FRAME touch down|up X Y";
        e.type = ScriptEvent::Type::Touch;
        return "";
    }
    // Exactly one digit from 0 to 3 is taken: "pad3" gives pad 3, while "pad4" and "pad10" end up
    // as unknown events.
    if (what.size() == 4 && what.rfind("pad", 0) == 0 && what[3] >= '0' && what[3] <= '3') {
        e.pad = what[3] - '0';
        if (w.size() == 4 && parseUpDown(w[2], e.down)) {
            auto b = padButtonFromName(w[3]);
            if (!b) return "unknown button '" + w[3] + "'";
            e.type = ScriptEvent::Type::Button;
            e.button = *b;
            return "";
        }
        if (w.size() == 4 && w[2] == "family") {
            auto f = padFamilyFromName(w[3]);
            if (!f) return "unknown pad family '" + w[3] + "' (xbox, playstation, switch or generic)";
            e.type = ScriptEvent::Type::Family;
            e.family = *f;
            return "";
        }
        if (w.size() == 3 && (w[2] == "connect" || w[2] == "disconnect")) {
            e.type = ScriptEvent::Type::Plug;
            e.down = w[2] == "connect";
            return "";
        }
        if (w.size() == 5 && w[2] == "axis" && (w[3] == "lx" || w[3] == "ly")) {
            if (!toNumber(w[4], e.value) || e.value < -1 || e.value > 1) return "axis value must be -1 .. 1";
            e.type = ScriptEvent::Type::Axis;
            e.vertical = w[3] == "ly";
            return "";
        }
        // Reached when the word after the pad, or the number of words, fits none of the forms
        // above.
        return "expected: FRAME padN down|up BUTTON, FRAME padN axis lx|ly VALUE, FRAME padN connect|disconnect "
               "or FRAME padN family NAME";
    }
    return "unknown event '" + what + "'";
}

}  // namespace

// The first bad line ends the parse and drops the events read so far; `error` is written in that
// case alone.
std::optional<InputScript> InputScript::parse(const std::string& text, const std::string& file, std::string& error) {
    InputScript s;
    std::istringstream in(text);
    std::string raw;
    int line = 0;
    while (std::getline(in, raw)) {
        ++line;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        // A '#' starts a comment wherever it stands, even in the middle of a word.
        if (auto h = raw.find('#'); h != std::string::npos) raw.erase(h);
        std::istringstream ws(raw);
        std::vector<std::string> w;
        for (std::string t; ws >> t;) w.push_back(t);
        if (w.empty()) continue;
        ScriptEvent e;
        e.line = line;
        std::string problem = toFrame(w[0], e.frame) ? parseEvent(w, e) : "frame must be a whole number from 1";
        if (!problem.empty()) {
            error = file + ":" + std::to_string(line) + ": " + problem;
            return std::nullopt;
        }
        s.events_.push_back(e);
    }
    // Recorded text is not always in frame order, since a quick tap writes its "up" for the next
    // frame ahead of other lines of the present one. The sort must be stable: "5 up" followed by
    // "5 down" for one key would otherwise swap and leave the key up.
    std::stable_sort(s.events_.begin(), s.events_.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    return s;
}

void InputScript::apply(long long frame, InputState& input) {
    while (next_ < events_.size() && events_[next_].frame < frame) ++next_;
    for (; next_ < events_.size() && events_[next_].frame == frame; ++next_) {
        const ScriptEvent& e = events_[next_];
        switch (e.type) {
            case ScriptEvent::Type::Key: input.setKey(e.code, e.down); break;
            case ScriptEvent::Type::Button:
                // Using a button plugs the pad in, so a script needs no connect line before it.
                input.setPadConnected(e.pad, true);
                input.setPadButton(e.pad, e.button, e.down);
                break;
            case ScriptEvent::Type::Axis:
                input.setPadConnected(e.pad, true);
                input.setPadAxis(e.pad, e.vertical, e.value);
                break;
            case ScriptEvent::Type::Plug: input.setPadConnected(e.pad, e.down); break;
            case ScriptEvent::Type::Family:
                input.setPadFamily(e.pad, e.family);
                input.setPadConnected(e.pad, true);
                break;
            case ScriptEvent::Type::Touch:
                input.noteTouchScreen();
                if (e.down) {
                    // Script lines carry no touch ids, so new touches are numbered 1, 2, 3 and so
                    // on here.
                    input.touchDown(nextTouchId_++, e.x, e.y);
                } else {
                    // Lifts the touch nearest to the given point.
                    const TouchPoint* best = nullptr;
                    // With touches at (10, 10) and (100, 50), "touch up 90 50" lifts the second,
                    // 10 away against about 89. On a tie the earlier touch in the list wins, and
                    // with no touches nothing happens.
                    for (const auto& t : input.touches())
                        if (!best || std::hypot(t.x - e.x, t.y - e.y) < std::hypot(best->x - e.x, best->y - e.y))
                            best = &t;
                    if (best) input.touchUp(best->id);
                }
                break;
        }
    }
}

void InputRecorder::frame(long long frame, const InputState& input) {
    const std::string f = std::to_string(frame);
    for (int code = 0; code < kKeyCodeCount; ++code) {
        const PhaseBits& b = input.keyState(code);
        std::string name = keyNameFromCode(code);
        if (name.empty()) continue;
        // A key can go up and down again, or down and up, between two frames.
        if (b.released && b.pressed && b.held) text_ += f + " up " + name + "\n";
        // For a key let go and pressed again within the frame, this "down" has to follow the "up"
        // above so that replay ends with the key held.
        if (b.pressed) text_ += f + " down " + name + "\n";
        if (b.released && !b.pressed) text_ += f + " up " + name + "\n";
        // A tap that begins and ends within frame 5 becomes "5 down" and "6 up", so replay holds
        // the key during frame 5. If the key is pressed again in frame 6, that "down" is written
        // later and so still follows this "up".
        if (b.pressed && !b.held) text_ += std::to_string(frame + 1) + " up " + name + "\n";
    }
    for (int p = 0; p < kPadSlots; ++p) {
        const PadState& pad = input.pad(p);
        const std::string padName = "pad" + std::to_string(p);
        for (int i = 0; i < kPadButtonCount; ++i) {
            const PhaseBits& b = pad.buttons[std::size_t(i)];
            std::string name(padButtonName(PadButton(i)));
            if (b.pressed) text_ += f + " " + padName + " down " + name + "\n";
            if (b.released) text_ += f + " " + padName + " up " + name + "\n";
        }
        // Compared with the value at the last call, so a resting or steadily held stick adds no
        // lines.
        if (pad.lx != axes_[p][0]) text_ += f + " " + padName + " axis lx " + fmt(pad.lx) + "\n";
        if (pad.ly != axes_[p][1]) text_ += f + " " + padName + " axis ly " + fmt(pad.ly) + "\n";
        // Written after the pad's button and axis lines because replaying any of those plugs the
        // pad in again and would undo an earlier disconnect.
        if (input.padUnplugged(p)) text_ += f + " " + padName + " disconnect\n";
        axes_[p][0] = pad.lx;
        axes_[p][1] = pad.ly;
    }
    for (const auto& t : input.touches())
        if (std::none_of(touches_.begin(), touches_.end(), [&](const TouchPoint& o) { return o.id == t.id; }))
            text_ += f + " touch down " + fmt(t.x) + " " + fmt(t.y) + "\n";
    // A touch that ended is gone from `input`, so its position comes from the copy kept at the
    // last call; replay uses that point to choose which touch to lift.
    for (const auto& o : touches_)
        if (std::none_of(input.touches().begin(), input.touches().end(), [&](const TouchPoint& t) { return o.id == t.id; }))
            text_ += f + " touch up " + fmt(o.x) + " " + fmt(o.y) + "\n";
    touches_ = input.touches();
}

namespace {

// Whether the key or button was held before the present frame, whatever happened to it since.
bool heldBefore(const PhaseBits& b) {
    // The three cases are: down with no press this frame; let go without a press; and let go,
    // pressed again and still down. Pressed and released but not held counts as a tap begun in
    // this frame, so it gives false.
    return (b.held && !b.pressed) || (b.released && !b.pressed) || (b.released && b.pressed && b.held);
}

}  // namespace

// Call it before frame() for the same frame number. A key held earlier and let go in frame 100
// then gives "100 down" from here and "100 up" from frame(), in that order.
void InputRecorder::startFrom(long long frame, const InputState& input) {
    const std::string f = std::to_string(frame);
    for (int code = 0; code < kKeyCodeCount; ++code) {
        std::string name = keyNameFromCode(code);
        if (!name.empty() && heldBefore(input.keyState(code))) text_ += f + " down " + name + "\n";
    }
    for (int p = 0; p < kPadSlots; ++p) {
        const PadState& pad = input.pad(p);
        const std::string padName = "pad" + std::to_string(p);
        // Needed for a pad that is plugged in but idle, which has no button or axis line to
        // connect it on replay.
        if (pad.connected) text_ += f + " " + padName + " connect\n";
        for (int i = 0; i < kPadButtonCount; ++i)
            if (heldBefore(pad.buttons[std::size_t(i)]))
                text_ += f + " " + padName + " down " + std::string(padButtonName(PadButton(i))) + "\n";
        if (pad.lx != 0) text_ += f + " " + padName + " axis lx " + fmt(pad.lx) + "\n";
        if (pad.ly != 0) text_ += f + " " + padName + " axis ly " + fmt(pad.ly) + "\n";
        // Axes and touches are written with their present values and remembered, so the frame()
        // call that follows does not write them a second time.
        axes_[p][0] = pad.lx;
        axes_[p][1] = pad.ly;
    }
    for (const auto& t : input.touches()) text_ += f + " touch down " + fmt(t.x) + " " + fmt(t.y) + "\n";
    touches_ = input.touches();
}

}  // namespace orb
