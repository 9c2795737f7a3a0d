/*
 * An invisible, zero-size child that keeps the selection highlight of its enclosing item view
 * transparent. Being shown or reparented starts a deferred search up the parent chain; once a view
 * is found, its palette is changed and its events are filtered, so a later palette change is
 * answered with another check.
 */
#include "ui/views/TableSelectionHider.h"

#include "ui/views/AccessibilityHidden.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QTimer>

namespace vantry {

namespace {

constexpr QPalette::ColorGroup kGroups[] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};

}  // namespace

TableSelectionHider::TableSelectionHider(QWidget* parent) : QWidget(parent) {
    setFixedSize(0, 0);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hideFromAccessibility(this);
}

QAbstractItemView* TableSelectionHider::enclosingItemView(const QWidget* widget) {
    for (QWidget* ancestor = widget ? widget->parentWidget() : nullptr; ancestor; ancestor = ancestor->parentWidget()) {
        if (auto* view = qobject_cast<QAbstractItemView*>(ancestor)) return view;
    }
    return nullptr;
}

// Ends the cycle that switching off starts: setting the palette raises a PaletteChange, which
// leads back to refresh, and a true answer here stops it.
bool TableSelectionHider::highlightIsOff(const QAbstractItemView* view) {
    const QPalette& palette = view->palette();
    for (QPalette::ColorGroup group : kGroups) {
        if (palette.color(group, QPalette::Highlight).alpha() != 0) return false;
        if (palette.color(group, QPalette::HighlightedText) != palette.color(group, QPalette::Text)) return false;
    }
    return true;
}

void TableSelectionHider::switchHighlightOff(QAbstractItemView* view) {
    QPalette palette = view->palette();
    for (QPalette::ColorGroup group : kGroups) {
        palette.setColor(group, QPalette::Highlight, Qt::transparent);
        // Selected text takes the ordinary text colour, because a colour meant for the highlight
        // could be unreadable without it.
        palette.setColor(group, QPalette::HighlightedText, palette.color(group, QPalette::Text));
    }
    view->setPalette(palette);
}

void TableSelectionHider::refresh() {
    if (table_) {
        if (!highlightIsOff(table_)) switchHighlightOff(table_);
        return;
    }
    // Several events before the search runs share a single search. The flag is cleared before
    // searching, so a search that finds no view can be followed by another on the next show or
    // reparenting.
    if (searchScheduled_) return;
    searchScheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        searchScheduled_ = false;
        search();
    });
}

void TableSelectionHider::search() {
    QAbstractItemView* view = enclosingItemView(this);
    if (!view) return;
    table_ = view;
    view->installEventFilter(this);
    if (!highlightIsOff(view)) switchHighlightOff(view);
}

bool TableSelectionHider::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange) {
        // A move within the same view keeps the filter. After a move elsewhere the old view must
        // be let go first, or refresh would take it as found and never search.
        if (table_ && table_ != enclosingItemView(this)) {
            table_->removeEventFilter(this);
            table_ = nullptr;
        }
        refresh();
    }
    if (event->type() == QEvent::Show) refresh();
    return QWidget::event(event);
}

bool TableSelectionHider::eventFilter(QObject* watched, QEvent* event) {
    // The type first: a list being destroyed is no longer a list to compare with.
    if (event->type() == QEvent::PaletteChange && watched == table_) {
        // After the change has settled, so the new text colour is read.
        QTimer::singleShot(0, this, [this] { refresh(); });
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace vantry
