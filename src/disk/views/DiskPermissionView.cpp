/*
 * Builds a page that lists the folders an account can't open, and refills it from a survey that
 * runs in the background. The constructor lays out the fixed parts once; rebuild() then brings the
 * readout, heading, measured line and card of rows in line with folders_ and probing_. Showing the
 * page leads through probe() to surveyInto(), whose answer returns through applySurvey() to
 * rebuild(). Hiding the page, destroying it or probing again requests a stop on the current stop
 * source, which keeps an outdated answer off the page.
 */
#include "disk/views/DiskPermissionView.h"

#include "base/CountWording.h"
#include "disk/services/ProtectedFolderSurvey.h"
#include "disk/views/DiskCategoryIcon.h"
#include "disk/views/DiskGroupHeader.h"
#include "disk/views/DiskHomeTiles.h"
#include "files/DiskFormat.h"
#include "ui/DesignTokens.h"
#include "ui/ValueFormatting.h"
#include "ui/views/CardSurface.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/FadedEdges.h"
#include "ui/views/HeroReadout.h"
#include "ui/views/KitText.h"
#include "ui/views/SymbolGlyph.h"

#include <QCoro/QCoroTask>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace vantry {

namespace {

// A cap, not a fixed width: in a viewport 1400 wide the side margins of 24 leave 1352, so the
// content stays at 1180 and the other 172 is split into 86 on each side.
constexpr int kMaxPermissionWidth = 1180;

// The survey runs off the main thread; its answer is dropped when the page
// went away or was hidden (which requests the stop) before it came back.
QCoro::Task<> surveyInto(QPointer<DiskPermissionView> view, const Places* places,
                         std::shared_ptr<std::stop_source> stop) {
    // The coroutine holds its own share of the stop source, so the source survives a later probe()
    // that replaces stop_.
    auto surveying = surveyProtectedFolders(*places, stop->get_token());
    std::optional<std::vector<ProtectedFolder>> folders = co_await surveying;
    // Each probe has its own source and stops the one before it, so an older survey that finishes
    // late ends here even when the view is alive and shown again.
    if (!view || stop->stop_requested() || !folders) co_return;
    view->applySurvey(std::move(*folders));
}

}  // namespace

// Gives the noun without the number, which the readout shows as a separate value: 1 gives
// "folder", 2 gives "folders".
QString DiskPermissionView::unitFor(std::size_t count) {
    return QString::fromStdString(
        formatCountMessage("{count, plural, one {folder} other {folders}}", static_cast<std::int64_t>(count)));
}

// The page keeps places by reference and passes its address to each survey, so the object has to
// outlive the page.
DiskPermissionView::DiskPermissionView(const Places& places, std::function<void()> onDismiss, QWidget* parent)
    : QWidget(parent), places_(places), onDismiss_(std::move(onDismiss)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The page follows the viewport's width, so long texts wrap instead of running out sideways,
    // where no scroll bar would reach them.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    new FadedEdges(scroll->viewport(), 28, Qt::Vertical);
    outer->addWidget(scroll);

    auto* page = new QWidget;
    page->setAutoFillBackground(false);
    auto* centre = new QHBoxLayout(page);
    centre->setContentsMargins(24, 16, 24, 16);
    auto* content = new QWidget;
    content->setMaximumWidth(kMaxPermissionWidth);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    centre->addWidget(content, 1, Qt::AlignTop);
    scroll->setWidget(page);

    // Header: how many folders could not be measured, and why.
    auto* head = new QWidget;
    headerColumn_ = new QVBoxLayout(head);
    headerColumn_->setContentsMargins(0, 0, 0, 0);
    headerColumn_->setSpacing(8);
    // Placeholder values; the rebuild() that ends the constructor sets the real ones.
    readout_ = new HeroReadout(QStringLiteral("0"), unitFor(0), HeroReadout::Stop::page, std::nullopt, false,
                               std::nullopt);
    headerColumn_->addWidget(readout_, 0, Qt::AlignLeft);
    auto* lead = new KitText(tr("The system lets Vantry see that these folders exist, but not what's inside them."),
                             FontSpec{15}, tokens::inkBody);
    lead->setWraps(true);
    headerColumn_->addWidget(lead);
    column->addWidget(head);

    // The folders.
    auto* list = new QWidget;
    auto* listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(0);
    header_ = new DiskGroupHeader(tr("Folders that can't be opened"), tr("Checking\u2026"), false, tokens::inkLabel);
    listColumn->addWidget(header_);
    auto* approximate = new KitText(tr("Sizes are approximate \u2014 only the folder can be measured, not the files "
                                       "inside it."),
                                    FontSpec{12}, tokens::inkBody);
    approximate->setWraps(true);
    approximate->setContentsMargins(0, 0, 0, 8);
    listColumn->addWidget(approximate);
    // Kept so that rebuild() can append the card, which therefore lands below the heading and the
    // note on sizes.
    listColumn_ = listColumn;
    column->addWidget(list);

    // What the user can do about it here: only go on.
    auto* guidance = new CardSurface(18);
    QVBoxLayout* guide = guidance->contentLayout();
    guide->setContentsMargins(16, 16, 16, 16);
    guide->setSpacing(8);
    guide->addWidget(new KitText(tr("Let Vantry look inside these folders"), FontSpec{15, FontWeight::semibold},
                                 tokens::inkLabel));
    auto* how = new KitText(tr("Vantry reads what your account may read. These folders are closed to your account by "
                               "their permissions; once their owner opens them to you, the next scan measures them."),
                            FontSpec{13}, tokens::inkBody);
    how->setWraps(true);
    guide->addWidget(how);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 4, 0, 0);
    buttons->setSpacing(8);
    QPointer<DiskPermissionView> self(this);
    // The button does nothing when no callback was given or the page is already gone.
    auto* carryOn = new DiskTextButton(tr("Continue Without It"), FontSpec{13}, tokens::brand2, [self] {
        if (self && self->onDismiss_) self->onDismiss_();
    });
    carryOn->setObjectName("continueWithoutIt");
    continue_ = carryOn;
    buttons->addWidget(carryOn);
    buttons->addStretch(1);
    guide->addLayout(buttons);
    column->addWidget(guidance);

    // Privacy line.
    auto* privacy = new QHBoxLayout;
    privacy->setSpacing(8);
    privacy->addWidget(new SymbolGlyph("lock.fill", 11, tokens::inkMuted), 0, Qt::AlignVCenter);
    privacy->addWidget(new KitText(tr("Everything Vantry reads stays on this computer. Nothing is sent anywhere."),
                                   FontSpec{12}, tokens::inkMuted),
                       0, Qt::AlignVCenter);
    privacy->addStretch(1);
    column->addLayout(privacy);
    column->addStretch(1);
    // Gives the page a complete state before its first showing: folders_ is empty and probing_
    // starts true, so it reads 0 folders with the heading at "Checking…".
    rebuild();
}

// Lets a survey still out end early; its answer could not arrive anyway, since the coroutine's
// QPointer is null by then.
DiskPermissionView::~DiskPermissionView() {
    if (stop_) stop_->request_stop();
}

// Qt also sends show events when a minimized window is restored, so the flag, not the event,
// decides whether a new showing has begun.
void DiskPermissionView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!surveyedThisShowing_) {
        surveyedThisShowing_ = true;
        probe();
    }
}

// Minimizing the window sends a hide event too, but the widget still counts as visible then.
// Returning early in that case keeps the flag set and the survey running, so restoring the window
// doesn't start another one.
void DiskPermissionView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Appearing again surveys again; a survey still out is not wanted any more.
    if (isVisible()) return;
    surveyedThisShowing_ = false;
    if (stop_) stop_->request_stop();
}

// Stops the previous survey before replacing its source; the other way round, the old source could
// no longer be reached from here and its answer would still be accepted.
void DiskPermissionView::probe() {
    if (stop_) stop_->request_stop();
    stop_ = std::make_shared<std::stop_source>();
    probing_ = true;
    // folders_ is not cleared, so on a second showing the earlier rows stay in place under
    // "Checking…" until the new answer replaces them.
    rebuild();
    // The returned task is not kept: a QCoro task runs on without its handle, and the stop source
    // is the way to call it off.
    surveyInto(QPointer<DiskPermissionView>(this), &places_, stop_);
}

// Replaces the whole list rather than merging into it. It does not stop a survey still out, whose
// answer would in turn replace these folders.
void DiskPermissionView::applySurvey(std::vector<ProtectedFolder> folders) {
    folders_ = std::move(folders);
    probing_ = false;
    rebuild();
}

// Can run any number of times: fixed widgets get new texts, while the card and its rows are
// discarded and made anew.
void DiskPermissionView::rebuild() {
    // The readout counts just the unmeasured folders and the heading counts all of them, so five
    // folders with two unmeasured read as 2 above and 5 in the list.
    const std::size_t unmeasured = ProtectedFolder::unmeasured(folders_).size();
    readout_->setValue(QString::fromStdString(formatNumber(static_cast<double>(unmeasured), 0)), std::nullopt);
    readout_->setUnit(unitFor(unmeasured), std::nullopt);
    header_->statText()->setText(
        probing_ ? tr("Checking\u2026")
                 : QString::fromStdString(formatCountMessage(
                       tr("{count, plural, one {# location} other {# locations}}").toStdString(),
                       static_cast<std::int64_t>(folders_.size()))));

    // A total of 0 bytes shows no line at all. Otherwise the line is created on first need, below
    // the lead text, and later totals only change its text.
    const std::int64_t known = ProtectedFolder::measuredBytes(folders_);
    if (known >= 1) {
        if (!measured_) {
            measured_ = new KitText({}, FontSpec{12, FontWeight::regular, FontDesign::monospaced}, tokens::inkMuted);
            headerColumn_->addWidget(measured_);
        }
        measured_->setText(QString::fromStdString(diskByteFormatter().string(known)) +
                           tr(" measured elsewhere on this disk."));
    } else {
        ChildSwap::retire(measured_);
    }

    // The card is made again around the new rows, a divider before every row but the first.
    ChildSwap::retire(card_);
    // The old rows belong to the card just retired, so their pointers are dropped at once. Whoever
    // took widgets from rows() has to ask again after a rebuild.
    rows_.clear();
    for (const ProtectedFolder& folder : folders_) rows_ << folderRow(folder);
    card_ = dividedCard(rows_);
    listColumn_->addWidget(card_);
}

// Returns a row without a parent; rebuild() hands it to the card. The spoken text is gathered
// alongside the visible one and takes the form "title, description. note, size", the note being
// there only for folders with the helper grant.
QWidget* DiskPermissionView::folderRow(const ProtectedFolder& folder) {
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    auto* icon = new DiskCategoryIcon(folder.category, 22);
    if (folder.isOffLimits) icon->setOpacity(0.45);
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    const QString title = QString::fromStdString(folder.title);
    texts->addWidget(new KitText(title, FontSpec{13}, tokens::inkLabel));
    auto* described = new KitText(QString::fromStdString(folder.describedAs), FontSpec{12}, tokens::inkBody);
    described->setWraps(true);
    texts->addWidget(described);
    QString spoken = title + QStringLiteral(", ") + described->text();
    if (folder.grant == ProtectedFolderGrant::helper) {
        const QString note = tr("Only Vantry's background service reads this, and it only counts sizes.");
        texts->addWidget(new KitText(note, FontSpec{11}, tokens::inkMuted));
        spoken += QStringLiteral(". ") + note;
    }
    row->addLayout(texts, 1);
    row->addSpacing(12);
    const QString size = QString::fromStdString(folder.sizeText());
    auto* sizeText = new KitText(size, FontSpec{12, FontWeight::regular, FontDesign::monospaced},
                                 folder.bytes ? tokens::inkLabel : tokens::inkMuted);
    sizeText->setObjectName("folderSize");
    row->addWidget(sizeText, 0, Qt::AlignTop);
    // The row is read as one element.
    holder->setAccessibleName(spoken + QStringLiteral(", ") + size);
    // Has to come after the nested layout is added to the row: only then are the title and
    // description children of the holder and found by this search.
    for (QWidget* child : holder->findChildren<QWidget*>()) child->setAccessibleName(QString());
    // The row is a plain QWidget, so this property is how its state can be read from outside.
    holder->setProperty("offLimits", folder.isOffLimits);
    return holder;
}

}  // namespace vantry
