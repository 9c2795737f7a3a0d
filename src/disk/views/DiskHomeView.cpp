#include "disk/views/DiskHomeView.h"

#include "disk/DiskUrgency.h"
#include "disk/services/DiskScanState.h"
#include "disk/services/DiskServicing.h"
#include "disk/views/DiskBytesText.h"
#include "disk/views/DiskHomeTiles.h"
#include "disk/views/DiskRescue.h"
#include "disk/views/DiskSegmentBars.h"
#include "files/DiskFormat.h"
#include "ui/DesignTokens.h"
#include "ui/ValueFormatting.h"
#include "ui/views/CardSurface.h"
#include "ui/views/ChevronLink.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/HeroReadout.h"
#include "ui/views/KitLocale.h"
#include "ui/views/KitText.h"
#include "ui/views/KitTextButton.h"
#include "ui/views/OutlineButton.h"
#include "ui/views/PageChrome.h"
#include "ui/views/PrimaryPillButton.h"
#include "ui/views/SectionLabel.h"
#include "ui/views/SymbolGlyph.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLocale>
#include <QVBoxLayout>

#include <unordered_set>

namespace vantry {

namespace {

constexpr int kMaxWidth = 1180;

QString grouped(std::int64_t count) { return QString::fromStdString(formatNumber(static_cast<double>(count), 0)); }

QWidget* stack(int spacing, QVBoxLayout*& column) {
    auto* holder = new QWidget;
    column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return holder;
}

// "<figure>  <sentence>" on one line, the figure 22 bold.
QHBoxLayout* figureLine(std::int64_t bytes, const QString& sentence) {
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(new KitText(bytesText(bytes), FontSpec{22, FontWeight::bold}.monospacedDigits(), tokens::inkLabel),
                   0, Qt::AlignBottom);
    auto* text = new KitText(sentence, FontSpec{13}, tokens::inkBody);
    text->setContentsMargins(0, 0, 0, 3);
    row->addWidget(text, 0, Qt::AlignBottom);
    return row;
}

QDateTime toQDateTime(Date date) {
    return QDateTime::fromMSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count());
}

}  // namespace

QString pileSentence(int fileCount, int pileCount, const std::string& locale) {
    // One number format for the whole sentence.
    const QString files = filePhrase(fileCount, locale);
    if (pileCount < 2) return files + QObject::tr(", all in one pile.");
    const QString piles = QString::fromStdString(formatNumber(pileCount, 0, locale));
    return files + QObject::tr(", sorted into ") + piles + QObject::tr(" piles. ") + piles +
           QObject::tr(" decisions instead of ") + QString::fromStdString(formatNumber(fileCount, 0, locale)) +
           QStringLiteral(".");
}

DiskHomeView::ReadoutKey DiskHomeView::ReadoutKey::of(const DiskScanState& scan) {
    ReadoutKey key;
    key.ledger = scan.ledger();
    key.safeList = scan.safeFiles().get();
    key.needsYouList = scan.needsYouFiles().get();
    key.everythingList = scan.everything().get();
    key.safe = scan.safeFiles()->size();
    key.needsYou = scan.needsYouFiles()->size();
    key.everything = scan.everything()->size();
    key.kept = scan.keptPaths();
    key.locked = scan.lockedCategories();
    return key;
}

DiskHomeView::DiskHomeView(DiskScanState& scan, Actions actions, QWidget* parent)
    : QWidget(parent), scan_(scan), actions_(std::move(actions)) {
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(24, 0, 24, 24);
    outer->setSpacing(0);
    for (auto signal : {&DiskScanState::resultsChanged, &DiskScanState::selectionChanged,
                        &DiskScanState::historyChanged, &DiskScanState::volumesChanged}) {
        connect(&scan_, signal, this, &DiskHomeView::scanChanged);
    }
    scanChanged();
}

DiskHomeReadout DiskHomeView::computeReadout(const DiskScanState& scan) {
    if (!scan.ledger()) return {};
    const std::unordered_set<std::string> kept(scan.keptPaths().begin(), scan.keptPaths().end());
    return DiskHomeReadout::make(*scan.ledger(), *scan.safeFiles(), *scan.needsYouFiles(), *scan.everything(), kept,
                                 scan.lockedCategories());
}

DiskHomeReadout DiskHomeView::readout() const {
    if (held_ && held_->key == ReadoutKey::of(scan_)) return held_->readout;
    return computeReadout(scan_);
}

void DiskHomeView::scanChanged() {
    ReadoutKey key = ReadoutKey::of(scan_);
    if (!scan_.ledger()) {
        held_.reset();
    } else if (!held_ || !(held_->key == key)) {
        held_ = Held{std::move(key), computeReadout(scan_)};
        ++readoutRuns_;
    }
    rebuild();
}

QString DiskHomeView::title(const DiskScanState& scan) {
    const auto volume = scan.selectedVolume();
    return volume ? QString::fromStdString(volume->name) : tr("Disk");
}

QString DiskHomeView::subtitle(const DiskScanState& scan) {
    if (!scan.ledger()) return {};
    QString text = bytesText(scan.ledger()->capacityBytes);
    if (scan.lastScanned())
        text += tr(" \u00b7 last scanned ") +
                sentenceQLocale().toString(toQDateTime(*scan.lastScanned()).time(), QLocale::ShortFormat);
    return text;
}

PageChromeSlots DiskHomeView::toolbar() {
    PageChromeSlots bar;
    QPointer<DiskHomeView> self(this);
    bar.leading = [self]() -> QWidget* {
        if (!self) return nullptr;
        auto* holder = new QWidget;
        auto* row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        auto* back = new DiskRowButton(new SymbolGlyph("chevron.backward", 13, tokens::inkBody), tr("Back to disk selection"),
                                       self->actions_.onChangeDisk);
        back->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        back->setToolTip(tr("All disks"));
        back->setObjectName("diskBack");
        row->addWidget(back);
        auto* menu = new VolumeMenu(self->scan_, self->actions_.service, self->actions_.onChangeDisk);
        menu->setObjectName("volumeMenu");
        row->addWidget(menu);
        return holder;
    };
    bar.actions = [self]() -> QWidget* {
        if (!self) return nullptr;
        auto service = self->actions_.service;
        auto* again = new DiskTextButton(tr("Scan Again"), FontSpec{13, FontWeight::semibold}, tokens::brand2, [service] {
                                            if (DiskServicing* disk = service ? service() : nullptr) disk->startScan();
                                        });
        again->setObjectName("scanAgain");
        return again;
    };
    return bar;
}

std::pair<std::int64_t, std::int64_t> DiskHomeView::browseFigures(const std::optional<DiskLedger>& ledger) {
    if (!ledger) return {0, 0};
    const std::int64_t used = ledger->usedBytes();
    const auto apps = ledger->totals(DiskCategoryID::apps);
    const std::int64_t bytes =
        std::max<std::int64_t>(used - ledger->unlistedBytes() - (apps ? apps->totalBytes : 0), 0);
    std::int64_t files = 0;
    for (const auto& totals : ledger->categories) files += totals.fileCount;
    files = std::max<std::int64_t>(files - (apps ? apps->fileCount : 0), 0);
    return {bytes, files};
}

void DiskHomeView::setShowingContents(bool showing) {
    if (showing == showingContents_) return;
    showingContents_ = showing;
    if (contentsCard_) contentsCard_->setVisible(showing);
    if (contentsToggle_) contentsToggle_->setCaption(showing ? tr("Hide what's in it") : tr("What's in it"));
}

void DiskHomeView::rebuild() {
    ChildSwap::retire(content_);
    QVBoxLayout* column = nullptr;
    content_ = stack(20, column);
    content_->setMaximumWidth(kMaxWidth);
    content_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* outer = static_cast<QHBoxLayout*>(layout());
    outer->addWidget(content_, 0, Qt::AlignTop | Qt::AlignHCenter);

    if (scan_.ledger()) {
        const DiskHomeReadout shown = readout();
        column->addWidget(topBlock(shown));
        if (shown.verdict.needsYouBytes >= 1) column->addWidget(needsLookSection(shown));
        if (!shown.piles.empty()) column->addWidget(onlyYouSection(shown));
        if (shown.verdict.usedBytes >= 1) column->addWidget(canSeeSection(shown));
        if (QWidget* door = deletedDoor()) column->addWidget(door);
    }
    column->addStretch(1);
}

QWidget* DiskHomeView::topBlock(const DiskHomeReadout& readout) {
    const DiskLedger& ledger = *scan_.ledger();
    QVBoxLayout* column = nullptr;
    QWidget* block = stack(20, column);
    const DiskUrgency urgency = diskUrgency(ledger.freeSpace.importantUsageBytes, ledger.capacityBytes);
    if (urgency == DiskUrgency::comfortable) {
        column->addWidget(getBackColumn(readout));
        column->addWidget(diskCapacityBar(ledger));
        return block;
    }
    column->addWidget(new DiskRescueBanner(urgency, ledger,
                                           actions_.waitingUpdateBytes ? actions_.waitingUpdateBytes() : std::nullopt));
    column->addWidget(diskCapacityBar(ledger));
    auto openCategory = actions_.onOpenCategory;
    auto service = actions_.service;
    auto canOpenCategory = actions_.canOpen;
    column->addWidget(new DiskHomeRescue(scan_, ledger, service, [openCategory, service, canOpenCategory](DiskCategoryID id) {
        // A category without its own screen yet is reviewed as the row says.
        if (canOpenCategory && canOpenCategory(DiskRoute::category(id))) {
            if (openCategory) openCategory(id);
        } else if (DiskServicing* disk = service ? service() : nullptr) {
            disk->reviewCategories({id});
        }
    }));
    return block;
}

QWidget* DiskHomeView::getBackColumn(const DiskHomeReadout& readout) {
    QVBoxLayout* column = nullptr;
    QWidget* block = stack(4, column);
    auto* label = new SectionLabel(tr("What you can get back"));
    column->addWidget(label);
    column->addSpacing(4);
    const auto [number, unit] = splitByteCount(readout.verdict.comesBackBytes);
    auto* hero = new HeroReadout(QString::fromStdString(number), QString::fromStdString(unit), HeroReadout::Stop::display,
                                 std::nullopt, false, std::nullopt);
    hero->setObjectName("homeHero");
    column->addWidget(hero, 0, Qt::AlignLeft);
    column->addWidget(new KitText(tr("Can be removed without losing any of your files."), FontSpec{15}, tokens::inkBody));
    if (readout.offerableBytes >= 1) {
        column->addSpacing(8);
        auto* review = new PrimaryPillButton(tr("Review ") + bytesText(readout.offerableBytes),
                                             PrimaryPillStyle::Size::hero, tokens::brand2, tokens::white, std::nullopt,
                                             false, actions_.onReview);
        review->setObjectName("reviewOffer");
        column->addWidget(review, 0, Qt::AlignLeft);
        column->addWidget(new KitText(tr("Nothing here needs deciding \u2014 you'll see the list before anything goes."),
                                      FontSpec{12}, tokens::inkMuted));
    }
    if (!readout.verdict.comesBack.empty()) {
        column->addSpacing(12);
        QPointer<DiskHomeView> self(this);
        auto* toggle = new DiskTextButton(showingContents_ ? tr("Hide what's in it") : tr("What's in it"), FontSpec{13},
                                          tokens::brand2, [self] {
                                             if (self) self->setShowingContents(!self->showingContents_);
                                         });
        toggle->setObjectName("whatsInIt");
        contentsToggle_ = toggle;
        column->addWidget(toggle, 0, Qt::AlignLeft);
        QList<QWidget*> rows;
        for (const RecoveryShare& share : readout.verdict.comesBack) rows << recoveryShareRow(share);
        QWidget* card = dividedCard(rows);
        card->setContentsMargins(0, 8, 0, 0);
        card->setVisible(showingContents_);
        contentsCard_ = card;
        column->addWidget(card);
    }
    return block;
}

QWidget* DiskHomeView::needsLookSection(const DiskHomeReadout& readout) {
    QVBoxLayout* column = nullptr;
    QWidget* section = stack(8, column);
    column->addWidget(new SectionLabel(tr("What needs a look")));
    auto* line = figureLine(readout.verdict.needsYouBytes, tr("in files Vantry found but won't decide for you."));
    line->addStretch(1);
    column->addLayout(line);
    QList<QWidget*> rows;
    for (const ConcernShare& share : readout.verdict.needsYou) rows << concernShareRow(share);
    column->addWidget(dividedCard(rows));
    if (readout.offerableConcernBytes >= 1) {
        auto service = actions_.service;
        auto* decide = new OutlineButton(tr("Decide About ") + bytesText(readout.offerableConcernBytes), tokens::inkLabel,
                                         [service] {
                                             if (DiskServicing* disk = service ? service() : nullptr) disk->reviewNeedsYou();
                                         });
        decide->setObjectName("decideAbout");
        column->addWidget(decide, 0, Qt::AlignLeft);
    }
    return section;
}

QWidget* DiskHomeView::onlyYouSection(const DiskHomeReadout& readout) {
    QVBoxLayout* column = nullptr;
    QWidget* section = stack(8, column);
    column->addWidget(new SectionLabel(tr("What only you can decide")));
    auto* line = figureLine(readout.onlyYouBytes, tr("only you can decide about."));
    line->addStretch(1);
    line->addSpacing(12);
    if (canOpen(DiskRoute::decisionPiles())) {
        auto* sort = new ChevronLink(tr("Sort It Out"), 13, FontWeight::semibold, actions_.onSortItOut);
        sort->setObjectName("sortItOut");
        line->addWidget(sort, 0, Qt::AlignBottom);
    }
    column->addLayout(line);
    auto* sentence = new KitText(pileSentence(readout.onlyYouFileCount, static_cast<int>(readout.piles.size())),
                                 FontSpec{12}, tokens::inkMuted);
    sentence->setWraps(true);
    sentence->setObjectName("pileSentence");
    column->addWidget(sentence);
    return section;
}

QWidget* DiskHomeView::canSeeSection(const DiskHomeReadout& readout) {
    const DiskHomeVerdict& verdict = readout.verdict;
    QVBoxLayout* column = nullptr;
    QWidget* section = stack(8, column);
    auto* head = new QHBoxLayout;
    head->setSpacing(12);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* heading = new KitText(tr("What Vantry can see"), FontSpec{14, FontWeight::semibold}, tokens::inkLabel);
    heading->setAccessibleName(heading->text());
    titles->addWidget(heading);
    titles->addWidget(new KitText(QString::fromStdString(verdict.coverageSentence()), FontSpec{13}, tokens::inkBody));
    head->addLayout(titles);
    head->addStretch(1);
    if (canOpen(DiskRoute::allFiles(DiskAllLens::everything))) {
        const auto [bytes, items] = browseFigures(scan_.ledger());
        auto open = actions_.onOpenAll;
        auto* browse = new OutlineButton(tr("Browse"), tokens::inkLabel, [open] {
            if (open) open(DiskAllLens::everything);
        });
        const QString help = tr("Look through ") + bytesText(bytes) + tr(" in ") + grouped(items) +
                             tr(" items \u2014 everything Vantry measured except apps, which are removed from the "
                                "Applications section.");
        browse->setToolTip(help);
        // Named by what it shows; what it opens is the description.
        browse->setAccessibleDescription(help);
        browse->setObjectName("browse");
        head->addWidget(browse, 0, Qt::AlignVCenter);
    }
    column->addLayout(head);

    if (!verdict.places.empty() || !verdict.lockedPlaces.empty()) {
        QList<QWidget*> rows;
        if (!verdict.bands().empty()) {
            // The bar heads the card, a divider under it.
            auto* bar = new QWidget;
            auto* inset = new QVBoxLayout(bar);
            inset->setContentsMargins(12, 16, 12, 16);
            inset->addWidget(diskCoverageBar(verdict));
            rows << bar;
        }
        for (const MeasuredPlace& place : verdict.places) {
            const DiskCategoryID id = place.id;
            auto open = actions_.onOpenCategory;
            std::function<void()> action;
            if (canOpen(DiskRoute::category(id))) {
                action = [open, id] {
                    if (open) open(id);
                };
            }
            rows << measuredPlaceRow(place, std::move(action));
        }
        if (!verdict.lockedPlaces.empty()) {
            std::function<void()> action;
            if (canOpen(DiskRoute::permission())) action = actions_.onOpenPermission;
            rows << lockedPlacesRow(verdict.lockedPlaces, std::move(action));
        }
        CardSurface* card = dividedCard(rows);
        column->addWidget(card);
    }

    if (verdict.unmeasuredBytes >= 1 && canOpen(DiskRoute::folder("/", DiskCategoryID::other))) {
        auto* holder = new QWidget;
        auto* row = new QHBoxLayout(holder);
        row->setContentsMargins(12, 4, 12, 4);
        row->setSpacing(12);
        row->addWidget(new KitText(bytesText(verdict.unmeasuredBytes) + tr(" not looked at yet"),
                                   FontSpec{13, FontWeight::semibold}.monospacedDigits(), tokens::inkBody));
        // The sentence wraps in a narrow window rather than widen the page past it.
        // Every folder of the home but the hidden ones is looked at: what is
        // left is said by what it is.
        auto* sentence = new KitText(tr("The system, other accounts, and your home's hidden folders."),
                                     FontSpec{12}, tokens::inkMuted);
        // It takes the row's spare room, which keeps it on one line wherever one fits.
        sentence->setWraps(true);
        row->addWidget(sentence, 1);
        row->addWidget(new KitText(tr("Look through it"), FontSpec{13}, tokens::brand2));
        row->addWidget(new SymbolGlyph("chevron.right", 10, tokens::brand2));
        auto* door = new DiskRowButton(holder,
                                       bytesText(verdict.unmeasuredBytes) +
                                           tr(" not looked at yet. Browse this disk from its root."),
                                       actions_.onOpenEverythingElse);
        door->setObjectName("everythingElse");
        column->addWidget(door);
    }
    return section;
}

QWidget* DiskHomeView::deletedDoor() {
    const DeletedSince& deleted = scan_.deleted().value();
    const std::int64_t freed = deleted.bytes;
    const auto& first = deleted.since;
    if (freed < 1 || !first || !canOpen(DiskRoute::deletedItems())) return nullptr;
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(8);
    row->addWidget(new SymbolGlyph("clock.arrow.circlepath", 12, tokens::inkMuted), 0, Qt::AlignVCenter);
    const QString month = sentenceQLocale().standaloneMonthName(toQDateTime(*first).date().month(), QLocale::LongFormat);
    const QString sentence = tr("Since ") + month + tr(" you've freed ") + bytesText(freed) + QStringLiteral(".");
    auto* said = new KitText(sentence, FontSpec{12}, tokens::inkBody);
    // As the door above: wraps when narrow, else one line in the row's spare room.
    said->setWraps(true);
    row->addWidget(said, 1, Qt::AlignVCenter);
    row->addWidget(new KitText(tr("What Vantry Deleted"), FontSpec{12, FontWeight::semibold}, tokens::brand2), 0,
                   Qt::AlignVCenter);
    row->addWidget(new SymbolGlyph("chevron.right", 10, tokens::brand2), 0, Qt::AlignVCenter);
    auto* door = new DiskRowButton(holder, sentence + QStringLiteral(" ") + tr("What Vantry Deleted"),
                                   actions_.onOpenReceipt);
    door->setObjectName("deletedDoor");
    return door;
}

}  // namespace vantry
