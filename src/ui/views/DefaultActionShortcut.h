#pragma once

#include <QObject>
#include <QPointer>

class QAbstractButton;
class QShortcut;

namespace vantry {

// Makes a button its window's default action: while `isDefault`, Return (and
// Enter) anywhere in the window clicks it, if it is visible and enabled.
// Not default, the button has no shortcut at all.
class DefaultActionShortcut : public QObject {
    Q_OBJECT
public:
    DefaultActionShortcut(QAbstractButton* button, bool isDefault);

    void setDefault(bool isDefault);
    bool isDefault() const { return isDefault_; }

private:
    QPointer<QAbstractButton> button_;
    bool isDefault_ = false;
    QShortcut* returnKey_ = nullptr;
    QShortcut* enterKey_ = nullptr;
};

}  // namespace vantry
