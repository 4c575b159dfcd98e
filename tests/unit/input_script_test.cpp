// Input scripts: parsing, applying by frame, and the recorder writing what it saw.
#include <gtest/gtest.h>

#include "platform/input_script.hpp"

namespace orb {
namespace {

// Each pass calls beginFrame before apply, and the checks follow in the same pass because pressed
// and released describe only the current frame.
TEST(InputScript, AppliesEventsOnTheirFrame) {
    std::string error;
    // The pad1 line for frame 2 stands after a line for frame 3, so lines need not be in frame
    // order.
    auto s = InputScript::parse("# c\n2 down Space\n3 up Space\n2 pad1 down face2\n4 pad0 axis lx -0.5\n"
                                "5 touch down 10 20\n6 touch up 11 21\n",
                                "t", error);
    ASSERT_TRUE(s) << error;
    InputState in;
    for (long long f = 1; f <= 6; ++f) {
        in.beginFrame();
        s->apply(f, in);
        if (f == 2) {
            EXPECT_TRUE(in.pressed(key::Space));
            EXPECT_TRUE(in.pad(1).buttons[size_t(PadButton::Face2)].pressed);
        }
        if (f == 3) {
            EXPECT_TRUE(in.released(key::Space));
        }
        if (f == 4) {
            EXPECT_EQ(in.pad(0).lx, -0.5);
        }
        if (f == 5) {
            EXPECT_EQ(in.touches().size(), 1u);
        }
        // The lift at 11 21 ends the touch put down at 10 20, so a lift need not hit the exact
        // point.
        if (f == 6) {
            EXPECT_TRUE(in.touches().empty());
        }
    }
}

// A script of endless touches that never lift (a stored replay written to stall the game) holds
// no more than a screen's worth at once; lifting one makes room for the next.
TEST(InputScript, TouchesHeldAtOnceAreBounded) {
    std::string text;
    // All 100000 touches land on frame 2, with x running 0 to 383 and starting over, so the x of a
    // kept touch tells which line it came from.
    for (int i = 0; i < 100000; ++i) text += "2 touch down " + std::to_string(i % 384) + " 100\n";
    text += "3 touch up 0 100\n4 touch down 300 200\n";
    std::string error;
    auto s = InputScript::parse(text, "t", error);
    ASSERT_TRUE(s) << error;
    InputState in;
    for (long long f = 1; f <= 4; ++f) {
        in.beginFrame();
        s->apply(f, in);
        if (f == 2) {
            EXPECT_EQ(in.touches().size(), kMaxTouches);
            EXPECT_EQ(in.touches().back().x, double(kMaxTouches - 1)) << "the first touches are the ones kept";
        }
    }
    // After frame 4 the list is full again: x 0 was lifted on frame 3, leaving 1 in front, and the
    // touch at 300 took the freed place at the back.
    ASSERT_EQ(in.touches().size(), kMaxTouches);
    EXPECT_EQ(in.touches().front().x, 1) << "the touch nearest to the lift went up";
    EXPECT_EQ(in.touches().back().x, 300);
}

// A pad pulled out lets go of everything it held, says so for that one frame only, and a
// recording of it plays back the same way.
TEST(InputScript, PadConnectAndDisconnect) {
    std::string error;
    // Pad 1 is pulled out with a button and an axis still held, and pad 2 is never connected, so
    // its disconnect on frame 7 must not count as unplugging.
    auto s = InputScript::parse("2 pad1 connect\n3 pad1 down face1\n3 pad1 axis lx 0.7\n5 pad1 disconnect\n"
                                "7 pad2 disconnect\n",
                                "t", error);
    ASSERT_TRUE(s) << error;
    InputState in;
    InputRecorder rec;
    for (long long f = 1; f <= 7; ++f) {
        in.beginFrame();
        s->apply(f, in);
        // The recorder reads the state the frame ended up with, so it has to run after apply.
        rec.frame(f, in);
        EXPECT_EQ(in.pad(1).connected, f >= 2 && f < 5) << f;
        EXPECT_EQ(in.anyPadUnplugged(), f == 5) << f << ": only a pad that was there can be pulled out";
        if (f == 5) {
            EXPECT_TRUE(in.padUnplugged(1));
            EXPECT_TRUE(in.pad(1).buttons[size_t(PadButton::Face1)].released);
            EXPECT_EQ(in.pad(1).lx, 0);
        }
    }
    // The script has only the disconnect on frame 5; the recorder adds the button release and the
    // axis return to 0, and writes them ahead of it.
    EXPECT_NE(rec.text().find("5 pad1 up face1\n5 pad1 axis lx 0\n5 pad1 disconnect\n"), std::string::npos) << rec.text();
    for (const char* bad : {"3 pad0 connect now", "3 pad0 plug"})
        EXPECT_FALSE(InputScript::parse(std::string(bad) + "\n", "f", error)) << bad;
}

TEST(InputScript, RejectsBadLinesWithFileAndLine) {
    // In order: frame 0, a frame that is no number, an unknown key, a pad out of range, an unknown
    // button, an unknown axis, an axis value over 1, a touch without y, and an unknown action.
    const char* bad[] = {"0 down Space", "x down Space", "3 down Nope", "3 pad4 down face1", "3 pad0 down nope",
                         "3 pad0 axis lz 0", "3 pad0 axis lx 2", "3 touch down 1", "3 sideways Space"};
    for (const char* line : bad) {
        std::string error;
        // The comment line in front puts the bad line second, which shows that comments count in
        // the reported line number.
        EXPECT_FALSE(InputScript::parse(std::string("# ok\n") + line + "\n", "f.input", error)) << line;
        EXPECT_EQ(error.rfind("f.input:2: ", 0), 0u) << error;
    }
}

TEST(InputScript, RecorderWritesWhatItSawAndReadsBack) {
    InputState in;
    InputRecorder rec;
    auto step = [&](long long f, auto change) {
        in.beginFrame();
        change();
        rec.frame(f, in);
    };
    step(1, [&] {});
    step(2, [&] { in.setKey(key::Space, true); });
    step(3, [&] { in.setKey(key::Left, true); });
    step(4, [&] { in.setKey(key::Left, false); });
    step(5, [&] { in.setKey(key::letter('Q'), true), in.setKey(key::letter('Q'), false); });  // a tap between frames
    step(6, [&] { in.setKey(key::Space, false); });
    // Only changes are written: frame 1 leaves no line and Space, held from 2 to 6, is not
    // repeated. Q went down and up within frame 5, so its release is written on frame 6 and the
    // tap is not lost.
    EXPECT_EQ(rec.text(), "# recorded input\n2 down Space\n3 down Left\n4 up Left\n5 down Q\n6 up Q\n6 up Space\n");
    std::string error;
    EXPECT_TRUE(InputScript::parse(rec.text(), "rec", error)) << error;
}

}  // namespace
}  // namespace orb
