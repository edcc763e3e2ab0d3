#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace host::sdl {

/// The game's pictures as textures. An SVG sprite is rasterised once per size bucket (a
/// geometric series of sizes, so an animation that scales a chip by a few percent rasterises
/// nothing new), and from that picture a texture of exactly the drawn pixel size is made by a
/// cheap resample: drawing then needs no scaling, which SDL's software renderer does slowly.
/// A PNG of the same name serves where no SVG exists. Least recently used pictures go once
/// the cache passes its memory budget.
class SpriteCache {
  public:
    /// `folder` holds `<name>.svg` files (content/sprites/).
    SpriteCache(SDL_Renderer* renderer, std::filesystem::path folder,
                std::size_t budgetBytes = 96u << 20);
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    /// The sprite `name` as a texture of `TexturePixels(width)` x `TexturePixels(height)`
    /// pixels, to be drawn at exactly that size; turned by `quarterTurns` quarter turns
    /// clockwise (width and height then swap places on the screen), as the software renderer
    /// turns pictures slowly. nullptr for a name with no readable picture (warned once per
    /// name).
    SDL_Texture* Get(const std::string& name, float width, float height, int quarterTurns = 0);

    /// The whole pixels a drawing `pixels` long gets (at least 1, at most 4096).
    static int TexturePixels(float pixels);

    /// The sprite's own size in SVG user units (or PNG pixels); false when it has none.
    bool NativeSize(const std::string& name, float& width, float& height);

    /// The long side, in pixels, that a drawing `pixels` long is rasterised at: the next of a
    /// geometric series (four steps per doubling, about 19 % apart), from 4 to 4096.
    static int SizeBucket(float pixels);

    /// Marks the start of a frame; what the current frame used is never evicted. Now and then
    /// it lets go of what has not been used for a while (see kRasterFrames).
    void NextFrame();

    /// Frames a rasterisation is kept unused: a chip's serves the next pulse or pop at a new
    /// size, but a large picture (a backdrop) is drawn at one size, and once its texture is
    /// made its raster is only a second copy of it.
    static constexpr std::uint64_t kRasterFrames = 240;
    static constexpr std::uint64_t kLargeRasterFrames = 4;
    static constexpr std::size_t kLargeRasterBytes = 512u << 10;
    /// Frames a texture is kept unused: the sizes a shrinking or growing chip passed through
    /// come back at its next pop, but not after this long. A large one (a backdrop at a size
    /// a zoom passed through, or of a page left behind) goes sooner.
    static constexpr std::uint64_t kTextureFrames = 3600;
    static constexpr std::uint64_t kLargeTextureFrames = 30;
    /// A size drawn in fewer frames than this was passed through by a clip (a chip growing
    /// in or popping): it serves the pops soon after, and is let go after kPassingFrames, so
    /// a long play does not pile up every size every clip ever passed through.
    static constexpr std::uint32_t kSettledFrames = 30;
    static constexpr std::uint64_t kPassingFrames = 60;
    /// Textures kept of one picture at once (sizes and turns).
    static constexpr std::size_t kMostSizes = 24;
    std::size_t textureCount() const { return textures_.size(); }
    /// SVG rasterisations held (one per name and size bucket).
    std::size_t rasterCount() const { return rasters_.size(); }
    std::size_t bytes() const { return bytes_; }

  private:
    struct Source {
        bool loaded = false;
        bool ok = false;
        bool svg = true;
        std::string data;  ///< file bytes
        float width = 0.0f;
        float height = 0.0f;
        float rasterScale = 1.0f;  ///< of the drawn size, for an SVG of soft light
    };
    struct Raster {
        SDL_Surface* surface = nullptr;
        std::size_t bytes = 0;
        std::uint64_t lastUse = 0;
    };
    struct Entry {
        SDL_Texture* texture = nullptr;
        std::size_t bytes = 0;
        std::uint64_t lastUse = 0;
        std::uint32_t framesUsed = 1;  ///< frames it was drawn in
    };
    using RasterKey = std::pair<std::string, int>;
    using TextureKey = std::pair<std::string, std::array<int, 3>>;  ///< width, height, turns

    Source& Load(const std::string& name);
    SDL_Surface* RasterFor(const std::string& name, Source& source, int width, int height);
    void Evict();
    void KeepFewSizes(const std::string& name);
    void DropUnused();

    SDL_Renderer* renderer_;
    std::filesystem::path folder_;
    std::size_t budget_;
    std::unordered_map<std::string, Source> sources_;
    std::map<RasterKey, Raster> rasters_;
    std::map<TextureKey, Entry> textures_;
    std::size_t bytes_ = 0;
    std::uint64_t frame_ = 1;
};

/// True for a sprite name that stays inside the sprite folder: letters, digits, '_', '-'
/// and '.' (not leading), no separators.
bool IsPlainSpriteName(const std::string& name);

/// Why the sprite cache could not draw a picture with these bytes ("not a readable SVG: ..."),
/// or "" when it can: decoded through the same SDL_image path, at a small size, so the
/// content check needs no window.
std::string SpriteFault(const std::string& data, bool svg);

}  // namespace host::sdl
