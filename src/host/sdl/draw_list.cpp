/*
 * Turns a scene into a flat list of draw commands in output pixels. Gather collects what the
 * active components draw as world-space records and sorts them once; CollectDrawList then runs
 * that sorted list through Project for each camera, with the interface commands placed between two
 * passes over the world. Finally each command is hashed, and the hashes are folded with the output
 * size into one signature. Commands point at the names and texts held by the components, and lines
 * refer to a range in the shared points array, so a command is only meaningful alongside its list
 * and the scene it came from.
 */
#include "host/sdl/draw_list.hpp"

#include "host/clip_area.hpp"
#include "host/node.hpp"
#include "host/scene.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <typeinfo>
#include <unordered_map>

namespace host::sdl {

namespace {

// A drawable before a camera projects it: world values and its place in the stack.
struct Drawable {
    DrawCommand::Kind kind = DrawCommand::Kind::Sprite;
    const Component* source = nullptr;
    // Set only for a particle; it points into the system's own storage, so the record must be used
    // before that storage changes.
    const ParticleSystem::Particle* particle = nullptr;
    int layer = 0;
    int order = 0;
    float z = 0.0f;
    // Creation rank of the component, the last tie-break of the sort. The particles of one system
    // share it.
    std::size_t sequence = 0;
    Vector3 position;
    float rotation = 0.0f;  ///< degrees counter-clockwise
    Vector3 scale;
    Color color;
    bool ornament = false;
    // clipMin and clipMax mean something only while this is set.
    bool clipped = false;
    Vector2 clipMin;  ///< world units
    Vector2 clipMax;
};

// A rectangle of the world that a node's subtree is drawn inside.
struct WorldClip {
    const Node* node = nullptr;
    Vector2 min;
    Vector2 max;
};

// One camera's mapping from world units, y up, to output pixels, y down from the top left corner.
// With a height of 1080 and an orthographicSize of 5, pixelsPerUnit is 108, and a point one unit
// above the camera lands at y = 540 - 108 = 432.
struct View {
    float centerX = 0.0f;
    float centerY = 0.0f;
    float pixelsPerUnit = 1.0f;
    float halfWidth = 0.0f;
    float halfHeight = 0.0f;

    Vector2 ToScreen(float wx, float wy) const {
        return {(wx - centerX) * pixelsPerUnit + halfWidth,
                halfHeight - (wy - centerY) * pixelsPerUnit};
    }
    // Whether a box of half-extent `radius` pixels around screen point p touches the output.
    bool Sees(Vector2 p, float radius) const {
        return p.x + radius >= 0.0f && p.y + radius >= 0.0f && p.x - radius <= 2.0f * halfWidth &&
               p.y - radius <= 2.0f * halfHeight;
    }
    // The output's pixels inside a world rectangle, its edges on the nearest pixel borders;
    // open (infinite) sides stop at the output's edges.
    PixelRect PixelsWithin(Vector2 min, Vector2 max) const {
        // Clamping has to come before the cast, because converting an infinite float to int is
        // undefined. Rounding is to the nearest border, halves upwards: 10.4 gives 10 and 10.5
        // gives 11.
        auto border = [](float v, float limit) {
            v = v > 0.0f ? std::min(v, limit) : 0.0f;  // NaN too goes to 0
            return static_cast<int>(std::floor(v + 0.5f));
        };
        // The y axis flips, so the top left pixel corner comes from min.x with max.y.
        const Vector2 topLeft = ToScreen(min.x, max.y);
        const Vector2 bottomRight = ToScreen(max.x, min.y);
        const int x0 = border(topLeft.x, 2.0f * halfWidth);
        const int y0 = border(topLeft.y, 2.0f * halfHeight);
        const int x1 = border(bottomRight.x, 2.0f * halfWidth);
        const int y1 = border(bottomRight.y, 2.0f * halfHeight);
        // A rectangle whose sides have crossed gets a size of 0 rather than a negative one, and
        // Project drops what it clips.
        return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
};

// Commands keep a pointer to their name, so the default has to be a string object that outlives
// them.
const std::string kParticleSprite = kDefaultParticleSprite;

enum class Drawn : unsigned char { Nothing, Sprite, Text, Line, Particles };

// What a component of this dynamic type draws. Every frame asks it of every component; a
// chain of dynamic casts (each comparing type names) for each of them costs more than the
// rest of collecting the frame, so the answer is kept per type.
Drawn DrawnBy(const Component* c) {
    // Keyed by the address of the type_info. If one type had two such objects, it would only take
    // a second entry with the same answer.
    static std::unordered_map<const std::type_info*, Drawn> known;
    const std::type_info* type = &typeid(*c);
    if (auto it = known.find(type); it != known.end()) return it->second;
    // Classes derived from one of these renderers match too, and the first cast that succeeds
    // decides.
    const Drawn drawn = dynamic_cast<const SpriteRenderer*>(c)   ? Drawn::Sprite
                        : dynamic_cast<const TextRenderer*>(c)   ? Drawn::Text
                        : dynamic_cast<const LineRenderer*>(c)   ? Drawn::Line
                        : dynamic_cast<const ParticleSystem*>(c) ? Drawn::Particles
                                                                 : Drawn::Nothing;
    known.emplace(type, drawn);
    return drawn;
}

// The static casts hold only if `drawn` is what DrawnBy returned for this same component.
Sorting SortingOf(const Component* c, Drawn drawn) {
    switch (drawn) {
        case Drawn::Sprite:
            return static_cast<const SpriteRenderer*>(c)->sorting;
        case Drawn::Text:
            return static_cast<const TextRenderer*>(c)->sorting;
        case Drawn::Line:
            return static_cast<const LineRenderer*>(c)->sorting;
        case Drawn::Particles:
            return static_cast<const ParticleSystem*>(c)->sorting;
        case Drawn::Nothing:
            break;
    }
    return {};
}

// Whether a looping clip posed this node or one above it in the frame just stepped.
bool PosedByLoop(const Node& node, std::uint64_t frame) {
    for (const Node* n = &node; n; n = n->parent()) {
        // The mark is a frame number, so one left from an earlier frame stops matching without
        // being reset.
        if (n->loopPosedFrame == frame) return true;
    }
    return false;
}

// Narrows `d` to every clip area on `node` and above it.
void ClipToAreas(const Node& node, const std::vector<WorldClip>& areas, Drawable& d) {
    for (const Node* n = &node; n; n = n->parent()) {
        for (const WorldClip& area : areas) {
            if (area.node != n) continue;
            // The first area found is copied and later ones are intersected with it. Spans of 0 to
            // 10 and 6 to 14 leave 6 to 10; 0 to 4 and 6 to 9 leave a minimum of 6 above a maximum
            // of 4, which PixelsWithin turns into an empty rectangle.
            if (!d.clipped) {
                d.clipped = true;
                d.clipMin = area.min;
                d.clipMax = area.max;
                continue;
            }
            d.clipMin = {std::max(d.clipMin.x, area.min.x), std::max(d.clipMin.y, area.min.y)};
            d.clipMax = {std::min(d.clipMax.x, area.max.x), std::min(d.clipMax.y, area.max.y)};
        }
    }
}

void Gather(const Scene& scene, std::vector<Drawable>& out) {
    const std::uint64_t frame = scene.time().frameCount;
    // Clip areas are few and short-lived (a chip sliding in): looked up once a frame, and
    // nothing walks the parent chains for them while there are none.
    std::vector<WorldClip> areas;
    for (const ClipArea* area : scene.FindAll<ClipArea>()) {
        // FindAll filters on the node being active and the component not being destroyed; whether
        // the component itself is enabled has to be asked here, as it is for the drawers below.
        if (area->enabled()) areas.push_back({&area->node(), area->min, area->max});
    }
    // Only the kinds that draw are walked, not every component of the scene; the creation
    // rank keeps equals in the order they were made.
    std::vector<const Component*> drawers;
    for (const SpriteRenderer* c : scene.FindAll<SpriteRenderer>())
        drawers.push_back(c);
    for (const TextRenderer* c : scene.FindAll<TextRenderer>())
        drawers.push_back(c);
    for (const LineRenderer* c : scene.FindAll<LineRenderer>())
        drawers.push_back(c);
    for (const ParticleSystem* c : scene.FindAll<ParticleSystem>())
        drawers.push_back(c);
    for (const Component* c : drawers) {
        if (!c->enabled()) continue;
        // The four lists were joined kind by kind, so a position in `drawers` does not give the
        // creation order across kinds.
        const std::size_t sequence = c->creationRank();
        const Drawn drawn = DrawnBy(c);
        DrawCommand::Kind kind;
        Color color;
        if (drawn == Drawn::Sprite) {
            auto* s = static_cast<const SpriteRenderer*>(c);
            if (s->sprite.empty()) continue;
            kind = DrawCommand::Kind::Sprite;
            color = s->color;
        } else if (drawn == Drawn::Text) {
            auto* t = static_cast<const TextRenderer*>(c);
            if (t->text.empty()) continue;
            kind = DrawCommand::Kind::Text;
            color = t->color;
        } else if (drawn == Drawn::Line) {
            auto* l = static_cast<const LineRenderer*>(c);
            if (l->points.size() < 2) continue;
            kind = DrawCommand::Kind::Line;
            color = l->color;
        } else if (drawn == Drawn::Particles) {
            auto* p = static_cast<const ParticleSystem*>(c);
            if (p->particles().empty()) continue;
            kind = DrawCommand::Kind::Sprite;
            color = p->color;
        } else {
            continue;
        }
        const Node& node = c->node();
        color = node.worldTint() * color;
        if (color.a <= 0.0f) continue;
        const Sorting sorting = SortingOf(c, drawn);
        Drawable d;
        d.kind = kind;
        d.source = c;
        // An index lets the sort and the split around the interface compare integers.
        d.layer = SortingLayerIndex(sorting.layer);
        d.order = sorting.order;
        d.sequence = sequence;
        d.position = node.position();
        d.z = d.position.z;
        d.rotation = node.rotation();
        d.scale = node.lossyScale();
        d.color = color;
        // Frame 0 never counts as posed, whatever loopPosedFrame holds.
        d.ornament = frame != 0 && PosedByLoop(node, frame);
        if (!areas.empty()) ClipToAreas(node, areas, d);
        if (drawn == Drawn::Particles) {
            auto* p = static_cast<const ParticleSystem*>(c);
            // Particles live in world space; each fades out over its life.
            for (const auto& particle : p->particles()) {
                // The copy keeps the system's layer, order, z and sequence, so a particle sorts by
                // the depth of the node and not by its own position.
                Drawable pd = d;
                pd.particle = &particle;
                pd.ornament = false;  // particles move on their own
                pd.position = particle.position;
                pd.rotation = particle.rotation;
                // At age 0.5 of a lifetime of 2, life is 0.25 and alpha is scaled by 0.75. A
                // lifetime of 0 counts as fully lived, which avoids the division and leaves the
                // particle out.
                const float life =
                    particle.lifetime > 0.0f ? particle.age / particle.lifetime : 1.0f;
                pd.color.a *= std::clamp(1.0f - life, 0.0f, 1.0f);
                if (pd.color.a > 0.0f) out.push_back(pd);
            }
        } else {
            out.push_back(d);
        }
    }
    // Later entries cover earlier ones. Within a layer and order the larger z goes first, so z 2
    // is drawn over z 5. Particles of one system tie on every key, and the stable sort keeps them
    // in storage order.
    std::stable_sort(out.begin(), out.end(), [](const Drawable& a, const Drawable& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z;
        return a.sequence < b.sequence;
    });
}

// Fills `cmd` for one camera and returns false if it should not be drawn. The caller reuses the
// same `cmd`, so it is reset first; otherwise a flag or clip from the previous drawable would
// carry over.
bool Project(const Drawable& d, const View& view, DrawList& list, DrawCommand& cmd) {
    cmd = DrawCommand{};
    if (d.clipped) {
        cmd.clipped = true;
        cmd.clip = view.PixelsWithin(d.clipMin, d.clipMax);
        if (cmd.clip.empty()) return false;
    }
    cmd.kind = d.kind;
    cmd.color = d.color;
    const Vector2 at = view.ToScreen(d.position.x, d.position.y);
    cmd.x = at.x;
    cmd.y = at.y;
    // Rotation is counter-clockwise with y up; with y down the same turn has the opposite sign.
    cmd.angle = -d.rotation;
    cmd.ornament = d.ornament;
    const float ppu = view.pixelsPerUnit;
    if (d.particle) {
        auto* system = static_cast<const ParticleSystem*>(d.source);
        cmd.name = system->sprite.empty() ? &kParticleSprite : &system->sprite;
        cmd.width = cmd.height = d.particle->size * ppu;
        // Passing the full width as the radius covers a turned square, whose corners reach only
        // about 0.71 of the width from its centre.
        return cmd.width >= 0.5f && view.Sees(at, cmd.width);
    }
    switch (d.kind) {
        case DrawCommand::Kind::Sprite: {
            auto* s = static_cast<const SpriteRenderer*>(d.source);
            cmd.name = &s->sprite;
            // A negative scale mirrors the sprite, so the size takes the absolute value and the
            // sign goes into the flips.
            cmd.width = std::abs(s->size.x * d.scale.x) * ppu;
            cmd.height = std::abs(s->size.y * d.scale.y) * ppu;
            // Two mirrorings cancel out: a negative x scale on a sprite that already has flipX set
            // gives an unflipped command.
            cmd.flipX = (d.scale.x < 0.0f) != s->flipX;
            cmd.flipY = d.scale.y < 0.0f;
            if (cmd.width < 0.5f || cmd.height < 0.5f) return false;
            // The corners of a box lie at most 0.71 times its longer side from its centre, so 0.75
            // covers any rotation. A 100 by 100 sprite reaches 70.7 pixels and is tested with 75.
            return view.Sees(at, 0.75f * std::max(cmd.width, cmd.height));
        }
        case DrawCommand::Kind::Text: {
            auto* t = static_cast<const TextRenderer*>(d.source);
            cmd.name = &t->text;
            // The test below allows 64 text heights above and below the output, so text 20 pixels
            // high is kept up to 1280 pixels outside. Nothing is culled sideways.
            cmd.height = std::abs(t->height * d.scale.y) * ppu;
            cmd.bold = t->bold;
            cmd.align = t->align;
            // Width is unknown until the text is laid out; only cull what is far outside.
            return cmd.height >= 1.0f && at.y + 64.0f * cmd.height >= 0.0f &&
                   at.y - 64.0f * cmd.height <= 2.0f * view.halfHeight;
        }
        case DrawCommand::Kind::Line: {
            auto* l = static_cast<const LineRenderer*>(d.source);
            // Line points are taken as world coordinates, and neither the node's position nor its
            // scale is applied to them or to the width.
            cmd.width = l->width * ppu;
            // An index rather than a pointer, since the points array may move as later lines are
            // appended.
            cmd.firstPoint = static_cast<std::uint32_t>(list.points.size());
            for (const Vector3& p : l->points)
                list.points.push_back(view.ToScreen(p.x, p.y));
            cmd.pointCount = static_cast<std::uint32_t>(l->points.size());
            // Only the width is tested; a line that lies outside the output is still emitted.
            return cmd.width >= 0.25f;
        }
        // Gather never produces these kinds; camera backgrounds are pushed as Fill commands
        // directly by CollectDrawList.
        case DrawCommand::Kind::Fill:
        case DrawCommand::Kind::Rect:
            break;
    }
    return false;
}

// A 64-bit mix over the bytes that decide what a command looks like, eight at a time: it is
// run over every command of every frame.
struct Hasher {
    std::uint64_t value = 1469598103934665603ull;
    void Word(std::uint64_t w) {
        value ^= w + 0x9e3779b97f4a7c15ull + (value << 6) + (value >> 2);
        value *= 0xff51afd7ed558ccdull;
        value ^= value >> 33;
    }
    void Bytes(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        std::size_t i = 0;
        for (; i + 8 <= size; i += 8) {
            std::uint64_t w;
            // Copying avoids reading a 64-bit word from an address that may not be aligned for it.
            std::memcpy(&w, bytes + i, 8);
            Word(w);
        }
        if (i < size) {
            std::uint64_t w = 0;
            std::memcpy(&w, bytes + i, size - i);
            // The tail has at most seven bytes and the rest of the word is zero. Mixing in its
            // length tells a tail of one byte from the same byte followed by a zero.
            Word(w ^ (static_cast<std::uint64_t>(size - i) << 56));
        }
    }
    template <class T>
    void Value(const T& v) {
        // Hashes the raw bytes of the object, so T must have no padding, or equal values could
        // hash differently.
        Bytes(&v, sizeof v);
    }
};

void HashCommand(Hasher& h, const DrawCommand& c, const DrawList& list) {
    h.Value(c.kind);
    // The characters are hashed, not the pointer: a text edited in place changes the hash, while
    // equal text stored elsewhere does not.
    if (c.name) h.Bytes(c.name->data(), c.name->size());
    // Gathering the fields into arrays keeps any padding inside DrawCommand out of the hash.
    const float numbers[] = {c.x,       c.y,       c.width,   c.height, c.angle,
                             c.color.r, c.color.g, c.color.b, c.color.a};
    h.Bytes(numbers, sizeof numbers);
    const float box[] = {c.boxWidth, c.boxHeight, c.wrapWidth};
    h.Bytes(box, sizeof box);
    const unsigned char flags[] = {c.flipX,          c.flipY,
                                   c.bold,           static_cast<unsigned char>(c.align),
                                   c.preserveAspect, static_cast<unsigned char>(c.valign),
                                   c.shrinkToFit};
    h.Bytes(flags, sizeof flags);
    if (c.clipped) {
        const int clip[] = {c.clip.x, c.clip.y, c.clip.width, c.clip.height};
        h.Bytes(clip, sizeof clip);
    }
    // The points themselves are hashed and firstPoint is not, so a line keeps its hash when other
    // lines shift its place in the array.
    for (std::uint32_t i = 0; i < c.pointCount; ++i)
        h.Value(list.points[c.firstPoint + i]);
}

}  // namespace

// Width and height are left alone; CollectDrawList sets them right after.
void DrawList::Clear() {
    commands.clear();
    points.clear();
    hashes.clear();
    signature = 0;
}

void CollectDrawList(const Scene& scene, int width, int height, DrawList& out) {
    out.Clear();
    out.width = width;
    out.height = height;
    // Without an output area the list stays empty and its signature stays 0.
    if (width <= 0 || height <= 0) return;

    std::vector<Camera*> cameras;
    for (Camera* camera : scene.FindAll<Camera>()) {
        // The size must be positive because pixelsPerUnit is later divided by it.
        if (camera->enabled() && camera->orthographicSize > 0.0f) cameras.push_back(camera);
    }
    // Cameras of lower depth draw first and so end up underneath; those of equal depth keep their
    // creation order.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

    std::vector<Drawable> drawables;
    // With no usable camera the world is skipped, but the interface is still collected below.
    if (!cameras.empty()) Gather(scene, drawables);

    // The world under the interface, then the interface, then what the world draws over it.
    const int over = SortingLayerIndex("UI");
    const auto views = [&](bool overInterface) {
        for (const Camera* camera : cameras) {
            // Backgrounds belong to the first pass only, since filling in the second would paint
            // over the interface. A camera with a background alpha of 0 leaves what earlier
            // cameras drew in place.
            if (!overInterface && camera->background.a > 0.0f) {
                DrawCommand fill;
                fill.kind = DrawCommand::Kind::Fill;
                fill.color = camera->background;
                out.commands.push_back(fill);
            }
            const Vector3 c = camera->node().position();
            View view;
            view.centerX = c.x;
            view.centerY = c.y;
            view.pixelsPerUnit = static_cast<float>(height) / (2.0f * camera->orthographicSize);
            view.halfWidth = static_cast<float>(width) * 0.5f;
            view.halfHeight = static_cast<float>(height) * 0.5f;
            DrawCommand cmd;
            for (const Drawable& d : drawables) {
                // The first pass takes every layer except the "UI" one, the second only that
                // layer.
                if ((d.layer == over) != overInterface || !camera->Shows(d.layer)) continue;
                if (Project(d, view, out, cmd)) out.commands.push_back(cmd);
            }
        }
    };
    views(false);
    CollectInterface(scene, out);
    views(true);

    // Starting with the size makes the signature differ between outputs even for an empty list.
    // Each command gets its own fresh hasher, so its hash does not depend on its neighbours, while
    // the signature also depends on their order.
    Hasher h;
    h.Value(width);
    h.Value(height);
    for (const DrawCommand& cmd : out.commands) {
        Hasher one;
        HashCommand(one, cmd, out);
        out.hashes.push_back(one.value);
        h.Value(one.value);
    }
    out.signature = h.value;
}

}  // namespace host::sdl
