#include "ui/views/PageChromeBar.h"

#include "base/services/LocalizedText.h"
#include "ui/DesignTokens.h"
#include "ui/views/AccessibilityHidden.h"
#include "ui/views/ClearableField.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/NavigationHistoryControl.h"
#include "ui/views/NavigationHistoryKey.h"
#include "ui/views/PageChrome.h"
#include "ui/views/SymbolImage.h"
#include "ui/views/ToolbarOverflow.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vantry {

namespace {

constexpr int kSpacing = 8;
constexpr int kSearchWidth = 180;
// The title and subtitle column's width at the default text size: a share
// of the bar's width, never what the page's title says, so the controls
// after it stay put while a wide window still shows a long summary whole.
// In a bar too narrow for everything it is the column that gives way, down
// to its least width.
constexpr int kTitlesWidth = 220;
constexpr int kTitlesWidest = 440;
constexpr double kTitlesShare = 0.32;
constexpr int kTitlesLeastWidth = 40;
// Where the bar's free room lies in its row: after the history, the titles and the leading group.
constexpr int kFreeRoomIndex = 3;

// The column's wanted width is its own, never its texts'. Squeezed, it
// goes below what its texts say, down to its floor.
class TitlesColumn : public QWidget {
public:
    using QWidget::QWidget;
    void setWidths(int wanted, int least, int floor) {
        if (wanted == wanted_ && least == least_ && floor == floor_) return;
        wanted_ = wanted;
        least_ = least;
        floor_ = floor;
        updateGeometry();
    }
    void setSqueezed(bool squeezed) {
        if (squeezed == squeezed_) return;
        squeezed_ = squeezed;
        updateGeometry();
    }
    bool squeezed() const { return squeezed_; }
    int least() const { return least_; }
    int floor() const { return std::min(floor_, least_); }
    QSize sizeHint() const override { return {wanted_, QWidget::sizeHint().height()}; }
    QSize minimumSizeHint() const override {
        return {squeezed_ ? floor() : least_, QWidget::minimumSizeHint().height()};
    }

private:
    int wanted_ = kTitlesWidth;
    int least_ = kTitlesLeastWidth;
    int floor_ = kTitlesLeastWidth;
    bool squeezed_ = false;
};

TitlesColumn* titlesOf(QWidget* titles) { return static_cast<TitlesColumn*>(titles); }

// A search field, or a control holding one: typing has no menu entry, so it
// stays in the bar.
bool holdsField(const QWidget* control) {
    return qobject_cast<const QLineEdit*>(control) || control->findChild<QLineEdit*>();
}

QWidget* group(QWidget* parent, const char* name) {
    auto* holder = new QWidget(parent);
    holder->setObjectName(name);
    // The controls keep their whole width; the title column gives way. A
    // group is as narrow as its controls' least widths (a field may shrink),
    // as the overflow counts it, so a control that fits is never squeezed.
    holder->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kSpacing);
    return holder;
}

QHBoxLayout* rowOf(QWidget* holder) { return static_cast<QHBoxLayout*>(holder->layout()); }

}  // namespace

PageChromeBar::PageChromeBar(QWidget* parent)
    : QWidget(parent),
      history_(new NavigationHistoryControl({}, this)),
      title_(new KitText({}, styleFont(TextStyle::headline), tokens::inkLabel, this)),
      subtitle_(new KitText({}, styleFont(TextStyle::subheadline), tokens::inkMuted, this)),
      leadingGroup_(group(this, "leadingGroup")),
      actionsGroup_(group(this, "actionsGroup")),
      trailingGroup_(group(this, "trailingGroup")),
      search_(new QLineEdit(this)),
      more_(new ToolbarMoreButton(this)),
      find_(new QShortcut(QKeySequence::Find, this)) {
    titles_ = new TitlesColumn(this);
    title_->setObjectName("title");
    subtitle_->setObjectName("subtitle");
    // The toolbar keeps its height and its controls their places: a title or
    // subtitle longer than its column is cut at its end (its whole text the
    // tooltip), never drawn over the bar's edge or pushing the controls.
    title_->setCut(TextCut::tail);
    subtitle_->setCut(TextCut::tail);
    search_->setObjectName("search");
    title_->hide();
    showClearButton(search_);
    search_->setFixedWidth(kSearchWidth);

    titles_->setObjectName("titles");
    titles_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto* titles = new QVBoxLayout(titles_);
    titles->setContentsMargins(0, 0, 0, 0);
    titles->setSpacing(0);
    titles->addWidget(title_);
    titles->addWidget(subtitle_);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(12);
    row->addWidget(history_);
    row->addWidget(titles_);
    row->addWidget(leadingGroup_);
    Q_ASSERT(row->count() == kFreeRoomIndex);
    row->addStretch(1);
    row->addWidget(actionsGroup_);
    row->addWidget(trailingGroup_);
    row->addWidget(search_);
    row->addWidget(more_);
    more_->hide();
    for (QWidget* holder : {leadingGroup_, actionsGroup_, trailingGroup_}) holder->installEventFilter(this);

    // Wherever the focus is in the window, as a toolbar's search is reached.
    find_->setContext(Qt::WindowShortcut);
    connect(find_, &QShortcut::activated, this, &PageChromeBar::focusSearch);

    fitTitles();
    search_->installEventFilter(this);
    connect(search_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (chrome_ && chrome_->modifier().search) chrome_->modifier().search->write(text);
    });
    refresh();
}

void PageChromeBar::setPage(QWidget* page) {
    if (page_ == page) return;
    if (page_) page_->removeEventFilter(this);
    if (chrome_) disconnect(chrome_, nullptr, this, nullptr);
    page_ = page;
    chrome_ = page ? PageChrome::of(page) : nullptr;
    if (page_) page_->installEventFilter(this);
    if (chrome_) connect(chrome_, &PageChrome::changed, this, &PageChromeBar::refresh);
    refresh();
}

void PageChromeBar::setTitle(const QString& title) {
    windowTitle_ = title;
    const QString shown =
        chrome_ && chrome_->modifier().title ? QString::fromStdString(*chrome_->modifier().title) : title;
    title_->setText(shown);
    title_->setVisible(!shown.isEmpty());
    fitTitles();
    fitControls();
}

QString PageChromeBar::title() const { return title_->text(); }

QString PageChromeBar::subtitle() const { return subtitle_->text(); }

bool PageChromeBar::eventFilter(QObject* watched, QEvent* event) {
    // Escape in a search field with text clears it, as a search field does.
    if (watched == search_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && !search_->text().isEmpty()) {
        search_->clear();
        if (chrome_ && chrome_->modifier().search) chrome_->modifier().search->write(QString());
        return true;
    }
    // The history around the page, or the window the page lives in, changed.
    if (watched == page_ &&
        (KitEnvironment::changedFor(event))) {
        refresh();
    }
    // A control came, went or changed its width.
    if (watched != page_ && event->type() == QEvent::LayoutRequest) fitControls();
    return QWidget::eventFilter(watched, event);
}

void PageChromeBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitTitles();
    fitControls();
}

QList<QWidget*> PageChromeBar::overflowed() const {
    QList<QWidget*> controls;
    for (const QPointer<QWidget>& control : more_->controls())
        if (control) controls << control;
    return controls;
}

QList<QWidget*> PageChromeBar::overflowableControls() const {
    // The subtabs stay: they say where the page is.
    PageChromeModifier empty;
    const PageChromeModifier& chrome = chrome_ ? chrome_->modifier() : empty;
    QList<QWidget*> controls;
    const auto take = [&](QWidget* control) {
        if (holdsField(control)) return;
        // One its page hid is not there to show.
        if (!control->isHidden() || overflowed_.contains(control)) controls << control;
    };
    for (QWidget* slot : {chrome.leading.data(), chrome.actions.data(), chrome.trailing.data()}) {
        if (!slot) continue;
        // A plain widget holding a row is a group of controls; anything
        // else, with a layout of its own or not, is one control.
        const auto* row = qobject_cast<const QHBoxLayout*>(slot->layout());
        if (!row || slot->metaObject() != &QWidget::staticMetaObject) {
            take(slot);
            continue;
        }
        if (slot->isHidden()) continue;
        for (int index = 0; index < row->count(); ++index)
            if (QWidget* control = row->itemAt(index)->widget()) take(control);
    }
    return controls;
}

int PageChromeBar::leastWidthKeeping(const QList<QWidget*>& controls, int count, bool squeezed) const {
    QSet<const QWidget*> rows{this, leadingGroup_, actionsGroup_, trailingGroup_};
    for (const QWidget* control : controls) rows.insert(control->parentWidget());
    const QSet<const QWidget*> kept(controls.begin(), controls.begin() + count);
    const bool overflows = count < controls.size();
    const int width = toolbar_overflow::leastWidth(
        this, [&](const QWidget* widget) { return rows.contains(widget); },
        [&](const QWidget* widget) {
            if (widget == more_) return overflows;
            if (controls.contains(widget)) return kept.contains(widget);
            return !widget->isHidden();
        });
    // Measured with the column as it stands; squeezed it takes only its floor.
    const TitlesColumn* titles = titlesOf(titles_);
    const int column = titles->minimumSizeHint().width();
    return width - column + (squeezed ? titles->floor() : titles->least());
}

QSize PageChromeBar::minimumSizeHint() const {
    // As narrow as the bar gets with every control in the menu and the
    // title column at its floor.
    const QSize least = QWidget::minimumSizeHint();
    return {leastWidthKeeping(overflowableControls(), 0, true), least.height()};
}

bool PageChromeBar::titlesSqueezed() const { return titlesOf(titles_)->squeezed(); }

QWidget* PageChromeBar::findTarget() const {
    if (!search_->isHidden()) return search_;
    for (const QWidget* holder : {leadingGroup_, actionsGroup_, trailingGroup_}) {
        if (holder->isHidden()) continue;
        for (QLineEdit* field : holder->findChildren<QLineEdit*>())
            if (field->isVisibleTo(this) && field->isEnabled()) return field;
    }
    return nullptr;
}

void PageChromeBar::focusSearch() {
    QWidget* target = findTarget();
    if (!target) return;
    target->setFocus(Qt::ShortcutFocusReason);
    if (auto* field = qobject_cast<QLineEdit*>(target)) field->selectAll();
}

void PageChromeBar::fitControls() {
    if (fitting_ || !layout()) return;
    const QScopedValueRollback guard(fitting_, true);
    const QList<QWidget*> controls = overflowableControls();
    const auto widthKeeping = [&](int count) { return leastWidthKeeping(controls, count); };
    const int count = int(controls.size());
    const int kept = toolbar_overflow::keptCount(width(), count, widthKeeping);
    // With every control in the menu and still no room, the titles give way
    // rather than the search field.
    titlesOf(titles_)->setSqueezed(kept == 0 && widthKeeping(0) > width());
    QList<QPointer<QWidget>> inMenu;
    for (int index = 0; index < count; ++index) {
        QWidget* control = controls[index];
        if (index < kept) {
            if (overflowed_.removeAll(control) > 0) control->show();
            continue;
        }
        inMenu << control;
        if (!control->isHidden()) {
            control->hide();
            overflowed_ << control;
        }
    }
    overflowed_.removeAll(nullptr);
    more_->setControls(inMenu);
    more_->setVisible(kept < count);
    // Only a bar with a field to focus takes the keys, so a page's own
    // search (a filter that opens on Ctrl+F) is not made ambiguous.
    find_->setEnabled(findTarget() != nullptr);
}

bool PageChromeBar::event(QEvent* event) {
    if (event->type() == KitEnvironment::changeEventType() && titles_) fitTitles();
    return QWidget::event(event);
}

void PageChromeBar::fitTitles() {
    const double scale = KitEnvironment::of(this).textScale;
    const int wanted = std::clamp(qRound(width() * kTitlesShare), qRound(kTitlesWidth * scale), qRound(kTitlesWidest * scale));
    // Controls go into "More" before the title or the subtitle is cut: the
    // column gives way only below what they say, or past its wanted width.
    int says = 0;
    for (const KitText* text : {title_, subtitle_})
        if (!text->isHidden()) says = std::max(says, text->sizeHint().width());
    const int floor = qRound(kTitlesLeastWidth * scale);
    titlesOf(titles_)->setWidths(wanted, std::min(wanted, std::max(floor, says)), floor);
}

void PageChromeBar::place(QHBoxLayout* group, QWidget* slot) {
    if (!slot || group->indexOf(slot) != -1) return;
    group->addWidget(slot);
    slot->installEventFilter(this);
    slot->show();
}

void PageChromeBar::refresh() {
    PageChromeModifier empty;
    const PageChromeModifier& chrome = chrome_ ? chrome_->modifier() : empty;
    const std::optional<NavigationHistory> history = page_ ? NavigationHistoryKey::read(page_) : std::nullopt;
    const bool presented = page_ && PageChrome::isPresented(page_);

    bool showsHistory = false;
    bool showsTrailing = false;
    for (const ToolbarEntry& entry : chrome.toolbarEntries(history, presented)) {
        showsHistory = showsHistory || entry.content == ToolbarContent::history;
        showsTrailing = showsTrailing || entry.content == ToolbarContent::trailingGroup;
    }
    if (showsHistory) history_->setHistory(*history);
    history_->setVisible(showsHistory);

    // Slots of an earlier chrome were taken away with it; those of a page
    // still alive under a pushed screen step aside until it shows again.
    const QList<QWidget*> current{chrome.subtabs, chrome.leading, chrome.actions, chrome.trailing};
    for (QWidget* holder : {leadingGroup_, actionsGroup_, trailingGroup_}) {
        QHBoxLayout* row = rowOf(holder);
        for (int index = row->count() - 1; index >= 0; --index) {
            QWidget* slot = row->itemAt(index)->widget();
            if (!slot || current.contains(slot)) continue;
            row->removeWidget(slot);
            slot->hide();
        }
    }
    place(rowOf(leadingGroup_), chrome.subtabs);
    place(rowOf(leadingGroup_), chrome.leading);
    // With nothing after it that could move, the title column takes the bar's free room.
    const bool nothingAfterTitles = !chrome.subtabs && !chrome.leading;
    auto* bar = static_cast<QHBoxLayout*>(layout());
    bar->setStretchFactor(titles_, nothingAfterTitles ? 1 : 0);
    bar->setStretch(kFreeRoomIndex, nothingAfterTitles ? 0 : 1);
    place(rowOf(actionsGroup_), chrome.actions);
    place(rowOf(trailingGroup_), chrome.trailing);
    trailingGroup_->setVisible(showsTrailing);

    const QString subtitle = QString::fromStdString(chrome.subtitle.value_or(""));
    const QString title = chrome.title ? QString::fromStdString(*chrome.title) : windowTitle_;
    title_->setText(title);
    title_->setVisible(!title.isEmpty());
    const bool newSubtitle = subtitle != subtitle_->text();
    subtitle_->setText(subtitle);
    subtitle_->setVisible(!subtitle.isEmpty());

    search_->setVisible(chrome.search.has_value());
    if (chrome.search) {
        // Drawn the first time a page shows the field: the first symbol the
        // theme draws reads its whole index, and many pages have no search.
        if (!searchGlass_) {
            searchGlass_ = search_->addAction(
                QIcon(SymbolImage::pixmap("magnifyingglass", 14, palette().color(QPalette::PlaceholderText))),
                QLineEdit::LeadingPosition);
            // Qt shows the glass as a button that does nothing: only a picture here.
            for (auto* glass : search_->findChildren<QToolButton*>()) {
                if (glass->defaultAction() != searchGlass_) continue;
                glass->setAttribute(Qt::WA_TransparentForMouseEvents);
                hideFromAccessibility(glass);
            }
        }
        const QString prompt = QString::fromStdString(localizedText(chrome.searchPrompt.c_str()));
        search_->setPlaceholderText(prompt);
        search_->setAccessibleName(prompt);
        const QString text = chrome.search->value();
        if (search_->text() != text) search_->setText(text);
    }
    fitTitles();
    fitControls();
    if (newSubtitle) emit subtitleChanged(subtitle);
}

}  // namespace vantry
