#pragma once

#include "ui/Color.h"

#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QHBoxLayout;

namespace vantry {

class StatStripCell;

// A full-width row of labelled figures (a page's headline numbers), left to
// right in item order, sharing the width equally. A 1-pixel "hairline" rule
// stands between neighbours at the row's full height; the row is padded 16
// pixels above and below, with a hairline along its top and bottom edges.
class StatStrip : public QWidget {
    Q_OBJECT
public:
    struct Item {
        QUuid id = QUuid::createUuid();
        QString label;  // translated
        QString value;  // shown as it is
        std::optional<QString> caption;
        Color tint = tokens::inkLabel;
        bool mono = false;
        std::function<void()> action;  // makes the whole cell a button
    };

    explicit StatStrip(std::vector<Item> items = {}, QWidget* parent = nullptr);

    // Items are matched by id: a kept item changes its value in place (its
    // digits roll inside a motion transaction), others come and go.
    void setItems(std::vector<Item> items);

    const std::vector<StatStripCell*>& cells() const { return cells_; }
    // The x of each separator rule, left to right.
    std::vector<int> separatorPositions() const;

    static constexpr int kPaddingY = 16;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<QUuid> ids_;
    std::vector<StatStripCell*> cells_;
    QHBoxLayout* row_;
};

}  // namespace vantry
