/*
 * Turns JSON text into a checked MapChapters table, adding to the caller's fault list every
 * problem it meets instead of stopping at the first. Load fetches the text and hands it to Parse,
 * which reads the map-wide settings first and then each chapter through ReadChapter, ReadScenery
 * and the small helpers. All of them share one JsonReader, and a helper returns an empty optional
 * when its value cannot be used. Parse compares the length of the fault list before and after, and
 * that difference decides whether the chapters are kept. CheckLevels runs last, because it needs
 * the complete chapter list.
 */
#include "map/map_chapters.hpp"

#include "board/json_reader.hpp"
#include "host/resources.hpp"

#include <algorithm>
#include <string>

namespace Zarvo {

namespace {

// Design pixels: far beyond any map a phone could scroll, small enough for float sums.
constexpr float kFar = 1.0e6f;

using Json = nlohmann::json;

// A sprite named at `pointer`, checked against the pictures there are.
std::optional<std::string> Sprite(JsonReader& reader, const Json& object, const std::string& at,
                                  std::string_view key, const MapChapterChecks& checks) {
    std::optional<std::string> name = reader.String(object, at, key);
    if (!name) {
        // Adds the "missing" fault only when the key is absent; a key that is present but gave no
        // string must not be reported as missing.
        if (!object.contains(key)) reader.Fault(at, "\"" + std::string(key) + "\" is missing");
        return name;
    }
    // An empty or unknown name is still returned after its fault. The caller carries on and can
    // find further problems, while the longer fault list makes Parse drop the chapters in the end.
    if (name->empty()) {
        reader.Fault(JsonReader::Child(at, key), "an empty sprite name");
    } else if (checks.hasSprite && !checks.hasSprite(*name)) {
        reader.Fault(JsonReader::Child(at, key), "no sprite \"" + *name + "\" in sprites/");
    }
    return name;
}

// Reads a number that has no default. Parse calls reader.Number directly for its optional
// settings, where an absent key keeps the default; here absence is a fault of its own, placed on
// the enclosing object because the key has no location.
std::optional<float> Required(JsonReader& reader, const Json& object, const std::string& at,
                              std::string_view key, float min, float max) {
    if (!object.contains(key)) {
        reader.Fault(at, "\"" + std::string(key) + "\" is missing");
        return std::nullopt;
    }
    return reader.Number(object, at, key, min, max);
}

void ReadFaces(JsonReader& reader, const Json& root, MapChapters& table,
               const MapChapterChecks& checks) {
    const auto faces = root.find("faces");
    if (faces == root.end() || !faces->is_object()) {
        reader.Fault(faces == root.end() ? "" : "/faces",
                     "\"faces\" must name the button face of each kind of target");
        return;
    }
    for (auto it = faces->begin(); it != faces->end(); ++it) {
        const std::optional<FieldTarget> target = ParseFieldTarget(it.key());
        if (!target) {
            reader.Fault(JsonReader::Child("/faces", it.key()),
                         "\"" + it.key() + "\" is not a kind of target");
            continue;
        }
        if (auto sprite = Sprite(reader, *faces, "/faces", it.key(), checks))
            table.faces.emplace_back(*target, *sprite);
    }
    // Also reached when entries were present but none gave a face, so this fault can follow the
    // ones for the individual entries.
    if (table.faces.empty()) reader.Fault("/faces", "no button face");
    // In the order of the targets, so a level whose target has no face of its own shows the
    // first: the plain score level's, when there is one.
    std::stable_sort(table.faces.begin(), table.faces.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

std::optional<MapScenery> ReadScenery(JsonReader& reader, const Json& item, const std::string& at,
                                      float height, const MapChapterChecks& checks) {
    if (!reader.ExpectObject(item, at, "a piece of scenery")) return std::nullopt;
    reader.UnknownKeys(item, at, {"sprite", "x", "y", "width", "height", "flip", "sign"});
    MapScenery scenery;
    // Every field is read before any is tested, so one pass over a piece of scenery reports all
    // its problems. Returning at the first failure would hide the rest.
    const auto sprite = Sprite(reader, item, at, "sprite", checks);
    const auto x = Required(reader, item, at, "x", -kFar, kFar);
    // The upper limit grows with the chapter's height, because y is measured from the chapter's
    // bottom edge. Scenery may therefore stick out past its chapter on any side, which buttons may
    // not.
    const auto y = Required(reader, item, at, "y", -kFar, height + kFar);
    const auto w = Required(reader, item, at, "width", 1.0f, kFar);
    const auto h = Required(reader, item, at, "height", 1.0f, kFar);
    const auto flip = reader.Bool(item, at, "flip");
    const auto sign = reader.Bool(item, at, "sign");
    if (!sprite || !x || !y || !w || !h) return std::nullopt;
    scenery.sprite = *sprite;
    scenery.position = {*x, *y};
    scenery.size = {*w, *h};
    scenery.flip = flip.value_or(false);
    scenery.sign = sign.value_or(false);
    return scenery;
}

std::optional<MapChapter> ReadChapter(JsonReader& reader, const Json& entry, const std::string& at,
                                      float halfWidth, const MapChapterChecks& checks) {
    if (!reader.ExpectObject(entry, at, "a chapter")) return std::nullopt;
    reader.UnknownKeys(
        entry, at, {"name", "title", "height", "ground", "board", "path", "buttons", "scenery"});
    MapChapter chapter;
    // Cleared by any failure below, while reading goes on so that the remaining fields are checked
    // too. The chapter is returned only if it is still true at the end.
    bool ok = true;
    if (auto name = reader.String(entry, at, "name"); name && !name->empty()) {
        chapter.name = *name;
    } else {
        reader.Fault(at, "a chapter needs a \"name\"");
        ok = false;
    }
    if (auto title = reader.String(entry, at, "title"); title && !title->empty()) {
        chapter.title = *title;
    } else {
        reader.Fault(at, "a chapter needs a \"title\" (the phrase key of its name)");
        ok = false;
    }
    // Must come before the buttons and the scenery, whose y limits use chapter.height.
    if (auto h = Required(reader, entry, at, "height", 100.0f, kFar)) {
        chapter.height = *h;
    } else {
        ok = false;
    }
    // Pairs each key with the address of the member it fills, so the three required pictures share
    // one check. The first element spells out std::pair because the list's element type is deduced
    // from it; the others are bare braces.
    for (auto [key, field] : {std::pair{"ground", &chapter.ground},
                              {"board", &chapter.board},
                              {"path", &chapter.path}}) {
        if (auto sprite = Sprite(reader, entry, at, key, checks)) {
            *field = *sprite;
        } else {
            ok = false;
        }
    }

    const std::string buttonsAt = JsonReader::Child(at, "buttons");
    const auto buttons = entry.find("buttons");
    if (buttons == entry.end() || !buttons->is_array() || buttons->empty()) {
        reader.Fault(buttons == entry.end() ? at : buttonsAt,
                     "\"buttons\" must list the [x, y] of each level button, at least one");
        ok = false;
    } else {
        for (std::size_t i = 0; i < buttons->size(); ++i) {
            const Json& pair = (*buttons)[i];
            const std::string where = JsonReader::Child(buttonsAt, i);
            // The size is tested before pair[0] and pair[1] are read, so a short array never gets
            // indexed past its end.
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number() ||
                !pair[1].is_number()) {
                reader.Fault(where, "a button is [x, y], two numbers");
                ok = false;
                continue;
            }
            const host::Vector2 p{pair[0].get<float>(), pair[1].get<float>()};
            // The edges count as inside. With a map 1024 wide, halfWidth is 512: x = 512 is
            // accepted and x = 600 is a fault.
            if (p.x < -halfWidth || p.x > halfWidth || p.y < 0.0f || p.y > chapter.height) {
                reader.Fault(where,
                             "a button outside its chapter (x within the map's width, y "
                             "from 0 to the chapter's height)");
                // A rejected button fails the whole chapter. Levels are numbered by position in
                // this list, so keeping the chapter without it would move every later level one
                // button down.
                ok = false;
                continue;
            }
            chapter.buttons.push_back(p);
        }
    }

    const auto scenery = entry.find("scenery");
    // Scenery is optional: without the key the list stays empty and the chapter is still good.
    if (scenery != entry.end()) {
        const std::string sceneryAt = JsonReader::Child(at, "scenery");
        if (!scenery->is_array()) {
            reader.Fault(sceneryAt, "\"scenery\" must be a list");
            ok = false;
        } else {
            for (std::size_t i = 0; i < scenery->size(); ++i) {
                auto item = ReadScenery(reader, (*scenery)[i], JsonReader::Child(sceneryAt, i),
                                        chapter.height, checks);
                if (item) {
                    chapter.scenery.push_back(std::move(*item));
                } else {
                    ok = false;
                }
            }
        }
    }
    if (!ok) return std::nullopt;
    return chapter;
}

// Every level has a button, and every chapter at least one level: a chapter of buttons for
// levels that do not exist is an empty landscape the player scrolls through for nothing.
void CheckLevels(JsonReader& reader, const MapChapters& table, int levelCount) {
    // Number, counted from 1, of the first level in the current chapter. With 4, 4 and 3 buttons
    // it is 1, 5 and 9, and 12 after the loop.
    int first = 1;
    for (std::size_t i = 0; i < table.chapters.size(); ++i) {
        const MapChapter& chapter = table.chapters[i];
        const int count = static_cast<int>(chapter.buttons.size());
        // Only a chapter whose first button is already past the last level is a fault. With 4, 4
        // and 3 buttons, 8 levels fault the third chapter (9 to 11), but 10 levels do not, since
        // levels 9 and 10 are in it.
        if (first > levelCount) {
            reader.Fault(JsonReader::Child(JsonReader::Child("/chapters", i), "buttons"),
                         "chapter \"" + chapter.name + "\" has buttons for levels " +
                             std::to_string(first) + " to " + std::to_string(first + count - 1) +
                             ", but there are only " + std::to_string(levelCount) + " levels");
        }
        first += count;
    }
    // first - 1 is now the total number of buttons. With 11 buttons and 14 levels, the fault names
    // levels 12 to 14.
    if (first - 1 < levelCount) {
        reader.Fault("/chapters", "levels " + std::to_string(first) + " to " +
                                      std::to_string(levelCount) +
                                      " have no button on the map: add buttons to a chapter");
    }
}

}  // namespace

// A running sum taken before each chapter's own buttons are added: 4, 4 and 3 buttons give 0, 4,
// 8. The result has one entry per chapter and is empty when there are no chapters.
std::vector<std::int32_t> MapChapters::FirstLevels() const {
    std::vector<std::int32_t> before;
    std::int32_t count = 0;
    for (const MapChapter& chapter : chapters) {
        before.push_back(count);
        count += static_cast<std::int32_t>(chapter.buttons.size());
    }
    return before;
}

MapChapters MapChapters::Parse(std::string_view text, std::vector<ContentFault>& faults,
                               const MapChapterChecks& checks) {
    MapChapters table;
    JsonReader reader(text, std::string(kPath), faults);
    if (!reader.ok() || !reader.ExpectObject(reader.root(), "", "the level map")) return table;
    // The caller's list may already hold faults from elsewhere, so success is judged by growth
    // from this point and not by the list being empty.
    const std::size_t before = faults.size();
    const Json& root = reader.root();
    reader.UnknownKeys(
        root, "", {"mapSize", "friction", "spawnOffset", "faces", "locked", "stars", "chapters"});
    // Read before the chapters, because half of this width limits the x of their buttons. An
    // absent key leaves the default from the struct.
    if (auto v = reader.Number(root, "", "mapSize", 100.0f, 100000.0f)) table.mapSize = *v;
    if (auto v = reader.Number(root, "", "friction", 0.0f, 10000.0f)) table.friction = *v;
    if (auto v = reader.Number(root, "", "spawnOffset", 0.0f, 2.0f)) table.spawnOffset = *v;
    ReadFaces(reader, root, table, checks);
    if (auto locked = Sprite(reader, root, "", "locked", checks)) table.locked = *locked;
    if (auto stars = reader.Strings(root, "", "stars"); stars && stars->size() == 3) {
        for (std::size_t i = 0; i < 3; ++i) {
            table.stars[i] = (*stars)[i];
            if (checks.hasSprite && !checks.hasSprite((*stars)[i]))
                reader.Fault(JsonReader::Child("/stars", i),
                             "no sprite \"" + (*stars)[i] + "\" in sprites/");
        }
    } else if (!root.contains("stars") || stars) {
        // (A list of something other than names has its fault from the reader already.)
        reader.Fault(root.contains("stars") ? "/stars" : "",
                     "\"stars\" must name the pictures of one, two and three stars");
    }

    const auto chapters = root.find("chapters");
    if (chapters == root.end() || !chapters->is_array() || chapters->empty()) {
        reader.Fault(chapters == root.end() ? "" : "/chapters",
                     "\"chapters\" must list the map's chapters, bottom first");
        // Returns a fresh table, so the settings read so far go back to their defaults. The clear
        // at the end of Parse drops only the chapters and keeps those settings.
        return {};
    }
    std::vector<MapChapter> read;
    for (std::size_t i = 0; i < chapters->size(); ++i) {
        const std::string at = JsonReader::Child("/chapters", i);
        auto chapter = ReadChapter(reader, (*chapters)[i], at, table.mapSize * 0.5f, checks);
        // A failed chapter is skipped so that the later ones are still checked. Locations use the
        // index in the file, so they stay right although `read` is then shorter.
        if (!chapter) continue;
        for (const MapChapter& other : read) {
            if (other.name == chapter->name)
                reader.Fault(JsonReader::Child(at, "name"),
                             "a second chapter named \"" + chapter->name + "\"");
        }
        read.push_back(std::move(*chapter));
    }
    table.chapters = std::move(read);
    // Runs only on a table with no new faults: a skipped chapter would shift the numbering and
    // produce misleading messages about levels. A levelCount of 0 is checked; a negative one turns
    // the check off.
    if (faults.size() == before && checks.levelCount >= 0)
        CheckLevels(reader, table, checks.levelCount);
    // Comes after CheckLevels because that can add faults as well.
    if (faults.size() != before) table.chapters.clear();
    return table;
}

MapChapters MapChapters::Load(const host::Resources& content, std::vector<ContentFault>& faults,
                              const MapChapterChecks& checks) {
    // A missing file gives one fault and a default table, so the caller always gets a usable value
    // and learns of the failure from the list.
    const std::optional<std::string> text = content.LoadText(kPath);
    if (!text) {
        faults.push_back({std::string(kPath), 0, "missing: the level map has no chapters"});
        return {};
    }
    return Parse(*text, faults, checks);
}

}  // namespace Zarvo
