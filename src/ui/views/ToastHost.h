#pragma once

#include "model/ToastMessage.h"
#include "ui/views/ToastView.h"

#include <QPointer>
#include <QWidget>

#include <optional>

namespace vantry {

// The toast layer over a window's content: shows the model's current toast
// as a pill centred 16 pixels above the host's bottom edge, over whatever
// the content shows there, and takes no clicks. A toast is known by its id:
// a different toast is a new pill (the old one sinks away while the new one
// rises in from the bottom edge with a fade, on the toast spring; a fade
// alone under Reduce Motion), the same toast again changes nothing, and no
// toast lets the pill leave. The model clears its toast after 2.2 s; the
// host never removes one by itself.
class ToastHost : public QWidget {
    Q_OBJECT
public:
    // Lies over `host`, following its size.
    explicit ToastHost(QWidget* host);

    void setToast(const std::optional<ToastMessage>& toast);

    // The pill showing the current toast, if any.
    ToastView* current() const { return current_; }

    static constexpr int kBottomInset = 16;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place(ToastView* pill);

    QWidget* host_;
    QPointer<ToastView> current_;
};

}  // namespace vantry
