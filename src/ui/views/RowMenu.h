#pragma once

#include "ui/views/AccessibleControl.h"

#include <QToolButton>

class QMenu;

namespace vantry {

// The "more" button of a list row: an "ellipsis.circle" glyph (title 3,
// "ink-muted") with no title, no bezel and no menu arrow, that opens a menu
// of further actions at once. The caller fills `menu()` with its items
// (actions, separators, submenus), which show their icons. Read by
// assistive technology as "Actions".
class RowMenu : public QToolButton, public AccessibleControl {
    Q_OBJECT
public:
    explicit RowMenu(QWidget* parent = nullptr);

    QMenu* rowMenu() const { return menu_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    QAccessible::Role accessibleRole() const override { return QAccessible::ButtonMenu; }
    QString accessibleLabel() const override { return tr("Actions"); }
    QStringList accessibleActionNames() const override;
    void doAccessibleAction(const QString& action) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QMenu* menu_;
};

}  // namespace vantry
