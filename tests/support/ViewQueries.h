#pragma once

#include "ui/views/KitText.h"

#include <QAbstractButton>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace vantry::test {

// Every visible text under `root`, in the order the widgets were made.
inline QStringList shownTexts(const QWidget* root) {
    QStringList texts;
    for (const KitText* text : root->findChildren<KitText*>())
        if (text->isVisibleTo(root->window())) texts << text->text();
    return texts;
}

// The first visible text under `root` that reads exactly `text`.
inline KitText* findText(const QWidget* root, const QString& text) {
    for (KitText* found : root->findChildren<KitText*>())
        if (found->text() == text && found->isVisibleTo(root->window())) return found;
    return nullptr;
}

// The first visible button under `root` whose text is `text`.
inline QAbstractButton* findButton(const QWidget* root, const QString& text) {
    for (QAbstractButton* button : root->findChildren<QAbstractButton*>())
        if (button->text() == text && button->isVisibleTo(root->window())) return button;
    return nullptr;
}

// A left click in the middle of the widget.
inline void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

}  // namespace vantry::test
