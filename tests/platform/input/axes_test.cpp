// Touch axes follow their raw values smoothly; the cross-platform axes are a layer of their own.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/input/input.h"

namespace iron {
namespace {

class AxesTest : public ::testing::Test {
  protected:
    void SetUp() override { resetInputState(); }
    void TearDown() override { resetInputState(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) touchAxes().update(0.02f);
    }
    TouchAxes& axes = touchAxes();
};

TEST_F(AxesTest, SmoothedValueClimbsAtTheSensitivityAndFallsWithGravity) {
    axes.defineAxis("Horizontal", {5, 2.5f, true});
    axes.setAxisValue("Horizontal", 1);
    EXPECT_EQ(axes.axis("Horizontal"), 0);  // nothing moves before the input step
    frames(1);
    EXPECT_NEAR(axes.axis("Horizontal"), 0.1f, 1e-5);
    frames(4);
    EXPECT_NEAR(axes.axis("Horizontal"), 0.5f, 1e-5);
    frames(20);
    EXPECT_NEAR(axes.axis("Horizontal"), 1, 1e-6);  // it stops at the raw value
    axes.setAxisValue("Horizontal", 0);
    frames(10);
    EXPECT_NEAR(axes.axis("Horizontal"), 0.5f, 1e-5);
    frames(30);
    EXPECT_EQ(axes.axis("Horizontal"), 0);
    EXPECT_EQ(axes.axisRaw("Horizontal"), 0);
}

TEST_F(AxesTest, ReversingSnapsThroughZeroAndSignShowsAtOnce) {
    axes.setAxisValue("Horizontal", 1);
    frames(50);
    axes.setAxisValue("Horizontal", -1);
    frames(1);
    // Default sensitivity 3: one step of 0.02 s from 0, not from 1.
    EXPECT_NEAR(axes.axis("Horizontal"), -0.06f, 1e-5);
    // A small positive drag is seen as positive in the very first frame.
    axes.setAxisValue("Vertical", 0.01f);
    frames(1);
    EXPECT_GT(axes.axis("Vertical"), 0);
    axes.defineAxis("Vertical", {3, 3, false});
    axes.setAxisValue("Vertical", -1);
    frames(1);
    EXPECT_GT(axes.axis("Vertical"),
              -0.06f + 0.001f);  // without snapping it starts from where it was
}

TEST_F(AxesTest, LayersAreSeparateAndUnknownNamesAreReportedOnce) {
    LogCapture log;
    platformAxes().setAxis("Horizontal", 1);
    frames(10);
    EXPECT_EQ(axes.axis("Horizontal"), 0);
    EXPECT_EQ(platformAxes().axis("Horizontal"), 1);
    axes.setAxisValue("Vertical", 0.5f);
    EXPECT_EQ(platformAxes().axis("Vertical"), 0);

    EXPECT_EQ(axes.axis("Horizonal"), 0);
    EXPECT_EQ(axes.axis("Horizonal"), 0);
    EXPECT_EQ(log.count("touch axes: there is no axis called \"Horizonal\""), 1u);
    platformAxes().setAxis("Jump", 1);
    EXPECT_TRUE(log.contains("cross-platform axes: there is no axis called \"Jump\""));
    axes.setAxisValue("Vertical", NAN);
    EXPECT_EQ(axes.axisRaw("Vertical"), 0.5f);
    EXPECT_TRUE(log.contains("cannot take a value that is not a number"));

    resetInputState();
    EXPECT_EQ(platformAxes().axis("Horizontal"), 0);
    EXPECT_EQ(axes.axisRaw("Vertical"), 0);
}

}  // namespace
}  // namespace iron
