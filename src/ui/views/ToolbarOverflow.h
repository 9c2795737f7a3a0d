#pragma once

#include "ui/views/CollectionOptions.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QMenu;

namespace vantry {

// The end of a toolbar too narrow for all its controls: the controls that
// do not fit leave the bar, in their order, for the menu of this "More"
// button, each as an entry that does what the control does (a button's
// press, a menu button's menu, a segment bar's segments). The menu is built
// afresh each time it opens, so an entry is enabled and checked as its
// control is now.
class ToolbarMoreButton : public CollectionMenuButton {
    Q_OBJECT
public:
    explicit ToolbarMoreButton(QWidget* parent = nullptr);

    void setControls(QList<QPointer<QWidget>> controls);
    const QList<QPointer<QWidget>>& controls() const { return controls_; }

    void refresh() override;

protected:
    void fill(QMenu& menu) override;

private:
    QList<QPointer<QWidget>> controls_;
};

// How a toolbar row gives way, kept apart from the bar so every page's
// toolbar measures and lists its controls the same way.
namespace toolbar_overflow {

// The least width `root` can be laid out in, as its horizontal box layouts
// would make it, when `shown` says which of the widgets under it are shown
// (a hidden widget takes no room and no spacing). Only the widgets
// `descends` names are opened; any other counts its own least width.
int leastWidth(const QWidget* root, const std::function<bool(const QWidget*)>& descends,
               const std::function<bool(const QWidget*)>& shown);

// The widget's own least width, as a layout gives it.
int ownLeastWidth(const QWidget* widget);

// How many of the controls, taken in order, stay in a row `available`
// wide: the most whose row still fits, where `width(count)` is the row's
// least width keeping the first `count` (and the rest in the menu).
int keptCount(int available, int controls, const std::function<int(int count)>& width);

// Adds what `control` does to `menu`: a button as an entry pressing it, a
// button with a menu as that menu, a group as its controls' entries (under
// a submenu named as the group, when it has a name). Texts and spinners add
// nothing.
void addEntries(QMenu& menu, QWidget* control);

}  // namespace toolbar_overflow

}  // namespace vantry
