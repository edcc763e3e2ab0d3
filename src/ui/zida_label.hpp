#pragma once

#include "host/component.hpp"
#include "host/weak.hpp"
#include "localization/i_need_localization.hpp"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace host {
class UILabel;
}

namespace Zarvo {

/// A label whose text is a template with placeholders in braces, filled from the table of
/// named game values ("words"): "Level {n}" with n bound to "CurrentLevel" reads "Level 7".
/// It renders when it becomes active, whenever the item counters refresh (inventory or
/// language changed) and, with `update`, every `delay` seconds of real time.
class ZidaLabel : public host::Component, public INeedLocalization {
  public:
    /// A game value as text.
    using Word = std::function<std::string()>;

    /// Binds the placeholder "{key}" to the word named `value`.
    struct Mask {
        Mask(std::string placeholder, std::string word = "")
            : key(std::move(placeholder)), value(std::move(word)) {}
        std::string key;
        std::string value;
    };

    /// Scene data of one label, given at creation.
    struct Setup {
        /// The template is the phrase of `key` rather than `text`.
        bool localized = true;
        std::string key;
        std::string text;
        /// Re-render every `delay` seconds of real time (timers).
        bool update = false;
        float delay = 0.2f;
        std::vector<Mask> masks;
    };

    explicit ZidaLabel(Setup setup);

    /// The word table, shared by all labels; filled by Initialize.
    static std::map<std::string, Word> words;
    static bool initialized;
    /// Fills `words` (every word the game knows) and sets `initialized`.
    static void Initialize();

    /// The text widget on this node, taken at creation.
    host::Weak<host::UILabel> label;
    bool localized = true;
    std::string key;
    std::string text;
    bool update = false;
    float delay = 0.2f;
    /// Real time (seconds) of the last timed render.
    double lastTime = 0.0;
    std::vector<Mask> masks;

    /// Puts the template, its placeholders filled, into `label`.
    void UpdateLabel();
    /// The template: the phrase of `key` when `localized`, else `text`.
    std::string GetText() const;
    /// The template with every bound placeholder filled; placeholders without a mask, or
    /// bound to a word that does not exist, stay as written.
    std::string Render() const;

    /// Its own key when localized, "full" (the timer of the next life), and "targetmodename_"
    /// + each target kind's name.
    std::vector<std::string> RequriedLocalizationKeys() const override;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

  private:
    int listener_ = 0;
};

}  // namespace Zarvo
