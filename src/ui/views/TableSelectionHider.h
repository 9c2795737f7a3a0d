#pragma once

#include <QAbstractItemView>
#include <QPointer>
#include <QWidget>

namespace vantry {

// Placed anywhere inside a row of a Qt item view (a table, list or tree that
// draws rows with its own selection highlight), it finds the enclosing view
// and switches the view's own highlight off, so the row can draw the app's
// selection ink instead; and keeps it off when the view's palette changes
// (a new scheme). The search runs after the current event, from the hider up
// through its ancestors; a hider outside any item view does nothing and
// tries again when it is next shown or moved. Shows nothing, takes no space
// and is not read by assistive technology.
class TableSelectionHider : public QWidget {
    Q_OBJECT
public:
    explicit TableSelectionHider(QWidget* parent = nullptr);

    // The view it has adopted, if any (held weakly).
    QAbstractItemView* table() const { return table_; }

    // The nearest item view among the ancestors of `widget`.
    static QAbstractItemView* enclosingItemView(const QWidget* widget);
    // Whether the view draws no selection highlight of its own.
    static bool highlightIsOff(const QAbstractItemView* view);
    // Makes the view's highlight clear and its selected text the plain text colour.
    static void switchHighlightOff(QAbstractItemView* view);

    // Checks the adopted view, or searches for one after the current event.
    void refresh();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void search();

    QPointer<QAbstractItemView> table_;
    bool searchScheduled_ = false;
};

// The source-list probe of the selection ink: the same search, in rows that
// draw the selection wash themselves.
using SourceListHighlightOff = TableSelectionHider;

}  // namespace vantry
