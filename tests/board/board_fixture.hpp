#pragma once

// A board built from text rows for tests: rows in the level-file legend (content/levels/
// README.md), plus R G B Y P O for chips of an exact real colour. Build() runs the real
// level start (profile, Field, FieldAssistant, session) frame by frame; Rows() reads the
// board back in the same letters.
//
//     BoardFixture board(7);                        // seed 7
//     board.Build({"+ + +", "R G B", "_ _ #"});     // generators on top, a hole bottom right
//     board.Settle();                               // step until nothing moves
//     EXPECT_EQ(board.Rows()[2], "R G #");

#include "board/animation_assistant.hpp"
#include "board/board_templates.hpp"
#include "board/designer_tables.hpp"
#include "board/field_assistant.hpp"
#include "board/level.hpp"
#include "board/level_file.hpp"
#include "board/slot.hpp"
#include "chips/chip.hpp"
#include "chips/chip_templates.hpp"
#include "grid/level_profile.hpp"
#include "grid/project_parameters.hpp"
#include "host/node.hpp"
#include "host/resources.hpp"
#include "host/scene.hpp"
#include "services/content_assistant.hpp"
#include "session/session_assistant.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Zarvo::testing {

/// What to build: the rows (top row first) and anything else a level file may say, as
/// JSON keys merged into the level ("target", "cells", "wall_vertical", "gravity" ...).
struct BoardSpec {
    std::vector<std::string> rows;
    nlohmann::json level = nlohmann::json::object();
};

class BoardFixture {
  public:
    static constexpr float kFrame = 1.0f / 60.0f;
    /// Exact real colours, by colour id.
    static constexpr std::string_view kColorLetters = "RGBYPO";

    explicit BoardFixture(std::uint64_t seed = 1) : scene_(std::make_unique<host::Scene>(seed)) {
        Level::ResetRegistry();
        host::FolderResources content(MATCH3_SOURCE_CONTENT);
        std::vector<ContentFault> faults;
        parameters = scene_->CreateNode("ProjectParameters")->AddComponent<ProjectParameters>();
        DesignerTables::ParseProjectParameters(Text(content, DesignerTables::kParametersPath),
                                               "project_parameters.json", *parameters, faults);
        pool = scene_->CreateNode("ContentAssistant")->AddComponent<ContentAssistant>();
        RegisterBoardTemplates(*pool);
        RegisterChipTemplates(*pool);
        session = scene_->CreateNode("SessionAssistant")->AddComponent<SessionAssistant>();
        session->chipInfos = DesignerTables::ParseChipInfos(
            Text(content, DesignerTables::kChipsPath), "chips.json", faults);
        session->blockInfos = DesignerTables::ParseBlockInfos(
            Text(content, DesignerTables::kBlocksPath), "blocks.json", faults);
        field = scene_->CreateNode("FieldAssistant")->AddComponent<FieldAssistant>();
        animations = scene_->CreateNode("AnimationAssistant")->AddComponent<AnimationAssistant>();
        for (const ContentFault& f : faults)
            ADD_FAILURE() << f.ToString();
    }

    ~BoardFixture() {
        scene_.reset();
        Level::ResetRegistry();
    }

    BoardFixture(const BoardFixture&) = delete;
    BoardFixture& operator=(const BoardFixture&) = delete;

    host::Scene& scene() { return *scene_; }

    /// The profile the rows describe, read by the real level-file reader. Faults fail the
    /// test, except a board without generators, which tests often want.
    std::shared_ptr<LevelProfile> MakeProfile(const BoardSpec& spec) {
        nlohmann::json level = spec.level;
        level["board"] = spec.rows;
        nlohmann::json legend = level.value("legend", nlohmann::json::object());
        for (char c : kColorLetters)
            legend[std::string(1, c)] = {{"chip", "SimpleChip"}};
        level["legend"] = legend;
        LevelCatalogue catalogue{session->chipInfos, session->blockInfos, {}};
        std::vector<ContentFault> faults;
        auto profile = LevelFile::Parse(level.dump(1), "fixture.json", catalogue, faults);
        for (const ContentFault& f : faults) {
            if (f.message.find("no generator") == std::string::npos)
                ADD_FAILURE() << f.ToString() << "\n" << level.dump(1);
        }
        if (!profile) return nullptr;
        return std::make_shared<LevelProfile>(*profile);
    }

    /// Builds the board through the level start and steps until the session plays; chips
    /// written as R G B Y P O then get exactly that colour. Returns false when the build
    /// did not finish within `maxFrames`.
    bool Build(const BoardSpec& spec, int maxFrames = 2000) {
        spec_ = spec;
        LevelProfile::main = MakeProfile(spec);
        if (!LevelProfile::main) return false;
        field->StartLevel();
        buildFrames = 0;
        while (!session->isPlaying && buildFrames < maxFrames) {
            Step();
            ++buildFrames;
        }
        if (!session->isPlaying) return false;
        PaintExactColours();
        return true;
    }
    bool Build(std::vector<std::string> rows) { return Build(BoardSpec{std::move(rows)}); }
    /// Builds a profile made by hand (for what the level-file reader would refuse).
    bool Build(std::shared_ptr<LevelProfile> profile, int maxFrames = 2000) {
        spec_ = {};
        LevelProfile::main = std::move(profile);
        field->StartLevel();
        buildFrames = 0;
        while (!session->isPlaying && buildFrames < maxFrames) {
            Step();
            ++buildFrames;
        }
        return session->isPlaying;
    }

    void Step(int frames = 1) { scene_->Run(frames, kFrame); }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }

    /// Steps until the board has been at rest (playing, nothing busy) for `quietFrames`
    /// frames in a row; false when that did not happen within `maxSeconds`.
    bool Settle(float maxSeconds = 10.0f, int quietFrames = 20) {
        int quiet = 0;
        for (int frame = 0; frame < static_cast<int>(maxSeconds / kFrame); ++frame) {
            Step();
            quiet = session->CanIWait() ? quiet + 1 : 0;
            if (quiet >= quietFrames) return true;
        }
        return false;
    }

    Slot* SlotAt(int x, int y) const { return Slot::GetSlot({x, y}); }
    Chip* ChipAt(int x, int y) const {
        Slot* s = SlotAt(x, y);
        return s ? s->chip() : nullptr;
    }

    /// Letters for chip types besides the built-in ones (a power-up issue adds its own).
    std::map<std::string, char> chipLetters{{"Stone", 'S'}, {"Sugar", 'D'}};

    /// The board as rows, top first, cells separated by spaces: '#' hole, '_' empty cell,
    /// R G B Y P O simple chips by real colour, 'U' a universal chip, S stone, D sugar drop,
    /// `chipLetters` for other kinds and '?' for anything unknown.
    std::vector<std::string> Rows() const {
        std::vector<std::string> out;
        const LevelProfile* p = LevelProfile::main.get();
        if (!p) return out;
        for (int y = p->height - 1; y >= 0; --y) {
            std::string row;
            for (int x = 0; x < p->width; ++x) {
                if (x > 0) row += ' ';
                row += Letter(x, y);
            }
            out.push_back(row);
        }
        return out;
    }

    char Letter(int x, int y) const {
        const Slot* s = SlotAt(x, y);
        if (!s) return '#';
        const Chip* c = s->chip();
        if (!c) return '_';
        if (c->chipType == "SimpleChip") {
            if (c->IsUniversalColor()) return 'U';
            return c->IsColored() ? kColorLetters[static_cast<std::size_t>(c->id)] : '?';
        }
        auto it = chipLetters.find(c->chipType);
        return it == chipLetters.end() ? '?' : it->second;
    }

    ProjectParameters* parameters = nullptr;
    ContentAssistant* pool = nullptr;
    SessionAssistant* session = nullptr;
    FieldAssistant* field = nullptr;
    AnimationAssistant* animations = nullptr;
    /// Frames the last Build stepped until the session played.
    int buildFrames = 0;

  private:
    static std::string Text(const host::Resources& content, std::string_view path) {
        auto text = content.LoadText(path);
        if (!text) ADD_FAILURE() << "content file " << path << " is missing";
        return text.value_or("{}");
    }

    void PaintExactColours() {
        const LevelProfile* p = LevelProfile::main.get();
        bool painted = false;
        for (std::size_t row = 0; row < spec_.rows.size(); ++row) {
            std::string cells;
            for (char c : spec_.rows[row]) {
                if (c != ' ' && c != '\t') cells += c;
            }
            for (std::size_t col = 0; col < cells.size(); ++col) {
                const auto id = kColorLetters.find(cells[col]);
                if (id == std::string_view::npos) continue;
                const int x = static_cast<int>(col);
                const int y = p->height - 1 - static_cast<int>(row);
                Chip* old = ChipAt(x, y);
                if (old && old->id == static_cast<int>(id)) continue;
                if (old) old->node().Destroy();
                field->GetNewSimpleChip({x, y}, SlotAt(x, y)->node().position(),
                                        static_cast<std::int32_t>(id));
                painted = true;
            }
        }
        if (!painted) return;
        // The replaced chips go at the end of a frame; the board stands still for it.
        session->isPlaying = false;
        session->SetEnabled(false);
        Step();
        session->SetEnabled(true);
        session->isPlaying = true;
    }

    std::unique_ptr<host::Scene> scene_;
    BoardSpec spec_;
};

}  // namespace Zarvo::testing
