#pragma once

#include "ui/AnimationSpec.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

namespace vantry {

class KitAnimation;

// The rolling-digits change of a figure: when its text changes with an
// animation, each character that differs from the one before (aligned from
// the right, where digits change first) slides out over the first half of
// the roll and the new one slides in over the second, upward when the figure
// counts up and downward when it counts down. Every frame shows one whole
// text, the old or the new, never two characters in one place.
// Without an animation the new text replaces the old at once. The owner
// calls `paint` from its paint event and repaints on `changed`.
class RollingDigits : public QObject {
    Q_OBJECT
public:
    explicit RollingDigits(QObject* parent = nullptr);

    void setText(const QString& text, std::optional<AnimationSpec> animation, bool countsDown = false);
    const QString& text() const { return text_; }

    bool isRolling() const;
    // 0 at the start of a roll, 1 when it has settled.
    double progress() const;

    void paint(QPainter& painter, const QRectF& rect, Qt::Alignment alignment, const QFont& font,
               const QColor& color) const;

    KitAnimation& animation() { return *roll_; }

signals:
    void changed();

private:
    QString text_;
    QString previous_;
    bool countsDown_ = false;
    KitAnimation* roll_;
};

}  // namespace vantry
