#pragma once

#include "ui/TextStyle.h"
#include "ui/views/AccessibleControl.h"

#include <QAbstractButton>

#include <functional>

namespace vantry {

// A text link followed by a chevron: the title (shown as written) at `size`
// and `weight`, 4 pixels, then "chevron.right" at 0.72 × size, all in
// "violet-text". A click anywhere in its frame (the gap included) runs the
// action once; the pointer is the link hand over it. Read as a link named
// by the title.
class ChevronLink : public QAbstractButton, public AccessibleControl {
    Q_OBJECT
public:
    ChevronLink(const QString& title, double size, FontWeight weight, std::function<void()> action,
                QWidget* parent = nullptr);

    double chevronSide() const { return size_ * kChevronScale; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    QAccessible::Role accessibleRole() const override { return QAccessible::Link; }
    QString accessibleLabel() const override { return text(); }
    QStringList accessibleActionNames() const override;
    void doAccessibleAction(const QString& action) override;

    static constexpr double kChevronScale = 0.72;
    static constexpr int kSpacing = 4;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont titleFont() const;

    double size_;
    FontWeight weight_;
    std::function<void()> action_;
};

}  // namespace vantry
