#include "apps/views/AppProfileView.h"

#include "base/CountWording.h"
#include "apps/AppProfileFacts.h"
#include "apps/RecencyPhrases.h"
#include "apps/UninstallReview.h"
#include "system/CalendarMath.h"
#include "apps/services/AppsServicing.h"
#include "apps/services/AppsState.h"
#include "removal/DepartureSums.h"
#include "apps/views/AppCells.h"
#include "apps/views/AppIconImage.h"
#include "apps/views/AppsPageParts.h"
#include "apps/views/FootprintBlindSpotBanner.h"
#include "apps/views/FootprintBreakdownList.h"
#include "files/FootprintSurface.h"
#include "files/ScanScope.h"
#include "model/services/AppServices.h"
#include "model/services/FileActionsServicing.h"
#include "model/services/PowerState.h"
#include "platform/SystemRoot.h"
#include "privileged/PrivilegedRemoval.h"
#include "ui/DesignTokens.h"
#include "ui/ValueFormatting.h"
#include "ui/views/ClearScrollArea.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/Hairline.h"
#include "ui/views/HoldToConfirmButton.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/MiniChip.h"
#include "ui/views/PageChrome.h"
#include "ui/views/RoundedPanel.h"
#include "ui/views/Spinner.h"
#include "ui/views/StatStrip.h"
#include "ui/views/SymbolGlyph.h"
#include "ui/views/RevealOffer.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <unicode/calendar.h>

#include <chrono>
#include <memory>

namespace vantry {

using namespace AppsPageParts;

namespace {

std::unique_ptr<icu::Calendar> currentCalendar() {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    if (U_FAILURE(status)) return nullptr;
    return calendar;
}

QString q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

AppProfileView::AppProfileView(std::string appID, AppsState& apps, PowerState& power, std::function<void()> dismiss,
                               QWidget* parent)
    : QWidget(parent),
      appID_(std::move(appID)),
      apps_(apps),
      power_(power),
      dismiss_(std::move(dismiss)),
      scroll_(new ClearScrollArea),
      barHolder_(new QWidget),
      surveyTimer_(new QTimer(this)) {
    auto* page = column(this, 0);
    page->addWidget(scroll_, 1);
    column(barHolder_, 0);
    page->addWidget(barHolder_);
    surveyTimer_->setSingleShot(true);
    surveyTimer_->setInterval(250);
    connect(surveyTimer_, &QTimer::timeout, this, &AppProfileView::survey);
    // Its own toolbar: nothing of the list it was opened from.
    pageChrome(this, std::nullopt, PageChromeSlots{});
    if (const AppFootprint* found = footprint()) pathCount_ = found->paths.size();
    connect(&apps_, &AppsState::installedChanged, this, &AppProfileView::rebuild);
    connect(&apps_, &AppsState::footprintsChanged, this, &AppProfileView::footprintChanged);
    connect(&apps_, &AppsState::footprintScanningChanged, this, &AppProfileView::rebuild);
    connect(&apps_, &AppsState::busyChanged, this, &AppProfileView::rebuild);
    connect(&apps_, &AppsState::updatesChanged, this, &AppProfileView::rebuild);
    connect(&apps_, &AppsState::lastRemovalChanged, this, &AppProfileView::rebuild);
    connect(&power_, &PowerState::helperChanged, this, &AppProfileView::rebuild);
    rebuild();
}

std::optional<InstalledApp> AppProfileView::app() const {
    for (const InstalledApp& each : apps_.installed())
        if (each.id == appID_) return each;
    return std::nullopt;
}

const AppFootprint* AppProfileView::footprint() const {
    auto found = apps_.footprints().find(appID_);
    return found == apps_.footprints().end() ? nullptr : &found->second;
}

std::optional<InstalledApp> AppProfileView::shownApp() const {
    if (auto installed = app()) return installed;
    return captured_;
}

AppProfileView::Shown AppProfileView::shown() const {
    if (app()) return Shown::installed;
    return captured_ ? Shown::departed : Shown::missing;
}

bool AppProfileView::stillResolving() const { return !footprint() && apps_.footprintScanning().contains(appID_); }

std::map<std::string, std::int64_t> AppProfileView::removableSizes() const {
    const auto shown = shownApp();
    if (!shown) return {};
    return AppProfileFacts::removableSizes(*shown, footprint(), power_.helperReachable(), outOfReachDomains_);
}

QWidget* AppProfileView::body() const { return scroll_->widget(); }
StatStrip* AppProfileView::facts() const { return facts_; }
FootprintBreakdownList* AppProfileView::fileList() const { return list_; }
QWidget* AppProfileView::waitingRow() const { return waiting_; }
QWidget* AppProfileView::outOfReachSection() const { return outOfReach_; }
KitText* AppProfileView::outOfReachNote() const { return outOfReachNote_; }
QWidget* AppProfileView::updateBanner() const { return updateBanner_; }
QWidget* AppProfileView::removalBar() const { return bar_; }
CapsuleTextButton* AppProfileView::selectAllButton() const { return selectAll_; }
KitText* AppProfileView::tallyText() const { return tally_; }
HoldToConfirmButton* AppProfileView::removeButton() const { return remove_; }
CapsuleTextButton* AppProfileView::uninstallButton() const { return uninstall_; }
QLineEdit* AppProfileView::searchField() const { return search_; }
QWidget* AppProfileView::clearSearchButton() const { return clearSearch_; }

void AppProfileView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!captured_) captured_ = app();
    initSelectionIfNeeded();
    if (!appeared_) {
        appeared_ = true;
        // What the search could not see, and where nothing needing privilege can go.
        const std::string home = homeFolder();
        setOutOfReachDomains(FootprintSurface::outOfReachDomains(home, [](const std::string& probe) {
            return PrivilegedRemoval::isAllowedPath(probe, PrivilegedRemoval::Target::supportFile);
        }));
        blindSpots_ = blindSpotPlaces(ScanScope::current().readsOtherAppData, home);
    }
    surveyTimer_->start();
    rebuild();
}

void AppProfileView::survey() {
    auto installed = app();
    AppServices* services = AppsPageParts::services(this);
    if (!installed || !services || !services->apps) return;
    services->apps->surveyFootprint(*installed);
}

void AppProfileView::setOutOfReachDomains(std::set<std::string> domains) {
    outOfReachDomains_ = std::move(domains);
    rebuild();
}

void AppProfileView::initSelectionIfNeeded() {
    if (didInitSelection_) return;
    const AppFootprint* found = footprint();
    const auto shown = shownApp();
    if (!found || !shown) return;
    didInitSelection_ = true;
    selected_ = FootprintBreakdown(shown->bundlePath, shown->appBytes, *found, false, outOfReachDomains_)
                    .initialSelection();
    selected_.insert(shown->bundlePath);
}

void AppProfileView::footprintChanged() {
    const AppFootprint* found = footprint();
    const std::optional<std::size_t> count = found ? std::optional(found->paths.size()) : std::nullopt;
    if (count != pathCount_) {
        pathCount_ = count;
        if (!didInitSelection_) {
            initSelectionIfNeeded();
        } else {
            const auto removable = removableSizes();
            std::erase_if(selected_, [&](const std::string& path) { return !removable.contains(path); });
        }
    }
    rebuild();
}

void AppProfileView::setSelected(std::set<std::string> selected) {
    selected_ = std::move(selected);
    rebuildBar();
}

void AppProfileView::toggleSelectAll() {
    const auto removable = removableSizes();
    if (AppProfileFacts::allSelected(selected_, removable)) {
        selected_.clear();
    } else {
        selected_.clear();
        for (const auto& [path, bytes] : removable) selected_.insert(path);
    }
    if (list_) list_->refresh();
    rebuildBar();
}

void AppProfileView::removeSelected() {
    if (selected_.empty()) return;
    const auto installed = app();
    if (!installed || !installed->isNotSelf()) return;
    freedBytes_ = AppProfileFacts::selectedBytes(selected_, removableSizes());
    AppServices* services = AppsPageParts::services(this);
    if (!services || !services->apps) return;
    services->apps->removeItems(std::vector<std::string>(selected_.begin(), selected_.end()), *installed);
}

void AppProfileView::setFileQuery(const std::string& query) {
    if (query == fileQuery_) return;
    fileQuery_ = query;
    if (list_) list_->setQuery(query);
    if (clearSearch_) clearSearch_->setVisible(!fileQuery_.empty());
    if (search_ && search_->text().toStdString() != query) search_->setText(q(query));
}

QString AppProfileView::receiptText() const {
    // Said from how each item was read back after it left.
    if (const auto& outcome = apps_.lastRemoval(); outcome && outcome->appID == appID_ && !outcome->departed.empty())
        return q(DepartureWording::receipt(outcome->departed));
    const auto shown = shownApp();
    std::int64_t bytes = freedBytes_;
    if (bytes < 1 && shown) bytes = shown->appBytes + shown->assocBytes;
    DepartureSums asked;
    asked.addTrashed(bytes);
    return q(DepartureWording::receipt(asked));
}

QWidget* AppProfileView::header(const InstalledApp& app) {
    auto* holder = new QWidget;
    // Each item keeps to the top on its own: a row aligned as a whole would
    // keep the height of its one-line hint when the name wraps onto two.
    auto* line = row(holder, 16);
    line->addWidget(new AppIconImage(app.bundlePath, 76), 0, Qt::AlignTop);
    auto* texts = new QWidget;
    auto* stack = column(texts, 4);
    auto* name = new KitText(q(app.name), FontSpec{28, FontWeight::semibold}, tokens::inkLabel);
    // At most two lines: a longer name ends the second in an ellipsis.
    name->setWraps(true);
    name->setMaximumLines(2);
    name->setCut(TextCut::tail);
    stack->addWidget(name);
    auto* location = new KitText(q(AppProfileFacts::locationLine(app, homeFolder())), styleFont(TextStyle::title3),
                                 tokens::inkMuted);
    location->setElideMode(Qt::ElideMiddle);
    stack->addWidget(location);
    auto* badges = new QWidget;
    auto* badgeRow = row(badges, 8, {0, 2, 0, 0});
    if (app.bundleId && !app.bundleId->empty()) {
        auto* identifier = new KitText(q(*app.bundleId), FontSpec{10, FontWeight::regular, FontDesign::monospaced},
                                       tokens::inkMuted);
        identifier->setElideMode(Qt::ElideMiddle);
        badgeRow->addWidget(identifier);
    }
    if (app.isRunning)
        badgeRow->addWidget(new MiniChip(tr("running"), std::nullopt, tokens::inkBody, tokens::brand2.at(0.12)));
    if (app.isSystem)
        badgeRow->addWidget(new MiniChip(tr("system"), std::nullopt, tokens::inkMuted, tokens::surfaceFill));
    if (app.isBroken)
        badgeRow->addWidget(new MiniChip(tr("broken install"), std::nullopt, tokens::amberText2, tokens::amber.at(0.12)));
    badgeRow->addStretch();
    stack->addWidget(badges);
    stack->addStretch();
    line->addWidget(texts, 1);
    line->addSpacing(12);
    // The whole app with what it left behind goes through the uninstall review.
    const std::string id = app.id;
    uninstall_ = new CapsuleTextButton(tr("Uninstall\u2026"), styleFont(TextStyle::subheadline, FontWeight::semibold),
                                       {12, 4}, Color(tokens::redText), tokens::white,
                                       [this, id] { apps_.openReview({id}); });
    uninstall_->setEnabled(app.isNotSelf());
    line->addWidget(uninstall_, 0, Qt::AlignTop);
    return holder;
}

QWidget* AppProfileView::updateBannerFor(const AppUpdate& update) {
    auto* banner = new RoundedPanel(tokens::brand2.at(0.12), Color(tokens::brand2.at(0.2)), 18);
    auto* line = row(banner, 12, {14, 14, 14, 14});
    line->addWidget(new SymbolGlyph("arrow.up.circle.fill", 13, tokens::brand2));
    auto* texts = new QWidget;
    auto* stack = column(texts, 1);
    stack->addWidget(new KitText(tr("A newer version is out"), styleFont(TextStyle::callout, FontWeight::semibold),
                                 tokens::inkLabel));
    // A package's versions run long ("8:6.9.11.60+dfsg-1.6+deb12u17"): whole, wrapped where narrow.
    auto* versions = new KitText(q(update.current + " \u2192 " + update.latest + " \u00B7 " + update.source),
                                 FontSpec{10, FontWeight::regular, FontDesign::monospaced}, tokens::inkMuted);
    versions->setWraps(true);
    stack->addWidget(versions);
    line->addWidget(texts, 1);
    if (auto busy = apps_.busy().find(update.id); busy != apps_.busy().end()) {
        line->addWidget(new Spinner(Spinner::Size::mini));
        line->addWidget(new KitText(AppCellText::busy(busy->second),
                                    styleFont(TextStyle::subheadline, FontWeight::semibold), tokens::inkMuted));
    } else {
        QPointer<AppProfileView> self(this);
        line->addWidget(new CapsuleTextButton(
            update.inPlace ? tr("Update") : tr("Open Its Updater"), styleFont(TextStyle::subheadline, FontWeight::semibold),
            {12, 4}, Color(tokens::brand2), tokens::white, [self, update] {
                if (!self) return;
                if (AppServices* services = AppsPageParts::services(self); services && services->apps)
                    services->apps->updateApp(update);
            }));
    }
    return banner;
}

QWidget* AppProfileView::fileSection(const InstalledApp& app) {
    auto* section = new QWidget;
    auto* stack = column(section, 12);
    auto* top = new QWidget;
    auto* topRow = row(top, 12);
    topRow->addWidget(new KitText(tr("Files that would be removed"), styleFont(TextStyle::title3, FontWeight::bold),
                                  tokens::inkLabel));
    topRow->addStretch();
    const AppFootprint* found = footprint();
    if (found) {
        auto* field = new RoundedPanel(tokens::surfaceFill, std::nullopt, 14);
        // The capsule keeps to its contents; the header's spare width is the stretch's.
        field->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        auto* fieldRow = row(field, 4, {12, 4, 12, 4});
        fieldRow->addWidget(new SymbolGlyph("magnifyingglass", 11, tokens::inkMuted));
        search_ = new QLineEdit;
        search_->setFrame(false);
        search_->setPlaceholderText(tr("Search files"));
        search_->setFixedWidth(160);
        search_->setAttribute(Qt::WA_MacShowFocusRect, false);
        search_->setStyleSheet(QStringLiteral("background: transparent;"));
        search_->setText(q(fileQuery_));
        connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) { setFileQuery(text.toStdString()); });
        fieldRow->addWidget(search_);
        auto* clear = new CapsuleTextButton(QStringLiteral("\u2715"), styleFont(TextStyle::subheadline), {4, 0},
                                            std::nullopt, tokens::inkMuted, [this] { setFileQuery({}); });
        clear->setAccessibleName(tr("Clear file search"));
        clear->setVisible(!fileQuery_.empty());
        clearSearch_ = clear;
        fieldRow->addWidget(clear);
        topRow->addWidget(field);
    }
    stack->addWidget(top);
    if (stillResolving()) {
        auto* waiting = new QWidget;
        auto* waitingRow = row(waiting, 8, {0, 28, 0, 28});
        waitingRow->addStretch();
        waitingRow->addWidget(new Spinner(Spinner::Size::small));
        waitingRow->addWidget(
            new KitText(tr("Resolving the verified footprint\u2026"), styleFont(TextStyle::callout), tokens::inkMuted));
        waitingRow->addStretch();
        waiting_ = waiting;
        stack->addWidget(waiting);
    } else if (found) {
        FootprintBreakdownList::Inputs inputs{app, *found, shown() == Shown::departed, power_.helperReachable(),
                                              outOfReachDomains_};
        list_ = new FootprintBreakdownList(std::move(inputs),
                                           Binding<std::set<std::string>>{[this] { return selected_; },
                                                                          [this](std::set<std::string> picked) {
                                                                              setSelected(std::move(picked));
                                                                          }});
        list_->setQuery(fileQuery_);
        stack->addWidget(list_);
        const auto unreachable = outOfReachPaths(found->paths, outOfReachDomains_);
        if (!unreachable.empty()) {
            std::int64_t bytes = 0;
            for (const auto& each : unreachable) bytes += each.sizeBytes;
            auto* panel = new RoundedPanel(tokens::surfaceFill, std::nullopt, 18);
            auto* panelRow = row(panel, 12, {16, 16, 16, 16});
            panelRow->addWidget(new SymbolGlyph("lock.fill", 12, tokens::inkMuted), 0, Qt::AlignTop);
            auto* texts = new QWidget;
            auto* textStack = column(texts, 2);
            textStack->addWidget(new KitText(tr("Vantry Can't Remove These") + QStringLiteral(" \u00B7 ") +
                                                 q(formatByteCount(bytes)),
                                             styleFont(TextStyle::callout), tokens::inkLabel));
            outOfReachNote_ = new KitText(
                q(formatCountMessage(tr("{count, plural, =1 {The system keeps this somewhere Vantry has no way to "
                                        "remove from, so it isn't counted as space you can free.} other {The system "
                                        "keeps these somewhere Vantry has no way to remove from, so they aren't "
                                        "counted as space you can free.}}")
                                         .toStdString(),
                                     static_cast<std::int64_t>(unreachable.size()))),
                styleFont(TextStyle::caption), tokens::inkBody);
            outOfReachNote_->setWraps(true);
            textStack->addWidget(outOfReachNote_);
            panelRow->addWidget(texts, 1);
            outOfReach_ = panel;
            stack->addWidget(panel);
        }
        if (!blindSpots_.empty()) stack->addWidget(new FootprintBlindSpotBanner(blindSpots_));
    }
    return section;
}

QWidget* AppProfileView::profile(const InstalledApp& app) {
    auto* content = new QWidget;
    auto* stack = column(content, 20, {24, 16, 24, 24});
    stack->addWidget(header(app));

    const AppFootprint* found = footprint();
    const auto removable = removableSizes();
    const auto update = AppProfileFacts::pendingUpdate(app, apps_.updates());
    const auto now = std::chrono::system_clock::now();
    auto calendar = currentCalendar();
    std::vector<StatStrip::Item> items;
    StatStrip::Item space;
    space.label = tr("Space you can free");
    space.value = q(formatByteCount(AppProfileFacts::spaceYouCanFree(app, found, removable)));
    space.caption = stillResolving() ? QStringLiteral("still counting")
                                     : QStringLiteral("%1 items").arg(static_cast<qlonglong>(removable.size()));
    items.push_back(space);
    StatStrip::Item size;
    size.label = tr("App size");
    size.value = q(formatByteCount(app.appBytes));
    size.caption = QStringLiteral("on disk");
    items.push_back(size);
    StatStrip::Item version;
    version.label = tr("Version");
    version.value = q(app.version);
    version.caption = update ? tr("%1 available").arg(q(update->latest)) : app.isSystem ? tr("system") : tr("installed");
    version.mono = true;
    items.push_back(version);
    StatStrip::Item installed;
    installed.label = tr("Installed");
    if (app.installDate && calendar) {
        installed.value = q(RecencyPhrases::dayMonthText(*app.installDate, *calendar));
        installed.caption = QString::number(calendarField(*app.installDate, UCAL_YEAR, *calendar).value_or(0));
    } else {
        installed.value = QStringLiteral("\u2014");
        installed.caption = tr("date unknown");
    }
    items.push_back(installed);
    StatStrip::Item used;
    used.label = tr("Last used");
    if (app.lastUsed && calendar) {
        const int days = RecencyPhrases::calendarDaysBetween(*app.lastUsed, now, *calendar);
        used.value = q(AppProfileFacts::recencyWord(days));
        if (auto caption = AppProfileFacts::recencyCaption(days)) used.caption = tr(caption->c_str());
    } else {
        used.value = QStringLiteral("\u2014");
        used.caption = tr("never recorded");
    }
    items.push_back(used);
    facts_ = new StatStrip(std::move(items));
    stack->addWidget(facts_);
    if (update) {
        updateBanner_ = updateBannerFor(*update);
        stack->addWidget(updateBanner_);
    }
    stack->addWidget(fileSection(app));
    // The page's spare height below a short profile goes here, not into the
    // header, whose texts keep to its top by a stretch of their own.
    stack->addStretch(1);
    return content;
}

QWidget* AppProfileView::receipt(const InstalledApp& app) {
    auto* content = new QWidget;
    auto* stack = column(content, 16, {24, 44, 24, 44});
    stack->setAlignment(Qt::AlignHCenter);
    stack->addWidget(new SymbolGlyph("checkmark.circle.fill", 46, tokens::greenChipInk), 0, Qt::AlignHCenter);
    stack->addWidget(new KitText(tr("Removed %1").arg(q(app.name)), styleFont(TextStyle::title2, FontWeight::bold),
                                 tokens::inkLabel),
                     0, Qt::AlignHCenter);
    auto* sentence = new KitText(receiptText(), styleFont(TextStyle::callout), tokens::inkMuted);
    sentence->setWraps(true);
    sentence->setAlignment(Qt::AlignCenter);
    sentence->setMaximumWidth(460);
    stack->addWidget(sentence, 0, Qt::AlignHCenter);
    stack->addSpacing(4);
    stack->addWidget(new CapsuleTextButton(tr("Done"), styleFont(TextStyle::body, FontWeight::bold), {30, 8},
                                           Color(tokens::brand2), tokens::white,
                                           [this] {
                                               if (dismiss_) dismiss_();
                                           }),
                     0, Qt::AlignHCenter);
    stack->addStretch();
    return content;
}

void AppProfileView::rebuild() {
    initSelectionIfNeeded();
    waiting_ = nullptr;
    list_ = nullptr;
    outOfReach_ = nullptr;
    outOfReachNote_ = nullptr;
    updateBanner_ = nullptr;
    search_ = nullptr;
    clearSearch_ = nullptr;
    facts_ = nullptr;
    QWidget* content = nullptr;
    switch (shown()) {
        case Shown::installed: content = profile(*app()); break;
        case Shown::departed: content = receipt(*captured_); break;
        case Shown::missing: {
            content = new QWidget;
            auto* stack = column(content, 0, {24, 16, 24, 16});
            auto* line = new KitText(tr(kMissing), styleFont(TextStyle::callout), tokens::inkMuted);
            stack->addWidget(line);
            stack->addStretch();
            break;
        }
    }
    scroll_->replaceContent(content);
    rebuildBar();
}

void AppProfileView::rebuildBar() {
    if (bar_) {
        bar_->hide();
        bar_->deleteLater();
        bar_ = nullptr;
        selectAll_ = nullptr;
        tally_ = nullptr;
        remove_ = nullptr;
    }
    const auto installed = app();
    if (!installed) return;
    const auto removable = removableSizes();
    auto* bar = new QWidget;
    auto* stack = column(bar, 0);
    stack->addWidget(new Hairline);
    auto* inner = new QWidget;
    auto* line = row(inner, 8, {24, 12, 24, 12});
    const std::string bundle = installed->bundlePath;
    QPointer<AppProfileView> self(this);
    auto* reveal = new CapsuleTextButton(tr("Show in Files"), styleFont(TextStyle::callout, FontWeight::semibold),
                                         {16, 8}, Color(tokens::brand2.at(0.12)), tokens::brand2, [self, bundle] {
                                             if (!self) return;
                                             if (AppServices* services = AppsPageParts::services(self);
                                                 services && services->fileActions)
                                                 services->fileActions->revealInFinder({bundle});
                                         });
    offerReveal(*reveal);
    line->addWidget(reveal);
    if (footprint()) {
        selectAll_ = new CapsuleTextButton(AppProfileFacts::allSelected(selected_, removable) ? tr("Deselect all")
                                                                                               : tr("Select all"),
                                           styleFont(TextStyle::callout, FontWeight::semibold), {8, 4}, std::nullopt,
                                           tokens::inkMuted, [this] { toggleSelectAll(); });
        line->addWidget(selectAll_);
    }
    line->addStretch();
    tally_ = new KitText(q(AppProfileFacts::tally(selected_, removable)),
                         styleFont(TextStyle::subheadline, FontWeight::semibold).monospacedDigits(), tokens::inkMuted);
    line->addWidget(tally_);
    const bool busy = apps_.busy().contains(appID_);
    const QString label = busy ? tr("Removing\u2026") : tr("Remove %1").arg(static_cast<qlonglong>(selected_.size()));
    remove_ = new HoldToConfirmButton(label, std::nullopt, tokens::redText, tokens::white, PrimaryPillStyle::Size::row,
                                      [this] { removeSelected(); });
    remove_->setEnabled(!busy && !selected_.empty() && installed->isNotSelf());
    line->addWidget(remove_);
    stack->addWidget(inner);
    barHolder_->layout()->addWidget(bar);
    bar_ = bar;
}

}  // namespace vantry
