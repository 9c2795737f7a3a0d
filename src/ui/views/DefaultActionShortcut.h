#pragma once

#include <QObject>
#include <QPointer>

class QAbstractButton;
class QShortcut;

namespace vantry {

// Makes a button its window's default action: while `isDefault`, Return (and
// Enter) clicks it, if it is visible and enabled, whenever the focus is in
// the button's own pane (`FocusPanes`; anywhere outside every pane for a
// button outside them), so Return on a sidebar row opens that row's page and
// never runs the page's default. Not default, the button has no shortcut.
class DefaultActionShortcut : public QObject {
    Q_OBJECT
public:
    DefaultActionShortcut(QAbstractButton* button, bool isDefault);

    void setDefault(bool isDefault);
    bool isDefault() const { return isDefault_; }
    // Whether Return reaches the button now (default, and the focus in its pane).
    bool answersReturn() const { return returnKey_ != nullptr; }

protected:
    // The button placed elsewhere (into a page) may be in another pane now.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();

    QPointer<QAbstractButton> button_;
    bool isDefault_ = false;
    QShortcut* returnKey_ = nullptr;
    QShortcut* enterKey_ = nullptr;
};

}  // namespace vantry
