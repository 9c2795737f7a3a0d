#pragma once

#include "ui/views/AccessibleControl.h"

#include <QToolButton>

namespace vantry {

// The kit's toolbar button, for every tool button a page shows: its icon
// (tinted by the caller, see followInk) and its text in "ink-body", drawn
// by the kit rather than the platform's style, with a chevron beside the
// text (never over it) when it opens a menu, a wash of the ink on hover and
// press, and a "surface-fill" plate while checked. Its size is its content's
// with 8 px of padding each side, so nothing it draws is cut. Read by
// assistive technology as a button, a menu button or a toggle by what it
// does, named by its accessible name, else its text, else its tooltip.
class KitToolButton : public QToolButton, public AccessibleControl {
    Q_OBJECT
public:
    explicit KitToolButton(QWidget* parent = nullptr);

    // Whether a chevron follows the content: the button opens a menu at once.
    bool showsChevron() const;
    // The rectangles of the parts as drawn (the tests read them): the icon,
    // the text and the chevron, each empty when absent.
    struct Parts {
        QRectF icon, text, chevron;
    };
    Parts parts() const;
    // Given more room than its content, the content stands at the leading
    // padding rather than centred (a pop-up of choices, read from its start).
    void setContentLeading(bool leading);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    QAccessible::Role accessibleRole() const override;
    QString accessibleLabel() const override;
    QStringList accessibleActionNames() const override;
    void doAccessibleAction(const QString& action) override;
    QAccessible::State accessibleState(QAccessible::State state) const override;

    static constexpr int kPadding = 8;
    static constexpr int kGap = 6;
    static constexpr int kChevron = 9;
    static constexpr int kPlateRadius = 8;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QFont labelFont() const;
    Parts partsFrom(double x) const;
    double contentWidth() const;
    bool hovering_ = false;
    bool leading_ = false;
};

}  // namespace vantry
