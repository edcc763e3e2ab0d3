#pragma once

#include "grid/level_profile.hpp"
#include "host/component.hpp"
#include "host/weak.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host {
class Animation;
class Node;
class SpriteRenderer;
class TextRenderer;
}  // namespace host

namespace Zarvo {

class ContentAssistant;
class ScoreStarFromMemory;
struct MapChapters;

/// One level's button on the map: its number, a face showing the level's kind of target (or
/// the locked face), the stars its best score earned, and a bounce while it is the level to
/// play next. Made from the content pool's "LevelButton" template; the map finds it under a
/// tap by its collider.
class LevelButton : public host::Component {
  public:
    /// Template name in the content pool, and the name of the button's node.
    static constexpr std::string_view kTemplate = "LevelButton";
    /// The looping clip of the level to play next.
    static constexpr std::string_view kCurrentClip = "Current";

    std::int32_t level = 0;
    host::Weak<ScoreStarFromMemory> stars;
    host::Weak<host::TextRenderer> level_number;
    host::Weak<host::SpriteRenderer> background;
    /// Which face shows which target: entry i of `sprites` for `targets[i]`.
    std::vector<FieldTarget> targets;
    std::vector<std::string> sprites;
    std::string locked_sprite;
    host::Weak<host::Animation> anim;
    /// Shown behind the level to play next.
    host::Weak<host::Node> glow;

    /// The profile's open level: every level up to it may be played.
    static std::int32_t CurrentLevel();

    /// Shows the button for `level` as things stand: number, stars, locked or open, the
    /// bounce on the current level.
    void Initialize();
    bool IsLocked() const { return CurrentLevel() < level; }
    void Lock();
    void Unlock();
    /// The player tapped it: the chapter's board background is chosen, and an open level
    /// opens its start page (or the no-lives page). A locked level does nothing.
    void OnClick();

    void Awake() override;
};

/// Registers "LevelButton", drawn with the faces and star pictures of `table`.
void RegisterMapTemplates(ContentAssistant& content, const MapChapters& table);

}  // namespace Zarvo
