/*
 * Turns the argument list into either a filled Options or one message saying what is wrong. The
 * first word picks the command, and a single chain of tests then reads the options. Most of those
 * tests also ask which command was chosen, so an option of another command matches nothing and is
 * refused at the bottom of the chain. Rules that involve two options wait until the loop is over,
 * because options may come in any order. Nothing is opened or printed here: files and folders are
 * taken as plain text, and whether they exist is for others to find out.
 */
#include "app/command_line.hpp"

#include "host/text_fields.hpp"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace app {

namespace {

using host::ParseNumber;

// "3-7" or "5": a range of whole numbers from 1 up, the first not above the last.
template <class T>
bool ParseRange(std::string_view text, T& first, T& last) {
    // "3-7" gives 3 and 7, and "5" gives 5 for both ends. "7-3" and "0-4" are refused by the check
    // on a and b. The results are written only at the end, so a refused text leaves the caller's
    // values as they were.
    const std::size_t dash = text.find('-');
    T a{}, b{};
    if (dash == std::string_view::npos) {
        if (!ParseNumber(text, a)) return false;
        b = a;
    } else if (!ParseNumber(text.substr(0, dash), a) || !ParseNumber(text.substr(dash + 1), b)) {
        return false;
    }
    if (a < 1 || b < a) return false;
    first = a;
    last = b;
    return true;
}

// "720x1280": whole numbers of pixels, each from 16 to 8192.
bool ParseSize(std::string_view text, int& width, int& height) {
    // Splits at the first small 'x', so "720X1280" is refused. As in ParseRange, the caller's
    // values change only when the whole text is good.
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    int w = 0, h = 0;
    if (!ParseNumber(text.substr(0, x), w) || !ParseNumber(text.substr(x + 1), h)) return false;
    if (w < 16 || h < 16 || w > 8192 || h > 8192) return false;
    width = w;
    height = h;
    return true;
}

// A failure is a message without options; success, at the end of ParseCommandLine, is options with
// an empty message.
ParseResult Fail(std::string message) {
    return {std::nullopt, std::move(message)};
}

}  // namespace

// Neighbouring literals are joined into one string, and many printed lines are spread over two of
// them. Only "\n" ends a printed line, and the runs of spaces are the columns the user sees, so a
// changed line has to be counted out again across its pieces.
std::string UsageText() {
    return "usage:\n"
           "  match3 [--content DIR] [--data-dir DIR] [--lang CODE] [--demo | --sprite-sheet]\n"
           "         [--log-first-frame] [--debug] [--ads none|house] [--record FILE]\n"
           "                                                     open the game window\n"
           "  match3 play --level N [--headless] [--bot greedy|random] [--seed S] [--record FILE]\n"
           "              [--check-invariants] [--startup-boosters bombs,rainbow,ladybird] "
           "[--boosters]\n"
           "                                                     a bot plays one level: headless "
           "it prints a\n"
           "                                                     JSON summary, else the window "
           "shows it\n"
           "  match3 play --replay FILE [--headless] [--speed N] [--check-invariants]\n"
           "                                                     play a recorded game back "
           "(headless: its JSON\n"
           "                                                     summary; in the window N steps "
           "a frame)\n"
           "  match3 report [--levels A-B] [--seeds A-B] [--bot greedy|random] [--jobs J]\n"
           "                [--startup-boosters LIST] [--boosters] [--chart FILE.svg]\n"
           "                                                     play every level with every seed "
           "headless,\n"
           "                                                     print win rate, stars, score per "
           "level\n"
           "  match3 check-content [--content DIR]              report every fault in the content "
           "files\n"
           "  match3 screenshot --out FILE.png [--frames F] [--size WxH] [--seed S] [--level N]\n"
           "                    [--bot greedy|random] [--page NAME] [--map-level N] [--lang CODE]\n"
           "                    [--demo | --sprite-sheet] [--debug] [--ads none|house]\n"
           "                                                     draw frame F (default 1) to a PNG "
           "with no display\n"
           "  match3 --help                                     this text\n"
           "options:\n"
           "  --content DIR    content folder (default: content/ beside the executable or in the "
           "source tree)\n"
           "  --data-dir DIR   where saves live (default: the user's preference folder)\n"
           "  --lang CODE      show the game in this language (en, de, fr, es, ru), not stored\n"
           "  --demo           show the renderer's demo board instead of the game\n"
           "  --sprite-sheet   show every sprite on one labelled sheet instead of the game\n"
           "  --log-first-frame  window: print the wall-clock time the first frame shows\n"
           "  --debug          window and screenshot: the debug panel (always there in a debug\n"
           "                   build's window), locked until its tab is pressed\n"
           "  --ads KIND       window and screenshot: 'none' (default) shows no advertising;\n"
           "                   'house' shows our own banner and interstitial pages\n"
           "  --page NAME      screenshot: show this page first; a page over the level map\n"
           "                   (LevelList, LevelSelectedPopup ...) starts no level unless --level\n"
           "                   is given\n"
           "  --map-level N    screenshot: the map opens with levels 1 to N open, at level N\n"
           "  --chart FILE     report: also draw the difficulty curve (win rate and stars per\n"
           "                   level, the map's chapters, the tuning bands) as SVG\n"
           "  --record FILE    window and play: also write the game's recording to FILE (the\n"
           "                   window keeps the last games of each level in DATA/replays/)\n"
           "  --speed N        play --replay in the window: N steps a frame, 1 to 16\n";
}

namespace {

// Used to find a command behind leading folder options and to recognise one that stands too late.
// A new command has to be added here as well as to the chain in ParseCommandLine, or neither case
// would work for it.
bool IsCommand(std::string_view word) {
    return word == "play" || word == "check-content" || word == "screenshot" || word == "report" ||
           word == "help";
}

}  // namespace

// Works on a copy of the arguments, since the command may have to be moved to the front before the
// reading starts. The first fault ends the parse, so the user gets one message at a time.
ParseResult ParseCommandLine(const std::vector<std::string>& given) {
    // The folders every command takes may stand before the command
    // (`match3 --content X check-content`): read as if they followed it.
    std::vector<std::string> args = given;
    // Counts the words taken up by leading folder options, two for each. An option without a
    // following word is not counted and is left for the main loop to refuse.
    std::size_t lead = 0;
    while (lead + 1 < args.size() && (args[lead] == "--content" || args[lead] == "--data-dir"))
        lead += 2;
    // Moves only the command, keeping the order of the rest: with `--content X play --level 3`,
    // lead is 2 and the result is `play --content X --level 3`. If the word after the folders is
    // no command, the list stays as it is.
    if (lead > 0 && lead < args.size() && IsCommand(args[lead]))
        std::rotate(args.begin(), args.begin() + static_cast<long>(lead),
                    args.begin() + static_cast<long>(lead) + 1);
    Options o;
    std::size_t i = 0;
    // A first word that starts with a dash is an option, and o.command then keeps the default it
    // has in Options.
    if (i < args.size() && !args[i].starts_with("-")) {
        if (args[i] == "play") {
            o.command = Command::Play;
        } else if (args[i] == "check-content") {
            o.command = Command::CheckContent;
        } else if (args[i] == "screenshot") {
            o.command = Command::Screenshot;
        } else if (args[i] == "report") {
            o.command = Command::Report;
            // A report counts its seeds from 1, as --seeds does, so without that option the first
            // seed has to be set here.
            o.seed = 1;
        } else if (args[i] == "help") {
            o.command = Command::Help;
        } else {
            return Fail("unknown command '" + args[i] + "'");
        }
        ++i;
    }
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next word as the option's value and moves `i` past it, so the loop does not
        // read it again as an option. The word is taken as it stands, even if it starts with a
        // dash. `a` was bound before the move and still refers to the option.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        // Worked out anew for each argument because --help may change the command during the loop.
        const bool playOrShot = o.command == Command::Play || o.command == Command::Screenshot;
        if (a == "--help" || a == "-h") {
            // Replaces the command chosen before, so `play --help` shows the help and is not held
            // to the rule that play needs a level.
            o.command = Command::Help;
        } else if (a == "--content") {
            if (!value(o.content)) return Fail("--content needs a folder");
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return Fail("--data-dir needs a folder");
        } else if (playOrShot && a == "--level") {
            if (!value(v) || !ParseNumber(v, o.level) || o.level < 1)
                return Fail("--level needs a level number of 1 or more");
            // The number alone cannot show whether it was typed or is the default, and the checks
            // after the loop need to know.
            o.levelGiven = true;
        } else if (playOrShot && a == "--seed") {
            if (!value(v) || !ParseNumber(v, o.seed))
                return Fail("--seed needs a whole number of 0 or more");
        } else if (o.command == Command::Report && a == "--levels") {
            // The first level goes into the same field that --level fills for the other commands.
            // A single "5" sets both ends to 5.
            if (!value(v) || !ParseRange(v, o.level, o.lastLevel))
                return Fail("--levels needs a level or a range of levels, e.g. 1-12");
        } else if (o.command == Command::Report && a == "--seeds") {
            if (!value(v) || !ParseRange(v, o.seed, o.lastSeed))
                return Fail("--seeds needs a seed or a range of seeds from 1, e.g. 1-50");
        } else if (o.command == Command::Report && a == "--chart") {
            // An empty word counts as a missing name, here and for --replay, --record, --out and
            // --page.
            if (!value(o.chart) || o.chart.empty()) return Fail("--chart needs an SVG file name");
        } else if (o.command == Command::Report && a == "--worker") {
            // A plain flag without a value. UsageText does not list it.
            o.reportWorker = true;
        } else if (o.command == Command::Report && a == "--jobs") {
            if (!value(v) || !ParseNumber(v, o.jobs) || o.jobs < 1 || o.jobs > 256)
                return Fail("--jobs needs a number of processes from 1 to 256");
        } else if ((playOrShot || o.command == Command::Report) && a == "--bot") {
            // The word is stored before it is checked. That does no harm, as a refusal returns no
            // options at all.
            if (!value(o.bot) || (o.bot != "greedy" && o.bot != "random"))
                return Fail("--bot is 'greedy' or 'random'");
            o.botPlays = true;
        } else if (o.command == Command::Play && a == "--replay") {
            if (!value(o.replay) || o.replay.empty()) return Fail("--replay needs a file");
        } else if (o.command == Command::Play && a == "--speed") {
            if (!value(v) || !ParseNumber(v, o.speed) || o.speed < 1 || o.speed > 16)
                return Fail("--speed needs a number of steps a frame from 1 to 16");
        } else if ((o.command == Command::Play || o.command == Command::Window) &&
                   a == "--record") {
            if (!value(o.record) || o.record.empty()) return Fail("--record needs a file");
        } else if (o.command == Command::Play && a == "--check-invariants") {
            o.checkInvariants = true;
        } else if ((o.command == Command::Play || o.command == Command::Report) &&
                   a == "--startup-boosters") {
            if (!value(v))
                return Fail("--startup-boosters needs a list, e.g. bombs,rainbow,ladybird");
            // A second --startup-boosters replaces the first list instead of adding to it, so the
            // check for repeated names looks at one list only.
            o.startupBoosters.clear();
            std::size_t start = 0;
            // For "bombs,rainbow" (13 characters) the first comma is at 5, which gives "bombs" and
            // a new start of 6. No comma follows, so the end is taken as 13, giving "rainbow" and
            // a start of 14, which ends the loop. The comparison is <= so that a trailing comma is
            // noticed: "bombs," leaves start at 6, equal to the size, and the empty item is
            // refused.
            while (start <= v.size()) {
                const std::size_t comma = std::min(v.find(',', start), v.size());
                const std::string item = v.substr(start, comma - start);
                if (item != "bombs" && item != "rainbow" && item != "ladybird")
                    return Fail("--startup-boosters: '" + item +
                                "' is not a start-up booster (bombs, rainbow, ladybird)");
                // The list is at most three names long, so a plain search is enough to find a
                // repeat.
                if (std::find(o.startupBoosters.begin(), o.startupBoosters.end(), item) !=
                    o.startupBoosters.end())
                    return Fail("--startup-boosters names '" + item + "' twice");
                o.startupBoosters.push_back(item);
                start = comma + 1;
            }
        } else if ((o.command == Command::Play || o.command == Command::Report) &&
                   a == "--boosters") {
            o.useBoosters = true;
        } else if (o.command == Command::Play && a == "--headless") {
            o.headless = true;
        } else if (o.command == Command::Screenshot && a == "--frames") {
            if (!value(v) || !ParseNumber(v, o.frames) || o.frames < 1 || o.frames > 1000000)
                return Fail("--frames needs a frame number from 1 to 1000000");
        } else if (o.command == Command::Screenshot && a == "--out") {
            if (!value(o.out) || o.out.empty()) return Fail("--out needs a PNG file name");
        } else if (o.command == Command::Screenshot && a == "--page") {
            if (!value(o.page) || o.page.empty()) return Fail("--page needs a page name");
        } else if (o.command == Command::Screenshot && a == "--map-level") {
            if (!value(v) || !ParseNumber(v, o.mapLevel) || o.mapLevel < 1)
                return Fail("--map-level needs a level number of 1 or more");
        } else if (o.command == Command::Screenshot && a == "--size") {
            if (!value(v) || !ParseSize(v, o.width, o.height))
                return Fail("--size needs WIDTHxHEIGHT in pixels, each 16 to 8192 (e.g. 720x1280)");
        } else if ((o.command == Command::Window || o.command == Command::Screenshot) &&
                   a == "--lang") {
            if (!value(v)) return Fail("--lang needs a language code, e.g. de");
            // The word may be a code or a language's name. Where LanguageByName knows the word its
            // answer wins, and only a word that neither lookup knows is refused.
            Zarvo::Language language = Zarvo::LanguageByCode(v);
            if (const auto named = Zarvo::LanguageByName(v)) language = *named;
            if (language == Zarvo::Language::Unknown)
                return Fail("--lang: '" + v + "' is not a language code (en, de, fr, es, ru ...)");
            o.language = language;
        } else if (o.command == Command::Window && a == "--log-first-frame") {
            o.logFirstFrame = true;
        } else if ((o.command == Command::Window || o.command == Command::Screenshot) &&
                   a == "--debug") {
            o.debugPanel = true;
        } else if ((o.command == Command::Window || o.command == Command::Screenshot) &&
                   a == "--ads") {
            if (!value(o.ads) || (o.ads != "none" && o.ads != "house"))
                return Fail("--ads is 'none' or 'house'");
        } else if ((o.command == Command::Window || o.command == Command::Screenshot) &&
                   a == "--demo") {
            o.demo = true;
        } else if ((o.command == Command::Window || o.command == Command::Screenshot) &&
                   a == "--sprite-sheet") {
            o.spriteSheet = true;
        } else if (IsCommand(a)) {
            // Only folder options may stand before a command, so `--debug play` arrives here:
            // --debug has already been read as an option of the window.
            return Fail("'" + a + "' is a command: it goes first (match3 " + a + " [options])");
        } else if (!a.starts_with("-")) {
            // Catches a stray word, such as the 5 in `--debug 5`, since a flag takes no value.
            return Fail("'" + a + "' is not an option");
        } else {
            // An option of another command ends here as well: `play --frames 3` is told that
            // --frames is unknown, because only screenshot takes it.
            return Fail("unknown option '" + a + "'");
        }
    }
    // Without it the play would be level 1 without a word, which hides a typing slip.
    if (o.command == Command::Play && !o.levelGiven && o.replay.empty())
        return Fail("play needs --level N (or --replay FILE)");
    // A recording brings its own level, so a typed one could contradict it. Testing levelGiven
    // instead of the number catches `--level 1` too.
    if (o.command == Command::Play && o.levelGiven && !o.replay.empty())
        return Fail("--replay plays the level it recorded; leave out --level");
    // There is no default name for the picture, so a screenshot without one is refused before
    // anything is drawn.
    if (o.command == Command::Screenshot && o.out.empty())
        return Fail("screenshot needs --out FILE.png");
    if (o.demo && o.spriteSheet)
        return Fail("--demo and --sprite-sheet draw different scenes; pick one");
    // The speed itself serves as the sign that the option was used, so `--speed 1` without a
    // recording passes: it asks for the normal pace.
    if (o.speed != 1 && o.replay.empty())
        return Fail("--speed plays a recording faster; it goes with --replay FILE");
    // Only play accepts --replay, so this concerns that command alone.
    if (!o.record.empty() && !o.replay.empty())
        return Fail("--replay plays a recording back; it makes none (leave out --record)");
    // The window is the one command that accepts both --record and the two scenes: play knows
    // neither --demo nor --sprite-sheet, and screenshot does not know --record.
    if (!o.record.empty() && (o.demo || o.spriteSheet))
        return Fail("--record records the game; the demo and the sprite sheet are no game");
    return {o, ""};
}

}  // namespace app
