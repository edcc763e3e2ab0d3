// Move search and analysis on full boards at rest, and a whole level played by the bot.
#include "app/game_scene.hpp"
#include "app/headless_play.hpp"
#include "board/board_invariants.hpp"
#include "board/field_assistant.hpp"
#include "board/level.hpp"
#include "board/slot.hpp"
#include "chips/chip.hpp"
#include "grid/level_profile.hpp"
#include "host/resources.hpp"
#include "host/scene.hpp"
#include "session/session_assistant.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

using namespace Zarvo;

const std::filesystem::path kContent =
    std::filesystem::path(__FILE__).parent_path().parent_path() / "content";

// A built board of `size` x `size` chips in `colours` colours, recoloured so that it holds no
// match: what move search sees when the board has come to rest.
class RestingBoard {
  public:
    RestingBoard(int size, int colours) : scene_(std::make_unique<host::Scene>(7)) {
        Level::ResetRegistry();
        const host::FolderResources content(kContent);
        for (const ContentFault& f : app::BuildGameScene(*scene_, content))
            std::fprintf(stderr, "%s\n", f.ToString().c_str());
        auto level = std::make_shared<LevelProfile>();
        level->width = level->height = size;
        level->colorCount = colours;
        for (int y = size - 1; y >= 0; --y) {
            for (int x = 0; x < size; ++x) {
                SlotSettings s;
                s.position = {x, y};
                s.chip = "SimpleChip";
                level->slots.push_back(s);
            }
        }
        LevelProfile::main = level;
        FieldAssistant::main->StartLevel();
        for (int i = 0; i < 1000 && !SessionAssistant::main->isPlaying; ++i)
            scene_->Step(1.0f / 60.0f);
        Recolour(colours);
    }
    ~RestingBoard() {
        scene_.reset();
        Level::ResetRegistry();
    }

    SessionAssistant& session() { return *SessionAssistant::main; }

  private:
    // Bottom-up, left to right, each chip takes a colour that makes no line of three and no
    // square with the chips already coloured.
    void Recolour(int colours) {
        host::Random random(11);
        const int size = LevelProfile::main->width;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                Chip* c = Slot::GetSlot({x, y})->chip();
                for (int attempt = 0; attempt < 32; ++attempt) {
                    c->id = random.Range(0, colours);
                    if (!Matches({x, y}, c->id)) break;
                }
            }
        }
    }
    static bool Same(Utils::int2 at, int id) {
        const Slot* s = Slot::GetSlot(at);
        return s && s->chip() && s->chip()->id == id;
    }
    static bool Matches(Utils::int2 c, int id) {
        const bool left = Same({c.x - 1, c.y}, id) && Same({c.x - 2, c.y}, id);
        const bool down = Same({c.x, c.y - 1}, id) && Same({c.x, c.y - 2}, id);
        const bool square =
            Same({c.x - 1, c.y}, id) && Same({c.x, c.y - 1}, id) && Same({c.x - 1, c.y - 1}, id);
        return left || down || square;
    }

    std::unique_ptr<host::Scene> scene_;
};

void BM_FindSolutions(benchmark::State& state) {
    RestingBoard board(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::size_t found = 0;
    for (auto _ : state) {
        auto solutions = board.session().FindSolutions();
        found = solutions.size();
        benchmark::DoNotOptimize(solutions);
    }
    state.counters["solutions"] = static_cast<double>(found);
}
BENCHMARK(BM_FindSolutions)->Args({9, 5})->Args({9, 6})->Args({12, 5})->Args({12, 6});

void BM_FindMoves(benchmark::State& state) {
    RestingBoard board(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::size_t found = 0;
    for (auto _ : state) {
        auto moves = board.session().FindMoves();
        found = moves.size();
        benchmark::DoNotOptimize(moves);
    }
    state.counters["moves"] = static_cast<double>(found);
    state.counters["busy"] = static_cast<double>(Chip::busyList.size());
}
BENCHMARK(BM_FindMoves)->Args({9, 5})->Args({9, 6})->Args({12, 5})->Args({12, 6});

void BM_GreedyBotPlaysLevel(benchmark::State& state) {
    const host::FolderResources content(kContent);
    app::HeadlessPlayOptions options;
    options.level = static_cast<int>(state.range(0));
    options.seed = 1;
    std::uint64_t frames = 0;
    for (auto _ : state) {
        std::string error;
        const app::HeadlessPlayResult result = app::PlayHeadless(options, content, error);
        if (!error.empty()) state.SkipWithError(error.c_str());
        frames = result.frames;
    }
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_GreedyBotPlaysLevel)->Arg(1)->Unit(benchmark::kMillisecond);

// What `match3 report` checks after every frame of every play, on a board at rest.
void BM_CheckBoardInvariants(benchmark::State& state) {
    RestingBoard board(static_cast<int>(state.range(0)), 5);
    std::size_t faults = 0;
    for (auto _ : state) {
        auto found = BoardInvariants::Check();
        faults = found.size();
        benchmark::DoNotOptimize(found);
    }
    if (faults != 0) state.SkipWithError("a resting board broke its invariants");
}
BENCHMARK(BM_CheckBoardInvariants)->Arg(9)->Arg(12);

// One play as a report worker plays it: the invariants checked every frame, the content read
// from memory after the first play. Level 30 asks about thirty moves of the bot.
void BM_ReportWorkerPlaysLevel(benchmark::State& state) {
    host::MemoryResources content;
    const host::FolderResources folder(kContent);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kContent)) {
        if (!entry.is_regular_file()) continue;
        const std::string path = std::filesystem::relative(entry.path(), kContent).generic_string();
        if (auto text = folder.LoadText(path)) content.Set(path, std::move(*text));
    }
    app::HeadlessPlayOptions options;
    options.level = static_cast<int>(state.range(0));
    options.seed = 1;
    options.checkInvariants = true;
    int moves = 0;
    for (auto _ : state) {
        std::string error;
        const app::HeadlessPlayResult result = app::PlayHeadless(options, content, error);
        if (!error.empty()) state.SkipWithError(error.c_str());
        moves = result.movesMade;
    }
    state.counters["moves"] = moves;
}
BENCHMARK(BM_ReportWorkerPlaysLevel)->Arg(1)->Arg(30)->Unit(benchmark::kMillisecond);

}  // namespace
