#include "app/play_actions.hpp"

#include "board/slot.hpp"
#include "boosters/booster_logics.hpp"
#include "boosters/booster_shake.hpp"
#include "grid/slot_settings.hpp"
#include "host/node.hpp"
#include "host/scene.hpp"
#include "host/text_fields.hpp"
#include "input/control_assistant.hpp"
#include "services/content_assistant.hpp"
#include "session/session_assistant.hpp"

#include <array>
#include <cstdio>
#include <vector>

namespace app {

namespace {

struct BoosterKind {
    std::string_view item;
    const char* logic;  ///< content pool name; nullptr for the shaker
};

constexpr std::array<BoosterKind, 4> kBoosters = {{
    {"spoon", "BoosterCut"},
    {"finger", "BoosterFinger"},
    {"hand", "BoosterSwitch"},
    {"shaker", nullptr},
}};

bool Cell(std::string_view x, std::string_view y, Zarvo::Utils::int2& out) {
    return host::ParseNumber(x, out.x) && host::ParseNumber(y, out.y);
}

}  // namespace

bool PlayActions::WellFormed(std::string_view action) {
    const std::vector<std::string_view> w = host::SplitWords(action);
    const std::string_view verb = w.empty() ? std::string_view{} : w[0];
    Zarvo::Utils::int2 a{}, b{};
    if (verb == "swap") return w.size() == 5 && Cell(w[1], w[2], a) && Cell(w[3], w[4], b);
    if (verb == "decline" || verb == "shaker-done") return w.size() == 1;
    if (verb == "booster") {
        if (w.size() != 2) return false;
        for (const BoosterKind& k : kBoosters) {
            if (k.item == w[1]) return true;
        }
        return false;
    }
    if (verb == "pick")
        return (w.size() == 2 && w[1] == "-") || (w.size() == 3 && Cell(w[1], w[2], a));
    if (verb == "hand") return w.size() == 4 && Cell(w[1], w[2], a) && Zarvo::ParseSide(w[3]);
    return false;
}

bool PlayActions::Apply(std::string_view action, Zarvo::SessionAssistant& session,
                        host::Scene& scene, std::string& error) {
    const std::vector<std::string_view> w = host::SplitWords(action);
    const std::string_view verb = w.empty() ? std::string_view{} : w[0];
    Zarvo::Utils::int2 a{}, b{};
    if (verb == "swap" && w.size() == 5 && Cell(w[1], w[2], a) && Cell(w[3], w[4], b)) {
        Zarvo::SessionAssistant::Move move;
        move.from = a;
        move.to = b;
        session.SwapByPlayer(move, false, false);
    } else if (verb == "decline" && w.size() == 1) {
        session.Continue();
    } else if (verb == "booster" && w.size() == 2) {
        const BoosterKind* kind = nullptr;
        for (const BoosterKind& k : kBoosters) {
            if (k.item == w[1]) kind = &k;
        }
        if (!kind) {
            error = "'" + std::string(w[1]) + "' is not an in-level booster";
            return false;
        }
        if (!kind->logic) {
            host::Node* node = scene.CreateNode("BotShaker");
            node->AddComponent<Zarvo::BoosterShake>()->BoosterActivate();
            shaker_ = node;
        } else {
            Zarvo::ContentAssistant* content = Zarvo::ContentAssistant::main;
            host::Node* node =
                content ? content->GetItem(kind->logic, {0.0f, 0.0f, 0.0f}) : nullptr;
            logic_ = node ? node->GetComponent<Zarvo::IBoosterLogic>() : nullptr;
        }
    } else if (verb == "pick" && w.size() == 2 && w[1] == "-") {
        if (Zarvo::IBoosterLogic* logic = logic_.get()) logic->Pick(nullptr);
    } else if (verb == "pick" && w.size() == 3 && Cell(w[1], w[2], a)) {
        if (Zarvo::IBoosterLogic* logic = logic_.get()) logic->Pick(Zarvo::Slot::GetSlot(a));
    } else if (verb == "hand" && w.size() == 4 && Cell(w[1], w[2], a) && Zarvo::ParseSide(w[3])) {
        const Zarvo::Slot* cell = Zarvo::Slot::GetSlot(a);
        if (cell && cell->chip())
            Zarvo::ControlAssistant::swap.Invoke(cell->chip(), *Zarvo::ParseSide(w[3]));
    } else if (verb == "shaker-done" && w.size() == 1) {
        if (host::Node* shaker = shaker_.get()) shaker->Destroy();
        shaker_ = nullptr;
    } else {
        error = "'" + std::string(action) + "' is not an action";
        return false;
    }
    if (done) done(std::string(action));
    return true;
}

void PlayActions::Do(const std::string& action, Zarvo::SessionAssistant& session,
                     host::Scene& scene) {
    std::string error;
    if (!Apply(action, session, scene, error))
        std::fprintf(stderr, "match3: bot: %s\n", error.c_str());
}

}  // namespace app
