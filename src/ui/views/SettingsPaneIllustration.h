#pragma once

#include "model/SettingsPaneDepiction.h"
#include "ui/views/AccessibleControl.h"

#include <QWidget>

namespace vantry {

// A small, schematic settings window drawn from a depiction: a 470-pixel
// window with a 132-pixel sidebar (window buttons, a search field, the
// entries with the selected one highlighted) and the pane (back and forward
// buttons, the title, the wrapped explanation, then the list: this app's row
// with its icon, "Vantry" and a switch that is on; every other row a grey
// placeholder with a switch that is off). Not interactive; read as one
// element: "Settings, <selected entry>, <title>. Vantry is one row in the
// list, with a switch beside it."
class SettingsPaneIllustration : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    explicit SettingsPaneIllustration(SettingsPaneDepiction pane, QWidget* parent = nullptr);

    const SettingsPaneDepiction& pane() const { return pane_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    QAccessible::Role accessibleRole() const override { return QAccessible::Graphic; }
    QString accessibleLabel() const override;

    // Where things are drawn, for tests.
    QRectF sidebarEntryRect(int index) const;
    QRectF listRowRect(int index) const;
    int separatorCount() const { return pane_.rows > 1 ? pane_.rows - 1 : 0; }

    static constexpr double kWidth = 470;
    static constexpr double kSidebarWidth = 132;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double blurbHeight() const;
    double listTop() const;

    SettingsPaneDepiction pane_;
};

}  // namespace vantry
