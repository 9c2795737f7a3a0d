#pragma once

#include "ui/AnimationSpec.h"
#include "ui/views/AccessibleControl.h"

#include <QIcon>
#include <QString>
#include <QWidget>

#include <optional>
#include <string>
#include <string_view>

class QAbstractButton;

namespace vantry {

// Small shared pieces of the Clean views.

inline QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A menu item's icon: the symbol in the ink of the widget's palette.
QIcon menuIcon(const QWidget* widget, std::string_view symbol);

// Gives the button the symbol as its icon, drawn again in its ink whenever
// its palette or environment changes (a light toolbar turned dark).
void followInk(QAbstractButton* button, std::string symbol);

// The animation an action runs its change in: none when Reduce Motion is on
// (the widget's environment, or the desktop's at this moment).
std::optional<AnimationSpec> actionMotion(const QWidget* widget, AnimationSpec animation);

// Deletes a widget once control is back in the event loop, hiding it now:
// a click handler may be removing the very row that was clicked.
void retire(QWidget* widget);

// Several views read by assistive technology as one element with one label.
class CleanAccessibleGroup : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    explicit CleanAccessibleGroup(QAccessible::Role role = QAccessible::StaticText, QWidget* parent = nullptr);
    void setLabel(const QString& label) { label_ = label; }
    QAccessible::Role accessibleRole() const override { return role_; }
    QString accessibleLabel() const override { return label_; }

private:
    QAccessible::Role role_;
    QString label_;
};

}  // namespace vantry
