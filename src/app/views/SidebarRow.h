#pragma once

#include "model/DesktopSection.h"
#include "app/SidebarBadge.h"
#include "ui/views/AccessibleControl.h"

#include <QAbstractButton>

namespace vantry {

class SelectionSymbol;
class Spinner;

// One page of the sidebar: the page's symbol (the kit's selection symbol,
// filled and bouncing once when the row becomes selected) and title, with
// the selection wash behind it while it is the page shown, and the row's
// selection written into its environment; beside the title a spinner or a
// ring (work in progress) or a count (things waiting). A click navigates
// (the list connects it). Assistive technology reads the title, and as its
// value "Looking", "1 waiting" or "N waiting".
class SidebarRow : public QAbstractButton, public AccessibleControl {
    Q_OBJECT
public:
    explicit SidebarRow(DesktopSection section, QWidget* parent = nullptr);

    DesktopSection section() const { return section_; }
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    void setBadge(const SidebarBadge& badge);
    const SidebarBadge& badge() const { return badge_; }
    // The spinner of an indeterminate badge; hidden otherwise.
    Spinner* spinner() const { return spinner_; }
    SelectionSymbol* symbolView() const { return symbol_; }

    // The accessibility value of a badge.
    static QString badgeValue(const SidebarBadge& badge);

    static constexpr int kHeight = 28;
    static constexpr int kIconSide = 16;

    QSize sizeHint() const override;

    QAccessible::Role accessibleRole() const override { return QAccessible::ListItem; }
    QString accessibleLabel() const override;
    QString accessibleValue() const override { return badgeValue(badge_); }
    QStringList accessibleActionNames() const override;
    void doAccessibleAction(const QString& action) override;

protected:
    bool event(QEvent* event) override;
    // Return and Enter open the focused row, as Space does.
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRectF trailingRect() const;

    DesktopSection section_;
    bool selected_ = false;
    bool hovering_ = false;
    SidebarBadge badge_;
    SelectionSymbol* symbol_;
    Spinner* spinner_;
};

}  // namespace vantry
