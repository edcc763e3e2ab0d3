/*
 * Turns per-level play results into one SVG text, and reads the chapter list that goes with it
 * from the game's content. DrawDifficultyChart maps level numbers to columns and rates or stars to
 * heights, then appends elements to a Canvas from back to front, because SVG paints later elements
 * over earlier ones. Small helpers build the attribute strings for colours, strokes and fonts, so
 * each shape gets its style as ready text. DifficultyBands::Holds decides which points are ringed,
 * and the shaded bands, opener boxes and legend are drawn from the same limits. The caller brings
 * the two halves together by passing the chapters from ReadChartChapters to the drawing.
 */
#include "app/difficulty_chart.hpp"

#include "host/resources.hpp"
#include "localization/language.hpp"
#include "localization/localization_assistant.hpp"
#include "localization/phrase_file.hpp"
#include "map/map_chapters.hpp"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

namespace app {

namespace {

// The picture's frame, in pixels: the plot sits between the title above and the level
// numbers and the legend below.
constexpr double kWidth = 1200;
constexpr double kHeight = 640;
constexpr double kLeft = 84;
// The plot runs from x 84 to 1116 and from y 118 to 508, so it is 1032 pixels wide and 390 high.
// The lengths worked out below rest on these.
constexpr double kRight = kWidth - 84;
constexpr double kTop = 118;
constexpr double kBottom = kHeight - 132;
// The stars' scale ends here, so three stars are drawn at the same height as a win rate of 100 %.
constexpr double kMaxStars = 3;

constexpr const char* kFont = "DejaVu Sans, Verdana, sans-serif";
constexpr const char* kWinColour = "#1f5fbf";
constexpr const char* kStarColour = "#d9730d";
constexpr const char* kBandColour = "#2e9d4a";
constexpr const char* kOpenerColour = "#e8b43a";
constexpr const char* kOffColour = "#d7263d";
constexpr const char* kInk = "#333333";
// Each chapter's name strip and, fainter, its levels' columns.
constexpr const char* kChapterStrips[] = {"#d6ecc9", "#cfe3f4", "#e2daf0"};
constexpr const char* kChapterShades[] = {"#f4faf0", "#f0f6fc", "#f6f3fa"};

// Coordinates and sizes pass through here and keep one decimal. snprintf is bounded by the buffer,
// so an outsized value is cut short and does not overrun it.
std::string Num(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

// Takes a fraction, not a percentage, and rounds for reading only: 0.996 shows as "100 %" although
// Holds compares the unrounded rate.
std::string Percent(double rate) {
    char text[16];
    std::snprintf(text, sizeof text, "%.0f %%", 100.0 * rate);
    return text;
}

// Collects the picture as text, one element to a line. The order of calls is the stacking order,
// so backgrounds have to be added before what lies on them.
class Canvas {
  public:
    // Nothing is escaped here. Text that comes from content or a caller must go through Text() or
    // EscapeXml first, or a stray & or < would break the XML.
    void Raw(const std::string& text) { svg_ += text + "\n"; }
    void Rect(double x, double y, double w, double h, const std::string& style) {
        Raw("<rect x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" width=\"" + Num(w) + "\" height=\"" +
            Num(h) + "\" " + style + "/>");
    }
    void Line(double x1, double y1, double x2, double y2, const std::string& style) {
        Raw("<line x1=\"" + Num(x1) + "\" y1=\"" + Num(y1) + "\" x2=\"" + Num(x2) + "\" y2=\"" +
            Num(y2) + "\" " + style + "/>");
    }
    // `anchor` is start, middle or end; the text is escaped here.
    void Text(double x, double y, std::string_view text, const std::string& style,
              const char* anchor = "middle") {
        Raw("<text x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" text-anchor=\"" + anchor + "\" " +
            style + ">" + EscapeXml(text) + "</text>");
    }
    const std::string& svg() const { return svg_; }

  private:
    std::string svg_;
};

// The opacity is left out when it is 1. Otherwise it goes through Num and keeps one decimal, so
// 0.55 is written as 0.6.
std::string Fill(const char* colour, double opacity = 1.0) {
    return std::string("fill=\"") + colour + "\"" +
           (opacity < 1.0 ? " fill-opacity=\"" + Num(opacity) + "\"" : "");
}

// Writes fill="none" as well, so that a path or ring is not filled in. It therefore cannot be
// joined with Fill() on one element: XML does not allow the same attribute twice.
std::string Stroke(const char* colour, double width, const char* dash = nullptr) {
    return std::string("fill=\"none\" stroke=\"") + colour + "\" stroke-width=\"" + Num(width) +
           "\"" + (dash ? std::string(" stroke-dasharray=\"") + dash + "\"" : "");
}

// The text's colour is its fill, so this must not be combined with Fill() either.
std::string Font(double size, const char* colour = kInk, bool bold = false) {
    return std::string("font-family=\"") + kFont + "\" font-size=\"" + Num(size) + "\" fill=\"" +
           colour + "\"" + (bold ? " font-weight=\"bold\"" : "");
}

// Cuts `text` to what fits in `width` pixels at `size`, by an average glyph width.
std::string Fit(const std::string& text, double width, double size) {
    // At size 14 a glyph is taken as 8.4 pixels, so a width of 100 holds 11. The max matters in
    // very narrow columns, where the caller's width less its margin can be negative and must not
    // be cast to an unsigned type.
    const auto fits = static_cast<std::size_t>(std::max(0.0, width / (0.6 * size)));
    // The length is in bytes, so a text with accented letters counts as longer than it looks and
    // may be cut a little early.
    if (text.size() <= fits) return text;
    // One place would be taken by the ellipsis alone, so nothing is written.
    if (fits <= 1) return "";
    // Whole UTF-8 characters only.
    std::size_t cut = fits - 1;
    // text[cut] is the first byte dropped; if it is a continuation byte, the cut would split a
    // character. For "Zoë" and more text with cut at 3, that byte is the second half of ë, so cut
    // moves to 2 and "Zo" remains.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return text.substr(0, cut) + "\u2026";
}

}  // namespace

// Both limits can apply to one level. With the defaults, an opener at level 1 only needs 90 %,
// while an opener at level 12 must lie between 90 and 98 %. A row without runs counts as a rate of
// 0.
bool DifficultyBands::Holds(const LevelSummary& row, bool opener) const {
    const double rate = row.runs > 0 ? static_cast<double>(row.wins) / row.runs : 0.0;
    if (opener && rate < openerWinRate) return false;
    if (row.level > freeLevels && (rate < floor || rate > ceiling)) return false;
    return true;
}

// Works through the input once, so the & of an entity it has written is not escaped again. Text
// that is already escaped would be: "&amp;" becomes "&amp;amp;". Bytes of multi-byte UTF-8
// characters match no case and pass unchanged.
std::string EscapeXml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The map gives the chapters and their button counts, the English phrases only their titles. A
// missing phrase file is therefore no failure: the lookup table stays empty and the designer names
// are used.
std::vector<ChartChapter> ReadChartChapters(const host::Resources& content,
                                            std::vector<Zarvo::ContentFault>& faults) {
    const Zarvo::MapChapters map = Zarvo::MapChapters::Load(content, faults);
    std::map<std::string, std::string, std::less<>> english;
    const std::string path = Zarvo::LocalizationAssistant::FilePath(Zarvo::Language::English);
    if (const std::optional<std::string> text = content.LoadText(path)) {
        for (const Zarvo::PhraseFile::Entry& e : Zarvo::PhraseFile::Parse(*text, path).entries)
            english.emplace(e.key, e.text);
    }
    std::vector<ChartChapter> out;
    // Holds the number of levels before each chapter, one entry per chapter in the same order.
    // Level numbers start at 1, so an entry of 12 makes 13 the chapter's first level.
    const std::vector<std::int32_t> before = map.FirstLevels();
    for (std::size_t i = 0; i < map.chapters.size(); ++i) {
        const Zarvo::MapChapter& chapter = map.chapters[i];
        // The chapter's title is a phrase key, not the text to show. A phrase that is found but
        // empty also falls back to the name.
        const auto named = english.find(chapter.title);
        out.push_back(
            {named != english.end() && !named->second.empty() ? named->second : chapter.name,
             before[i] + 1, static_cast<int>(chapter.buttons.size())});
    }
    return out;
}

std::string DrawDifficultyChart(const std::vector<LevelSummary>& rows,
                                const std::vector<ChartChapter>& chapters, std::string_view caption,
                                const DifficultyBands& bands) {
    // Sorted by level, which the span and the curves below depend on. It points into rows, and
    // when a level occurs twice the later row is the one drawn.
    std::map<int, const LevelSummary*> byLevel;
    for (const LevelSummary& row : rows)
        byLevel[row.level] = &row;
    // Without rows the chart still gets one column, for level 1, so the axes can be drawn and the
    // step has a divisor of at least 1.
    const int first = byLevel.empty() ? 1 : byLevel.begin()->first;
    const int last = byLevel.empty() ? 1 : byLevel.rbegin()->first;
    // Levels 1 to 40 give 40 columns of 25.8 pixels. Skipped levels keep their column, so
    // distances along the axis stay true.
    const double step = (kRight - kLeft) / (last - first + 1);
    const auto columnLeft = [&](int level) { return kLeft + (level - first) * step; };
    const auto x = [&](int level) { return columnLeft(level) + step / 2; };
    // SVG's y grows downwards, so a higher rate means a smaller y: 0.5 gives 508 - 195 = 313. On
    // the stars' scale, 1.5 stars land on the same line.
    const auto winY = [](double rate) { return kBottom - rate * (kBottom - kTop); };
    const auto starY = [](double stars) { return kBottom - stars / kMaxStars * (kBottom - kTop); };
    const auto rate = [](const LevelSummary& r) {
        return r.runs > 0 ? static_cast<double>(r.wins) / r.runs : 0.0;
    };
    const auto opener = [&chapters](int level) {
        return std::any_of(chapters.begin(), chapters.end(), [level](const ChartChapter& c) {
            return c.levelCount > 0 && c.firstLevel == level;
        });
    };

    Canvas c;
    c.Raw("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(kWidth) + "\" height=\"" +
          Num(kHeight) + "\" viewBox=\"0 0 " + Num(kWidth) + " " + Num(kHeight) + "\">");
    c.Rect(0, 0, kWidth, kHeight, Fill("#ffffff"));
    c.Text(kLeft, 40, "Difficulty along the map", Font(22, kInk, true), "start");
    c.Text(kLeft, 64, caption, Font(14, "#666666"), "start");

    // Chapters: a shade behind their levels, the name above, a rule where each begins.
    for (std::size_t i = 0; i < chapters.size(); ++i) {
        const ChartChapter& chapter = chapters[i];
        // Clipped to the levels on the chart: a chapter of levels 13 to 24 on a chart of 10 to 20
        // is shaded from 13 to 20. One without levels, or wholly outside, is skipped but keeps its
        // number in the names.
        const int from = std::max(chapter.firstLevel, first);
        const int to = std::min(chapter.firstLevel + chapter.levelCount - 1, last);
        if (chapter.levelCount <= 0 || from > to) continue;
        const double left = columnLeft(from);
        // The left edge of the column after the last one is the right edge of the chapter; for the
        // chart's last level that is kRight.
        const double width = columnLeft(to + 1) - left;
        c.Rect(left, kTop, width, kBottom - kTop,
               Fill(kChapterShades[i % std::size(kChapterShades)]));
        // Clear of the plot's top, where points of 100 % and their rings sit.
        c.Rect(left, kTop - 40, width, 28,
               "class=\"chapter\" " + Fill(kChapterStrips[i % std::size(kChapterStrips)]));
        c.Text(left + width / 2, kTop - 21,
               Fit("Chapter " + std::to_string(i + 1) + ": " + chapter.title, width - 6, 14),
               Font(14, kInk, true));
        // A chapter whose beginning was clipped away gets no rule, as the chart's edge is not
        // where it begins.
        if (from == chapter.firstLevel)
            c.Line(left, kTop - 40, left, kBottom, Stroke("#888888", 1.2, "4 3"));
    }

    // The bands: every level past the first few between floor and ceiling, and a chapter's
    // opener at the top.
    if (last > bands.freeLevels) {
        // With five free levels the band starts at level 6, or at the chart's first level if that
        // is later.
        const int from = std::max(first, bands.freeLevels + 1);
        const double left = columnLeft(from);
        // The ceiling is the upper edge and so has the smaller y: with the defaults the band runs
        // from 125.8 down to 469.
        c.Rect(left, winY(bands.ceiling), kRight - left, winY(bands.floor) - winY(bands.ceiling),
               Fill(kBandColour, 0.10));
        for (double limit : {bands.floor, bands.ceiling}) {
            c.Line(left, winY(limit), kRight, winY(limit), Stroke(kBandColour, 1.2, "6 4"));
            // The upper limit's label goes below its line and the lower one's above, which keeps
            // both inside the band.
            c.Text(kRight - 4, winY(limit) + (limit > 0.5 ? 14 : -5), Percent(limit),
                   Font(11, kBandColour), "end");
        }
    }
    for (const ChartChapter& chapter : chapters) {
        if (chapter.levelCount <= 0 || chapter.firstLevel < first || chapter.firstLevel > last)
            continue;
        // Reaches from 100 % down to the opener's limit, 39 pixels at 90 %, and leaves a tenth of
        // the column free on each side. The stroke is added by hand because Stroke() would bring a
        // second fill.
        c.Rect(columnLeft(chapter.firstLevel) + step * 0.1, winY(1.0), step * 0.8,
               winY(bands.openerWinRate) - winY(1.0),
               Fill(kOpenerColour, 0.55) + " stroke=\"" + kOpenerColour + "\"");
    }

    // Axes: win rate on the left, stars on the right, levels along the bottom.
    for (int p = 0; p <= 100; p += 20) {
        const double y = winY(p / 100.0);
        c.Line(kLeft, y, kRight, y, Stroke(p == 0 ? "#999999" : "#dddddd", 1));
        c.Text(kLeft - 8, y + 4, std::to_string(p) + " %", Font(12, kWinColour), "end");
    }
    for (int s = 0; s <= static_cast<int>(kMaxStars); ++s)
        c.Text(kRight + 8, starY(s) + 4, std::to_string(s), Font(12, kStarColour), "start");
    c.Line(kLeft, kTop, kLeft, kBottom, Stroke("#999999", 1));
    c.Line(kRight, kTop, kRight, kBottom, Stroke("#999999", 1));
    const double mid = (kTop + kBottom) / 2;
    // Written raw because Text() has no place for a rotation; the label is fixed and needs no
    // escaping.
    c.Raw("<text x=\"24\" y=\"" + Num(mid) +
          "\" text-anchor=\"middle\" transform=\"rotate(-90 24 " + Num(mid) + ")\" " +
          Font(14, kWinColour, true) + ">win rate</text>");
    c.Raw("<text x=\"" + Num(kWidth - 24) + "\" y=\"" + Num(mid) +
          "\" text-anchor=\"middle\" transform=\"rotate(90 " + Num(kWidth - 24) + " " + Num(mid) +
          ")\" " + Font(14, kStarColour, true) + ">mean stars</text>");
    // Every level's number while they fit, else every fifth and each chapter's first.
    const bool every = step >= 18;
    // Up to 57 levels leave at least 18 pixels a column (1032 / 57 is 18.1) and are all numbered;
    // from 58 on the numbers are thinned out.
    for (int level = first; level <= last; ++level) {
        if (every || level % 5 == 0 || level == first || opener(level))
            c.Text(x(level), kBottom + 18, std::to_string(level), Font(12));
    }
    c.Text((kLeft + kRight) / 2, kBottom + 40, "level", Font(14, kInk, true));
    if (byLevel.empty()) c.Text((kLeft + kRight) / 2, mid, "no plays", Font(18, "#999999"));

    // The two curves, broken where a level was not played.
    const auto curve = [&](auto y, const char* colour, const char* dash) {
        std::string path;
        // Two below the first level, so that the first point can never seem to follow another and
        // the path begins with a move.
        int previous = first - 2;
        for (const auto& [level, row] : byLevel) {
            // Levels 1, 2 and 4 give M, L, M: level 4 starts a new piece and no line crosses the
            // gap at 3. A piece of one level draws no line and shows only by its marker.
            path += (level == previous + 1 ? " L " : " M ") + Num(x(level)) + " " + Num(y(*row));
            previous = level;
        }
        if (!path.empty())
            c.Raw("<path d=\"" + path.substr(1) + "\" " + Stroke(colour, 2.5, dash) +
                  " stroke-linejoin=\"round\"/>");
    };
    // The stars go first, so that the win rate lies on top where the curves cross.
    curve([&](const LevelSummary& r) { return starY(r.meanStars); }, kStarColour, "7 4");
    curve([&](const LevelSummary& r) { return winY(rate(r)); }, kWinColour, nullptr);
    for (const auto& [level, row] : byLevel) {
        const double sy = starY(row->meanStars);
        c.Rect(x(level) - 3.5, sy - 3.5, 7, 7, "class=\"stars\" " + Fill(kStarColour));
        const double wy = winY(rate(*row));
        std::string tip = "level " + std::to_string(level) + ": won " + Percent(rate(*row)) +
                          " of " + std::to_string(row->runs) + ", " + Num(row->meanStars) +
                          " stars";
        if (row->stuck > 0) tip += ", " + std::to_string(row->stuck) + " stuck";
        // Raw because the circle has a child: its title, which browsers show as a tooltip. The tip
        // is therefore escaped here.
        c.Raw("<circle class=\"win-rate\" cx=\"" + Num(x(level)) + "\" cy=\"" + Num(wy) +
              "\" r=\"4.5\" " + Fill(kWinColour) + "><title>" + EscapeXml(tip) +
              "</title></circle>");
        // Shares the point's centre with a radius of 9 against 4.5, so the ring surrounds the
        // point without hiding it.
        if (!bands.Holds(*row, opener(level)))
            c.Raw("<circle class=\"outside-band\" cx=\"" + Num(x(level)) + "\" cy=\"" + Num(wy) +
                  "\" r=\"9\" " + Stroke(kOffColour, 2.5) + "/>");
    }

    // The legend, one row under the level numbers.
    double lx = kLeft;
    const double ly = kHeight - 40;
    // Writes the label and then moves lx on to the next entry, so each entry's sample has to be
    // drawn before its call. The widths are fixed: the fifth entry starts at 84 + 830 = 914.
    const auto item = [&](const std::string& label, double width) {
        c.Text(lx + 30, ly + 5, label, Font(13), "start");
        lx += width;
    };
    c.Line(lx, ly, lx + 22, ly, Stroke(kWinColour, 2.5));
    c.Raw("<circle cx=\"" + Num(lx + 11) + "\" cy=\"" + Num(ly) + "\" r=\"4.5\" " +
          Fill(kWinColour) + "/>");
    item("win rate", 120);
    c.Line(lx, ly, lx + 22, ly, Stroke(kStarColour, 2.5, "7 4"));
    c.Rect(lx + 7.5, ly - 3.5, 7, 7, Fill(kStarColour));
    item("mean stars (0 to 3)", 190);
    c.Rect(lx, ly - 7, 22, 14, Fill(kBandColour, 0.25));
    // Built from the bands passed in, so the legend matches the drawing when a caller changes the
    // limits.
    item("won " + Percent(bands.floor) + " to " + Percent(bands.ceiling) + " after level " +
             std::to_string(bands.freeLevels),
         250);
    c.Rect(lx + 4, ly - 7, 14, 14, Fill(kOpenerColour, 0.55));
    item("chapter opener: won " + Percent(bands.openerWinRate) + " or more", 270);
    c.Raw("<circle cx=\"" + Num(lx + 11) + "\" cy=\"" + Num(ly) + "\" r=\"8\" " +
          Stroke(kOffColour, 2.5) + "/>");
    item("outside its band", 150);

    c.Raw("</svg>");
    return c.svg();
}

}  // namespace app
