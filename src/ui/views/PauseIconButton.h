#pragma once

#include "platform/ProcessControl.h"

#include <QWidget>

#include <functional>
#include <vector>

namespace vantry {

class IconOverlayButton;

// The pause control on an app's icon: pressing and holding the icon for
// 1.4 s pauses the app (the plate's symbol is "pause.fill"); a paused app
// shows the paused icon instead, and one click on it resumes the app. An
// app that may not be paused shows its bare icon.
//
// The app is named by the tokens of its processes (pid and start time)
// taken from the caller's snapshot: pausing and resuming hand them to the
// caller's `onToggle` (true to pause, false to resume), which passes them to
// the process service's actions that take them, so a pid reused since the
// snapshot is never signalled. Without `onToggle` the control does nothing.
// The caller owns `paused` and sets it when the app's state changes; the
// button never changes it itself.
class PauseIconButton : public QWidget {
    Q_OBJECT
public:
    enum class Form { resume, holdToPause, bare };

    // Takes the icon widget.
    PauseIconButton(QWidget* icon, double size, bool paused, bool pausable, const QString& label, bool revealed,
                    std::vector<ProcessToken> processes,
                    std::function<void(bool pause, std::vector<ProcessToken> processes)> onToggle = {},
                    std::function<void(bool)> onHold = {}, std::function<void(bool)> onHover = {},
                    QWidget* parent = nullptr);

    void setPaused(bool paused);
    void setPausable(bool pausable);
    void setRevealed(bool revealed);
    void setProcesses(std::vector<ProcessToken> processes);

    bool isPaused() const { return paused_; }
    Form form() const;
    // The control of the current form (an `IconOverlayButton` unless paused).
    QWidget* control() const { return control_; }
    IconOverlayButton* overlay() const;

    // Pauses the app when running, resumes it when paused.
    void toggle();

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();

    QWidget* icon_;
    double size_;
    bool paused_;
    bool pausable_;
    QString label_;
    bool revealed_;
    std::vector<ProcessToken> processes_;
    std::function<void(bool, std::vector<ProcessToken>)> onToggle_;
    std::function<void(bool)> onHold_;
    std::function<void(bool)> onHover_;
    QWidget* control_ = nullptr;
};

}  // namespace vantry
