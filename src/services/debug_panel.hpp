#pragma once

#include "host/component.hpp"
#include "host/math.hpp"

#include <charconv>
#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Zarvo {

/// Text of a value shown by the debug panel: strings verbatim, "True"/"False" for bools,
/// plain decimal for integers, the shortest round-trip form for floating point, and the
/// value's own `ToString()` when it has one.
std::string ToDebugText(std::string_view value);
inline std::string ToDebugText(const char* value) {
    return value ? std::string(value) : "";
}
inline std::string ToDebugText(const std::string& value) {
    return value;
}
inline std::string ToDebugText(bool value) {
    return value ? "True" : "False";
}
std::string ToDebugText(double value);
inline std::string ToDebugText(float value) {
    return ToDebugText(static_cast<double>(value));
}
template <std::integral T>
requires(!std::same_as<T, bool> && !std::same_as<T, char>) std::string ToDebugText(T value) {
    char buffer[24];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}
template <class T>
requires requires(const T& v) {
    { v.ToString() } -> std::convertible_to<std::string>;
}
std::string ToDebugText(const T& value) {
    return value.ToString();
}

/// Developer overlay of named live values, host log lines and command buttons. The rest of
/// the game talks to it only through the static operations, which do nothing while no panel
/// exists, so a build without the panel behaves the same. This component keeps the panel's
/// registries and its state (locked, which categories show); the widgets that show them are
/// a view of it built by the scene that owns the panel.
class DebugPanel : public host::Component {
  public:
    /// One named value. Keyed by `name + "_" + category`; its line reads `name + ": " + text`
    /// and is visible only while its category is shown.
    struct Message {
        std::string name;
        std::string category;
        std::string text;
        /// Creation rank: lines keep the place they first took.
        std::uint64_t order = 0;
    };

    /// A group of messages that can be shown or hidden as a whole.
    struct Category {
        std::string name;
        bool state = true;  ///< shown
    };

    /// A command button of the "Delegates" category and its click listeners.
    struct Button {
        std::string name;
        std::vector<std::function<void()>> listeners;
        /// Runs every listener in the order they were added.
        void Click() const;
    };

    enum class LogKind { Log, Warning, Error, Exception, Assert };

    static DebugPanel* main;
    static std::map<std::string, Category> categories;
    static std::map<std::string, Message> messages;  ///< by `name + "_" + category`
    static std::map<std::string, Button> buttons;    ///< by button name

    static constexpr host::Color systemColor{0.4f, 1.0f, 0.6f, 1.0f};
    static constexpr host::Color warningColor{0.9f, 0.9f, 0.4f, 1.0f};
    static constexpr host::Color errorColor{1.0f, 0.4f, 0.4f, 1.0f};
    static constexpr std::string_view delegatesCategory = "Delegates";

    bool lockOnStart = true;
    bool ignoreDefLogOnStart = true;  ///< applied only inside the development host
    bool hideNewCategories = true;    ///< categories created after the panel start hidden
    bool ignoreDefLog = false;        ///< host log messages are ignored
    bool locked = false;
    /// The game runs inside its development host (an editor), where `ignoreDefLogOnStart`
    /// applies. Our builds have no such host.
    bool developmentHost = false;
    float fpsUpdateDelay = 0.5f;  ///< seconds of real time between frame-rate updates
    double fpsTime = 0.0;         ///< real time (seconds) of the last frame-rate update
    int FPSCounter = 0;           ///< frames since the last frame-rate update

    /// Creates or updates the message `name` of `category` with the value's text.
    template <class T>
    static void Log(std::string_view name, std::string_view category, const T& message) {
        if (main) main->Put(name, category, ToDebugText(message));
    }
    /// The same in the category "N/A".
    template <class T>
    static void Log(std::string_view name, const T& message) {
        if (main) main->Put(name, "N/A", ToDebugText(message));
    }
    /// The same, the text being the value's text, a line break and `stacktrace`.
    template <class T>
    static void Log(std::string_view name, std::string_view category, std::string_view stacktrace,
                    const T& message) {
        if (main) main->Put(name, category, ToDebugText(message) + "\n" + std::string(stacktrace));
    }
    /// Finds or creates the command button `name` in the "Delegates" category and adds
    /// `action` to its click listeners.
    static void AddDelegate(std::string_view name, std::function<void()> action);

    /// Removes every message.
    void Clear();

    // The panel's controls.
    /// Locked: dimmed, the log and categories hidden, only the unlock control takes presses.
    void Lock();
    void Unlock();
    /// Flips whether host log lines are ignored.
    void ToggleDefLog();
    void ShowAll();
    void HideAll();
    /// Flips one category.
    void ToggleCategory(const std::string& name);
    /// Removes the panel; the static operations do nothing from then on.
    void Close();
    /// Clicks the command button `name` (once per call); false when there is none.
    static bool Press(std::string_view name);
    /// Bumps on every change of what the panel shows, so a view redraws only then.
    static std::uint64_t revision;
    /// Listener of the host log. Errors and exceptions go to "Error" and warnings to "Warning",
    /// both with the stack trace; everything else to "Log" without it. The message name is the
    /// decimal hash of text plus stack trace, so a repeated message updates one line.
    void HandleLog(std::string_view text, std::string_view stackTrace, LogKind kind);

    /// Whether the message's category is currently shown.
    static bool IsVisible(const Message& message);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    int logListener_ = 0;
    static std::uint64_t nextOrder_;

    void Put(std::string_view name, std::string_view category, std::string text);
    Category& FindOrCreateCategory(std::string_view name);
};

}  // namespace Zarvo
