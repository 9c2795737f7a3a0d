#pragma once

#include "ui/TextStyle.h"
#include "ui/views/AccessibleControl.h"

#include <QAbstractButton>

namespace vantry {

// A text link: "accent-text" in the system font of the given size and
// weight, at 0.6 opacity while pressed (at once, not animated). A click
// anywhere in its frame counts, the gaps between glyphs included.
class LinkButton : public QAbstractButton, public AccessibleControl {
    Q_OBJECT
public:
    LinkButton(const QString& text, double size, FontWeight weight, QWidget* parent = nullptr);

    static constexpr double kPressedOpacity = 0.6;
    double textOpacity() const { return isDown() ? kPressedOpacity : 1.0; }

    QSize sizeHint() const override;

    QAccessible::Role accessibleRole() const override { return QAccessible::Link; }
    QString accessibleLabel() const override { return text(); }
    QStringList accessibleActionNames() const override;
    void doAccessibleAction(const QString& action) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FontSpec font_;
};

}  // namespace vantry
