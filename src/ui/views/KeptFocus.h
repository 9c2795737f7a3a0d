#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

namespace vantry {

// The keyboard focus kept across a view's rebuild of what it holds: made
// before the old children go, it parks the focus on `within` (so hiding
// them does not send it on down the window), and `restore` gives it to the
// new control of the same kind and name, else to the first control inside
// `within`. Nothing happens when the focus was elsewhere.
class KeptFocus {
public:
    explicit KeptFocus(QWidget* within);
    void restore();

private:
    QPointer<QWidget> within_;
    bool held_ = false;
    QString kind_;
    QString name_;
};

}  // namespace vantry
