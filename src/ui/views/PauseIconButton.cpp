/*
 * Shows one icon widget in one of three forms and swaps the control around it whenever the paused
 * or pausable state changes. The icon outlives each control, so rebuild takes it out of the old
 * one before handing it to the next. A click on the resume form and a completed hold both end in
 * toggle, which reports the wanted state and the current process tokens to the caller. The form
 * changes only when the caller answers through a setter.
 */
#include "ui/views/PauseIconButton.h"

#include "ui/views/IconOverlayButton.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/PausedAppIcon.h"
#include "ui/views/PlainToolTip.h"

#include <QAbstractButton>
#include <QEvent>

#include <cmath>

namespace vantry {

namespace {

// The paused form: the paused icon as a button without any styling.
class ResumeButton final : public QAbstractButton {
public:
    ResumeButton(QWidget* icon, double size, const QString& text, std::function<void(bool)> onHover)
        : onHover_(std::move(onHover)) {
        setText(text);
        setToolTip(text);
        PlainToolTip::install(this);
        setAccessibleName(text);
        // Lets clicks on the icon fall through to the button, which would otherwise not receive
        // them.
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        paused_ = new PausedAppIcon(size, icon, this);
    }

    PausedAppIcon* pausedIcon() const { return paused_; }

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::Enter && onHover_) onHover_(true);
        if (event->type() == QEvent::Leave && onHover_) onHover_(false);
        return QAbstractButton::event(event);
    }
    void resizeEvent(QResizeEvent*) override {
        // Keeps the icon centred: 32 wide in a button of 40, it starts at x = 4.
        paused_->move((width() - paused_->width()) / 2, (height() - paused_->height()) / 2);
    }
    void paintEvent(QPaintEvent*) override {}  // the paused icon draws itself

private:
    std::function<void(bool)> onHover_;
    PausedAppIcon* paused_;
};

}  // namespace

PauseIconButton::PauseIconButton(QWidget* icon, double size, bool paused, bool pausable, const QString& label,
                                 bool revealed, std::vector<ProcessToken> processes,
                                 std::function<void(bool, std::vector<ProcessToken>)> onToggle,
                                 std::function<void(bool)> onHold, std::function<void(bool)> onHover,
                                 QWidget* parent)
    : QWidget(parent),
      icon_(icon),
      size_(std::max(size, 0.0)),
      paused_(paused),
      pausable_(pausable),
      label_(label),
      revealed_(revealed),
      processes_(std::move(processes)),
      onToggle_(std::move(onToggle)),
      onHold_(std::move(onHold)),
      onHover_(std::move(onHover)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    rebuild();
}

PauseIconButton::Form PauseIconButton::form() const {
    // Paused wins over pausable, so a paused app can be resumed even when it may not be paused.
    if (paused_) return Form::resume;
    return pausable_ ? Form::holdToPause : Form::bare;
}

IconOverlayButton* PauseIconButton::overlay() const {
    return qobject_cast<IconOverlayButton*>(control_);
}

void PauseIconButton::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    rebuild();
}

void PauseIconButton::setPausable(bool pausable) {
    if (pausable == pausable_) return;
    pausable_ = pausable;
    rebuild();
}

void PauseIconButton::setRevealed(bool revealed) {
    // Kept in every form, so that a later rebuild into the hold form starts with the latest value.
    // The bare form is an IconOverlayButton too, hence the check of the form beside the cast.
    revealed_ = revealed;
    if (IconOverlayButton* overlay = this->overlay(); overlay && form() == Form::holdToPause) {
        overlay->setRevealed(revealed);
    }
}

void PauseIconButton::setProcesses(std::vector<ProcessToken> processes) {
    // Needs no rebuild, because toggle reads the tokens when it runs, not when the control is
    // made.
    processes_ = std::move(processes);
}

void PauseIconButton::toggle() {
    // paused_ stays as it is here; until setPaused is called, a second toggle asks for the same
    // state again.
    if (onToggle_) onToggle_(!paused_, processes_);
}

void PauseIconButton::rebuild() {
    // The old form may be the one whose event is being handled right now: it
    // gives the icon back, hides, and goes once that event is over.
    if (control_) {
        if (auto* overlay = qobject_cast<IconOverlayButton*>(control_)) {
            overlay->takeIcon();
        } else {
            // Deleting a widget deletes its children, so the icon must leave the resume button
            // before that button goes.
            icon_->setParent(nullptr);
        }
        control_->hide();
        // Deferred, since a click handler that calls setPaused lands here while the old button is
        // still delivering its signal.
        control_->deleteLater();
        control_ = nullptr;
    }
    switch (form()) {
        case Form::resume: {
            auto* resume = new ResumeButton(icon_, size_, tr("Resume %1").arg(label_), onHover_);
            connect(resume, &QAbstractButton::clicked, this, &PauseIconButton::toggle);
            control_ = resume;
            break;
        }
        case Form::holdToPause:
            control_ = new IconOverlayButton(
                icon_, size_, "pause.fill", IconOverlayCommit::hold, true, revealed_,
                tr("Hold to pause %1").arg(label_), tr("Pause %1").arg(label_), tr("Press and hold to pause"),
                [this] { toggle(); }, onHold_, onHover_);
            break;
        case Form::bare:
            // The empty callbacks mean that a bare icon reports no toggle, hold or hover to the
            // caller.
            control_ = new IconOverlayButton(icon_, size_, "pause.fill", IconOverlayCommit::click, false, false, {}, {},
                                             std::nullopt, {}, {}, {});
            break;
    }
    control_->setParent(this);
    control_->setGeometry(rect());
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    control_->show();
}

QSize PauseIconButton::sizeHint() const {
    // Rounded up so a fractional size is not cut: 31.5 gives a side of 32.
    const int side = static_cast<int>(std::ceil(size_));
    return {side, side};
}

void PauseIconButton::resizeEvent(QResizeEvent*) {
    if (control_) control_->setGeometry(rect());
}

}  // namespace vantry
