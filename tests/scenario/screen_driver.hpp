#pragma once
// Driving a front-end screen from a test: key taps in the coming frames, what sounds,
// and what the saved-data files hold.
#include <string>

#include "base/sounds.hpp"
#include "platform/ini_file.hpp"
#include "platform/save_folder.hpp"
#include "scenario.hpp"

namespace orb::test {

// Taps `keys` (one input-script key name each, pressed together) in the next frame and
// runs that frame and the one that lets them go.
inline void tapNow(Scenario& s, std::initializer_list<const char*> keys) {
    const std::string down = std::to_string(s.frame() + 1), up = std::to_string(s.frame() + 2);
    std::string text;
    for (const char* k : keys) text += down + " down " + k + "\n" + up + " up " + k + "\n";
    s.script(text);
    s.run(2);
}

inline void tapNow(Scenario& s, const char* key, int times = 1) {
    for (int i = 0; i < times; ++i) tapNow(s, {key});
}

inline bool soundPlays(Scenario& s, int sound) {
    for (const PlayingSound& p : s.game().audio().playing())
        if (p.sound == sound) return true;
    return false;
}

inline double soundGain(Scenario& s, int sound) {
    for (const PlayingSound& p : s.game().audio().playing())
        if (p.sound == sound) return p.gain;
    return -1;
}

// A key of a saved-data file, or `missing` where the file or key is absent.
inline double savedValue(const std::string& dir, const char* file, const char* section, const char* key,
                         double missing = -12345) {
    return IniDocument::parse(SaveFolder(dir).rawContent(file).value_or("")).readReal(section, key, missing);
}

}  // namespace orb::test
