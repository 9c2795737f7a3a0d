#include "disk/views/DiskFolderView.h"

#include "disk/views/DiskSelectionBinding.h"
#include "base/CountWording.h"
#include "base/services/BackgroundLane.h"
#include "base/services/WhenFinished.h"
#include "disk/DiskFolderTree.h"
#include "disk/SearchFolding.h"
#include "disk/services/DiskScanState.h"
#include "disk/services/DiskServicing.h"
#include "disk/views/DiskBrowseControls.h"
#include "disk/views/DiskFileBrowser.h"
#include "files/DiskFormat.h"
#include "model/BTMItem.h"
#include "model/services/AppServices.h"
#include "platform/SystemRoot.h"
#include "ui/DesignTokens.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/OutlineButton.h"
#include "ui/views/PageChrome.h"

#include <QCoreApplication>
#include <QFuture>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace vantry {

namespace {

DiskFileRow rowOf(const FolderListing::Entry& entry) {
    DiskFileRow::Fields fields;
    fields.path = entry.path;
    fields.name = entry.name;
    fields.bytes = entry.bytes.value_or(0);
    fields.sizeIsUnknown = !entry.bytes.has_value();
    fields.lastOpened = entry.lastOpened;
    fields.created = entry.created;
    fields.artwork = entry.isDirectory ? DiskFileRow::Artwork::folder() : DiskFileRow::Artwork::fileNamed(entry.name);
    fields.isFolder = entry.isDirectory;
    return DiskFileRow(std::move(fields));
}

}  // namespace

DiskFolderView::DiskFolderView(DiskScanState& scan, std::string path, DiskCategoryID category,
                               std::function<void(const std::string&)> onOpenFolder, QWidget* parent)
    : QWidget(parent),
      scan_(scan),
      path_(std::move(path)),
      category_(category),
      onOpenFolder_(std::move(onOpenFolder)),
      content_(new QWidget) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* holder = new QVBoxLayout(content_);
    holder->setContentsMargins(0, 0, 0, 0);
    column->addWidget(content_, 1);
    connect(&scan_, &DiskScanState::browseViewChanged, this, [this] {
        if (browser_) browser_->setView(scan_.browseView());
        if (controls_) controls_->refresh();
    });
    refreshView();
    list();
}

DiskFolderView::~DiskFolderView() {
    if (sizing_) sizing_->cancel();
}

void DiskFolderView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    takeKeys();
}

void DiskFolderView::takeKeys() {
    if (focused_ || !browser_ || !isVisible()) return;
    focused_ = true;
    // After the layout shows what was just added: a hidden widget takes no focus.
    QPointer<DiskFileBrowser> browser(browser_);
    QMetaObject::invokeMethod(
        this, [browser] {
            if (browser) browser->focusPresentation();
        },
        Qt::QueuedConnection);
}

QString DiskFolderView::title() const {
    if (isDiskRoot()) {
        const auto volume = scan_.selectedVolume();
        return volume ? QString::fromStdString(volume->name) : tr("This disk");
    }
    return QString::fromStdString(DiskFolderTree::displayName(path_));
}

bool DiskFolderView::isDiskRoot() const {
    const auto volume = scan_.selectedVolume();
    return path_ == (volume ? volume->mountPath : std::string("/"));
}

QString DiskFolderView::subtitleText() const {
    if (refused_) return tr("The system won't let Vantry list this folder.");
    if (measuring_ >= 1) {
        return QString::fromStdString(formatCountMessage(
            tr("{count, plural, one {Measuring # folder\u2026} other {Measuring # folders\u2026}}").toStdString(),
            measuring_));
    }
    if (stopped_) return tr("Stopped \u2014 some folders were never measured.");
    if (isDiskRoot()) return tr("Every folder on this disk, biggest first.");
    return QString::fromStdString(abbreviatingHome(DiskFolderTree::parentPath(path_), homeFolder()));
}

std::string DiskFolderView::sectionStat() const {
    std::int64_t bytes = 0;
    for (const auto& row : rows_) bytes += row.sizeIsUnknown() ? 0 : row.bytes();
    std::string stat = formatCountMessage("{count, plural, one {# item} other {# items}}", static_cast<std::int64_t>(rows_.size())) +
                       " \u00b7 " + diskByteFormatter().string(std::max<std::int64_t>(bytes, 0));
    if (measuring_ >= 1 || stopped_) stat += " so far";
    return stat;
}

std::vector<DiskFileSection> DiskFolderView::sections() const {
    if (rows_.empty()) return {};
    DiskFileSection section;
    section.id = "contents";
    section.stat = sectionStat();
    section.rows = rows_;
    applySharedReason(section);
    return {section};
}

DiskServicing* DiskFolderView::service() const {
    const AppServices* services = KitEnvironment::of(this).services;
    return services ? services->disk : nullptr;
}

void DiskFolderView::list() {
    listed_ = false;
    refused_ = false;
    stopped_ = false;
    stopAsked_ = false;
    measuring_ = 0;
    QPointer<DiskFolderView> self(this);
    QFuture<FolderListing::Listing> future = QtConcurrent::run(&BackgroundLane::shared().userInitiatedPool(),
                                                               [path = path_] { return FolderListing::list(path); });
    whenFinished(future, this, [self](FolderListing::Listing listing) {
        if (self) self->applyListing(std::move(listing));
    });
}

void DiskFolderView::applyListing(FolderListing::Listing listing) {
    entries_ = std::move(listing.entries);
    rows_.clear();
    for (const auto& entry : entries_) rows_.push_back(rowOf(entry));
    refused_ = listing.rootUnreadable;
    measuring_ = static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e.bytes; }));
    listed_ = true;
    rebuildPool();
    if (measuring_ > 0) {
        sizing_ = std::shared_ptr<FolderSizeStream>(FolderListing::sizes(entries_, 0.25).release());
        QPointer<DiskFolderView> self(this);
        // The reader waits on the stream on a utility slot of the lane, so
        // folder views measuring at once stay within the lane. It posts to
        // the application and the view is looked at on the main thread only:
        // the view may be going away while the reader still runs. Nothing
        // waits on the reader: it ends when the stream does.
        (void)QtConcurrent::run(&BackgroundLane::shared().utilityPool(), [self, stream = sizing_] {
            QObject* main = QCoreApplication::instance();
            while (auto update = stream->next()) {
                QMetaObject::invokeMethod(
                    main, [self, update = *update] { if (self) self->applySizes(update); }, Qt::QueuedConnection);
            }
            QMetaObject::invokeMethod(main, [self] { if (self) self->measuringEnded(); }, Qt::QueuedConnection);
        });
    }
    refreshView();
}

void DiskFolderView::applySizes(const FolderListing::Update& update) {
    std::set<std::string> sized;
    for (DiskFileRow& row : rows_) {
        if (const auto size = update.sizes.find(row.path()); size != update.sizes.end()) {
            row.setBytes(size->second);
            row.setSizeIsUnknown(false);
            sized.insert(row.path());
        } else if (update.blocked.contains(row.path())) {
            row.setReason(tr("Needs permission").toStdString());
        }
    }
    if (!stopAsked_) measuring_ = update.remaining;
    ++revision_;
    rebuildPool();
    if (browser_) {
        browser_->setSections(sections());
        browser_->setRevision(revision_);
    }
    refreshView();
}

void DiskFolderView::measuringEnded() {
    sizing_.reset();
    stopped_ = stopAsked_;
    measuring_ = 0;
    if (browser_) {
        browser_->setSections(sections());
        browser_->setRevision(++revision_);
    }
    refreshView();
}

void DiskFolderView::stopMeasuring() {
    if (!sizing_ || measuring_ == 0) return;
    stopAsked_ = true;
    sizing_->cancel();
}

void DiskFolderView::rebuildPool() {
    std::map<std::string, FileCandidate> opened = scan_.openedFolderFiles();
    pool_.clear();
    for (const DiskFileRow& row : rows_) {
        FileCandidate candidate;
        candidate.path = row.path();
        candidate.name = row.name();
        candidate.bytes = row.bytes();
        candidate.lastOpened = row.lastOpened();
        candidate.created = row.created();
        candidate.category = category_;
        candidate.isDirectory = row.isFolder();
        candidate.useCount = row.useCount();
        opened[candidate.path] = candidate;
        pool_.push_back(CategoryFile{std::move(candidate), std::nullopt, std::nullopt});
    }
    scan_.setOpenedFolderFiles(std::move(opened));
    if (browser_) browser_->setInspector(DiskBrowserInspector{pool_, true, false});
}

OutlineButton* DiskFolderView::stopButton() const { return stop_; }

void DiskFolderView::applyChrome(QWidget* host) {
    chromeHost_ = host;
    QPointer<DiskFolderView> self(this);
    PageChromeSlots toolbar;
    toolbar.actions = [self]() -> QWidget* {
        if (!self) return nullptr;
        auto* group = new QWidget;
        auto* row = DiskBrowseControls::actionRow(group);
        auto* stop = new OutlineButton(tr("Stop"), tokens::inkLabel, [self] {
            if (self) self->stopMeasuring();
        });
        stop->setToolTip(tr("Stop measuring the folders in this list"));
        stop->setVisible(self->measuring_ >= 1);
        self->stop_ = stop;
        row->addWidget(stop);
        // The browser comes with the listing, after the toolbar: it is looked up at each sort.
        auto* controls = new DiskBrowseControls({[self] { return self ? self->scan_.browseView() : DiskBrowseView{}; },
                                                 [self](DiskBrowseView view) {
                                                     if (self) self->scan_.setBrowseView(view);
                                                 }},
                                                {[self] { return self ? self->sort_ : DiskFileSortOrder{}; },
                                                 [self](DiskFileSortOrder order) {
                                                     if (!self) return;
                                                     self->sort_ = std::move(order);
                                                     if (self->browser_) self->browser_->sortChanged();
                                                 }});
        self->controls_ = controls;
        row->addWidget(controls);
        return group;
    };
    pageChrome(host, subtitleText().toStdString(),
               Binding<QString>{[self] { return self ? QString::fromStdString(self->query_) : QString(); },
                                [self](QString text) {
                                    if (!self) return;
                                    self->query_ = text.toStdString();
                                    if (self->browser_) self->browser_->setQuery(self->query_);
                                }},
               tr("Search %1").arg(title()).toStdString(), std::move(toolbar));
}

void DiskFolderView::refreshView() {
    // The toolbar follows the measuring in place, while it is this page's.
    if (chromeHost_ && !isCovered(this)) PageChrome::of(chromeHost_)->setSubtitle(subtitleText().toStdString());
    if (stop_) stop_->setVisible(measuring_ >= 1);
    if (!listed_) return;
    if (!browser_) {
        DiskFileListActions actions;
        // A folder holds files of every category: the walk is a mixed list.
        actions.quickLook = [this](const std::vector<std::string>& paths, const std::string& focus) {
            scan_.setQuickLook(DiskQuickLook{FileReviewWalk(paths, focus), std::nullopt});
        };
        actions.openFolder = [this](const DiskFileRow& row) {
            if (onOpenFolder_) onOpenFolder_(row.path());
        };
        actions.reveal = [this](const std::string& path) {
            if (DiskServicing* disk = service()) disk->revealInFinder({path});
        };
        actions.review = [this](const std::set<std::string>&) {
            // The review takes the scan state's whole selection.
            if (DiskServicing* disk = service()) {
                const auto& paths = scan_.selection().paths;
                disk->beginReview({paths.begin(), paths.end()}, category_);
            }
        };
        browser_ = new DiskFileBrowser(
            sections(),
            selectionBinding(scan_),
            scan_.browseView(), Binding<DiskFileSortOrder>::to(sort_),
            query_, revision_, true, DiskBrowserInspector{pool_, true, false}, std::move(actions));
        connect(&scan_, &DiskScanState::selectionChanged, browser_, &DiskFileBrowser::selectionChanged);
        content_->layout()->addWidget(browser_);
        takeKeys();
    }
    if (rows_.empty() && !face_) {
        auto* face = new QWidget;
        auto* column = new QVBoxLayout(face);
        column->addStretch(1);
        auto* headline = new KitText(refused_ ? tr("Vantry can't look in here") : tr("This folder is empty"),
                                     FontSpec{17, FontWeight::semibold}, tokens::inkLabel);
        headline->setAlignment(Qt::AlignCenter);
        column->addWidget(headline);
        auto* line = new KitText(
            refused_ ? tr("The system keeps this folder behind a permission Vantry hasn't been given.")
                     : tr("There's nothing in %1.").arg(QString::fromStdString(DiskFolderTree::displayName(path_))),
            FontSpec{13}, tokens::inkBody);
        line->setWraps(true);
        line->setAlignment(Qt::AlignCenter);
        column->addWidget(line);
        column->addStretch(1);
        face_ = face;
        browser_->hide();
        content_->layout()->addWidget(face);
    }
}

}  // namespace vantry
