/*
 * Turns a recorded game into line-based text and back. ToText writes a version line, header
 * values, embedded files, then events and an end line; Parse walks the same order as a state
 * machine whose Part decides how a line is read, and returns a Replay only after the end line. Two
 * pairs of functions must change together: Escape with Unescape, and InputStateText with
 * ParseInputState. Events must come in non-decreasing frame order, which Parse checks, and the
 * first fault ends the parse with its line number.
 */
#include "host/replay.hpp"

#include "host/text_fields.hpp"

#include <charconv>
#include <cstdio>

namespace host {

namespace {

constexpr int kMaxTouches = 10;
constexpr int kMaxScreen = 16384;

bool ParseBool(std::string_view text, bool& out) {
    if (text != "0" && text != "1") return false;
    out = text == "1";
    return true;
}

// Floats as the shortest text that reads back to the same bits.
std::string FloatText(float value) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

// Printable ASCII other than the backslash passes through; any other byte becomes \x and two hex
// digits, so a tab is \x09 and a backslash \x5c. The result therefore never ends in a bare
// backslash, which leaves that spot free for ToText's no-newline mark.
std::string Escape(std::string_view line) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (const char c : line) {
        // Goes through unsigned char because a plain char may be signed: a byte such as 0xe9 would
        // then be negative and index kHex out of range.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f && c != '\\') {
            out += c;
        } else {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
    return out;
}

// Appends to `out` rather than replacing it, so Parse can build a file line by line; on failure
// `out` keeps what was decoded before the bad escape.
bool Unescape(std::string_view text, std::string& out) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // An escape spans four characters; the length is tested first so that text[i + 1] is not
        // read past the end.
        if (i + 4 > text.size() || text[i + 1] != 'x') return false;
        unsigned value = 0;
        const auto [ptr, ec] = std::from_chars(text.data() + i + 2, text.data() + i + 4, value, 16);
        // Both digits must be consumed: from_chars stops without an error after the 5 in \x5g, and
        // only the pointer shows it.
        if (ec != std::errc() || ptr != text.data() + i + 4) return false;
        out += static_cast<char>(value);
        i += 3;
    }
    return true;
}

// The rest of the line after its first word, without the blanks around it.
std::string_view RestAfterFirstWord(std::string_view line, std::string_view first) {
    // `first` must be a word taken from this line, or the search finds nothing. Blanks inside the
    // rest are kept; only those at its ends go.
    std::string_view rest = line.substr(line.find(first) + first.size());
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
        rest.remove_prefix(1);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r'))
        rest.remove_suffix(1);
    return rest;
}

bool ParseInputState(const std::vector<std::string_view>& w, std::size_t at, Input& in,
                     std::string& what) {
    if (w.size() < at + 11) {
        what = "an input line needs MX MY HELD DOWN UP WHEEL BACK W H MOBILE TOUCHES";
        return false;
    }
    int touches = 0;
    // Fields are stored as they parse, so a failure leaves `in` half filled; Parse then gives up
    // the whole recording, so the partial state goes nowhere.
    if (!ParseNumber(w[at], in.mousePosition.x) || !ParseNumber(w[at + 1], in.mousePosition.y) ||
        !ParseBool(w[at + 2], in.mouseHeld) || !ParseBool(w[at + 3], in.mouseDown) ||
        !ParseBool(w[at + 4], in.mouseUp) || !ParseNumber(w[at + 5], in.mouseWheel) ||
        !ParseBool(w[at + 6], in.backPressed) || !ParseNumber(w[at + 7], in.screenWidth) ||
        !ParseNumber(w[at + 8], in.screenHeight) || !ParseBool(w[at + 9], in.mobilePlatform) ||
        !ParseNumber(w[at + 10], touches)) {
        what = "an input line holds a value that is not a number (or 0/1 where a flag goes)";
        return false;
    }
    if (in.screenWidth < 1 || in.screenHeight < 1 || in.screenWidth > kMaxScreen ||
        in.screenHeight > kMaxScreen) {
        what = "the screen size must be 1 to " + std::to_string(kMaxScreen) + " pixels a side";
        return false;
    }
    if (touches < 0 || touches > kMaxTouches) {
        what = "an input line holds 0 to " + std::to_string(kMaxTouches) + " touches";
        return false;
    }
    // The count must match exactly, with nothing left over: with `at` 2, two touches need 2 + 11 +
    // 12 = 25 words. This also keeps the indexing in the loop below within the list.
    if (w.size() != at + 11 + static_cast<std::size_t>(touches) * 6) {
        what = "an input line with " + std::to_string(touches) +
               " touches needs six values for each (ID PHASE X Y DX DY)";
        return false;
    }
    in.touches.clear();
    for (int t = 0; t < touches; ++t) {
        const std::size_t b = at + 11 + static_cast<std::size_t>(t) * 6;
        Touch touch;
        int phase = 0;
        // The range is checked before the cast below, so a number beyond the enumerators is not
        // stored; Canceled has to stay the last one for that to hold.
        if (!ParseNumber(w[b], touch.fingerId) || !ParseNumber(w[b + 1], phase) || phase < 0 ||
            phase > static_cast<int>(TouchPhase::Canceled) ||
            !ParseNumber(w[b + 2], touch.position.x) || !ParseNumber(w[b + 3], touch.position.y) ||
            !ParseNumber(w[b + 4], touch.deltaPosition.x) ||
            !ParseNumber(w[b + 5], touch.deltaPosition.y)) {
            what = "touch " + std::to_string(t + 1) + " is not ID PHASE(0-4) X Y DX DY";
            return false;
        }
        touch.phase = static_cast<TouchPhase>(phase);
        in.touches.push_back(touch);
    }
    return true;
}

}  // namespace

// Only the field that the kind uses is compared, so leftovers in the others make no difference.
bool ReplayEvent::operator==(const ReplayEvent& other) const {
    if (frame != other.frame || kind != other.kind) return false;
    switch (kind) {
        case Kind::Delta:
            return delta == other.delta;
        case Kind::InputState:
            return SameInputState(input, other.input);
        case Kind::Clock:
            return ticks == other.ticks;
        case Kind::Action:
            return action == other.action;
    }
    return false;
}

// The field order is the format: ParseInputState reads these positions by index, so a new field
// means changing both functions and the count of 11, and recordings already written would no
// longer match.
std::string InputStateText(const Input& in) {
    std::string s = FloatText(in.mousePosition.x) + ' ' + FloatText(in.mousePosition.y) + ' ' +
                    (in.mouseHeld ? '1' : '0') + ' ' + (in.mouseDown ? '1' : '0') + ' ' +
                    (in.mouseUp ? '1' : '0') + ' ' + FloatText(in.mouseWheel) + ' ' +
                    (in.backPressed ? '1' : '0') + ' ' + std::to_string(in.screenWidth) + ' ' +
                    std::to_string(in.screenHeight) + ' ' + (in.mobilePlatform ? '1' : '0') + ' ' +
                    std::to_string(in.touches.size());
    for (const Touch& t : in.touches) {
        s += ' ' + std::to_string(t.fingerId) + ' ' + std::to_string(static_cast<int>(t.phase)) +
             ' ' + FloatText(t.position.x) + ' ' + FloatText(t.position.y) + ' ' +
             FloatText(t.deltaPosition.x) + ' ' + FloatText(t.deltaPosition.y);
    }
    return s;
}

bool SameInputState(const Input& a, const Input& b) {
    if (a.touches.size() != b.touches.size()) return false;
    for (std::size_t i = 0; i < a.touches.size(); ++i) {
        const Touch& x = a.touches[i];
        const Touch& y = b.touches[i];
        if (x.fingerId != y.fingerId || x.phase != y.phase || x.position != y.position ||
            x.deltaPosition != y.deltaPosition)
            return false;
    }
    return a.mousePosition == b.mousePosition && a.mouseHeld == b.mouseHeld &&
           a.mouseDown == b.mouseDown && a.mouseUp == b.mouseUp && a.mouseWheel == b.mouseWheel &&
           a.backPressed == b.backPressed && a.screenWidth == b.screenWidth &&
           a.screenHeight == b.screenHeight && a.mobilePlatform == b.mobilePlatform;
}

void ApplyInputState(Input& to, const Input& from) {
    // The whole struct is copied and the one excluded flag put back, so a field added to Input is
    // carried over without a change here.
    const bool over = to.pointerOverWidget;
    to = from;
    to.pointerOverWidget = over;
}

std::string Replay::Get(std::string_view key) const {
    for (const auto& [k, v] : header) {
        if (k == key) return v;
    }
    // An absent key and a key with an empty value look the same here; for a parsed recording
    // LineOf tells them apart.
    return {};
}

int Replay::LineOf(std::string_view key) const {
    for (const auto& [k, line] : lines_) {
        if (k == key) return line;
    }
    return 0;
}

// A replaced value keeps its place, so ToText writes keys in the order they were first added.
// lines_ is left alone: LineOf still tells where the key stood in the text that was read.
void Replay::Set(std::string key, std::string value) {
    for (auto& [k, v] : header) {
        if (k == key) {
            v = std::move(value);
            return;
        }
    }
    header.emplace_back(std::move(key), std::move(value));
}

std::string Replay::ToText() const {
    std::string out = "match3-replay " + std::to_string(kVersion) + "\n";
    for (const auto& [key, value] : header)
        out += key + ' ' + value + '\n';
    for (const auto& [name, bytes] : files) {
        out += "file " + name + '\n';
        std::size_t start = 0;
        // One data line is written per line of the file: a file "a\n" gives "data a", a file
        // "a\nb" adds a second line "data b" closed by a backslash, and an empty file gives no
        // data line.
        while (start < bytes.size()) {
            const std::size_t nl = bytes.find('\n', start);
            const std::size_t stop = nl == std::string::npos ? bytes.size() : nl;
            out += "data " + Escape(std::string_view(bytes).substr(start, stop - start));
            // A last line without its newline keeps it off: the file comes back byte for byte.
            out += nl == std::string::npos ? "\\\n" : "\n";
            start = stop + 1;
        }
        out += "end-file\n";
    }
    out += "events\n";
    for (const ReplayEvent& e : events) {
        out += std::to_string(e.frame);
        switch (e.kind) {
            case ReplayEvent::Kind::Delta:
                out += " delta " + FloatText(e.delta);
                break;
            case ReplayEvent::Kind::InputState:
                out += " input " + InputStateText(e.input);
                break;
            case ReplayEvent::Kind::Clock:
                out += " clock " + std::to_string(e.ticks);
                break;
            case ReplayEvent::Kind::Action:
                out += " action " + e.action;
                break;
        }
        out += '\n';
    }
    out += "end " + std::to_string(end) + "\n";
    return out;
}

std::optional<Replay> Replay::Parse(std::string_view text, std::string& error) {
    enum class Part { Version, Header, File, Events, Done };
    Replay replay;
    Part part = Part::Version;
    std::string fileName;
    std::string fileBytes;
    std::uint64_t lastFrame = 0;
    int lineNumber = 0;
    auto fail = [&](const std::string& what) -> std::optional<Replay> {
        error = "line " + std::to_string(lineNumber) + ": " + what;
        return std::nullopt;
    };
    // Tested before any line is split, so an oversized text costs no parsing. The limit is 64 MiB,
    // or 67108864 bytes, and a text of exactly that size is still read.
    if (text.size() > kMaxTextBytes) {
        lineNumber = 1;
        return fail("the recording is " + std::to_string(text.size()) +
                    " bytes, more than any game makes (" + std::to_string(kMaxTextBytes) +
                    "); not read");
    }
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        // With no newline left, nl is npos and substr takes the rest, so a final line without its
        // newline is still read.
        const std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        ++lineNumber;
        const auto words = SplitWords(line);
        // Blank and # lines are skipped in every part, File included. File content is not lost by
        // this, since each of its lines, even an empty one, is written with the "data" prefix.
        if (words.empty() || words[0].starts_with('#')) continue;
        switch (part) {
            case Part::Version: {
                int version = 0;
                if (words[0] != "match3-replay" || words.size() != 2 ||
                    !ParseNumber(words[1], version))
                    return fail("not a match3 recording (it must start 'match3-replay " +
                                std::to_string(kVersion) + "')");
                if (version > kVersion)
                    return fail("recorded by a newer match3 (format " + std::to_string(version) +
                                "); this build reads format " + std::to_string(kVersion));
                if (version != kVersion)
                    return fail("format " + std::to_string(version) +
                                " is no longer read; this build reads format " +
                                std::to_string(kVersion));
                part = Part::Header;
                break;
            }
            case Part::Header: {
                if (words[0] == "events") {
                    if (words.size() != 1) return fail("'events' stands alone on its line");
                    part = Part::Events;
                } else if (words[0] == "file") {
                    if (words.size() != 2) return fail("expected 'file NAME'");
                    fileName = std::string(words[1]);
                    if (replay.files.count(fileName))
                        return fail("file '" + fileName + "' is given twice");
                    // Unescape appends, so what the previous file left has to be cleared before
                    // the first data line.
                    fileBytes.clear();
                    part = Part::File;
                } else {
                    const std::string key(words[0]);
                    // Line numbers start at 1, so a 0 from LineOf can only mean a new key. This
                    // holds because header and lines_ grow together below.
                    if (replay.LineOf(key)) return fail("'" + key + "' is given twice");
                    replay.header.emplace_back(key, RestAfterFirstWord(line, words[0]));
                    replay.lines_.emplace_back(key, lineNumber);
                }
                break;
            }
            case Part::File: {
                if (words[0] == "end-file" && words.size() == 1) {
                    replay.files.emplace(fileName, fileBytes);
                    part = Part::Header;
                    break;
                }
                if (!line.starts_with("data")) return fail("expected 'data ...' or 'end-file'");
                // Cut from the raw line, not from the split words, and by one space only, so
                // indentation in the file survives.
                std::string_view body = line.substr(4);
                if (!body.empty() && body.front() == ' ') body.remove_prefix(1);
                // In text from ToText, a raw carriage return here can only come from a changed
                // line ending of the recording; one that belongs to the file is written as \x0d.
                if (!body.empty() && body.back() == '\r') body.remove_suffix(1);
                // A closing backslash: the file's last line, which had no newline.
                const bool last = body.ends_with('\\');
                // The mark must go before Unescape, which would take it for a broken escape. File
                // content cannot produce it, since Escape writes a backslash as \x5c.
                if (last) body.remove_suffix(1);
                if (!Unescape(body, fileBytes))
                    return fail("a data line holds a backslash that is not \\xNN");
                if (!last) fileBytes += '\n';
                break;
            }
            case Part::Events: {
                if (words[0] == "end") {
                    if (words.size() != 2 || !ParseNumber(words[1], replay.end))
                        return fail("expected 'end FRAME'");
                    // Equal is allowed: with 'end 900' the last step played is 899, and an event
                    // on frame 900 stands after it.
                    if (replay.end < lastFrame)
                        return fail("the end comes before the last event's frame");
                    part = Part::Done;
                    break;
                }
                ReplayEvent e;
                e.line = lineNumber;
                // Three words are the least that a kind needs, and having them makes words[1]
                // valid in the tests below; an action without any text is refused here too.
                if (words.size() < 3 || !ParseNumber(words[0], e.frame))
                    return fail("expected 'FRAME delta|input|clock|action ...' or 'end FRAME'");
                if (e.frame < lastFrame) return fail("events must be in frame order");
                lastFrame = e.frame;
                if (words[1] == "delta") {
                    e.kind = ReplayEvent::Kind::Delta;
                    if (words.size() != 3 || !ParseNumber(words[2], e.delta) || e.delta < 0.0f ||
                        e.delta > 1.0f)
                        return fail("a step's delta is 0 to 1 seconds");
                } else if (words[1] == "input") {
                    e.kind = ReplayEvent::Kind::InputState;
                    std::string what;
                    if (!ParseInputState(words, 2, e.input, what)) return fail(what);
                } else if (words[1] == "clock") {
                    e.kind = ReplayEvent::Kind::Clock;
                    if (words.size() != 3 || !ParseNumber(words[2], e.ticks) || e.ticks < 0)
                        return fail("a clock line holds the ticks of a moment");
                } else if (words[1] == "action") {
                    e.kind = ReplayEvent::Kind::Action;
                    // Taken from the raw line so that the spacing between the action's words is
                    // kept; its meaning is not checked here.
                    e.action = std::string(RestAfterFirstWord(line, words[1]));
                } else {
                    return fail("unknown event '" + std::string(words[1]) + "'");
                }
                replay.events.push_back(std::move(e));
                break;
            }
            case Part::Done:
                return fail("nothing may follow the end line");
        }
    }
    ++lineNumber;
    switch (part) {
        case Part::Version:
            lineNumber = 1;
            return fail("empty: not a match3 recording");
        case Part::Header:
        case Part::File:
        case Part::Events:
            return fail("the recording stops before its end line (cut short?)");
        case Part::Done:
            break;
    }
    return replay;
}

}  // namespace host
