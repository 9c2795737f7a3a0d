#pragma once

#include "ui/ViewEnvironment.h"

#include <QRectF>
#include <QWidget>

class QPainter;

namespace vantry {

// One keyboard key drawn as a small cap: the text as given ("Ctrl+R"), 11
// monospaced, padded 5 at the sides, at least 22 wide and 20 high, on a
// rounded rectangle (radius 7, continuous) with a 1-pixel rim inside its
// edge: "ink-label" on "surface-card" with a "hairline" rim, or on a tinted
// surface (`onTint`) white on white at 0.16 with a white rim at 0.30.
// Hidden from assistive technology: the button or legend around speaks.
class KeyCapLabel : public QWidget {
    Q_OBJECT
public:
    KeyCapLabel(const QString& key, bool onTint, QWidget* parent = nullptr);

    const QString& key() const { return key_; }
    bool onTint() const { return onTint_; }

    // The cap's size, and the cap painted into `rect` (for controls that draw
    // caps inside themselves).
    static QSizeF capSize(const QString& key, const ViewEnvironment& environment);
    static void paint(QPainter& painter, const QRectF& rect, const QString& key, bool onTint,
                      const ViewEnvironment& environment);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr double kPaddingX = 5;
    static constexpr double kMinimumWidth = 22;
    static constexpr double kMinimumHeight = 20;
    static constexpr double kCornerRadius = 7;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString key_;
    bool onTint_;
};

}  // namespace vantry
