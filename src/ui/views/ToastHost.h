#pragma once

#include "model/ToastMessage.h"
#include "ui/views/ToastView.h"

#include <QPointer>
#include <QWidget>

#include <optional>

namespace vantry {

// The toast layer over a window's content: shows the model's current toast
// as a pill centred 16 pixels above the host's bottom edge, or 16 above the
// plate of any action bar standing at that edge (a bar's text stays
// readable), and takes no clicks. A toast is known by its id:
// a different toast is a new pill (the old one sinks away while the new one
// rises in from the bottom edge with a fade, on the toast spring; a fade
// alone under Reduce Motion), the same toast again changes nothing, and no
// toast lets the pill leave. The model clears its toast after 2.2 s; the
// host never removes one by itself. The layer is hidden while no pill is on
// it.
class ToastHost : public QWidget {
    Q_OBJECT
public:
    // Lies over `host`, following its size.
    explicit ToastHost(QWidget* host);
    ~ToastHost() override;

    void setToast(const std::optional<ToastMessage>& toast);

    // The pill showing the current toast, if any.
    ToastView* current() const { return current_; }

    static constexpr int kBottomInset = 16;
    // A bar whose plate ends this close to the host's bottom stands at its edge.
    static constexpr int kEdgeReach = 48;

    // Where the pill's capsule may end: 16 above the bottom edge or above
    // the highest plate of a shown bar at that edge (host coordinates).
    int capsuleBottom() const;

protected:
    void childEvent(QChildEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place(ToastView* pill);

    QWidget* host_;
    QPointer<ToastView> current_;
};

}  // namespace vantry
