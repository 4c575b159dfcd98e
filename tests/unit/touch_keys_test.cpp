// On-screen keys held by touches, merged with the physical keys.
#include <gtest/gtest.h>

#include "platform/input_state.hpp"

namespace orb {
namespace {

InputState withKey(int code) {
    InputState in;
    in.setTouchKeys({{10, 10, 20, 20, code}});
    return in;
}

TEST(TouchKeys, ATouchInsideHoldsTheKeyAndPressesItOnce) {
    InputState in = withKey(key::Z);
    in.beginFrame();
    in.touchDown(1, 29.5, 10);  // right edge exclusive, top edge inclusive
    EXPECT_TRUE(in.held(key::Z));
    EXPECT_TRUE(in.pressed(key::Z));
    in.beginFrame();
    in.touchDown(2, 15, 15);  // a second finger on the held key
    EXPECT_TRUE(in.held(key::Z));
    EXPECT_FALSE(in.pressed(key::Z));
    in.touchUp(1);
    EXPECT_TRUE(in.held(key::Z));
    in.beginFrame();
    in.touchMove(2, 30, 15);  // slides off the key
    EXPECT_FALSE(in.held(key::Z));
    EXPECT_TRUE(in.released(key::Z));
}

TEST(TouchKeys, TouchAndPhysicalKeyActAsOneKey) {
    InputState in = withKey(key::Enter);
    in.beginFrame();
    in.setKey(key::Enter, true);
    in.touchDown(1, 12, 12);
    in.beginFrame();
    in.setKey(key::Enter, false);  // the finger still holds it
    EXPECT_TRUE(in.held(key::Enter));
    EXPECT_FALSE(in.released(key::Enter));
    in.touchUp(1);
    EXPECT_FALSE(in.held(key::Enter));
    EXPECT_TRUE(in.released(key::Enter));
}

TEST(TouchKeys, TouchesOutsideOrWithoutKeysHoldNothingAndLosingFocusLetsGo) {
    InputState in;
    in.touchDown(1, 12, 12);
    EXPECT_FALSE(in.held(key::Z));
    in.setTouchKeys({{10, 10, 20, 20, key::Z}});  // laid out under a resting finger
    EXPECT_TRUE(in.held(key::Z));
    in.touchDown(2, 5, 5);
    in.releaseAll();
    EXPECT_FALSE(in.held(key::Z));
    EXPECT_TRUE(in.touches().empty());
    EXPECT_FALSE(in.touchScreen()) << "only the platform says there is a touch screen";
}

}  // namespace
}  // namespace orb
