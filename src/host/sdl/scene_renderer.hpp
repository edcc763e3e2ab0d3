#pragma once

#include "host/math.hpp"
#include "host/sdl/draw_list.hpp"
#include "host/sdl/text_cache.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace host {
class Scene;
}

namespace host::sdl {

class SpriteCache;
class TextCache;
class TurnCache;

/// Draws a scene through SDL: the draw list of CollectDrawList, with sprites rasterised from
/// `spritesFolder` and texts set in `fonts`.
class SceneRenderer {
  public:
    SceneRenderer(SDL_Renderer* renderer, const std::filesystem::path& spritesFolder,
                  const FontFiles& fonts);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    SpriteCache& sprites() { return *sprites_; }
    TextCache& texts() { return *texts_; }
    TurnCache& turns() { return *turns_; }
    /// Drops every texture (the renderer lost them) and draws the next frame in full.
    void Reset();

    /// Collects the scene's frame for a `width` x `height` output and draws it unless it looks
    /// exactly like the last frame drawn (`force`: draw anyway, e.g. after the window was
    /// exposed). True when it drew, so the caller presents.
    bool Draw(const Scene& scene, int width, int height, bool force = false);

    /// Clears the output and draws `list`; with `clip`, only inside that part of the output.
    void Render(const DrawList& list, const PixelRect* clip = nullptr);

    const DrawList& lastList() const { return list_; }

    /// Redraw only where the commands changed since the last frame drawn. Needs an output
    /// that keeps its pixels from frame to frame (the software renderer, drawing into a window
    /// surface or a SurfaceCanvas); off, every frame is drawn whole.
    bool partialRedraw = false;
    /// The parts of the output the last drawn frame changed (the whole output when it was
    /// drawn whole), for presenting only those.
    const std::vector<PixelRect>& changed() const { return changed_; }
    /// The last drawn frame was drawn whole.
    bool drewWhole() const { return drewWhole_; }

    /// A frame whose only changes are ornaments (DrawCommand::ornament) is drawn only when
    /// this many Draw calls have passed since the last frame drawn, e.g. 2: a hint wobbling
    /// on a still board is shown at half the stepping rate. 1: every change is drawn.
    int ornamentInterval = 1;
    /// The last Draw held back a frame that changed only in its ornaments: a later call will
    /// draw it.
    bool heldOrnaments() const { return heldOrnaments_; }
    /// The last frame drawn changed only in its ornaments, and the next Draw would hold back
    /// another such frame: a caller that knows nothing else happened (no input, nothing
    /// created or removed) may call HoldOrnaments instead of Draw and save collecting a frame
    /// that is not going to be shown. What else moved in it shows a frame later.
    bool WouldHoldOrnaments() const {
        return drewOnlyOrnaments_ && callsSinceDraw_ + 1 < ornamentInterval;
    }
    /// Counts as a Draw call that held back an ornaments-only frame.
    void HoldOrnaments() {
        ++callsSinceDraw_;
        heldOrnaments_ = true;
    }

    /// What shows where no camera clears and nothing is drawn.
    Color clearColor{0.08f, 0.10f, 0.18f, 1.0f};
    /// Sprite stretched across lightning lines: bright in the middle, fading to its edges.
    /// Without it lines are drawn as flat strips.
    std::string lineSprite = "lightning_glow";

  private:
    SDL_Texture* SpriteTexture(const DrawCommand& c);
    void DrawSprite(const DrawCommand& c);
    void DrawText(const DrawCommand& c);
    /// The line height a text command is drawn at: its own, or less where it must shrink to
    /// fit its box.
    float TextHeight(const DrawCommand& c);
    void DrawLine(const DrawCommand& c, const DrawList& list);
    void DrawStrip(const DrawList& list, const DrawCommand& c, float width, Color color,
                   bool additive);

    /// The pixels a command may touch: its reach, cut to its clip.
    /// The last command that hides all of `region`, if any: nothing before it shows there.
    std::optional<std::size_t> LastHiding(const DrawList& list, const PixelRect& region);
    bool Hides(const DrawCommand& c, const PixelRect& region);
    PixelRect Footprint(const DrawCommand& c, const DrawList& list);
    PixelRect Reach(const DrawCommand& c, const DrawList& list);
    bool FindChanges(const DrawList& list);
    bool OnlyOrnamentsChanged(const DrawList& list) const;

    SDL_Renderer* renderer_;
    std::filesystem::path spritesFolder_;
    FontFiles fonts_;
    std::unique_ptr<SpriteCache> sprites_;
    std::unique_ptr<TextCache> texts_;
    std::unique_ptr<TurnCache> turns_;
    DrawList list_;
    std::uint64_t drawnSignature_ = 0;
    int drawnWidth_ = 0;
    int drawnHeight_ = 0;
    bool drawnOnce_ = false;
    // What the frame on the output was drawn from: per command its fingerprint and the
    // pixels it may touch.
    std::vector<std::uint64_t> drawnHashes_;
    std::vector<PixelRect> drawnFootprints_;
    std::vector<PixelRect> footprints_;
    std::vector<PixelRect> changed_;
    bool drewWhole_ = true;
    std::vector<unsigned char> drawnOrnaments_;
    int callsSinceDraw_ = 0;
    bool drewOnlyOrnaments_ = false;
    bool heldOrnaments_ = false;
};

}  // namespace host::sdl
