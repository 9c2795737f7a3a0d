#pragma once

#include <QString>

class QAction;
class QHBoxLayout;
class QVBoxLayout;
class QWidget;

namespace vantry {

class RowMenu;

// The pieces every developer tab is laid out from, so the tabs line up.

// A vertical scroller whose content keeps the full width.
QWidget* scrolled(QWidget* content);
// The column of a tab's body: its margins and the gap between blocks.
QVBoxLayout* tabColumn(QWidget* body);
// A tab's title with its count beside it.
QWidget* tabTitle(const QString& title, const QString& subtitle);
// A tab's note while it reads or when it has nothing to show.
QWidget* tabNote(const QString& text);
// The layout of one row of a tab's card.
QHBoxLayout* tabRowLayout(QWidget* row);
// The action of a row's menu titled `text`, if any.
QAction* rowMenuAction(RowMenu* menu, const QString& text);

}  // namespace vantry
