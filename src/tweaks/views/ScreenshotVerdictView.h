#pragma once

#include "tweaks/ScreenshotPipeline.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace vantry {

class KitText;

// The verdict on screen captures: an icon and title for one of four states
// (findings; healthy measurement; measurement failed; not measured), the
// findings' evidence or the state's sentence, the one action that fits
// ("Fix this" only where the desktop has a destination key), then the last
// fix's steps and its before and after times. Pure: the page hands in all.
class ScreenshotVerdictView : public QWidget {
public:
    struct State {
        std::vector<ScreenshotFinding> findings;
        std::optional<ProbeOutcome> probe;
        bool measuring = false;
        bool fixing = false;
        std::vector<PipelineStep> steps;
        std::optional<ScreenshotVerification> verification;
        bool canFix = false;
    };
    ScreenshotVerdictView(State state, std::function<void()> onCheck, std::function<void()> onFix,
                          QWidget* parent = nullptr);

    const QString& title() const { return title_; }
    // The evidence or the state's sentence, then the step and time lines, in order.
    std::vector<QString> lines() const;
    // The action button, none when the state offers none or while it runs.
    QWidget* action() const { return action_; }
    bool showsSpinner() const { return spinner_ != nullptr; }

private:
    QString title_;
    std::vector<KitText*> texts_;
    QWidget* action_ = nullptr;
    QWidget* spinner_ = nullptr;
};

}  // namespace vantry
