/*
 * Builds the on-screen debug sheet and redraws it from DebugPanel's data. BuildDebugPanelView
 * creates the nodes once and stores them in a DebugPanelView. From then on Update compares the
 * panel's revision and the scroll offset with those last shown, and calls Refresh when either
 * differs. Refresh switches between the locked tab and the sheet, lets SyncButtons add and
 * recolour buttons, and lets SyncLines fill a fixed set of labels. Button presses go back to
 * DebugPanel and do not change the widgets directly.
 */
#include "debug/debug_panel_view.hpp"

#include "host/input.hpp"
#include "host/node.hpp"
#include "host/ui_button.hpp"
#include "host/ui_image.hpp"
#include "host/ui_label.hpp"
#include "host/ui_rect.hpp"
#include "services/debug_panel.hpp"
#include "ui/ui_kit.hpp"

#include <algorithm>
#include <functional>

namespace Zarvo {

namespace {

constexpr host::Color kSheet{0.03f, 0.04f, 0.08f, 0.86f};
constexpr host::Color kOff{0.55f, 0.57f, 0.62f, 1.0f};
constexpr host::Color kText{0.92f, 0.93f, 0.96f, 1.0f};
constexpr float kRow = 60.0f;
// Used both to space the labels and to work out in SyncLines how many fit, so the two agree.
constexpr float kLineHeight = 26.0f;
constexpr float kCategoryWidth = 116.0f;
// Twice the category width, so three commands span the same 696 units as six categories.
constexpr float kCommandWidth = 232.0f;

host::Color CategoryColor(const std::string& category) {
    if (category == "System") return DebugPanel::systemColor;
    if (category == "Warning") return DebugPanel::warningColor;
    if (category == "Error") return DebugPanel::errorColor;
    return kText;
}

// A small flat button of the panel, literal caption (debug names are not translated).
host::UIButton* AddControl(host::Node& parent, const std::string& name, const std::string& caption,
                           float width, host::Vector2 position, std::function<void()> onClick) {
    // The button is smaller than its slot to leave gaps: a width of 116 gives a button 110 wide
    // and 52 high.
    host::UIButton* button =
        ui::AddButton(parent, name, ui::Caption::Symbol(caption), {0.0f, 1.0f},
                      {width - 6.0f, kRow - 8.0f}, position, std::move(onClick), 24.0f);
    if (auto* label = button->node().GetComponentInChildren<host::UILabel>()) label->wrap = false;
    return button;
}

// Left edge of item `i` of a wrapped row of items `width` wide in a row of `across`.
host::Vector2 Cell(int i, int across, float width, float top) {
    // Item 7 in rows of 6, each 116 wide, falls in column 1, row 1: x = 8 + 116 * 1.5 = 182 and y
    // = top - 60 * 1.5 = top - 90, the middle of its slot.
    const int column = i % across;
    const int row = i / across;
    return {8.0f + width * (static_cast<float>(column) + 0.5f),
            top - kRow * (static_cast<float>(row) + 0.5f)};
}

void SetShown(const host::Weak<host::Node>& node, bool shown) {
    if (host::Node* n = node.get()) n->SetActive(shown);
}

// A control's action on the panel, when there is one.
std::function<void()> OnPanel(void (DebugPanel::*action)()) {
    // The panel is looked up at the press, not when the button is built, so a button that outlives
    // the panel does nothing.
    return [action] {
        if (DebugPanel::main) (DebugPanel::main->*action)();
    };
}

}  // namespace

void DebugPanelView::Update() {
    // Refresh and SyncButtons use the panel without testing it and rely on this check.
    if (DebugPanel::main == nullptr) return;
    // The wheel over the sheet scrolls the log back and forth.
    const host::Input& input = host::Input::Get();
    if (!DebugPanel::main->locked && input.mouseWheel != 0.0f && logContent) {
        if (const auto* rect = logContent->GetComponent<host::UIRect>();
            rect && rect->screenRect.Contains(input.mousePosition)) {
            // A positive wheel value moves back towards earlier lines, one line per frame. Only
            // the lower bound is applied here; SyncLines applies the upper one, since it knows how
            // many lines there are.
            scroll = std::max(0, scroll + (input.mouseWheel > 0.0f ? 1 : -1));
        }
    }
    if (DebugPanel::revision != shown_ || scroll != shownScroll_) Refresh();
}

void DebugPanelView::Refresh() {
    shown_ = DebugPanel::revision;
    const bool locked = DebugPanel::main->locked;
    SetShown(unlockPanel, locked);
    SetShown(sheet, !locked);
    // The hidden sheet is left as it is while locked; the first refresh after unlocking brings it
    // up to date.
    if (locked) return;
    SyncButtons();
    SyncLines();
    // Stored after SyncLines, which may have clamped the offset; storing the earlier value would
    // cause a needless redraw in the next frame.
    shownScroll_ = scroll;
}

void DebugPanelView::SyncButtons() {
    if (host::UIButton* deflog = deflogButton.get())
        deflog->normalColor = DebugPanel::main->ignoreDefLog ? kOff : DebugPanel::systemColor;
    if (host::Node* content = categoryContent.get()) {
        int i = 0;
        for (const auto& [name, category] : DebugPanel::categories) {
            // A name seen for the first time gets an empty entry here, so its button is built once
            // and later refreshes only recolour it.
            auto& button = categoryButtons_[name];
            if (!button) {
                // The action keeps its own copy of the name, because the loop variable is gone by
                // the time the button is pressed.
                button = AddControl(*content, "Category_" + name, name, kCategoryWidth,
                                    Cell(i, 6, kCategoryWidth, 0.0f), [name = name] {
                                        if (DebugPanel::main)
                                            DebugPanel::main->ToggleCategory(name);
                                    });
            }
            button->normalColor = category.state ? CategoryColor(name) : kOff;
            ++i;
        }
    }
    if (host::Node* content = commandContent.get()) {
        const auto delegates =
            DebugPanel::categories.find(std::string(DebugPanel::delegatesCategory));
        const bool shown = delegates != DebugPanel::categories.end() && delegates->second.state;
        SetShown(commandContent, shown);
        int i = 0;
        // Buttons are also created while the command area is hidden, so they are ready when its
        // category is switched on.
        for (const auto& [name, entry] : DebugPanel::buttons) {
            auto& button = commandButtons_[name];
            if (!button) {
                button = AddControl(*content, "Command_" + name, name, kCommandWidth,
                                    Cell(i, 3, kCommandWidth, 0.0f),
                                    [name = name] { DebugPanel::Press(name); });
            }
            ++i;
        }
    }
}

void DebugPanelView::SyncLines() {
    std::vector<const DebugPanel::Message*> visible;
    for (const auto& [key, message] : DebugPanel::messages) {
        if (DebugPanel::IsVisible(message)) visible.push_back(&message);
    }
    // Lines must follow the messages' order value, whatever order the container yields; the
    // highest ends up at the bottom.
    std::sort(visible.begin(), visible.end(),
              [](const auto* a, const auto* b) { return a->order < b->order; });
    // As many lines as the sheet has room for on this screen.
    int room = kLines;
    if (const auto* rect = logContent ? logContent->GetComponent<host::UIRect>() : nullptr;
        rect && rect->pixelScale > 0.0f) {
        // The line height is converted to screen pixels: a log 520 pixels high at a scale of 2 has
        // room for 520 / (26 * 2) = 10 lines. The result stays between one line and the number of
        // labels built.
        room =
            std::clamp(static_cast<int>(rect->screenRect.height / (kLineHeight * rect->pixelScale)),
                       1, kLines);
    }
    const int count = static_cast<int>(visible.size());
    // The offset counts lines back from the end. With 50 messages and room for 10 it can run from
    // 0 to 40, and an offset of 3 gives first = 37, showing messages 37 to 46. When all messages
    // fit, both values are 0.
    scroll = std::clamp(scroll, 0, std::max(0, count - room));
    const int first = std::max(0, count - room - scroll);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        host::UILabel* label = lines[i].get();
        if (!label) continue;
        const int at = first + static_cast<int>(i);
        if (at >= count || at >= first + room) {
            // Labels beyond the last message or the room are emptied, or they would keep text from
            // an earlier refresh.
            label->text.clear();
            continue;
        }
        const DebugPanel::Message& message = *visible[static_cast<std::size_t>(at)];
        // One line each: a stack trace after a line break shows in the log file.
        const std::string text = message.name + ": " + message.text;
        // Without a line break find returns npos, and substr then keeps the whole text.
        label->text = text.substr(0, text.find('\n'));
        label->color = CategoryColor(message.category);
    }
}

void BuildDebugPanelView(host::Node& layer) {
    DebugPanel* panel = DebugPanel::main;
    // The panel must exist before this call; otherwise no view is created.
    if (!panel) return;
    auto* view = layer.AddComponent<DebugPanelView>();

    // Locked: a half-transparent tab at the top edge's middle, clear of the board, the
    // head-up display's corners and the map's counters; the one control that takes presses.
    host::UIRect* unlock =
        ui::AddPlaced(layer, "UnlockPanel", {0.5f, 1.0f}, {76.0f, 56.0f}, {0.0f, -32.0f});
    unlock->node().tint = {1.0f, 1.0f, 1.0f, 0.5f};
    ui::AddButton(unlock->node(), "Unlock", ui::Caption::Symbol("DBG"), {0.5f, 0.5f},
                  {76.0f, 56.0f}, {}, OnPanel(&DebugPanel::Unlock), 22.0f);
    view->unlockPanel = &unlock->node();

    // Unlocked: a sheet over the upper part of the screen; the board below stays playable.
    host::UIRect* sheet = ui::AddRect(layer, "Sheet");
    // The lower 42% of the layer stays uncovered.
    sheet->anchorMin = {0.0f, 0.42f};
    auto* back = sheet->node().AddComponent<host::UIImage>();
    back->color = kSheet;
    view->sheet = &sheet->node();

    // Rows from the top: the controls, two rows of categories, three of commands, then
    // the lines.
    constexpr float kControlsTop = -4.0f;
    // The tops come to -68, -192 and -380: each block starts below the full height of the one
    // before it, plus a small gap.
    constexpr float kCategoriesTop = kControlsTop - kRow - 4.0f;
    constexpr float kCommandsTop = kCategoriesTop - 2.0f * kRow - 4.0f;
    constexpr float kLinesTop = kCommandsTop - 3.0f * kRow - 8.0f;
    host::UIRect* controls = ui::AddRect(sheet->node(), "ControlPanel");
    controls->StretchWidth(1.0f, kRow, kControlsTop, 1.0f);
    struct Control {
        const char* name;
        const char* caption;
        float width;
        void (DebugPanel::*action)();
    };
    const Control row[] = {
        {"Lock", "Lock", 116.0f, &DebugPanel::Lock},
        {"Clear", "Clear", 116.0f, &DebugPanel::Clear},
        {"DefLog", "Log", 116.0f, &DebugPanel::ToggleDefLog},
        {"ShowAll", "All", 116.0f, &DebugPanel::ShowAll},
        {"HideAll", "None", 116.0f, &DebugPanel::HideAll},
        {"Close", "\u2715", 81.0f, &DebugPanel::Close},
    };
    float left = 8.0f;
    for (const Control& c : row) {
        // The position is the button's centre, so half its width is added to the running left
        // edge: the first sits at 8 + 58 = 66, the second at 124 + 58 = 182.
        host::UIButton* button =
            AddControl(controls->node(), c.name, c.caption, c.width,
                       {left + c.width * 0.5f, -kRow * 0.5f}, OnPanel(c.action));
        // Kept because SyncButtons recolours this button whenever the sheet is refreshed.
        if (c.action == &DebugPanel::ToggleDefLog) view->deflogButton = button;
        left += c.width;
    }

    host::UIRect* categories = ui::AddRect(sheet->node(), "CategoryContent");
    categories->StretchWidth(1.0f, 2.0f * kRow, kCategoriesTop, 1.0f);
    view->categoryContent = &categories->node();

    host::UIRect* commands = ui::AddRect(sheet->node(), "CommandContent");
    commands->StretchWidth(1.0f, 3.0f * kRow, kCommandsTop, 1.0f);
    view->commandContent = &commands->node();

    host::UIRect* log = ui::AddRect(sheet->node(), "LogContent");
    log->Stretch(12.0f, 8.0f, 8.0f, -kLinesTop);
    view->logContent = &log->node();
    for (int i = 0; i < DebugPanelView::kLines; ++i) {
        // A label 1400 wide centred at 700 has its left edge at 0, where the left-aligned text
        // begins.
        host::UILabel* line = ui::AddLabel(log->node(), "Line" + std::to_string(i), "",
                                           {0.0f, 1.0f}, {1400.0f, kLineHeight},
                                           {700.0f, -kLineHeight * (static_cast<float>(i) + 0.5f)},
                                           kLineHeight * 0.8f, false, kText, host::TextAlign::Left);
        line->wrap = false;
        view->lines.emplace_back(line);
    }
}

}  // namespace Zarvo
