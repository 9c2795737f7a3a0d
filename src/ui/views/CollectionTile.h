#pragma once

#include "ui/ViewEnvironment.h"
#include "ui/views/AccessibleControl.h"

#include <QIcon>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <optional>

namespace vantry {

class MotionScope;

// The cell of a collection shown as a grid: a 56-point icon with the page's
// badge at its top-trailing corner, the title on one line (subheadline,
// semibold, cut at the end) and the page's footer under it (as many lines
// as a footer that wraps needs at the tile's width), centred on a
// plate of radius 18 padded 16 above and below and 8 at the sides. The plate
// is "brand-2" at 0.12 with a "brand-2" border at 0.2 while selected, else
// "surface-fill" while the pointer is over it, else clear. With
// `liftsOnHover` the tile under the pointer grows to 1.03 and its icon's
// shadow deepens (0.1, radius 4, 2 down to 0.18, radius 9, 4 down). Hover
// moves on the 0.12 s ease-out, selection on the 0.2 s spring; both at once
// under Reduce Motion. Its tooltip is `help`, else the title. The badge and
// footer keep their own size as the tile grows (only their places follow it).
class CollectionTile : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    CollectionTile(const QIcon& icon, const QString& title, bool isSelected, bool liftsOnHover,
                   const std::optional<QString>& help, QWidget* badge, QWidget* footer, QWidget* parent = nullptr);

    const QString& title() const { return title_; }
    bool isSelected() const { return isSelected_; }
    bool isHovering() const { return isHovering_; }
    bool isLifted() const { return isHovering_ && liftsOnHover_; }
    QWidget* badge() const { return badge_; }
    QWidget* footer() const { return footer_; }

    // What the tile draws for a state, at rest.
    struct Look {
        double fillSelected = 0;  // "brand-2" at 0.12 times this
        double fillHover = 0;     // "surface-fill" times this (under the selected fill)
        double borderOpacity = 0;
        double scale = 1;
        double shadowOpacity = 0.1;
        double shadowRadius = 4;
        double shadowY = 2;
    };
    static Look look(bool hovering, bool selected, bool liftsOnHover);
    // The look drawn now (between two looks while moving).
    Look drawnLook() const;

    QRect iconRect() const;
    QRectF titleRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // The height of a tile whose footer is `footerHeight` tall (none: 0 and
    // no footer) in the environment.
    static int heightWith(std::optional<int> footerHeight, const ViewEnvironment& environment);
    // The width a footer has in a tile `width` wide.
    static int footerWidth(int width) { return std::max(width - 2 * kPaddingX, 1); }

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override { return title_; }
    bool exposesChildren() const override { return true; }

    static constexpr int kIconSide = 56;
    static constexpr int kPaddingY = 16;
    static constexpr int kPaddingX = 8;
    static constexpr int kSpacing = 8;
    static constexpr int kTitleSpacing = 3;
    static constexpr double kCornerRadius = 18;
    static constexpr double kLiftScale = 1.03;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setHovering(bool hovering);
    void layoutChildren();
    int footerHeight(int width) const;
    QFont titleFont() const;
    QTransform liftTransform() const;

    QIcon icon_;
    QString title_;
    bool isSelected_;
    bool liftsOnHover_;
    bool isHovering_ = false;
    QPointer<QWidget> badge_;
    QPointer<QWidget> footer_;
    MotionScope* hover_;
    MotionScope* selected_;
};

}  // namespace vantry
