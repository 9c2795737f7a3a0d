#include "developer/views/DeveloperTabParts.h"

#include "ui/DesignTokens.h"
#include "ui/views/ClearScrollArea.h"
#include "ui/views/KitText.h"
#include "ui/views/RowMenu.h"
#include "ui/views/SecondaryNoteText.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

namespace vantry {

QWidget* scrolled(QWidget* content) {
    auto* area = new ClearScrollArea;
    area->setWidgetResizable(true);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->replaceContent(content);
    return area;
}

QVBoxLayout* tabColumn(QWidget* body) {
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(24, 4, 24, 24);
    column->setSpacing(16);
    return column;
}

QWidget* tabTitle(const QString& title, const QString& subtitle) {
    auto* block = new QWidget;
    auto* row = new QHBoxLayout(block);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new KitText(title, FontSpec{22, FontWeight::bold}, Color(tokens::inkLabel)));
    row->addWidget(new KitText(subtitle, FontSpec{12}.monospacedDigits(), Color(tokens::inkMuted)));
    row->addStretch(1);
    return block;
}

QWidget* tabNote(const QString& text) {
    auto* note = new QWidget;
    auto* column = new QVBoxLayout(note);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(4);
    for (KitText* part : SecondaryNoteText::make(text)) column->addWidget(part);
    return note;
}

QHBoxLayout* tabRowLayout(QWidget* row) {
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 8, 0, 8);
    layout->setSpacing(12);
    return layout;
}

QAction* rowMenuAction(RowMenu* menu, const QString& text) {
    if (!menu) return nullptr;
    for (QAction* action : menu->rowMenu()->actions()) {
        if (action->text() == text) return action;
    }
    return nullptr;
}

}  // namespace vantry
