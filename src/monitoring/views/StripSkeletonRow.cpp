/*
 * Builds a row of empty tiles, each made of bones that mimic an icon, title lines and footer text.
 * Widgets are created without a parent and handed over through the layouts: adding a tile to the
 * row reparents it, so the row then owns and deletes it.
 */
#include "monitoring/views/StripSkeletonRow.h"

#include "ui/views/Bone.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vantry {

namespace {

constexpr int kSide = 164;
constexpr double kBar = 3;

QWidget* placeholderTile() {
    auto* tile = new QWidget;
    tile->setFixedSize(kSide, kSide);
    auto* column = new QVBoxLayout(tile);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setSpacing(4);
    header->addWidget(new Bone(32, 32, 7), 0, Qt::AlignTop);
    auto* lines = new QVBoxLayout;
    lines->setContentsMargins(0, 2, 0, 0);
    lines->setSpacing(5);
    lines->addWidget(new Bone(66, 13, kBar), 0, Qt::AlignLeft);
    lines->addWidget(new Bone(52, 11, kBar), 0, Qt::AlignLeft);
    header->addLayout(lines);
    header->addStretch(1);
    column->addLayout(header);
    // This stretch takes the spare height, pinning the header to the top and the foot lines to the
    // bottom.
    column->addStretch(1);

    auto* foot = new QVBoxLayout;
    foot->setSpacing(6);
    // Spelling out the first pair fixes the list's element type; the others convert to it.
    for (const auto& [width, height] : {std::pair{34.0, 12.0}, {58.0, 13.0}, {78.0, 11.0}}) {
        foot->addWidget(new Bone(width, height, kBar), 0, Qt::AlignLeft);
    }
    column->addLayout(foot);
    return tile;
}

}  // namespace

StripSkeletonRow::StripSkeletonRow(QWidget* parent) : QWidget(parent) {
    AccessibleControl::installFactory();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    for (int i = 0; i < kTiles; ++i) row->addWidget(placeholderTile(), 0, Qt::AlignTop);
    row->addStretch(1);
}

}  // namespace vantry
