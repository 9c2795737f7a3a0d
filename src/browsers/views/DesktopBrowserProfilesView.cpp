/*
 * Builds the profiles page and its rows from the browser state held in the page context. Both
 * state signals lead to rebuild(), which makes either the empty page or the cards anew, puts the
 * result in the scroll area, and then updates the subtitle and the rescan button. Nothing is
 * patched in place, so the widget pointers kept for headline, banner and rows hold only until the
 * next rebuild. A rescan only asks the inventory service to scan; the page redraws when the state
 * signals a change.
 */
#include "browsers/views/DesktopBrowserProfilesView.h"

#include "browsers/BrowserWording.h"
#include "browsers/services/BrowserInventoryServicing.h"
#include "browsers/services/BrowserState.h"
#include "browsers/views/BrowserIconViews.h"
#include "model/services/AppServices.h"
#include "ui/DesignTokens.h"
#include "ui/TextStyle.h"
#include "ui/views/CardSurface.h"
#include "ui/views/ClearScrollArea.h"
#include "ui/views/IconTile.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/PageChrome.h"
#include "ui/views/PageSectionHeader.h"
#include "ui/views/RescanButton.h"
#include "ui/views/RowPlate.h"
#include "ui/views/RowsCard.h"
#include "ui/views/SecondaryNoteText.h"
#include "ui/views/ViewText.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace vantry {

namespace {

// The finished sentence itself is the lookup key, in the QObject context, and comes back unchanged
// when no translation matches. Names and addresses go through viewText instead.
QString translatedSentence(const std::string& sentence) { return QObject::tr(sentence.c_str()); }

// Handing the owner to the constructor installs the layout, so callers need no setLayout and the
// owner deletes it. Margins run left, top, right, bottom.
QVBoxLayout* profilesColumn(QWidget* owner, int spacing, QMargins margins = {}) {
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(margins);
    layout->setSpacing(spacing);
    return layout;
}

QWidget* browserHeader(const std::string& bundleID, const std::string& name, QMargins margins) {
    auto* header = new QWidget;
    auto* line = new QHBoxLayout(header);
    line->setContentsMargins(margins);
    line->setSpacing(8);
    line->addWidget(new BrowserIconView(bundleID, 22));
    auto* title = new KitText(viewText(name), FontSpec{15, FontWeight::semibold}, tokens::inkLabel);
    // Ignored drops the text's own width from the layout sums, so a long name cannot push the page
    // wider; the stretch of 1 then gives it the space left over.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    line->addWidget(title, 1);
    line->addSpacing(12);
    return header;
}

}  // namespace

// The row keeps the derived strings and the flag, not the profile. The caller decides stale, and
// it drives both the amber tile and the detail line, so the two agree.
BrowserProfileRow::BrowserProfileRow(const BrowserProfile& profile, bool stale, Date now, QWidget* parent)
    : QWidget(parent), stale_(stale) {
    // Asks Qt for the HoverEnter and HoverLeave events that event() relies on; a plain QWidget
    // does not get them by default.
    setAttribute(Qt::WA_Hover);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(12, 8, 12, 8);
    line->setSpacing(12);
    symbol_ = profile.isActive ? "person.crop.circle.fill" : "person.crop.circle";
    line->addWidget(stale ? new IconTile(symbol_, tokens::amberText2, tokens::amber.at(0.12), 30)
                          : new IconTile(symbol_, tokens::inkBody, tokens::surfaceFill, 30));
    auto* texts = new QWidget;
    auto* column = profilesColumn(texts, 1);
    auto* name = new KitText(viewText(profile.displayName), FontSpec{13}, tokens::inkLabel);
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(name);
    QStringList spoken{viewText(profile.displayName)};
    if (auto detail = BrowserWording::profileDetailLine(profile, stale, now)) {
        // The address is data; the other lines are our sentences.
        detail_ = profile.accountEmail && *detail == *profile.accountEmail ? viewText(*detail) : translatedSentence(*detail);
        auto* shown = new KitText(detail_, FontSpec{13}, tokens::inkBody);
        shown->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        column->addWidget(shown);
        spoken << detail_;
    }
    line->addWidget(texts, 1);
    line->addSpacing(12);
    // An unknown count still gets its text; only a known 0 is left out. So no value and 3 both
    // show a label, while 0 leaves count_ empty and unspoken.
    if (!profile.extensionCount || *profile.extensionCount > 0) {
        count_ = translatedSentence(BrowserWording::extensionCountText(profile));
        line->addWidget(new KitText(count_, FontSpec{13}.monospacedDigits(), tokens::inkBody));
        spoken << count_;
    }
    // Reads the row as one phrase in the order name, detail, count, skipping the parts that are
    // not shown.
    setAccessibleName(spoken.join(QStringLiteral(", ")));
}

// Records the hover state and schedules a repaint, then passes the event on, since QWidget::event
// must still handle everything that arrives here.
bool BrowserProfileRow::event(QEvent* event) {
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave) {
        hovering_ = event->type() == QEvent::HoverEnter;
        update();
    }
    return QWidget::event(event);
}

void BrowserProfileRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    RowPlate::paint(painter, QRectF(rect()), hovering_, false, KitEnvironment::of(this));
}

// watch_ must read context_, not the moved-from parameter. That works because context_ is declared
// before watch_ and is therefore initialised first.
DesktopBrowserProfilesView::DesktopBrowserProfilesView(BrowserPageContext context, QWidget* parent)
    : QWidget(parent), context_(std::move(context)), watch_(context_.fullDiskAccessGranted) {
    auto* layout = profilesColumn(this, 0);
    scroll_ = new ClearScrollArea;
    layout->addWidget(scroll_);
    PageChromeSlots toolbar;
    // rescan_ stays null until this runs, which is why rebuild() tests it before use.
    toolbar.actions = [this]() -> QWidget* {
        rescan_ = new RescanButton(context_.state->scanning(), tr("Look again"), std::nullopt, "arrow.clockwise",
                                   [this] { rescan(); });
        return rescan_;
    };
    // The chrome goes on before the first rebuild(), which uses PageChrome::of(this) without a
    // null check.
    pageChrome(this, subtitle().isEmpty() ? std::nullopt : std::optional<std::string>(subtitle().toStdString()),
               toolbar);
    connect(context_.state, &BrowserState::inventoryChanged, this, &DesktopBrowserProfilesView::rebuild);
    connect(context_.state, &BrowserState::scanChanged, this, &DesktopBrowserProfilesView::rebuild);
    // The signals report later changes only, so the first content is built here.
    rebuild();
}

// The pointers are borrowed from the list behind detected(). Use them at once and do not keep them
// across a change of the inventory.
std::vector<const DetectedBrowser*> DesktopBrowserProfilesView::browsersWithProfiles() const {
    std::vector<const DetectedBrowser*> result;
    for (const auto& browser : context_.state->detected()) {
        if (!browser.profiles.empty()) result.push_back(&browser);
    }
    return result;
}

int DesktopBrowserProfilesView::profileCount() const {
    int count = 0;
    for (const auto* browser : browsersWithProfiles()) count += static_cast<int>(browser->profiles.size());
    return count;
}

// The time is read once, so every profile is judged against the same moment.
std::vector<std::pair<const DetectedBrowser*, const BrowserProfile*>> DesktopBrowserProfilesView::staleProfiles() const {
    const Date now = context_.now();
    std::vector<std::pair<const DetectedBrowser*, const BrowserProfile*>> result;
    for (const auto* browser : browsersWithProfiles()) {
        for (const auto& profile : browser->profiles) {
            if (BrowserWording::isStale(profile, now)) result.emplace_back(browser, &profile);
        }
    }
    return result;
}

QString DesktopBrowserProfilesView::subtitle() const {
    const auto shown = BrowserWording::profilesSubtitle(context_.state->scanPhase(), profileCount());
    return shown ? translatedSentence(*shown) : QString();
}

// The kept pointers are cleared before building because the builders fill them again; whatever the
// chosen builder does not make stays null or empty.
void DesktopBrowserProfilesView::rebuild() {
    rows_.clear();
    headline_ = nullptr;
    explanation_ = nullptr;
    banner_ = nullptr;
    // An unreadable browser counts as content: no profiles and one unreadable browser gives the
    // list, while detected browsers without profiles alone give the empty page.
    const bool empty = browsersWithProfiles().empty() && context_.state->unreadable().empty();
    scroll_->replaceContent(empty ? buildEmpty() : buildContent());
    const QString shown = subtitle();
    PageChrome::of(this)->setSubtitle(shown.isEmpty() ? std::nullopt : std::optional<std::string>(shown.toStdString()));
    if (rescan_) rescan_->setScanning(context_.state->scanning());
}

QWidget* DesktopBrowserProfilesView::buildEmpty() {
    auto* content = new QWidget;
    auto* column = profilesColumn(content, 36, {24, 8, 24, 88});
    const BrowserScanPhase phase = context_.state->scanPhase();
    // Calling an empty std::function throws, so a refused scan without a banner maker falls
    // through to the note.
    if (phase.kind == BrowserScanPhase::Kind::refused && context_.accessBanner) {
        banner_ = context_.accessBanner([this] { rescan(); });
        column->addWidget(banner_);
    } else {
        auto* note = new QWidget;
        auto* noteColumn = profilesColumn(note, 4, {0, 8, 0, 8});
        const auto detail = BrowserWording::profilesDetail(phase);
        for (KitText* line : SecondaryNoteText::make(translatedSentence(BrowserWording::profilesTitle(phase)),
                                                     detail ? std::optional<QString>(translatedSentence(*detail))
                                                            : std::nullopt)) {
            noteColumn->addWidget(line);
        }
        column->addWidget(note);
    }
    column->addStretch(1);
    return content;
}

QWidget* DesktopBrowserProfilesView::buildContent() {
    const Date now = context_.now();
    const auto stale = staleProfiles();
    std::vector<std::string> unreadableNames;
    for (const auto& browser : context_.state->unreadable()) unreadableNames.push_back(browser.name);

    auto* content = new QWidget;
    auto* column = profilesColumn(content, 36, {24, 8, 24, 88});

    auto* summary = new CardSurface(30);
    QVBoxLayout* summaryColumn = summary->contentLayout();
    summaryColumn->setContentsMargins(20, 20, 20, 20);
    summaryColumn->setSpacing(8);
    headline_ = new KitText(translatedSentence(BrowserWording::profilesHeadline(unreadableNames, static_cast<int>(stale.size()))),
                            styleFont(TextStyle::title2, FontWeight::semibold), tokens::inkLabel);
    headline_->setWraps(true);
    summaryColumn->addWidget(headline_);
    explanation_ = new KitText(translatedSentence(BrowserWording::profilesExplanation(static_cast<int>(unreadableNames.size()),
                                                                             static_cast<int>(stale.size()))),
                               FontSpec{13}, tokens::inkBody);
    explanation_->setWraps(true);
    summaryColumn->addWidget(explanation_);
    column->addWidget(summary);

    auto* section = new QWidget;
    auto* sectionColumn = profilesColumn(section, 10);
    sectionColumn->addWidget(new PageSectionHeader(tr("What each browser keeps"), PageSectionRegister::page));
    auto* card = new RowsCard(18, 4);
    for (const auto* browser : browsersWithProfiles()) {
        auto* group = new QWidget;
        auto* groupColumn = profilesColumn(group, 0);
        // The header brings its own 12 point inset and the group has none, so the rows' hover
        // plates span the group while their inner 12 point margin lines up with the header.
        groupColumn->addWidget(browserHeader(browser->bundleID, browser->name, {12, 12, 12, 4}));
        for (const auto& profile : browser->profiles) {
            auto* row = new BrowserProfileRow(profile, BrowserWording::isStale(profile, now), now);
            // A borrowed pointer in display order; the layout's widget owns the row.
            rows_.push_back(row);
            groupColumn->addWidget(row);
        }
        card->addRow(group);
    }
    // These blocks follow the readable browsers and add nothing to rows_ or profileCount().
    for (const auto& browser : context_.state->unreadable()) {
        auto* group = new QWidget;
        auto* groupColumn = profilesColumn(group, 2, {12, 12, 12, 12});
        // No margins here, because the group's column already insets by 12 on all sides.
        groupColumn->addWidget(browserHeader(browser.bundleID, browser.name, {}));
        auto* note = new KitText(translatedSentence(BrowserWording::unreadableNote()), FontSpec{13}, tokens::inkBody);
        note->setWraps(true);
        groupColumn->addWidget(note);
        group->setAccessibleName(viewText(browser.name) + QStringLiteral(", ") + translatedSentence(BrowserWording::unreadableNote()));
        card->addRow(group);
    }
    sectionColumn->addWidget(card);
    column->addWidget(section);
    column->addStretch(1);
    return content;
}

void DesktopBrowserProfilesView::permissionsChanged() {
    // The watch is asked first, so it is consulted even while the page is hidden; visibility only
    // decides whether a scan follows.
    if (watch_.changedToGranted() && isVisible()) rescan();
}

// Looks the services up on each call and quietly does nothing when they or the browser service are
// absent.
void DesktopBrowserProfilesView::rescan() {
    const AppServices* services = KitEnvironment::of(this).services;
    if (services && services->browsers) services->browsers->scan();
}

}  // namespace vantry
