/*
 * Checks that the first channel passed to makePixel comes back from pixelR.
 */
#include <gtest/gtest.h>
#include "base/image.hpp"
TEST(Pixel, PacksChannels) { EXPECT_EQ(orb::pixelR(orb::makePixel(1, 2, 3, 4)), 1u); }
