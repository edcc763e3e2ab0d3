#pragma once

#include "grid/project_parameters.hpp"
#include "host/component.hpp"
#include "host/routine.hpp"
#include "host/weak.hpp"
#include "localization/i_need_localization.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace host {
class Animation;
class UILabel;
}  // namespace host

namespace Zarvo {

/// A word over the board for a move whose cascade made many matches ("Great!"), with its
/// sound, once the board is still again. The words and the matches each needs are content
/// (the project's `feedbacks`); the bigger the cascade, the bigger the word. Reached through
/// `main`.
class ComboFeedback : public host::Component, public INeedLocalization {
  public:
    /// The clip the word is shown with.
    static constexpr const char* kClip = "Show";

    static ComboFeedback* main;

    host::Weak<host::UILabel> text;
    host::Weak<host::Animation> anim;

    /// The word `matches` matches of one move earn: the entry with the greatest threshold
    /// they reach; nullptr below every threshold.
    static const ComboFeedbackEntry* For(const std::vector<ComboFeedbackEntry>& feedbacks,
                                         std::int32_t matches);

    std::vector<std::string> RequriedLocalizationKeys() const override;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    host::Routine Watch();
    void Hide();
};

}  // namespace Zarvo
