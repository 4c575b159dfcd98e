// The pictures of a pad's buttons: what each family calls a button by its place, a glyph of
// its own for every button, and which pad the screens take as the one in use.
#include <gtest/gtest.h>

#include <string>

#include "art/images.hpp"
#include "art/pad_glyphs.hpp"
#include "base/image_store.hpp"
#include "platform/input_script.hpp"
#include "platform/input_state.hpp"

namespace orb {
namespace {

struct LabelCase {
    PadFamily family;
    PadButton button;
    const char* label;
};

TEST(PadGlyphs, EachFamilyNamesTheButtonsByPlace) {
    constexpr LabelCase kCases[] = {
        {PadFamily::xbox, PadButton::Face1, "A"},          {PadFamily::xbox, PadButton::Face2, "B"},
        {PadFamily::xbox, PadButton::Face3, "X"},          {PadFamily::xbox, PadButton::Face4, "Y"},
        {PadFamily::xbox, PadButton::Select, "View"},      {PadFamily::xbox, PadButton::RShoulder, "RB"},
        {PadFamily::playStation, PadButton::Face1, "Cross"}, {PadFamily::playStation, PadButton::Face2, "Circle"},
        {PadFamily::playStation, PadButton::Face3, "Square"}, {PadFamily::playStation, PadButton::Face4, "Triangle"},
        {PadFamily::playStation, PadButton::LShoulder, "L1"}, {PadFamily::playStation, PadButton::Start, "Options"},
        // Nintendo prints its letters the other way round: B at the bottom, A on the right.
        {PadFamily::nintendo, PadButton::Face1, "B"},      {PadFamily::nintendo, PadButton::Face2, "A"},
        {PadFamily::nintendo, PadButton::Face3, "Y"},      {PadFamily::nintendo, PadButton::Face4, "X"},
        {PadFamily::nintendo, PadButton::RTrigger, "ZR"},  {PadFamily::nintendo, PadButton::Start, "+"},
        {PadFamily::generic, PadButton::Face1, "Bottom"},  {PadFamily::generic, PadButton::Face4, "Top"},
        {PadFamily::generic, PadButton::DpLeft, "Left"},
    };
    for (const LabelCase& c : kCases)
        EXPECT_EQ(art::padGlyphLabel(c.family, int(c.button)), c.label)
            << "family " << int(c.family) << ", button " << padButtonName(c.button);
    EXPECT_EQ(art::padGlyphName(PadFamily::nintendo, int(PadButton::Face2)), "spr_pad_switch_face2");
    EXPECT_EQ(art::padGlyphName(PadFamily::xbox, kPadButtonCount), "") << "no glyph past the last button";
    EXPECT_EQ(art::padGlyphLabel(PadFamily::xbox, -1), "");
}

// Every family draws every button, at the line height the screens expect, and no two
// buttons of a family (nor the face buttons of two families) look the same.
TEST(PadGlyphs, EveryButtonOfEveryFamilyHasAGlyphOfItsOwn) {
    ImageStore store;
    generateImages(store);
    auto frameOf = [&](int family, int button) -> const ImageFrame* {
        const Image* img = store.find(art::padGlyphName(PadFamily(family), button));
        return img && !img->frames.empty() ? &img->frames[0] : nullptr;
    };
    for (int family = 0; family < kPadFamilyCount; ++family)
        for (int button = 0; button < kPadButtonCount; ++button) {
            const ImageFrame* f = frameOf(family, button);
            ASSERT_NE(f, nullptr) << art::padGlyphName(PadFamily(family), button);
            EXPECT_EQ(f->height, art::kPadGlyphHeight);
            EXPECT_LE(f->width, 15);
            for (int other = 0; other < button; ++other)
                EXPECT_NE(f->pixels, frameOf(family, other)->pixels)
                    << art::padGlyphName(PadFamily(family), button) << " looks like button " << other;
            if (button >= int(PadButton::LShoulder)) continue;
            for (int otherFamily = 0; otherFamily < family; ++otherFamily)
                EXPECT_NE(f->pixels, frameOf(otherFamily, button)->pixels)
                    << art::padGlyphName(PadFamily(family), button) << " looks like family " << otherFamily;
        }
}

// Which pad the screens show: the one pressed, pushed or plugged in last, until a key is
// pressed or the pad is pulled out.
TEST(PadInUse, FollowsTheDeviceUsedLast) {
    InputState in;
    EXPECT_EQ(in.padInUse(), std::nullopt) << "keys until a pad shows up";
    in.setPadConnected(1, true);
    EXPECT_EQ(in.padInUse(), 1) << "a pad plugged in is the one in use";
    in.setKey(key::Space, true);
    EXPECT_EQ(in.padInUse(), std::nullopt) << "a key press hands over to the keyboard";
    in.setPadAxis(1, false, -0.3);
    EXPECT_EQ(in.padInUse(), std::nullopt) << "a stick resting off centre is no use";
    in.setPadAxis(1, true, kStickUse);
    EXPECT_EQ(in.padInUse(), 1) << "a stick pushed is";
    in.setKey(key::Space, true);
    EXPECT_EQ(in.padInUse(), 1) << "a key that stays held is no new press";
    in.setKey(key::Space, false);
    EXPECT_EQ(in.padInUse(), 1) << "nor is letting one go";
    in.setPadConnected(0, true);
    in.setPadButton(1, PadButton::Face1, true);
    EXPECT_EQ(in.padInUse(), 1) << "the pad pressed last, of two";
    in.setPadButton(1, PadButton::Face1, false);
    in.setKey(key::Enter, true);
    in.setPadButton(0, PadButton::DpUp, true);
    EXPECT_EQ(in.padInUse(), 0);
    in.setPadConnected(0, false);
    EXPECT_EQ(in.padInUse(), std::nullopt) << "pulling the pad out brings the keys back";
}

TEST(PadInUse, AScriptGivesAPadItsFamily) {
    std::string error;
    auto script = InputScript::parse("2 pad1 family playstation\n3 pad1 down face2\n", "s", error);
    ASSERT_TRUE(script) << error;
    InputState in;
    script->apply(2, in);
    EXPECT_TRUE(in.pad(1).connected);
    EXPECT_EQ(in.pad(1).family, PadFamily::playStation);
    EXPECT_EQ(in.padInUse(), 1);
    EXPECT_EQ(in.pad(0).family, PadFamily::generic);
    EXPECT_FALSE(InputScript::parse("1 pad0 family gamecube\n", "s", error));
    EXPECT_EQ(error, "s:1: unknown pad family 'gamecube' (xbox, playstation, switch or generic)");
    EXPECT_FALSE(InputScript::parse("1 pad0 family\n", "s", error));
}

}  // namespace
}  // namespace orb
