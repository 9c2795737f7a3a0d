/*
 * Keeps one cell per item in a row of equal stretch and paints the hairlines itself, between the
 * cells and along the top and bottom edges. setItems() reuses cells by id, retires the rest and
 * rebuilds the row in the new order. ids_ and cells_ run in parallel, so they are replaced
 * together. The rules are placed from the cells' laid-out geometry and so follow the layout.
 */
#include "ui/views/StatStrip.h"

#include "ui/views/ChildSwap.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/StatStripCell.h"

#include <QHBoxLayout>
#include <QPainter>

namespace vantry {

namespace {

// The gap a separator takes in the row; the strip paints the rule into it.
constexpr int kSeparatorWidth = 1;

}  // namespace

StatStrip::StatStrip(std::vector<Item> items, QWidget* parent) : QWidget(parent), row_(new QHBoxLayout(this)) {
    row_->setContentsMargins(0, kPaddingY, 0, kPaddingY);
    row_->setSpacing(kSeparatorWidth);
    // As tall as its width needs: a caption may take a second line.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setItems(std::move(items));
}

void StatStrip::setItems(std::vector<Item> items) {
    std::vector<StatStripCell*> cells;
    std::vector<QUuid> ids;
    for (Item& item : items) {
        StatStripCell* cell = nullptr;
        for (std::size_t i = 0; i < ids_.size(); ++i) {
            if (ids_[i] == item.id && cells_[i]) {
                cell = cells_[i];
                // A claimed cell leaves the old list, so a duplicate id can't claim it twice and
                // the loop below does not retire it.
                cells_[i] = nullptr;
                break;
            }
        }
        if (cell) {
            cell->setValue(item.value);
            cell->setCaption(item.caption);
        } else {
            cell = new StatStripCell(item.label, item.value, item.caption, item.tint, item.mono, std::move(item.action),
                                     this);
        }
        cells.push_back(cell);
        ids.push_back(item.id);
    }
    for (StatStripCell* gone : cells_) ChildSwap::retire(gone);  // a cell's own action may have led here
    while (row_->count() > 0) delete row_->takeAt(0);
    // takeAt() gives up only the layout item, so deleting that leaves the cell widget alive to be
    // added again here.
    for (StatStripCell* cell : cells) row_->addWidget(cell, 1, Qt::AlignTop);
    cells_ = std::move(cells);
    ids_ = std::move(ids);
    update();
}

std::vector<int> StatStrip::separatorPositions() const {
    std::vector<int> positions;
    // QRect::right() is the last pixel inside, so a cell at x 0 and 100 wide puts its rule at 100,
    // in the one-pixel gap. Comparing i + 1 with the size avoids an unsigned wrap when the strip
    // is empty.
    for (std::size_t i = 0; i + 1 < cells_.size(); ++i) positions.push_back(cells_[i]->geometry().right() + 1);
    return positions;
}

void StatStrip::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    const QColor rule = toQColor(environment.color(tokens::hairline));
    painter.fillRect(QRect(0, 0, width(), 1), rule);
    painter.fillRect(QRect(0, height() - 1, width(), 1), rule);
    for (int x : separatorPositions())
        painter.fillRect(QRect(x, kPaddingY, kSeparatorWidth, height() - 2 * kPaddingY), rule);
}

}  // namespace vantry
