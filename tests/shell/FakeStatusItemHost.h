#pragma once

#include "platform/qt/StatusItemHost.h"

#include <QIcon>
#include <QMenu>
#include <QPointer>
#include <QString>

namespace vantry::test {

// A tray that records what the status item puts into it; a test makes the
// host come and go, says where the item sits and which keys are held.
class FakeStatusItemHost final : public StatusItemHost {
public:
    explicit FakeStatusItemHost(bool isAvailable = true) : availableNow(isAvailable) {}

    bool availableNow;
    QIcon icon;
    int iconsSet = 0;
    QString toolTip;
    QPointer<QMenu> menu;
    int popUps = 0;
    QRect anchor;
    Qt::KeyboardModifiers held = Qt::NoModifier;
    std::optional<QColor> ink;

    bool available() const override { return availableNow; }
    void setIcon(const QIcon& value) override {
        icon = value;
        ++iconsSet;
    }
    void setToolTip(const QString& text) override { toolTip = text; }
    void setMenu(QMenu* value) override { menu = value; }
    void popUpMenu() override { ++popUps; }
    QRect anchorRect() const override { return anchor; }
    Qt::KeyboardModifiers modifiers() const override { return held; }
    std::optional<QColor> panelInk() const override { return ink; }

    void setAvailable(bool now) {
        availableNow = now;
        emit availabilityChanged(now);
    }
    void click(Click kind, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        held = modifiers;
        emit activated(kind);
        held = Qt::NoModifier;
    }
};

}  // namespace vantry::test
