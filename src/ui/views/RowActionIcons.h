#pragma once

#include "ui/views/VantryButton.h"

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace vantry {

// One action of a list row.
struct RowAction {
    std::string id;  // unique among the row's actions
    QString title;   // read in the accessibility label
    std::string symbol;
    QString help;  // tooltip
    bool isDestructive = false;
    std::function<void()> run;
};

// One icon of `RowActionIcons`: the symbol in a 22-pixel square that takes
// clicks, "brand-2", or the subdued "ink-muted" for a destructive action.
class RowActionIconButton : public VantryButton {
    Q_OBJECT
public:
    RowActionIconButton(const RowAction& action, const QString& subject, QWidget* parent = nullptr);

    const std::string& actionID() const { return id_; }
    bool isDestructive() const { return destructive_; }

    static constexpr int kSide = 22;
    static constexpr double kGlyph = 13;

    QSize sizeHint() const override { return {kSide, kSide}; }

protected:
    void paintLabel(QPainter& painter, const QRectF& rect) override;

private:
    std::string id_;
    std::string symbol_;
    bool destructive_;
};

// The icon buttons at the trailing end of a list row, shown only while the
// pointer is over the row so a list stays quiet until the user points at a
// row: 4 pixels apart, fading in and out with the hover ease (at once under
// Reduce Motion), keeping their place in the layout when invisible. A click
// runs the action. Each is read as "<title>, <subject>". No actions take no
// width. Actions share an id at most once: a later action with an id already
// listed is left out.
class RowActionIcons : public QWidget {
    Q_OBJECT
public:
    RowActionIcons(std::vector<RowAction> actions, bool isHovering, const QString& subject, QWidget* parent = nullptr);

    void setHovering(bool isHovering);
    bool isHovering() const { return hovering_; }
    // The icons' opacity now.
    double iconOpacity() const;
    const std::vector<RowActionIconButton*>& buttons() const { return buttons_; }

    static constexpr int kSpacing = 4;

private:
    bool hovering_;
    std::vector<RowActionIconButton*> buttons_;
};

}  // namespace vantry
