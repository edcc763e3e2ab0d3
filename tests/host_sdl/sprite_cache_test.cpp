#include "host/sdl/sprite_cache.hpp"

#include "host/log.hpp"
#include "host/sdl/surface_canvas.hpp"
#include "sdl_test_support.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace host::sdl {
namespace {

using testing::SdlTest;
using testing::SolidSvg;
using testing::TempFolder;

class SpriteCacheTest : public SdlTest {
  protected:
    void SetUp() override {
        SdlTest::SetUp();
        std::string error;
        canvas_ = SurfaceCanvas::Create(64, 64, error);
        ASSERT_TRUE(canvas_) << error;
        folder_.Write("white.svg", SolidSvg("#ffffff", 128));
        folder_.Write("broken.svg", "<svg this is not");
    }
    void TearDown() override {
        canvas_.reset();
        SdlTest::TearDown();
    }

    TempFolder folder_;
    std::unique_ptr<SurfaceCanvas> canvas_;
};

TEST_F(SpriteCacheTest, OneRasterisationPerSizeBucketAndOneTexturePerDrawnSize) {
    SpriteCache cache(canvas_->renderer(), folder_.path());
    SDL_Texture* a = cache.Get("white", 60.0f, 60.0f);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(cache.Get("white", 60.3f, 59.8f), a);  // the same whole pixels
    EXPECT_EQ(cache.Get("white", 60.0f, 60.0f), a);
    int w = 0, h = 0;
    SDL_QueryTexture(a, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, 60);
    EXPECT_EQ(h, 60);
    // A pulse of a few percent: a texture of its own, resampled from the same rasterisation.
    SDL_Texture* pulsed = cache.Get("white", 63.0f, 63.0f);
    EXPECT_NE(pulsed, a);
    EXPECT_EQ(cache.rasterCount(), 1u);
    cache.Get("white", 120.0f, 120.0f);
    EXPECT_EQ(cache.rasterCount(), 2u);
    EXPECT_EQ(cache.textureCount(), 3u);
}

TEST(SpriteCacheBuckets, BucketCoversTheRequestWithinOneStep) {
    int previous = 0;
    for (float px : {1.0f, 4.0f, 4.5f, 10.0f, 33.0f, 64.0f, 65.0f, 100.0f, 700.0f, 4000.0f}) {
        const int bucket = SpriteCache::SizeBucket(px);
        EXPECT_GE(static_cast<float>(bucket), std::min(px, 4096.0f)) << px;
        EXPECT_LE(static_cast<float>(bucket), std::max(4.0f, px * 1.2f) + 1.0f) << px;
        EXPECT_GE(bucket, previous) << px;
        previous = bucket;
    }
    EXPECT_EQ(SpriteCache::SizeBucket(64.0f), 64);
    EXPECT_EQ(SpriteCache::SizeBucket(100000.0f), 4096);
}

TEST_F(SpriteCacheTest, MissingBrokenAndOutsideNamesDrawNothingAndWarnOnce) {
    ScopedMemoryLog log;
    SpriteCache cache(canvas_->renderer(), folder_.path());
    for (const char* name : {"nothing_here", "broken", "../white", ""}) {
        EXPECT_EQ(cache.Get(name, 32.0f, 32.0f), nullptr) << name;
        EXPECT_EQ(cache.Get(name, 32.0f, 32.0f), nullptr) << name;
    }
    EXPECT_EQ(log.entries.size(), 4u);
    EXPECT_TRUE(log.Contains("nothing_here"));
    EXPECT_TRUE(log.Contains("broken.svg"));
}

TEST_F(SpriteCacheTest, NativeSizeIsTheSvgsOwn) {
    folder_.Write("bar.svg",
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"20\" "
                  "viewBox=\"0 0 200 20\"><rect width=\"200\" height=\"20\" fill=\"#fff\"/></svg>");
    SpriteCache cache(canvas_->renderer(), folder_.path());
    float w = 0, h = 0;
    ASSERT_TRUE(cache.NativeSize("bar", w, h));
    EXPECT_FLOAT_EQ(w, 200.0f);
    EXPECT_FLOAT_EQ(h, 20.0f);
    // Drawn stretched, the texture still has the drawn size.
    SDL_Texture* texture = cache.Get("bar", 100.0f, 50.0f);
    ASSERT_NE(texture, nullptr);
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    EXPECT_EQ(tw, 100);
    EXPECT_EQ(th, 50);
    EXPECT_FALSE(cache.NativeSize("nothing_here", w, h));
}

// The size is read off the <svg> tag where that is plain, and otherwise taken from what the
// decoder makes of the file; both must agree with the decoder's own rule.
TEST_F(SpriteCacheTest, NativeSizeFromTheTagOrTheDecoder) {
    struct Case {
        const char* attributes;
        float width, height;
    };
    const Case cases[] = {
        {"width=\"30\" height=\"10\" viewBox=\"0 0 60 20\"", 30.0f, 10.0f},
        {"width=\"30px\" height=\"10px\"", 30.0f, 10.0f},
        {"viewBox=\"0 0 60 20\"", 60.0f, 20.0f},
        {"viewBox=\"0,0,60,20\"", 60.0f, 20.0f},
        // Points are the decoder's to convert (96 per 72).
        {"width=\"24pt\" height=\"12pt\" viewBox=\"0 0 24 12\"", 32.0f, 16.0f},
    };
    for (const Case& c : cases) {
        folder_.Write("sized.svg", std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" ") +
                                       c.attributes +
                                       "><rect width=\"10\" height=\"10\" fill=\"#fff\"/></svg>");
        SpriteCache cache(canvas_->renderer(), folder_.path());
        float w = 0, h = 0;
        ASSERT_TRUE(cache.NativeSize("sized", w, h)) << c.attributes;
        EXPECT_NEAR(w, c.width, 1.0f) << c.attributes;
        EXPECT_NEAR(h, c.height, 1.0f) << c.attributes;
    }
}

TEST_F(SpriteCacheTest, ASoftPictureIsRasterisedSmallAndDrawnAtFullSize) {
    const std::string sharp = SolidSvg("#8090ff", 128);
    std::string soft = sharp;
    soft.insert(soft.find("<svg") + 4, " data-raster-scale=\"0.25\"");
    folder_.Write("sharp.svg", sharp);
    folder_.Write("soft.svg", soft);
    SpriteCache sharpCache(canvas_->renderer(), folder_.path());
    SpriteCache softCache(canvas_->renderer(), folder_.path());
    SDL_Texture* drawnSharp = sharpCache.Get("sharp", 128.0f, 128.0f);
    SDL_Texture* drawnSoft = softCache.Get("soft", 128.0f, 128.0f);
    ASSERT_NE(drawnSharp, nullptr);
    ASSERT_NE(drawnSoft, nullptr);
    int w = 0, h = 0;
    SDL_QueryTexture(drawnSoft, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, 128);
    EXPECT_EQ(h, 128);
    // Solid, it is copied rather than blended, stretched up or not.
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(drawnSoft, &mode);
    EXPECT_EQ(mode, SDL_BLENDMODE_NONE);
    // The same texture, but a sixteenth of the rasterisation behind it.
    const std::size_t texture = 128u * 128u * 4u;
    EXPECT_EQ(sharpCache.bytes(), 2 * texture);
    EXPECT_EQ(softCache.bytes(), texture + texture / 16);
}

TEST_F(SpriteCacheTest, EvictsLeastRecentlyUsedPastTheBudget) {
    // A 128 x 128 picture and its texture are 128 KiB: over budget, but kept while in use.
    SpriteCache cache(canvas_->renderer(), folder_.path(), 70u << 10);
    cache.Get("white", 16.0f, 16.0f);
    cache.NextFrame();
    cache.Get("white", 128.0f, 128.0f);
    EXPECT_GT(cache.bytes(), 70u << 10);
    EXPECT_EQ(cache.textureCount(), 1u);  // only the unused 16-pixel one could go
    cache.NextFrame();
    cache.Get("white", 64.0f, 64.0f);
    EXPECT_LE(cache.bytes(), 70u << 10);
    EXPECT_EQ(cache.textureCount(), 1u);
    EXPECT_NE(cache.Get("white", 64.0f, 64.0f), nullptr);
}

}  // namespace
}  // namespace host::sdl

namespace host::sdl {
namespace {

// What is not drawn for a while goes without waiting for the budget: a large raster as soon
// as its texture is made, a large texture after a short while, small ones much later.
// A clip that grows or pulses a picture asks for a new size every frame: the sizes it only
// passed through go soon, and one picture never holds more than a handful of sizes.
TEST_F(SpriteCacheTest, SizesAClipPassedThroughDoNotPileUp) {
    SpriteCache cache(canvas_->renderer(), folder_.path());
    // Drawn at rest for a while: settled.
    for (std::uint32_t i = 0; i < SpriteCache::kSettledFrames; ++i) {
        cache.NextFrame();
        ASSERT_NE(cache.Get("white", 60.0f, 60.0f), nullptr);
    }
    // A pop sweeps through many sizes, one a frame, and the picture is never drawn at the
    // settled size meanwhile.
    const int sweep = static_cast<int>(SpriteCache::kMostSizes) + 10;
    for (int i = 0; i < sweep; ++i) {
        cache.NextFrame();
        SDL_Texture* now = cache.Get("white", 61.0f + static_cast<float>(i), 61.0f);
        ASSERT_NE(now, nullptr);
        // The texture of this frame is never the one let go.
        EXPECT_EQ(cache.Get("white", 61.0f + static_cast<float>(i), 61.0f), now);
        EXPECT_LE(cache.textureCount(), SpriteCache::kMostSizes);
    }
    // The swept sizes go after a short while; the settled one stays.
    for (std::uint64_t i = 0; i < SpriteCache::kPassingFrames + 8; ++i)
        cache.NextFrame();
    EXPECT_EQ(cache.textureCount(), 1u);
    const std::size_t before = cache.bytes();
    ASSERT_NE(cache.Get("white", 60.0f, 60.0f), nullptr);
    EXPECT_EQ(cache.bytes(), before) << "the settled size was still there";
}

TEST_F(SpriteCacheTest, LetsGoOfPicturesNotDrawnForAWhile) {
    SpriteCache cache(canvas_->renderer(), folder_.path());
    auto frames = [&cache](std::uint64_t n, const std::function<void()>& each) {
        for (std::uint64_t i = 0; i < n; ++i) {
            cache.NextFrame();
            each();
        }
    };
    auto small = [&cache] { ASSERT_NE(cache.Get("white", 60.0f, 60.0f), nullptr); };
    ASSERT_NE(cache.Get("white", 400.0f, 400.0f), nullptr);  // 625 KiB, and its raster more
    small();
    ASSERT_EQ(cache.rasterCount(), 2u);
    frames(SpriteCache::kLargeRasterFrames + 4, [&] {
        small();
        ASSERT_NE(cache.Get("white", 400.0f, 400.0f), nullptr);
    });
    EXPECT_EQ(cache.rasterCount(), 1u);  // the texture stays in use; its raster went
    EXPECT_EQ(cache.textureCount(), 2u);

    frames(SpriteCache::kLargeTextureFrames + 4, small);
    EXPECT_EQ(cache.textureCount(), 1u);
    EXPECT_LT(cache.bytes(), 100u << 10);
    // Drawn again, it is made again.
    EXPECT_NE(cache.Get("white", 400.0f, 400.0f), nullptr);

    // A small picture still in use stays however long; one left unused goes at last.
    ASSERT_NE(cache.Get("white", 30.0f, 30.0f), nullptr);
    frames(SpriteCache::kTextureFrames + 4, small);
    EXPECT_EQ(cache.textureCount(), 1u);
    EXPECT_EQ(cache.rasterCount(), 0u);  // rasters serve new sizes only; none was asked for
    EXPECT_NE(cache.Get("white", 60.0f, 60.0f), nullptr);
}

}  // namespace
}  // namespace host::sdl
