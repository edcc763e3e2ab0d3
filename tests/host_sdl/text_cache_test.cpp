#include "host/sdl/text_cache.hpp"

#include "host/sdl/surface_canvas.hpp"
#include "sdl_test_support.hpp"

#include <gtest/gtest.h>

#include <string>

namespace host::sdl {
namespace {

class TextCacheTest : public testing::SdlTest {
  protected:
    void SetUp() override {
        SdlTest::SetUp();
        std::string error;
        canvas_ = SurfaceCanvas::Create(64, 64, error);
        ASSERT_TRUE(canvas_) << error;
        fonts_ = FindFonts(MATCH3_SOURCE_CONTENT);
        if (fonts_.regular.empty()) GTEST_SKIP() << "no DejaVu font installed";
    }
    void TearDown() override {
        canvas_.reset();
        SdlTest::TearDown();
    }

    std::unique_ptr<SurfaceCanvas> canvas_;
    FontFiles fonts_;
};

// A rolling score makes a text per value: those drawn once go after a while, the one still
// drawn stays and is the same texture.
TEST_F(TextCacheTest, TextsNotDrawnForAWhileAreLetGoAndTheOnesDrawnStay) {
    TextCache cache(canvas_->renderer(), fonts_);
    for (int score = 0; score < 100; ++score) {
        ASSERT_NE(cache.Get(std::to_string(score), 40.0f, true, TextAlign::Center), nullptr);
        cache.NextFrame();
    }
    const TextCache::Rendered* kept = cache.Get("Moves", 20.0f, false, TextAlign::Center);
    ASSERT_NE(kept, nullptr);
    const SDL_Texture* texture = kept->texture;
    EXPECT_EQ(cache.entryCount(), 101u);
    for (std::uint64_t frame = 0; frame < TextCache::kUnusedFrames + 60; ++frame) {
        EXPECT_EQ(cache.Get("Moves", 20.0f, false, TextAlign::Center)->texture, texture);
        cache.NextFrame();
    }
    EXPECT_EQ(cache.entryCount(), 1u) << "only the text still drawn is kept";
    // One that went comes back when it is drawn again.
    EXPECT_NE(cache.Get("42", 40.0f, true, TextAlign::Center), nullptr);
    EXPECT_EQ(cache.entryCount(), 2u);
}

}  // namespace
}  // namespace host::sdl
