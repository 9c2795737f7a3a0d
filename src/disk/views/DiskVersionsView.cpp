#include "disk/views/DiskVersionsView.h"

#include "base/PathText.h"
#include "base/services/BackgroundLane.h"
#include "base/services/WhenFinished.h"
#include "disk/DiskBrowserStatus.h"
#include "disk/VersionPageCounts.h"
#include "disk/VersionWording.h"
#include "disk/services/DiskScanState.h"
#include "disk/services/DiskServicing.h"
#include "disk/views/DiskBrowserStatusBar.h"
#include "disk/views/DiskVersionParts.h"
#include "platform/SystemRoot.h"
#include "removal/StructurePaths.h"
#include "ui/DesignTokens.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/FadedEdges.h"
#include "ui/views/KitScrollBar.h"
#include "ui/views/KitText.h"
#include "ui/views/LinkButton.h"
#include "ui/views/ListChangeMotion.h"
#include "ui/views/PageChrome.h"
#include "ui/views/PillButton.h"
#include "ui/views/PrimaryPillButton.h"

#include <QFuture>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace vantry {

namespace {

QString text(const std::string& value) { return QString::fromStdString(value); }

const DocumentDigests& noDigests() {
    static const DocumentDigests none;
    return none;
}

}  // namespace

DiskVersionsView::DiskVersionsView(DiskScanState& scan, std::function<DiskServicing*()> service,
                                   DocumentDuplicateSet family, QWidget* parent)
    : QWidget(parent),
      scan_(scan),
      service_(std::move(service)),
      family_(std::move(family)),
      content_(new QVBoxLayout),
      statusBar_(new DiskBrowserStatusBar({}, {})) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The panes and the strip run past a short window: the page scrolls.
    useKitScrollBars(scroll);
    auto* holder = new QWidget;
    holder->setAutoFillBackground(false);
    auto* centred = new QHBoxLayout(holder);
    centred->setContentsMargins(24, 12, 24, 24);
    auto* column = new QWidget;
    column->setMaximumWidth(1180);
    column->setLayout(content_);
    content_->setContentsMargins(0, 0, 0, 0);
    content_->setSpacing(16);
    centred->addWidget(column, 1, Qt::AlignHCenter);
    scroll->setWidget(holder);
    scroll->viewport()->setAutoFillBackground(false);
    new FadedEdges(scroll->viewport(), 28, Qt::Vertical);
    outer->addWidget(scroll, 1);
    outer->addWidget(statusBar_);

    connect(&scan_, &DiskScanState::selectionChanged, this, &DiskVersionsView::rebuild);
    connect(&scan_, &DiskScanState::documentsChanged, this, &DiskVersionsView::rebuild);
    rebuild();
}

DiskVersionsView::~DiskVersionsView() {
    for (const auto& stop : running_) stop->request_stop();
}

const DocumentDigests& DiskVersionsView::digests() const {
    return scan_.documents() ? scan_.documents()->digests : noDigests();
}

std::optional<FileCandidate> DiskVersionsView::focus() const {
    if (focused_) return focused_;
    return versionKeeper(family_.files, digests());
}

std::optional<FileCandidate> DiskVersionsView::comparedFile() const {
    const auto left = focus();
    if (!left) return std::nullopt;
    return versionCounterpart(left->path, family_.files, digests());
}

std::optional<VersionVerdict> DiskVersionsView::verdict() const {
    return versionVerdict(focus(), comparedFile(), digests());
}

std::vector<std::string> DiskVersionsView::markedPaths() const {
    const auto& selected = scan_.selection().paths;
    std::vector<std::string> marked;
    for (const auto& file : family_.files) {
        if (selected.contains(file.path)) marked.push_back(file.path);
    }
    return marked;
}

std::int64_t DiskVersionsView::markedBytes() const {
    const auto& selected = scan_.selection().paths;
    std::int64_t bytes = 0;
    for (const auto& file : family_.files) {
        if (selected.contains(file.path)) bytes += file.bytes;
    }
    return bytes;
}

void DiskVersionsView::rebuild() {
    ChildSwap::retire(body_);
    chips_.clear();
    left_ = right_ = nullptr;
    evidence_ = nullptr;
    onlyOne_ = nullptr;
    markButton_ = nullptr;
    body_ = new QWidget;
    auto* column = new QVBoxLayout(body_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    const DocumentDigests& known = digests();
    auto* header = new QVBoxLayout;
    header->setSpacing(8);
    header->addWidget(new KitText(text(copiesSummary(family_.files, known)), FontSpec{15, FontWeight::semibold},
                                  tokens::inkLabel));
    auto* detail = new KitText(text(copiesAdvice(family_.files, known)), FontSpec{13}, tokens::inkBody);
    detail->setWraps(true);
    header->addWidget(detail);
    column->addLayout(header);

    const auto& selected = scan_.selection().paths;
    const auto left = focus();
    const auto right = comparedFile();
    const auto judged = versionVerdict(left, right, known);
    auto pagesOf = [this](const std::string& path) -> std::optional<int> {
        auto found = pages_.find(path);
        return found == pages_.end() ? std::nullopt : std::optional<int>(found->second);
    };
    if (judged && left && right) {
        const bool marked = selected.contains(left->path);
        auto* mark = new PillButton(marked ? tr("Keep This One") : tr("Delete This Copy"), PillButton::Weight::outlined,
                                    Color(tokens::brand2), false, [this] { toggleMark(); });
        markButton_ = mark;
        auto* compare = new LinkButton(tr("Compare From This One"), 12, FontWeight::regular);
        connect(compare, &QAbstractButton::clicked, this, [this] { compareFromRight(); });
        auto* panes = new QHBoxLayout;
        panes->setSpacing(16);
        left_ = new DiskVersionPane(*left, pagesOf(left->path), marked ? tr("Would be deleted") : tr("You're looking at"),
                                    marked ? DiskVersionPane::Tone::amber : DiskVersionPane::Tone::neutral, mark);
        right_ = new DiskVersionPane(*right, pagesOf(right->path), tr("What you'd still have"),
                                     DiskVersionPane::Tone::neutral, compare);
        panes->addWidget(left_, 1, Qt::AlignTop);
        panes->addWidget(right_, 1, Qt::AlignTop);
        column->addLayout(panes);
        evidence_ = new DiskVersionEvidence(*left, *right, *judged, known, pages_);
        column->addWidget(evidence_);
    } else {
        onlyOne_ = new KitText(tr("There's only one file in this family."), FontSpec{13}, tokens::inkBody);
        column->addWidget(onlyOne_);
    }

    auto* stripTitle = new QHBoxLayout;
    stripTitle->setSpacing(12);
    stripTitle->addWidget(
        new KitText(text(VersionWording::stripTitle(family_)), FontSpec{13, FontWeight::semibold}, tokens::inkLabel));
    stripTitle->addWidget(new KitText(tr("Click any one to load it on the left."), FontSpec{12}, tokens::inkMuted));
    stripTitle->addStretch(1);
    auto* showAll = new LinkButton(tr("Show All in Files"), 12, FontWeight::regular);
    connect(showAll, &QAbstractButton::clicked, this, [this] { showAllInFiles(); });
    stripTitle->addWidget(showAll);
    column->addLayout(stripTitle);

    auto* strip = new QScrollArea;
    strip->setFrameShape(QFrame::NoFrame);
    strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setWidgetResizable(true);
    strip->viewport()->setAutoFillBackground(false);
    auto* chipRow = new QWidget;
    auto* chips = new QHBoxLayout(chipRow);
    chips->setContentsMargins(0, 2, 0, 2);
    chips->setSpacing(8);
    const auto twins = twinLabels(family_.files, known);
    for (const auto& file : versionChipOrder(family_.files)) {
        std::optional<std::string> twin;
        if (auto found = twins.find(file.path); found != twins.end()) twin = found->second;
        auto* chip = new DiskVersionChip(file, versionChipLabel(file), twin, pagesOf(file.path),
                                         left && left->path == file.path, selected.contains(file.path),
                                         [this, file] { focusOn(file); });
        chips_.push_back(chip);
        chips->addWidget(chip);
    }
    chips->addStretch(1);
    strip->setWidget(chipRow);
    strip->setFixedHeight(chipRow->sizeHint().height() + 4);
    column->addWidget(strip);

    column->addWidget(
        new KitText(tr("Nothing is deleted from here \u2014 the next step is the review."), FontSpec{11}, tokens::inkMuted));
    column->addStretch(1);
    content_->addWidget(body_);

    const auto marked = markedPaths();
    DiskBrowserStatus status;
    status.total = status.shown = static_cast<int>(family_.files.size());
    status.selected = static_cast<int>(marked.size());
    status.bytes = markedBytes();
    statusBar_->setStatus(status);
    if (hadMarks_ != !marked.empty()) {
        hadMarks_ = !marked.empty();
        emit chromeChanged();
    }
    if (isVisible()) countPages();
}

void DiskVersionsView::countPages() {
    const auto left = focus();
    const std::optional<std::string> key = left ? std::optional<std::string>(left->path) : std::nullopt;
    // One task per focus: it runs when the page appears and when the focus moves.
    if (asked_ && key == askedKey_) return;
    asked_ = true;
    askedKey_ = key;
    std::vector<std::string> wanted;
    if (left && !pages_.contains(left->path)) wanted.push_back(left->path);
    if (auto right = comparedFile(); right && !pages_.contains(right->path)) wanted.push_back(right->path);
    if (wanted.empty()) return;
    countRequests_.push_back(wanted);
    auto stop = std::make_shared<std::stop_source>();
    running_.push_back(stop);
    QPointer<DiskVersionsView> self(this);
    auto finish = [self, stop] {
        if (self) std::erase(self->running_, stop);
    };
    // A count that takes too long is given up; the focus coming back asks again.
    QTimer::singleShot(kPageCountTimeoutMs, this, [self, stop, key] {
        if (!self || stop->stop_requested() || std::find(self->running_.begin(), self->running_.end(), stop) ==
                                                   self->running_.end())
            return;
        stop->request_stop();
        std::erase(self->running_, stop);
        if (self->askedKey_ == key) self->asked_ = false;
    });
    QFuture<std::map<std::string, int>> future =
        QtConcurrent::run(&BackgroundLane::shared().userInitiatedPool(), [wanted, token = stop->get_token()] {
            return countPdfPages(wanted, token, kMaxCountedPdfBytes);
        });
    whenFinished(future, this, [self, stop, finish](std::map<std::string, int> counted) {
        // Counts of a page that went, or that took too long, are dropped.
        if (!self || stop->stop_requested()) return;
        finish();
        bool changed = false;
        for (auto& [path, count] : counted) {
            auto found = self->pages_.find(path);
            if (found != self->pages_.end() && found->second == count) continue;
            self->pages_.insert_or_assign(path, count);
            changed = true;
        }
        if (changed) self->rebuild();
    });
}

void DiskVersionsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    countPages();
}

void DiskVersionsView::applyChrome(QWidget* host) {
    PageChromeSlots toolbar;
    if (!markedPaths().empty()) {
        QPointer<DiskVersionsView> self(this);
        toolbar.trailing = [self]() -> QWidget* {
            return new PrimaryPillButton(tr("Review"), PrimaryPillStyle::Size::bar, Color(tokens::brand2),
                                         Color(tokens::white), std::nullopt, false, [self] {
                                             if (self) self->review();
                                         });
        };
    }
    pageChrome(host, VersionWording::subtitle(family_, homeFolder()), std::move(toolbar));
}

QWidget* DiskVersionsView::comparison() const {
    return content_->parentWidget();
}

void DiskVersionsView::focusOn(const FileCandidate& file) {
    // A chip moves the comparison on the focus spring.
    ListChangeMotion::crossfade(comparison(), tokens::snapSpring);
    focused_ = file;
    rebuild();
}

void DiskVersionsView::compareFromRight() {
    if (auto right = comparedFile()) {
        focused_ = *right;
        rebuild();
    }
}

void DiskVersionsView::toggleMark() {
    const auto left = focus();
    if (!left) return;
    DiskSelection selection = scan_.selection();
    if (selection.paths.contains(left->path)) {
        selection.paths.erase(left->path);
    } else if (isSystemOrAccountStructure(left->path, "/")) {
        return;
    } else {
        selection.paths.insert(left->path);
    }
    scan_.setSelection(std::move(selection));
}

void DiskVersionsView::showAllInFiles() {
    DiskServicing* disk = service_ ? service_() : nullptr;
    if (!disk) return;
    for (const auto& file : family_.files) disk->revealInFinder({file.path});
}

void DiskVersionsView::review() {
    if (DiskServicing* disk = service_ ? service_() : nullptr) disk->deselectPathsWithoutVerdict(DiskCategoryID::documents);
}

}  // namespace vantry
