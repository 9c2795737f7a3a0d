#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QAction;
class QHBoxLayout;
class QLineEdit;
class QShortcut;

namespace vantry {

class KitText;
class NavigationHistoryControl;
class PageChrome;
class ToolbarMoreButton;

// Shows the chrome of the page it is given, as the window's toolbar: on the
// leading side the back and forward control, the window title with the
// page's subtitle under it, then the page's subtabs and leading items; on
// the trailing side its actions, its trailing items and its search field.
// The main window keeps one above its pages; a sheet that shows a page keeps
// its own (no back and forward there). Follows the page's chrome and the
// navigation history around the page as they change. Escape in the search
// field clears its text (and the page's search); Ctrl+F focuses the search
// field, the bar's own or one a slot holds. In a bar too narrow for
// everything, once the title column is at its least, the leading items',
// actions' and trailing items' controls that do not fit go, in their order,
// into the "More" menu at the bar's end. A search field never goes there (a
// field in a menu is no field): with every other control in the menu, the
// title column gives way down to its floor instead. Main thread only.
class PageChromeBar : public QWidget {
    Q_OBJECT
public:
    explicit PageChromeBar(QWidget* parent = nullptr);

    // The page whose chrome is shown; another page's chrome replaces it.
    void setPage(QWidget* page);
    QWidget* page() const { return page_; }

    // The window title (the page's title), shown above the subtitle unless
    // the page's chrome gives a title of its own.
    void setTitle(const QString& title);
    QString title() const;
    // The subtitle shown now ("" when the page gave none).
    QString subtitle() const;

    // What the bar shows now, for the window and for tests.
    NavigationHistoryControl* historyControl() const { return history_; }
    QWidget* leadingGroup() const { return leadingGroup_; }
    QWidget* actionsGroup() const { return actionsGroup_; }
    QWidget* trailingGroup() const { return trailingGroup_; }
    QLineEdit* searchField() const { return search_; }
    // The column holding the title and the subtitle: as wide whatever they say.
    QWidget* titlesColumn() const { return titles_; }
    // The "More" button (shown only while controls overflow) and the
    // controls in its menu now, in the bar's order.
    ToolbarMoreButton* moreButton() const { return more_; }
    QList<QWidget*> overflowed() const;
    // The search field Ctrl+F focuses now: the bar's own when the page has
    // one, else the first text field a slot holds; none without either.
    QWidget* findTarget() const;
    // Whether the title column is below what its texts say, for want of room.
    bool titlesSqueezed() const;

    QSize minimumSizeHint() const override;

signals:
    void subtitleChanged(const QString& subtitle);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void fitTitles();
    void fitControls();
    QList<QWidget*> overflowableControls() const;
    // The bar's least width with the first `count` controls kept; with
    // `squeezed`, the title column at its floor.
    int leastWidthKeeping(const QList<QWidget*>& controls, int count, bool squeezed = false) const;
    void focusSearch();
    void place(QHBoxLayout* group, QWidget* slot);

    // First, so an environment change that reaches the bar while its parts
    // are made finds no column yet.
    QWidget* titles_ = nullptr;
    QPointer<QWidget> page_;
    QPointer<PageChrome> chrome_;
    NavigationHistoryControl* history_;
    KitText* title_;
    KitText* subtitle_;
    QWidget* leadingGroup_;
    QWidget* actionsGroup_;
    QWidget* trailingGroup_;
    QLineEdit* search_;
    ToolbarMoreButton* more_;
    QShortcut* find_;
    // The magnifier in the search field, once a page has shown the field.
    QAction* searchGlass_ = nullptr;
    // Controls this bar hid for want of room, in no order.
    QList<QPointer<QWidget>> overflowed_;
    bool fitting_ = false;
    QString windowTitle_;
};

}  // namespace vantry
