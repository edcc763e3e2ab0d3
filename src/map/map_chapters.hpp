#pragma once

#include "board/content_fault.hpp"
#include "grid/level_profile.hpp"
#include "host/math.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace host {
class Resources;
}

namespace Zarvo {

/// A picture placed on a chapter of the map.
struct MapScenery {
    std::string sprite;
    host::Vector2 position;  ///< centre, design pixels from the chapter's bottom centre
    host::Vector2 size;      ///< design pixels
    bool flip = false;
    /// The chapter's name is written on it (a signpost).
    bool sign = false;
};

/// One chapter of the map as authored: its look and the anchors of its level buttons, in
/// design pixels with the origin at the middle of its bottom edge and y up.
struct MapChapter {
    std::string name;
    /// Phrase key of the name the player reads.
    std::string title;
    float height = 0.0f;
    /// Repeated upwards from the bottom edge, one square tile of the map's width each.
    std::string ground;
    /// Behind the board of this chapter's levels.
    std::string board;
    /// Stamped along the path through the buttons.
    std::string path;
    /// One per level, in level order.
    std::vector<host::Vector2> buttons;
    std::vector<MapScenery> scenery;
};

/// The checks the map's file gets besides its own shape: whether a sprite exists, and how
/// many levels the game has (every level needs a button, and no chapter may be left without
/// a level). Either left empty (or -1): not checked.
struct MapChapterChecks {
    std::function<bool(std::string_view)> hasSprite;
    int levelCount = -1;
};

/// The level map's designer data, content/map/chapters.json: the map's width, its drag and
/// spawn tuning, the button faces (one per kind of target, and the locked one), the star
/// pictures and the chapters bottom to top. Adding a chapter is adding an entry here and its
/// pictures.
struct MapChapters {
    static constexpr std::string_view kPath = "map/chapters.json";

    float mapSize = 1024.0f;
    float friction = 10.0f;
    float spawnOffset = 0.1f;
    /// The `targets` and `sprites` of the buttons: the face of each kind of target, in the
    /// targets' order.
    std::vector<std::pair<FieldTarget, std::string>> faces;
    std::string locked;
    /// One, two and three stars.
    std::array<std::string, 3> stars;
    std::vector<MapChapter> chapters;

    /// For each chapter, the number of levels in the chapters before it (0, 4, 8 ...): the
    /// buttons of chapter i are levels FirstLevels()[i] + 1 onwards.
    std::vector<std::int32_t> FirstLevels() const;

    /// Reads `text`. With any fault the table has no chapters: the map shows nothing rather
    /// than levels in the wrong places.
    static MapChapters Parse(std::string_view text, std::vector<ContentFault>& faults,
                             const MapChapterChecks& checks = {});
    /// Reads the file from `content`, its faults added to `faults` (a missing file is one).
    static MapChapters Load(const host::Resources& content, std::vector<ContentFault>& faults,
                            const MapChapterChecks& checks = {});
};

}  // namespace Zarvo
