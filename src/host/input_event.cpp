#include "host/input_event.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <sstream>

namespace host {

namespace {

constexpr std::array<std::string_view, 7> kKindNames = {
    "mouse-down", "mouse-move", "mouse-up", "touch-begin", "touch-move", "touch-end", "back"};

std::string_view KindName(InputEvent::Kind kind) {
    return kKindNames[static_cast<std::size_t>(kind)];
}

std::optional<InputEvent::Kind> KindFromName(std::string_view name) {
    for (std::size_t i = 0; i < kKindNames.size(); ++i) {
        if (kKindNames[i] == name) return static_cast<InputEvent::Kind>(i);
    }
    return std::nullopt;
}

Touch* FindTouch(Input& input, int finger) {
    for (Touch& t : input.touches) {
        if (t.fingerId == finger) return &t;
    }
    return nullptr;
}

template <class T>
bool ParseField(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r')
            ++j;
        if (j > i) words.push_back(line.substr(i, j - i));
        i = j;
    }
    return words;
}

}  // namespace

void ApplyInputEvent(Input& input, const InputEvent& e) {
    using Kind = InputEvent::Kind;
    switch (e.kind) {
        case Kind::MouseDown:
            input.mousePosition = e.position;
            input.mouseHeld = true;
            input.mouseDown = true;
            break;
        case Kind::MouseMove:
            input.mousePosition = e.position;
            break;
        case Kind::MouseUp:
            input.mousePosition = e.position;
            input.mouseHeld = false;
            input.mouseUp = true;
            break;
        case Kind::TouchBegin:
            if (Touch* t = FindTouch(input, e.finger)) {
                t->phase = TouchPhase::Began;
                t->position = e.position;
            } else {
                input.touches.push_back({e.finger, TouchPhase::Began, e.position, {}});
            }
            break;
        case Kind::TouchMove:
            if (Touch* t = FindTouch(input, e.finger)) {
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            }
            break;
        case Kind::TouchEnd:
            if (Touch* t = FindTouch(input, e.finger)) {
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                t->phase = TouchPhase::Ended;
            }
            break;
        case Kind::Back:
            input.backPressed = true;
            break;
    }
}

std::string Replay::ToText() const {
    std::ostringstream out;
    out << "match3-replay 1 seed=" << seed << " level=" << level << "\n";
    for (const InputEvent& e : events) {
        out << e.frame << ' ' << KindName(e.kind) << ' ' << e.position.x << ' ' << e.position.y
            << ' ' << e.finger << "\n";
    }
    return out.str();
}

std::optional<Replay> Replay::Parse(std::string_view text, std::string& error) {
    Replay replay;
    int lineNumber = 0;
    bool header = false;
    std::uint64_t lastFrame = 0;
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        const std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        ++lineNumber;
        const auto words = SplitWords(line);
        if (words.empty() || words[0].starts_with('#')) continue;
        auto fail = [&](const std::string& what) {
            error = "line " + std::to_string(lineNumber) + ": " + what;
            return std::nullopt;
        };
        if (!header) {
            if (words.size() != 4 || words[0] != "match3-replay" || words[1] != "1" ||
                !words[2].starts_with("seed=") || !words[3].starts_with("level=") ||
                !ParseField(words[2].substr(5), replay.seed) ||
                !ParseField(words[3].substr(6), replay.level))
                return fail("expected 'match3-replay 1 seed=S level=L'");
            header = true;
            continue;
        }
        InputEvent e;
        if (words.size() != 5) return fail("expected 'FRAME KIND X Y FINGER'");
        const auto kind = KindFromName(words[1]);
        if (!ParseField(words[0], e.frame))
            return fail("'" + std::string(words[0]) + "' is not a frame number");
        if (!kind) return fail("unknown event '" + std::string(words[1]) + "'");
        if (!ParseField(words[2], e.position.x) || !ParseField(words[3], e.position.y))
            return fail("bad position");
        if (!ParseField(words[4], e.finger)) return fail("bad finger id");
        if (e.frame < lastFrame) return fail("events must be in frame order");
        e.kind = *kind;
        lastFrame = e.frame;
        replay.events.push_back(e);
    }
    if (!header) {
        error = "line 1: not a replay file";
        return std::nullopt;
    }
    return replay;
}

}  // namespace host
