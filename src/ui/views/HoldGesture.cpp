#include "ui/views/HoldGesture.h"

#include "ui/services/HoldToCommit.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/MotionScope.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace vantry {

HoldGesture::HoldGesture(QWidget* control, std::function<void()> action)
    : QObject(control),
      control_(control),
      action_(std::move(action)),
      hold_(new HoldToCommit([] { return KitEnvironment::systemReduceMotion(); }, this)),
      fill_(new MotionScope(std::nullopt, 0, this)) {
    control_->installEventFilter(this);
    connect(hold_, &HoldToCommit::progressChanged, this,
            [this](double progress) { fill_->change(progress, KitEnvironment::of(control_).reduceMotion); });
    connect(hold_, &HoldToCommit::holdingChanged, this, &HoldGesture::holdingChangedInternally);
    connect(fill_, &MotionScope::valueChanged, control_, qOverload<>(&QWidget::update));
}

HoldGesture::~HoldGesture() {
    qApp->removeEventFilter(this);
}

double HoldGesture::drawnProgress() const {
    return fill_->value();
}

bool HoldGesture::press(bool holds) {
    if (!holds) {
        clickPressed_ = true;
        return true;
    }
    return hold_->press(true, !KitEnvironment::of(control_).reduceMotion, [this] { runNow(); });
}

bool HoldGesture::release(bool inside) {
    const bool clicked = clickPressed_ && inside;
    clickPressed_ = false;
    if (clicked) {
        runNow();
        return false;
    }
    return hold_->release();
}

bool HoldGesture::pressKey() {
    if (keyRelease_) {
        // A repeat delivered as a release and a press: the same press goes on.
        KitTimers::cancel(keyRelease_);
        keyRelease_ = 0;
        return false;
    }
    if (hold_->pressed()) return false;
    keyPressed_ = true;
    endedWhileReleasing_ = false;
    return hold_->press(true, !KitEnvironment::of(control_).reduceMotion, [this] {
        if (keyRelease_) {
            endedWhileReleasing_ = true;
            return;
        }
        runNow();
    });
}

void HoldGesture::releaseKey() {
    if (!keyPressed_ || keyRelease_) return;
    keyRelease_ = KitTimers::after(kRepeatGrace, this, [this] {
        keyRelease_ = 0;
        keyPressed_ = false;
        const bool cutShort = hold_->release() || endedWhileReleasing_;
        endedWhileReleasing_ = false;
        emit keyReleased(cutShort);
    });
}

void HoldGesture::lose() {
    clickPressed_ = false;
    keyPressed_ = false;
    if (keyRelease_) KitTimers::cancel(keyRelease_);
    keyRelease_ = 0;
    endedWhileReleasing_ = false;
    hold_->release();
}

void HoldGesture::runNow() {
    const std::function<void()> run = action_;  // the action may remove the control
    if (run) run();
}

QString HoldGesture::description() {
    return tr("Press and hold to confirm");
}

QRectF HoldGesture::swept(const QRectF& box, double progress) {
    return {box.left(), box.top(), box.width() * progress, box.height()};
}

void HoldGesture::holdingChangedInternally(bool holding) {
    // While held, a release anywhere else in the app is this press ending.
    if (holding) {
        qApp->installEventFilter(this);
    } else {
        qApp->removeEventFilter(this);
    }
    emit holdingChanged(holding);
}

bool HoldGesture::eventFilter(QObject* watched, QEvent* event) {
    if (watched == control_) {
        switch (event->type()) {
            case QEvent::UngrabMouse:
                if (!keyPressed_) lose();
                break;
            case QEvent::WindowDeactivate:
            case QEvent::WindowBlocked:
            case QEvent::Hide: lose(); break;
            // Space's press ends with the focus: its release goes elsewhere.
            case QEvent::FocusOut:
                if (keyPressed_) lose();
                break;
            case QEvent::MouseMove:
                // A pointer that moves with the button up was released where
                // the control did not hear it (Space's press has no button).
                if (hold_->pressed() && !keyPressed_ && !(static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton))
                    lose();
                break;
            default: break;
        }
    } else if (event->type() == QEvent::MouseButtonRelease && watched->isWidgetType() && !keyPressed_ &&
               static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        lose();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace vantry
