// The pad's own buttons on the controls page and the controls screen, by input script: a pad
// of each family shows its glyphs once it is plugged in or used, a key press brings the keys
// back, and a pad button or a pushed stick brings the pad back.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "art/pad_glyphs.hpp"
#include "game/core/rooms.hpp"
#include "screen_driver.hpp"

namespace orb::test {
namespace {

struct Shown {
    std::vector<Pixel> pixels;
    std::vector<std::string> texts;
    bool says(const std::string& t) const { return std::find(texts.begin(), texts.end(), t) != texts.end(); }
};

// The next frame's pixels and every text it drew in a colour (outlines are black).
Shown nextFrame(Scenario& s) {
    Shown shown;
    Canvas& canvas = s.game().canvas;
    canvas.watchText([&shown](double, double, std::uint32_t colour, std::string_view text) {
        if (colour != 0) shown.texts.emplace_back(text);
    });
    canvas.setRasterize(true);
    s.run(1);
    canvas.setRasterize(false);
    canvas.watchText(nullptr);
    shown.pixels = canvas.pixels();
    return shown;
}

// How many places of the screen show the glyph: every opaque pixel of it, exactly.
int placesShowing(const std::vector<Pixel>& screen, const Image& glyph) {
    const ImageFrame& f = glyph.frames[0];
    int places = 0;
    for (int y = 0; y + f.height <= kScreenHeight; ++y)
        for (int x = 0; x + f.width <= kScreenWidth; ++x) {
            bool all = true;
            for (int gy = 0; all && gy < f.height; ++gy)
                for (int gx = 0; all && gx < f.width; ++gx) {
                    const Pixel p = f.at(gx, gy);
                    if (pixelA(p) != 255) continue;
                    const Pixel q = screen[std::size_t(y + gy) * kScreenWidth + std::size_t(x + gx)];
                    all = (p & 0xFFFFFFu) == (q & 0xFFFFFFu);
                }
            places += all;
        }
    return places;
}

int glyphPlaces(Scenario& s, const Shown& shown, PadFamily family, PadButton b) {
    return placesShowing(shown.pixels, *s.game().image(art::padGlyphName(family, int(b))));
}

void script(Scenario& s, const std::string& event) { s.script(std::to_string(s.frame() + 1) + " " + event + "\n"); }

struct FamilyCase {
    const char* name;
    PadFamily family;
};
constexpr FamilyCase kFamilies[] = {{"xbox", PadFamily::xbox},
                                    {"playstation", PadFamily::playStation},
                                    {"switch", PadFamily::nintendo},
                                    {"generic", PadFamily::generic}};

TEST(PadGlyphsShown, TheControlsPageShowsThePadInUseAndTheKeysAfterAKeyPress) {
    for (const FamilyCase& c : kFamilies) {
        SCOPED_TRACE(c.name);
        Scenario s({"--room", "room_controlsSetup", "--set", "platform=1"});
        s.run(2);
        const Shown keys = nextFrame(s);
        EXPECT_TRUE(keys.says("Esc: Back"));
        EXPECT_EQ(glyphPlaces(s, keys, c.family, PadButton::Face1), 0) << "no pad yet: its buttons in words";

        script(s, std::string("pad0 family ") + c.name);
        s.run(1);
        const Shown pad = nextFrame(s);
        // Thrust and Confirm are the bottom face button, Back the right one (its row and the hint).
        EXPECT_EQ(glyphPlaces(s, pad, c.family, PadButton::Face1), 2);
        EXPECT_EQ(glyphPlaces(s, pad, c.family, PadButton::Face2), 2);
        EXPECT_TRUE(pad.says(": Back"));
        EXPECT_FALSE(pad.says("Esc: Back"));
        for (const FamilyCase& other : kFamilies) {
            if (other.family == c.family) continue;
            EXPECT_EQ(glyphPlaces(s, pad, other.family, PadButton::Face1), 0) << "not the glyphs of " << other.name;
        }

        tapNow(s, "Shift");
        const Shown back = nextFrame(s);
        EXPECT_EQ(glyphPlaces(s, back, c.family, PadButton::Face1), 0);
        EXPECT_TRUE(back.says("Esc: Back"));
        EXPECT_FALSE(back.says(": Back"));
    }
}

// On the controls screen opened from the options: the stick must be pushed, not rest off
// centre, and a pad button brings the pad back after the keyboard.
TEST(PadGlyphsShown, TheControlsScreenFollowsTheStickAndThePadsButtons) {
    Scenario s({"--room", "room_showControlsMenu", "--set", "platform=1"});
    s.run(2);
    script(s, "pad0 family playstation");
    s.run(1);
    Shown shown = nextFrame(s);
    EXPECT_TRUE(shown.says(": Change Controls"));
    EXPECT_EQ(glyphPlaces(s, shown, PadFamily::playStation, PadButton::Select), 1);
    EXPECT_GE(glyphPlaces(s, shown, PadFamily::playStation, PadButton::Face1), 1) << "Select in the menus panel";

    tapNow(s, "Shift");
    EXPECT_TRUE(nextFrame(s).says("Tab or Select: Change Controls"));
    script(s, "pad0 axis lx 0.3");
    s.run(1);
    EXPECT_TRUE(nextFrame(s).says("Tab or Select: Change Controls")) << "a stick off centre is no use";
    script(s, "pad0 axis lx 0.9");
    s.run(1);
    EXPECT_TRUE(nextFrame(s).says(": Change Controls"));

    tapNow(s, "Shift");
    script(s, "pad0 down dpdown");
    s.run(1);
    shown = nextFrame(s);
    EXPECT_TRUE(shown.says(": Change Controls"));
    EXPECT_EQ(glyphPlaces(s, shown, PadFamily::playStation, PadButton::Select), 1);
    EXPECT_EQ(s.game().room(), room_showControlsMenu) << "nothing but the pictures changed";
}

}  // namespace
}  // namespace orb::test
