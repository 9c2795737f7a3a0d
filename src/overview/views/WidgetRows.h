#pragma once

#include "overview/views/WidgetPart.h"
#include "overview/views/WidgetTextLayout.h"
#include "ui/views/AccessibleControl.h"

#include <QIcon>

#include <optional>
#include <string>

namespace vantry {

class MotionScope;

// A row of a card's list: a picture (an icon fitted into 26, else a symbol
// 22 high in the card's accent, else nothing), the name in full ink cut to
// one line, and an optional monospaced value pushed to the trailing edge in
// the quiet ink. Read as one element of its texts. Faded while arranging.
class WidgetListRow : public WidgetPart, public AccessibleControl {
    Q_OBJECT
public:
    WidgetListRow(std::optional<QIcon> icon, std::optional<std::string> symbol, const QString& name,
                  const std::optional<QString>& value, QWidget* parent = nullptr);

    static constexpr double kPicture = 26;
    static constexpr double kSymbol = 22;
    static constexpr double kSpacing = 10;

    bool hasPicture() const { return icon_ || symbol_; }
    QRectF nameRect() const;
    QRectF valueRect() const;
    QString shownName() const;

    QSizeF sizeFor(qreal width) const override;

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Placed {
        QRectF picture, name, value;
        qreal nameRoom = 0;
        qreal height = 0;
    };
    Placed placed(qreal width) const;

    std::optional<QIcon> icon_;
    std::optional<std::string> symbol_;
    WidgetTextLayout name_;
    std::optional<QString> value_;
    WidgetTextLayout valueText_;
};

// A row of a card's ranking: an optional icon (26), the name in full ink cut
// to one line, a 6 high bar at least 20 wide showing the share in `colour`
// over a faint track, and the value in the quiet ink. The name is laid out
// before the bar. A new share moves the bar with a 0.35 s ease-out (at once
// under Reduce Motion). Read as one element. Faded while arranging.
class WidgetRankRow : public WidgetPart, public AccessibleControl {
    Q_OBJECT
public:
    WidgetRankRow(std::optional<QIcon> icon, const QString& name, const QString& value, double share,
                  const WidgetInk& colour, QWidget* parent = nullptr);

    static constexpr double kBarHeight = 6;
    static constexpr double kBarMinimum = 20;

    void setShare(double share);
    double drawnShare() const;
    const WidgetInk& colour() const { return colour_; }
    QRectF nameRect() const;
    QRectF barRect() const;
    QRectF valueRect() const;
    QString shownName() const;

    QSizeF sizeFor(qreal width) const override;

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Placed {
        QRectF picture, name, bar, value;
        qreal nameRoom = 0;
        qreal height = 0;
    };
    Placed placed(qreal width) const;

    std::optional<QIcon> icon_;
    WidgetTextLayout name_;
    WidgetTextLayout value_;
    WidgetInk colour_;
    MotionScope* fill_;
};

}  // namespace vantry
