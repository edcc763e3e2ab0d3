/*
 * Collects named text lines, categories and command buttons in static registries that a view can
 * draw from. Static calls, host log lines and a frame-rate counter end in Put, which makes sure
 * the category exists and then updates the line. The registries last as long as the panel held in
 * main: Awake sets it, and OnDestroy of that same panel empties them. Changes to what is shown
 * raise revision, so a view can compare numbers instead of contents.
 */
#include "services/debug_panel.hpp"

#include "host/log.hpp"
#include "host/node.hpp"
#include "host/time.hpp"

#include <cmath>
#include <utility>

namespace Zarvo {

DebugPanel* DebugPanel::main = nullptr;
std::map<std::string, DebugPanel::Category> DebugPanel::categories;
std::map<std::string, DebugPanel::Message> DebugPanel::messages;
std::map<std::string, DebugPanel::Button> DebugPanel::buttons;
std::uint64_t DebugPanel::revision = 0;
std::uint64_t DebugPanel::nextOrder_ = 0;

std::string ToDebugText(std::string_view value) {
    return std::string(value);
}

std::string ToDebugText(double value) {
    char buffer[32];
    // to_chars writes no terminating zero, so the string is built from the two pointers. The
    // longest shortest-form double, such as -2.2250738585072014e-308, takes 24 characters and fits
    // the buffer.
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

void DebugPanel::Button::Click() const {
    // A listener may register further commands; iterate over a copy so that stays safe.
    auto copy = listeners;
    for (auto& listener : copy) {
        // Calling an empty std::function throws, so empty listeners are skipped.
        if (listener) listener();
    }
}

void DebugPanel::AddDelegate(std::string_view name, std::function<void()> action) {
    if (!main) return;
    main->FindOrCreateCategory(delegatesCategory);
    // A second call with the same name finds the existing button and adds to it, so one press then
    // runs both actions.
    auto [it, created] = buttons.try_emplace(std::string(name));
    if (created) it->second.name = std::string(name);
    it->second.listeners.push_back(std::move(action));
    ++revision;
}

bool DebugPanel::Press(std::string_view name) {
    const auto it = buttons.find(std::string(name));
    if (!main || it == buttons.end()) return false;
    host::Log::Info("debug panel: " + std::string(name));
    // The listeners may close the panel, which empties the registry: click a copy.
    const Button button = it->second;
    button.Click();
    return true;
}

void DebugPanel::Clear() {
    messages.clear();
    // Categories, buttons and the order counter stay, so a line that comes back after this ranks
    // behind the earlier ones.
    ++revision;
}

void DebugPanel::Lock() {
    locked = true;
    ++revision;
}

void DebugPanel::Unlock() {
    locked = false;
    ++revision;
}

void DebugPanel::ToggleDefLog() {
    ignoreDefLog = !ignoreDefLog;
    ++revision;
}

void DebugPanel::ShowAll() {
    for (auto& [name, category] : categories)
        category.state = true;
    ++revision;
}

void DebugPanel::HideAll() {
    for (auto& [name, category] : categories)
        category.state = false;
    ++revision;
}

void DebugPanel::ToggleCategory(const std::string& name) {
    if (auto it = categories.find(name); it != categories.end()) {
        it->second.state = !it->second.state;
        ++revision;
    }
}

void DebugPanel::Close() {
    node().Destroy();
}

void DebugPanel::HandleLog(std::string_view text, std::string_view stackTrace, LogKind kind) {
    if (ignoreDefLog) return;
    std::string whole = std::string(text) + std::string(stackTrace);
    // The kind is not hashed, but the category is part of Put's key: the same text as a warning
    // and as an error makes two lines.
    std::string name = ToDebugText(std::hash<std::string>{}(whole));
    switch (kind) {
        case LogKind::Error:
        case LogKind::Exception:
            Put(name, "Error", std::string(text) + "\n" + std::string(stackTrace));
            break;
        case LogKind::Warning:
            Put(name, "Warning", std::string(text) + "\n" + std::string(stackTrace));
            break;
        default:
            Put(name, "Log", std::string(text));
            break;
    }
}

bool DebugPanel::IsVisible(const Message& message) {
    auto it = categories.find(message.category);
    return it != categories.end() && it->second.state;
}

void DebugPanel::Awake() {
    main = this;
    ++revision;
    if (lockOnStart) Lock();
    // This flips the flag rather than setting it, so it turns ignoring on only if ignoreDefLog was
    // still false.
    if (ignoreDefLogOnStart && developmentHost) ToggleDefLog();
    fpsTime = host::Time::realtimeSinceStartup();
    // The listener holds a weak handle, so a call that comes after the panel is gone finds null
    // and returns.
    host::Weak<DebugPanel> self(this);
    logListener_ = host::Log::AddListener([self](host::LogLevel level, std::string_view text) {
        DebugPanel* panel = self.get();
        if (!panel) return;
        const LogKind kind = level == host::LogLevel::Error     ? LogKind::Error
                             : level == host::LogLevel::Warning ? LogKind::Warning
                                                                : LogKind::Log;
        panel->HandleLog(text, "", kind);
    });
}

void DebugPanel::Update() {
    host::Log::DeliverQueued();
    ++FPSCounter;
    double now = host::Time::realtimeSinceStartup();
    double elapsed = now - fpsTime;
    // Frames pile up until the delay has passed, and the rate is their average: 30 frames in 0.6 s
    // show as 50. With a delay of zero or more, elapsed is above zero at the division.
    if (elapsed <= fpsUpdateDelay) return;
    // lrint in the default rounding mode sends halves to the even neighbour.
    long fps = std::lrint(static_cast<double>(FPSCounter) / elapsed);
    Put("FPS", "System", ToDebugText(fps));
    fpsTime = now;
    FPSCounter = 0;
}

void DebugPanel::OnDestroy() {
    host::Log::RemoveListener(logListener_);
    // The listener is removed first, for any panel. The shared registries are cleared only by the
    // current one, since a later Awake may have made another panel main and its lines must
    // survive.
    if (main != this) return;
    ++revision;
    main = nullptr;
    categories.clear();
    messages.clear();
    buttons.clear();
}

void DebugPanel::Put(std::string_view name, std::string_view category, std::string text) {
    FindOrCreateCategory(category);
    std::string key = std::string(name) + "_" + std::string(category);
    auto [it, created] = messages.try_emplace(key);
    if (created) {
        it->second.name = std::string(name);
        it->second.category = std::string(category);
        it->second.order = ++nextOrder_;
    } else if (it->second.text == text) {
        return;
    }
    it->second.text = std::move(text);
    ++revision;
}

DebugPanel::Category& DebugPanel::FindOrCreateCategory(std::string_view name) {
    auto [it, created] = categories.try_emplace(std::string(name));
    if (created) {
        it->second.name = std::string(name);
        // hideNewCategories is read only at creation; changing it later leaves existing categories
        // as they are.
        it->second.state = !hideNewCategories;
        ++revision;
    }
    return it->second;
}

}  // namespace Zarvo
