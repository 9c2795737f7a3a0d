#pragma once

#include <QWidget>

class QVBoxLayout;

namespace vantry {

// The ground of the menu-bar popover's root: clear, so the popover window's
// own background shows, or "surface-floor" under Reduce Transparency.
class PopoverGlass : public QWidget {
    Q_OBJECT
public:
    explicit PopoverGlass(QWidget* parent = nullptr);

    bool isClear() const;
    QVBoxLayout* contentLayout() const { return layout_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* layout_;
};

}  // namespace vantry
