/*
 * Checks BoardFraming::Fit by projecting world points through the framing it returns and comparing
 * the pixels with the area the board was given. OnScreen does the projection, so most expectations
 * speak of what is seen rather than of camera values. The cases let different limits decide the
 * size: the area's height, its width, a largest cell, and a board with no extent.
 */
#include "app/board_framing.hpp"

#include "host/math.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace app {
namespace {

using host::Vector2;

// Where a world point lands on the screen for a camera framed by `f` (as host::Camera
// projects it).
Vector2 OnScreen(const BoardFraming::Framing& f, Vector2 world, Vector2 screen) {
    // The orthographic size is half the visible height in world units: size 5 on a screen 1280
    // pixels high gives 1280 / 10 = 128 pixels per unit, on both axes.
    const float ppu = screen.y / (2.0f * f.orthographicSize);
    return {(world.x - f.position.x) * ppu + screen.x * 0.5f,
            (world.y - f.position.y) * ppu + screen.y * 0.5f};
}

TEST(BoardFraming, TheBoardFillsItsAreaCentredAndWhole) {
    struct Case {
        const char* what;
        Vector2 board;   // world units
        Vector2 center;  // area, screen pixels
        Vector2 size;
        Vector2 screen;
    };
    const Case cases[] = {
        {"a tall board on a phone",
         {5.1f, 6.4f},
         {360.0f, 430.0f},
         {688.0f, 840.0f},
         {720.0f, 1280.0f}},
        {"a wide board on a phone",
         {8.6f, 3.0f},
         {360.0f, 430.0f},
         {688.0f, 840.0f},
         {720.0f, 1280.0f}},
        {"a square board in a landscape window",
         {6.0f, 6.0f},
         {640.0f, 240.0f},
         {1250.0f, 450.0f},
         {1280.0f, 720.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A cell limit of 1e6 pixels is out of reach, so the area alone decides: 840 / 6.4 =
        // 131.25 pixels per unit for the tall board, 688 / 8.6 = 80 for the wide one.
        const auto f = BoardFraming::Fit(c.board, 0.7f, 1e6f, c.center, c.size, c.screen);
        EXPECT_FLOAT_EQ(f.position.z, -10.0f);
        const Vector2 low = OnScreen(f, c.board * -0.5f, c.screen);
        const Vector2 high = OnScreen(f, c.board * 0.5f, c.screen);
        const Vector2 middle = OnScreen(f, {}, c.screen);
        EXPECT_NEAR(middle.x, c.center.x, 0.01f);
        EXPECT_NEAR(middle.y, c.center.y, 0.01f);
        EXPECT_GE(low.x, c.center.x - c.size.x * 0.5f - 0.01f);
        EXPECT_LE(high.x, c.center.x + c.size.x * 0.5f + 0.01f);
        EXPECT_GE(low.y, c.center.y - c.size.y * 0.5f - 0.01f);
        EXPECT_LE(high.y, c.center.y + c.size.y * 0.5f + 0.01f);
        // It touches the area on one axis: as large as fits.
        const float fillX = (high.x - low.x) / c.size.x, fillY = (high.y - low.y) / c.size.y;
        EXPECT_NEAR(std::max(fillX, fillY), 1.0f, 1e-4f);
    }
}

TEST(BoardFraming, ASmallBoardStopsAtTheLargestCell) {
    const Vector2 screen{720.0f, 1280.0f};
    // Filling the area would take 688 / 2.1, about 328 pixels per unit, or 229 for a 0.7 cell, so
    // the limit of 100 decides.
    const auto f =
        BoardFraming::Fit({2.1f, 2.1f}, 0.7f, 100.0f, {360.0f, 430.0f}, {688.0f, 840.0f}, screen);
    const float cell = OnScreen(f, {0.7f, 0.0f}, screen).x - OnScreen(f, {}, screen).x;
    EXPECT_NEAR(cell, 100.0f, 0.01f);
    EXPECT_NEAR(OnScreen(f, {}, screen).y, 430.0f, 0.01f) << "still centred in its area";
}

TEST(BoardFraming, NothingToFitLeavesTheDefaultView) {
    const auto f = BoardFraming::Fit({0.0f, 0.0f}, 0.7f, 100.0f, {360.0f, 430.0f}, {688.0f, 840.0f},
                                     {720.0f, 1280.0f});
    EXPECT_FLOAT_EQ(f.orthographicSize, 5.0f);
}

}  // namespace
}  // namespace app
