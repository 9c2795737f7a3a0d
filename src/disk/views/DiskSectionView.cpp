#include "disk/views/DiskSectionView.h"

#include "disk/services/DiskScanState.h"
#include "disk/services/DiskServicing.h"
#include "disk/views/DiskScanStage.h"
#include "disk/views/VolumePickerView.h"
#include "files/DiskFormat.h"
#include "model/services/AppServices.h"
#include "ui/DesignTokens.h"
#include "ui/views/ClearScrollArea.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/MotionTransition.h"
#include "ui/views/PageChrome.h"
#include "ui/views/PrimaryPillButton.h"

#include <QSocketNotifier>
#include <QVBoxLayout>

namespace vantry {

namespace {

constexpr AnimationSpec kQuickSpring = AnimationSpec::spring(0.25, 1.0);

// What a finished scan found, in one line, until the page has its home.
QWidget* foundLine(const DiskScanState& scan) {
    auto* screen = new QWidget;
    auto* column = new QVBoxLayout(screen);
    column->setContentsMargins(24, 48, 24, 48);
    const auto volume = scan.selectedVolume();
    const std::int64_t removable = scan.ledger() ? scan.ledger()->removableBytes() : 0;
    const std::string text = diskByteFormatter().string(std::max<std::int64_t>(removable, 0)) +
                             " you can get back on " + (volume ? volume->name : std::string("this disk")) + ".";
    auto* line = new KitText(QString::fromStdString(text), FontSpec{15, FontWeight::semibold}, tokens::inkLabel);
    line->setWraps(true);
    line->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    column->addWidget(line);
    column->addStretch(1);
    return screen;
}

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
    if (scan.showingPicker()) return DiskRootScreen::picker;
    const Kind phase = scan.phase().kind;
    if (phase == Kind::failed) return DiskRootScreen::failed;
    if ((phase == Kind::ready || phase == Kind::stopped) && scan.ledger()) return DiskRootScreen::home;
    return DiskRootScreen::scan;
}

DiskSectionView::DiskSectionView(DiskScanState& scan, QWidget* parent)
    : QWidget(parent), scan_(scan), scroll_(new ClearScrollArea) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 0);
    column->addWidget(scroll_);
    pageChrome(this, std::nullopt, PageChromeSlots{});
    for (auto signal : {&DiskScanState::phaseChanged, &DiskScanState::resultsChanged})
        connect(&scan_, signal, this, &DiskSectionView::refresh);
    shown_ = rootScreen(scan_);
    content_ = makeScreen(shown_);
    scroll_->replaceContent(content_);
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

QWidget* DiskSectionView::makeScreen(DiskRootScreen screen) {
    switch (screen) {
        case DiskRootScreen::picker: return new VolumePickerView(scan_);
        case DiskRootScreen::failed:
            return new DiskScanFailureView(scan_.phase().failure, [this] {
                if (DiskServicing* disk = service()) disk->startScan();
            });
        case DiskRootScreen::scan: return new DiskScanStage(scan_);
        case DiskRootScreen::home: return foundLine(scan_);
    }
    return new QWidget;
}

void DiskSectionView::refresh() {
    const DiskRootScreen screen = rootScreen(scan_);
    // The stage and the picker follow the state themselves; the others are
    // made again with what they show.
    if (screen == shown_ && (screen == DiskRootScreen::scan || screen == DiskRootScreen::picker)) return;
    shown_ = screen;
    content_ = makeScreen(screen);
    scroll_->replaceContent(content_);
    MotionTransition::insert(content_, Transition::fade(), kQuickSpring);
}

}  // namespace vantry
