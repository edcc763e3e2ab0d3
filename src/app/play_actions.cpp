/*
 * Carries out player actions written as a line of words, such as "swap 1 2 1 3" or "booster
 * spoon". Parse turns the words into a Parsed value; WellFormed only asks whether that worked,
 * Apply acts on the value, and Do is Apply with the error printed to stderr. Using a booster takes
 * several actions in order: "booster" stores the created logic or shaker node in a member, and a
 * later "pick" or "shaker-done" works on what was stored.
 */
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
#include <optional>
#include <vector>

namespace app {

namespace {

struct BoosterKind {
    std::string_view item;
    const char* logic;  ///< content pool name; nullptr for the shaker
};

// The first word is what an action line says, the second what Apply asks the content pool for.
constexpr std::array<BoosterKind, 4> kBoosters = {{
    {"spoon", "BoosterCut"},
    {"finger", "BoosterFinger"},
    {"hand", "BoosterSwitch"},
    {"shaker", nullptr},
}};

// If only `x` can be read, `out` is left half written; Parse then returns nothing, so the value
// goes unused.
bool Cell(std::string_view x, std::string_view y, Zarvo::Utils::int2& out) {
    return host::ParseNumber(x, out.x) && host::ParseNumber(y, out.y);
}

// An action's words, read once for both the check and the doing.
struct Parsed {
    // The verb decides which of the other fields mean anything; the rest keep their defaults.
    enum class Verb { Swap, Decline, Booster, Pick, Hand, ShakerDone };
    Verb verb = Verb::Decline;
    Zarvo::Utils::int2 a{};
    Zarvo::Utils::int2 b{};
    bool aimed = false;  ///< pick: at a cell, not at nothing
    Zarvo::Utils::Side side = Zarvo::Utils::Side::Null;
    const BoosterKind* booster = nullptr;
};

std::optional<Parsed> Parse(std::string_view action) {
    const std::vector<std::string_view> w = host::SplitWords(action);
    const std::string_view verb = w.empty() ? std::string_view{} : w[0];
    Parsed p;
    // The word count is tested before any word is indexed, so this order of conditions must stay.
    // Extra words make the action invalid rather than being ignored.
    if (verb == "swap" && w.size() == 5 && Cell(w[1], w[2], p.a) && Cell(w[3], w[4], p.b)) {
        p.verb = Parsed::Verb::Swap;
    } else if (verb == "decline" && w.size() == 1) {
        p.verb = Parsed::Verb::Decline;
    } else if (verb == "shaker-done" && w.size() == 1) {
        p.verb = Parsed::Verb::ShakerDone;
    } else if (verb == "booster" && w.size() == 2) {
        for (const BoosterKind& k : kBoosters) {
            // Points into the constant table, so it stays valid after Parse returns.
            if (k.item == w[1]) p.booster = &k;
        }
        if (!p.booster) return std::nullopt;
        p.verb = Parsed::Verb::Booster;
    } else if (verb == "pick" && w.size() == 2 && w[1] == "-") {
        p.verb = Parsed::Verb::Pick;
    } else if (verb == "pick" && w.size() == 3 && Cell(w[1], w[2], p.a)) {
        p.verb = Parsed::Verb::Pick;
        // Needed because `a` starts as zeros, and "pick -" could not otherwise be told from "pick
        // 0 0".
        p.aimed = true;
    } else if (verb == "hand" && w.size() == 4 && Cell(w[1], w[2], p.a) && Zarvo::ParseSide(w[3])) {
        p.verb = Parsed::Verb::Hand;
        p.side = *Zarvo::ParseSide(w[3]);
    } else {
        return std::nullopt;
    }
    return p;
}

}  // namespace

bool PlayActions::WellFormed(std::string_view action) {
    return Parse(action).has_value();
}

bool PlayActions::Apply(std::string_view action, Zarvo::SessionAssistant& session,
                        host::Scene& scene, std::string& error) {
    // False comes back only for words that cannot be parsed. True means the action was understood,
    // not that the board changed: a pick with no booster active also returns true.
    const std::optional<Parsed> p = Parse(action);
    if (!p) {
        error = "'" + std::string(action) + "' is not an action";
        return false;
    }
    switch (p->verb) {
        case Parsed::Verb::Swap: {
            Zarvo::SessionAssistant::Move move;
            move.from = p->a;
            move.to = p->b;
            session.SwapByPlayer(move, false, false);
            break;
        }
        case Parsed::Verb::Decline:
            session.Continue();
            break;
        case Parsed::Verb::Booster:
            if (!p->booster->logic) {
                // The shaker has no pool entry, so its node is made here and activated at once. It
                // is remembered for "shaker-done" to destroy.
                host::Node* node = scene.CreateNode("BotShaker");
                node->AddComponent<Zarvo::BoosterShake>()->BoosterActivate();
                shaker_ = node;
            } else {
                Zarvo::ContentAssistant* content = Zarvo::ContentAssistant::main;
                host::Node* node =
                    content ? content->GetItem(p->booster->logic, {0.0f, 0.0f, 0.0f}) : nullptr;
                // Missing content, item or component all leave this null, replacing the logic of
                // an earlier booster, and later picks then do nothing.
                logic_ = node ? node->GetComponent<Zarvo::IBoosterLogic>() : nullptr;
            }
            break;
        case Parsed::Verb::Pick:
            if (Zarvo::IBoosterLogic* logic = logic_.get())
                logic->Pick(p->aimed ? Zarvo::Slot::GetSlot(p->a) : nullptr);
            break;
        case Parsed::Verb::Hand: {
            const Zarvo::Slot* cell = Zarvo::Slot::GetSlot(p->a);
            // Goes through the control event with a chip and a side rather than through the
            // session. A cell that is absent or has no chip is passed over.
            if (cell && cell->chip()) Zarvo::ControlAssistant::swap.Invoke(cell->chip(), p->side);
            break;
        }
        case Parsed::Verb::ShakerDone:
            if (host::Node* shaker = shaker_.get()) shaker->Destroy();
            // Cleared so that a second "shaker-done" finds nothing to destroy.
            shaker_ = nullptr;
            break;
    }
    // Runs after the action's effect, and for every action that parsed, including those that found
    // nothing to act on.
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
