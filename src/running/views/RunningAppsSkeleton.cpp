/*
 * Builds a fixed stack of placeholder bones in its constructor and changes nothing afterwards;
 * RunningAppsView shows it while it has no pass and hides it once one exists.
 */
#include "running/views/RunningAppsSkeleton.h"

#include "ui/DesignTokens.h"
#include "ui/views/Bone.h"
#include "ui/views/GroupCard.h"
#include "ui/views/Hairline.h"
#include "ui/views/PageSectionHeader.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vantry {

RunningAppsSkeleton::RunningAppsSkeleton(QWidget* parent) : QWidget(parent) {
    AccessibleControl::installFactory();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The same 36 as between the sections of the loaded page's column, so the spacing holds when
    // the real content takes over.
    column->setSpacing(36);

    auto* header = new QVBoxLayout;
    header->setSpacing(16);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(8);
    titles->addWidget(new Bone(232, 26, 3));
    titles->addWidget(new Bone(300, 13, 3));
    header->addLayout(titles);
    // No width is given, so this bone takes the width it is offered, unlike its fixed neighbours.
    header->addWidget(new Bone(std::nullopt, 20, 8));
    header->addWidget(new Bone(340, 11, 3));
    column->addLayout(header);

    auto* section = new QVBoxLayout;
    section->setSpacing(10);
    section->addWidget(new PageSectionHeader(tr("Running now"), PageSectionRegister::page));
    auto* card = new GroupCard(false);
    for (int index = 0; index < kRows; ++index) {
        auto* row = new QWidget;
        auto* rowColumn = new QVBoxLayout(row);
        rowColumn->setContentsMargins(0, 0, 0, 0);
        rowColumn->setSpacing(0);
        // The line belongs to the top of its row, so seven rows carry six hairlines.
        if (index > 0) rowColumn->addWidget(new Hairline(tokens::hairline));
        auto* line = new QHBoxLayout;
        // The icon bone is the tallest part, 28 against 13 + 3 + 11 = 27 for the texts, so a row
        // is 12 + 28 + 12 = 52 high without its hairline.
        line->setContentsMargins(16, 12, 16, 12);
        line->setSpacing(12);
        line->addWidget(new Bone(28, 28, 6));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(3);
        texts->addWidget(new Bone(108, 13, 3));
        texts->addWidget(new Bone(74, 11, 3));
        line->addLayout(texts);
        line->addSpacing(12);
        // Takes up the spare width, which keeps the bar and figure at the right edge.
        line->addStretch(1);
        line->addWidget(new Bone(200, 6, 3));
        line->addWidget(new Bone(52, 13, 3));
        rowColumn->addLayout(line);
        card->addRow(row);
    }
    section->addWidget(card);
    column->addLayout(section);
    // Keeps the bones at the top when the page is taller than they are.
    column->addStretch(1);
}

}  // namespace vantry
