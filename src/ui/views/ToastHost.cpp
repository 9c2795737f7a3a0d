#include "ui/views/ToastHost.h"

#include "ui/DesignTokens.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/MotionTransition.h"
#include "ui/views/ToastView.h"

#include <QEvent>

namespace vantry {

namespace {

Transition toastTransition() {
    return Transition::move(Qt::BottomEdge).combined(Transition::fade());
}

// The spring, or a short fade when motion is reduced (the transition itself
// becomes a fade then).
AnimationSpec toastAnimation(const QWidget* widget) {
    return KitEnvironment::of(widget).reduceMotion ? tokens::quickEase : tokens::toastSpring;
}

}  // namespace

ToastHost::ToastHost(QWidget* host) : QWidget(host), host_(host) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(host_->rect());
    host_->installEventFilter(this);
    raise();
}

void ToastHost::setToast(const std::optional<ToastMessage>& toast) {
    if (current_ && toast && current_->message().id == toast->id) return;
    if (!current_ && !toast) return;
    if (current_) {
        const QPointer<ToastView> leaving = current_;
        current_ = nullptr;
        MotionTransition::remove(leaving, toastTransition(), toastAnimation(this), [leaving] {
            ChildSwap::retire(leaving);
        });
    }
    if (!toast) return;
    auto* pill = new ToastView(*toast, this);
    current_ = pill;
    place(pill);
    raise();
    MotionTransition::insert(pill, toastTransition(), toastAnimation(this));
}

void ToastHost::place(ToastView* pill) {
    const QSize size = pill->sizeFor(width());
    // The capsule's bottom, not its shadow's, sits 16 above the edge.
    const int shadowBelow = ToastView::shadowRoom().bottom();
    pill->setGeometry((width() - size.width()) / 2, height() - kBottomInset - size.height() + shadowBelow, size.width(),
                      size.height());
}

bool ToastHost::eventFilter(QObject* watched, QEvent* event) {
    if (watched == host_ && event->type() == QEvent::Resize) {
        setGeometry(host_->rect());
        if (current_) place(current_);
    }
    if (watched == host_ && event->type() == QEvent::ChildAdded) raise();
    return QWidget::eventFilter(watched, event);
}

}  // namespace vantry
