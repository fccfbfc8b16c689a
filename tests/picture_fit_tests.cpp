// Where a previewed picture goes in its box.
#include "ui/picture_fit.h"

#include <gtest/gtest.h>

using namespace orvanel;

TEST(FitPicture, ShrinksToFitKeepingTheAspectRatioAndCentres) {
    const struct {
        int pictureWidth, pictureHeight, boxWidth, boxHeight;
        Bounds expected;
    } cases[] = {
        {227, 149, 100, 100, {0, 17, 100, 65}}, // wider than the box
        {149, 227, 100, 100, {17, 0, 65, 100}}, // taller
        {400, 100, 100, 80, {0, 27, 100, 25}},  {200, 160, 100, 80, {0, 0, 100, 80}}, // same shape
        {50, 40, 100, 100, {25, 30, 50, 40}},   // smaller: kept at its size
        {100, 100, 100, 100, {0, 0, 100, 100}}, // exactly the box
        {120, 50, 100, 100, {0, 29, 100, 41}},  // wider only
        {10000, 1, 100, 100, {0, 49, 100, 1}},  // never thinner than a pixel
        {0, 10, 100, 100, {0, 0, 0, 0}},        {10, 10, 0, 100, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const Bounds got = FitPicture(c.pictureWidth, c.pictureHeight, c.boxWidth, c.boxHeight);
        SCOPED_TRACE(testing::Message() << c.pictureWidth << "x" << c.pictureHeight << " in "
                                        << c.boxWidth << "x" << c.boxHeight);
        EXPECT_EQ(got.left, c.expected.left);
        EXPECT_EQ(got.top, c.expected.top);
        EXPECT_EQ(got.width, c.expected.width);
        EXPECT_EQ(got.height, c.expected.height);
    }
}
