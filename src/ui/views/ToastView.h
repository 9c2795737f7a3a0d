#pragma once

#include "model/ToastMessage.h"
#include "ui/DesignTokens.h"
#include "ui/GlassLooks.h"
#include "ui/views/AccessibleControl.h"

#include <QWidget>

namespace vantry {

// The toast pill: the symbol (the message's own, else its style's) and the
// sentence on one line (cut at its end when the host is too narrow), 8
// apart, padded 12 by 8, all in the style's colour (also when the symbol is
// the message's own). Behind it a continuous capsule of the floating
// backdrop (thick material, drawn here in "surface-panel"), a rim of the
// style colour at 0.18 and 0.5 pixel, and the card shadow; the widget keeps
// room around the capsule for the shadow. It takes no clicks. Announced to
// assistive technology once when it comes on screen.
class ToastView : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    struct Style {
        const char* symbol;
        ColorToken color;
    };
    static Style style(ToastStyle style);

    explicit ToastView(ToastMessage message, QWidget* parent = nullptr);

    const ToastMessage& message() const { return message_; }
    std::string symbol() const;
    GlassLooks::Look look() const;
    // The capsule inside the widget.
    QRectF pillRect() const;
    // The sentence as drawn at the current width.
    QString shownText() const;
    // How often it has been announced.
    int announcements() const { return announcements_; }

    // The widget's size for a host `available` pixels wide.
    QSize sizeFor(int available) const;
    QSize sizeHint() const override;

    // Room kept around the capsule for its shadow.
    static QMargins shadowRoom();

    QAccessible::Role accessibleRole() const override { return QAccessible::AlertMessage; }
    QString accessibleLabel() const override;

    static constexpr int kPaddingX = 12;
    static constexpr int kPaddingY = 8;
    static constexpr int kSpacing = 8;
    static constexpr double kRimOpacity = 0.18;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void announce();
    QFont textFont() const;
    qreal symbolSide() const;

    ToastMessage message_;
    int announcements_ = 0;
};

}  // namespace vantry
