#include "disk/views/DiskSectionView.h"

#include "disk/views/DiskNewScanOverlay.h"

#include "base/PathText.h"
#include "disk/views/DiskAllFilesView.h"
#include "disk/views/DiskCategoryBrowser.h"
#include "disk/views/DiskFolderView.h"

#include "clean/views/RemovalRecordView.h"
#include "disk/services/DiskScanState.h"
#include "disk/services/DiskServicing.h"
#include "disk/views/DiskDecisionPilesView.h"
#include "disk/views/DiskHomeView.h"
#include "disk/views/DiskOwnFilesView.h"
#include "disk/views/DiskScreenshotsView.h"
#include "disk/views/DiskVersionsView.h"
#include "disk/views/DiskPermissionView.h"
#include "disk/views/DiskRemovalViews.h"
#include "disk/views/DiskScanStage.h"
#include "disk/views/DiskSystemDataView.h"
#include "disk/views/VolumePickerView.h"
#include "model/services/PowerState.h"
#include "platform/Places.h"
#include "ui/views/NavigationHistoryKey.h"
#include "model/services/AppServices.h"
#include "ui/DesignTokens.h"
#include "ui/views/ClearScrollArea.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/MotionTransition.h"
#include "ui/views/PageChrome.h"
#include "ui/views/PrimaryPillButton.h"

#include <QScrollArea>
#include <QSocketNotifier>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace vantry {

namespace {

constexpr AnimationSpec kQuickSpring = AnimationSpec::spring(0.25, 1.0);

}  // namespace

DiskScanFailureView::DiskScanFailureView(const std::string& message, std::function<void()> onRetry, QWidget* parent)
    : QWidget(parent),
      message_(new KitText(QString::fromStdString(message), FontSpec{13, FontWeight::regular}, tokens::inkBody)),
      retry_(new PrimaryPillButton(tr("Try Again"), PrimaryPillStyle::Size::hero, tokens::brand2, tokens::white,
                                   std::nullopt, false, std::move(onRetry))) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 48, 0, 48);
    column->setSpacing(12);
    auto* title = new KitText(tr("The scan couldn't finish"), FontSpec{20, FontWeight::semibold}, tokens::inkLabel);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    column->addWidget(title);
    message_->setWraps(true);
    message_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    column->addWidget(message_);
    column->addWidget(retry_, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

DiskRootScreen DiskSectionView::rootScreen(const DiskScanState& scan) {
    using Kind = DiskScanState::Phase::Kind;
    if (scan.removal()) return removalRunning(*scan.removal()) ? DiskRootScreen::removing : DiskRootScreen::freed;
    if (scan.showingPicker()) return DiskRootScreen::picker;
    const Kind phase = scan.phase().kind;
    if (phase == Kind::failed) return DiskRootScreen::failed;
    if ((phase == Kind::ready || phase == Kind::stopped) && scan.ledger()) return DiskRootScreen::home;
    return DiskRootScreen::scan;
}

bool DiskSectionView::hasDestination(const DiskRoute& route) {
    return route.as<DiskRoute::DecisionPiles>() || route.as<DiskRoute::DeletedItems>() ||
           route.as<DiskRoute::Category>() || route.as<DiskRoute::Folder>() || route.as<DiskRoute::Permission>() ||
           route.as<DiskRoute::Versions>() || route.as<DiskRoute::AllFiles>();
}

QString DiskSectionView::titleOf(const DiskRoute& route) {
    if (route.as<DiskRoute::DecisionPiles>()) return tr("Sort It Out");
    if (route.as<DiskRoute::DeletedItems>()) return tr("What Vantry Deleted");
    if (route.as<DiskRoute::Permission>()) return tr("What Vantry can't see");
    if (route.as<DiskRoute::AllFiles>()) return tr("All Files");
    if (const auto* versions = route.as<DiskRoute::Versions>()) return QString::fromStdString(versions->family.title);
    if (const auto* category = route.as<DiskRoute::Category>(); category && category->id == DiskCategoryID::documents)
        return tr("Your own files");
    if (const auto* category = route.as<DiskRoute::Category>(); category && category->id == DiskCategoryID::screenshots)
        return tr("Screenshots");
    if (const auto* category = route.as<DiskRoute::Category>()) return QString::fromStdString(title(category->id));
    if (const auto* folder = route.as<DiskRoute::Folder>()) {
        const std::string name = lastPathComponent(folder->path);
        return QString::fromStdString(name.empty() ? folder->path : name);
    }
    return {};
}

DiskSectionView::DiskSectionView(DiskScanState& scan, const PowerState* power, QWidget* parent)
    : DiskSectionView(scan, power, {}, parent) {}

DiskSectionView::DiskSectionView(DiskScanState& scan, const PowerState* power,
                                 std::function<std::optional<std::int64_t>()> waitingUpdateBytes, QWidget* parent)
    : QWidget(parent),
      scan_(scan),
      power_(power),
      waitingUpdateBytes_(std::move(waitingUpdateBytes)),
      stack_(new QStackedWidget),
      scroll_(new ClearScrollArea) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 0);
    column->addWidget(stack_);
    stack_->addWidget(scroll_);
    for (auto signal : {&DiskScanState::phaseChanged, &DiskScanState::resultsChanged})
        connect(&scan_, signal, this, &DiskSectionView::refresh);
    connect(&scan_, &DiskScanState::removalChanged, this, &DiskSectionView::removalChanged);
    // The home's subtitle and title follow the last scan and the chosen disk.
    for (auto signal : {&DiskScanState::volumesChanged, &DiskScanState::resultsChanged}) {
        connect(&scan_, signal, this, [this] {
            if (route_.empty() && shown_ == DiskRootScreen::home) applyChrome();
        });
    }
    if (scan_.removal()) removalTotal_ = scan_.removal()->total;
    shown_ = rootScreen(scan_);
    content_ = makeScreen(shown_);
    // All Files' "+" and "Save This Search" open the new-scan sheet over the
    // files the page pooled; the sheet saves, the page ticks what it made.
    QPointer<DiskSectionView> self(this);
    openNewScan_ = [self](QWidget* page, const std::optional<Scan>& prefill, std::function<void(const Scan&)> onAdd) {
        DiskNewScanSheet::Inputs inputs;
        if (const auto* all = qobject_cast<const DiskAllFilesView*>(page)) {
            inputs.pool = all->pool().files;
            inputs.kinds = all->pool().kindsByPath();
        }
        inputs.prefill = prefill;
        inputs.service = [self]() -> DiskServicing* { return self ? self->service() : nullptr; };
        inputs.onAdd = std::move(onAdd);
        DiskNewScanOverlay::open(page, std::move(inputs));
    };
    scroll_->replaceContent(content_);
    applyChrome();
    if (mounts_.descriptor() >= 0) {
        auto* notifier = new QSocketNotifier(mounts_.descriptor(), QSocketNotifier::Exception, this);
        connect(notifier, &QSocketNotifier::activated, this, [this] {
            mounts_.consume();
            if (DiskServicing* disk = service()) disk->refreshVolumes();
        });
    }
}

DiskServicing* DiskSectionView::service() const {
    const AppServices* services = KitEnvironment::of(this).services;
    return services ? services->disk : nullptr;
}

DiskHomeView* DiskSectionView::home() const { return qobject_cast<DiskHomeView*>(content_.data()); }

QWidget* DiskSectionView::topScreen() const {
    if (route_.empty()) return content_;
    QWidget* current = stack_->currentWidget();
    auto* area = qobject_cast<QScrollArea*>(current);
    return area ? area->widget() : current;
}

QWidget* DiskSectionView::makeScreen(DiskRootScreen screen) {
    QPointer<DiskSectionView> self(this);
    auto service = [self]() -> DiskServicing* { return self ? self->service() : nullptr; };
    switch (screen) {
        case DiskRootScreen::removing:
            return new DiskRemovingView(scan_, [service] {
                if (DiskServicing* disk = service()) disk->stopDeleting();
            });
        case DiskRootScreen::freed:
            return new DiskFreedView(scan_, *scan_.removal(), power_ && power_->helperApproved(), [self] {
                if (self) self->scan_.setRemoval(std::nullopt);
            });
        case DiskRootScreen::picker: return new VolumePickerView(scan_);
        case DiskRootScreen::failed:
            return new DiskScanFailureView(scan_.phase().failure, [service] {
                if (DiskServicing* disk = service()) disk->startScan();
            });
        case DiskRootScreen::scan: return new DiskScanStage(scan_);
        case DiskRootScreen::home: {
            DiskHomeView::Actions actions;
            actions.service = service;
            actions.canOpen = [](const DiskRoute& route) { return hasDestination(route); };
            actions.onChangeDisk = [self, service] {
                DiskServicing* disk = service();
                if (!self || !disk) return;
                disk->refreshVolumes();
                self->scan_.setShowingPicker(true);
            };
            actions.onOpenCategory = [self](DiskCategoryID id) {
                if (self) self->push(DiskRoute::category(id));
            };
            actions.onOpenAll = [self](DiskAllLens lens) {
                if (self) self->push(DiskRoute::allFiles(lens));
            };
            actions.onReview = [service] {
                if (DiskServicing* disk = service()) disk->reviewAllSafe();
            };
            actions.onOpenPermission = [self] {
                if (self) self->push(DiskRoute::permission());
            };
            actions.onOpenReceipt = [self] {
                if (self) self->push(DiskRoute::deletedItems());
            };
            actions.onOpenEverythingElse = [self] {
                if (!self) return;
                const auto volume = self->scan_.selectedVolume();
                self->push(DiskRoute::folder(volume ? volume->mountPath : std::string("/"), DiskCategoryID::other));
            };
            actions.onSortItOut = [self] {
                if (self) self->push(DiskRoute::decisionPiles());
            };
            actions.waitingUpdateBytes = waitingUpdateBytes_;
            return new DiskHomeView(scan_, std::move(actions));
        }
    }
    return new QWidget;
}

QWidget* DiskSectionView::makeDestination(const DiskRoute& route, QString& title) {
    QPointer<DiskSectionView> self(this);
    title = titleOf(route);
    if (route.as<DiskRoute::DecisionPiles>()) {
        return new DiskDecisionPilesView(scan_, [self]() -> DiskServicing* { return self ? self->service() : nullptr; });
    }
    if (route.as<DiskRoute::DeletedItems>()) return new RemovalRecordView(scan_.history());
    if (route.as<DiskRoute::Permission>()) {
        return new DiskPermissionView(Places::current(), [self] {
            if (self) self->pop();
        });
    }
    if (const auto* category = route.as<DiskRoute::Category>(); category && category->id == DiskCategoryID::systemData) {
        auto* page =
            new DiskSystemDataView(scan_, [self]() -> DiskServicing* { return self ? self->service() : nullptr; });
        connect(page, &DiskSystemDataView::chromeChanged, this, [self, page] {
            if (self && self->topScreen() == page) self->applyChrome();
        });
        return page;
    }
    auto service = [self]() -> DiskServicing* { return self ? self->service() : nullptr; };
    auto followChrome = [this, self](auto* page, auto signal) {
        connect(page, signal, this, [self, page] {
            if (self && self->topScreen() == page) self->applyChrome();
        });
    };
    if (const auto* category = route.as<DiskRoute::Category>(); category && category->id == DiskCategoryID::documents) {
        auto* page = new DiskOwnFilesView(scan_, service, [self](const DocumentDuplicateSet& family) {
            if (self) self->push(DiskRoute::versions(family));
        });
        followChrome(page, &DiskOwnFilesView::chromeChanged);
        return page;
    }
    if (const auto* category = route.as<DiskRoute::Category>(); category && category->id == DiskCategoryID::screenshots) {
        auto* page = new DiskScreenshotsView(scan_, service);
        followChrome(page, &DiskScreenshotsView::chromeChanged);
        return page;
    }
    if (const auto* all = route.as<DiskRoute::AllFiles>()) {
        auto* page = new DiskAllFilesView(
            scan_, all->lens,
            [self](const std::string& path) {
                if (self) self->push(DiskRoute::folder(path, DiskCategoryID::other));
            },
            openNewScan_);
        followChrome(page, &DiskAllFilesView::chromeChanged);
        return page;
    }
    if (const auto* versions = route.as<DiskRoute::Versions>()) {
        auto* page = new DiskVersionsView(scan_, service, versions->family);
        followChrome(page, &DiskVersionsView::chromeChanged);
        return page;
    }
    if (const auto* category = route.as<DiskRoute::Category>()) {
        const DiskCategoryID under = category->id;
        auto* page = new DiskCategoryBrowser(scan_, under, [self, under](const std::string& path) {
            if (self) self->push(DiskRoute::folder(path, under));
        });
        followChrome(page, &DiskCategoryBrowser::chromeChanged);
        return page;
    }
    if (const auto* folder = route.as<DiskRoute::Folder>()) {
        const DiskCategoryID under = folder->category;
        return new DiskFolderView(scan_, folder->path, under, [self, under](const std::string& path) {
            if (self) self->push(DiskRoute::folder(path, under));
        });
    }
    return nullptr;
}

void DiskSectionView::push(const DiskRoute& route) {
    if (!hasDestination(route)) return;
    QString title;
    QWidget* screen = makeDestination(route, title);
    if (!screen) return;
    // Forward history ends where a new route is taken; going forward keeps it.
    if (forward_.empty() || !(forward_.back() == route)) forward_.clear();
    else forward_.pop_back();
    route_.push_back(route);
    routeTitles_.push_back(title);
    // The file browsers and the permission page scroll themselves; the other screens scroll whole.
    if (route.as<DiskRoute::Folder>() || route.as<DiskRoute::Permission>() || route.as<DiskRoute::Versions>() ||
        route.as<DiskRoute::AllFiles>() ||
        (route.as<DiskRoute::Category>() && route.as<DiskRoute::Category>()->id != DiskCategoryID::systemData)) {
        stack_->addWidget(screen);
        stack_->setCurrentWidget(screen);
    } else {
        auto* area = new ClearScrollArea;
        area->replaceContent(screen);
        stack_->addWidget(area);
        stack_->setCurrentWidget(area);
    }
    applyChrome();
    writeHistory();
}

void DiskSectionView::pop() {
    if (route_.empty()) return;
    forward_.push_back(route_.back());
    route_.pop_back();
    routeTitles_.pop_back();
    QWidget* top = stack_->widget(stack_->count() - 1);
    stack_->removeWidget(top);
    top->deleteLater();
    applyChrome();
    writeHistory();
}

void DiskSectionView::goForward() {
    if (forward_.empty()) return;
    push(forward_.back());
}

void DiskSectionView::applyChrome() {
    if (!route_.empty()) {
        if (auto* systemData = qobject_cast<DiskSystemDataView*>(topScreen()))
            pageChrome(this, DiskSystemDataView::subtitle(scan_).toStdString(), systemData->toolbar());
        else if (auto* routed = dynamic_cast<DiskRoutedPage*>(topScreen()))
            routed->applyChrome(this);
        else
            pageChrome(this, std::nullopt, PageChromeSlots{});
        const auto* routed = dynamic_cast<DiskRoutedPage*>(topScreen());
        const std::optional<std::string> own = routed ? routed->pageTitle() : std::nullopt;
        PageChrome::of(this)->setTitle(own.value_or(routeTitles_.back().toStdString()));
        return;
    }
    if (DiskHomeView* page = home()) {
        pageChrome(this, DiskHomeView::subtitle(scan_).toStdString(), page->toolbar());
        PageChrome::of(this)->setTitle(DiskHomeView::title(scan_).toStdString());
        return;
    }
    pageChrome(this, std::nullopt, PageChromeSlots{});
}

void DiskSectionView::writeHistory() {
    if (writingHistory_) return;
    writingHistory_ = true;
    const std::optional<NavigationHistory> outer =
        parentWidget() ? NavigationHistoryKey::read(parentWidget()) : std::nullopt;
    NavigationHistory history;
    QPointer<DiskSectionView> self(this);
    if (!route_.empty()) {
        history.backTitle = route_.size() >= 2 ? routeTitles_[route_.size() - 2].toStdString()
                                               : DiskHomeView::title(scan_).toStdString();
        history.goBack = [self] {
            if (self) self->pop();
        };
    } else if (outer) {
        history.backTitle = outer->backTitle;
        history.goBack = outer->goBack;
    }
    if (!forward_.empty()) {
        history.forwardTitle = titleOf(forward_.back()).toStdString();
        history.goForward = [self] {
            if (self) self->goForward();
        };
    } else if (route_.empty() && outer) {
        history.forwardTitle = outer->forwardTitle;
        history.goForward = outer->goForward;
    }
    NavigationHistoryKey::write(this, history.isEmpty() && !outer ? std::nullopt
                                                                  : std::optional<NavigationHistory>(history));
    writingHistory_ = false;
}

bool DiskSectionView::event(QEvent* event) {
    if (KitEnvironment::changedFor(event)) writeHistory();
    return QWidget::event(event);
}

void DiskSectionView::removalChanged() {
    const std::optional<int> total = scan_.removal() ? std::optional<int>(scan_.removal()->total) : std::nullopt;
    // A deletion that starts brings its progress into view.
    if (!removalTotal_ && total && !route_.empty()) {
        while (!route_.empty()) pop();
        forward_.clear();
        writeHistory();
    }
    removalTotal_ = total;
    refresh();
}

void DiskSectionView::refresh() {
    const DiskRootScreen screen = rootScreen(scan_);
    if (screen == shown_) {
        // The stage, the picker and the home follow the state themselves; the
        // removal screen takes each new record.
        if (screen == DiskRootScreen::removing) {
            if (auto* removing = qobject_cast<DiskRemovingView*>(content_.data()); removing && scan_.removal())
                removing->setProgress(*scan_.removal());
            return;
        }
        if (screen != DiskRootScreen::failed) return;
    }
    shown_ = screen;
    content_ = makeScreen(screen);
    scroll_->replaceContent(content_);
    MotionTransition::insert(content_, Transition::fade(), kQuickSpring);
    applyChrome();
}

}  // namespace vantry
