/*
 * Puts the volume grid, the launch button and the scan-again link on one launch screen and keeps
 * their wording in step with the scan state. VolumePickerContent supplies both the texts and the
 * actions; it is built afresh for each use, so it works from the state of that moment. Signals
 * from the scan state lead to refresh, while clicks and Escape go to the disk service.
 */
#include "disk/views/VolumePickerView.h"

#include "disk/VolumePickerWording.h"
#include "disk/services/DiskScanState.h"
#include "disk/services/DiskServicing.h"
#include "disk/services/VolumePickerContent.h"
#include "disk/views/VolumePickerGrid.h"
#include "model/services/AppServices.h"
#include "ui/views/EscapeShortcut.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/LinkButton.h"
#include "ui/views/ScanLaunch.h"

#include <QVBoxLayout>

namespace vantry {

namespace {

QString qtext(const std::string& text) { return QString::fromStdString(text); }

ScanLaunch::Texts launchTexts(const VolumePickerContent& content) {
    const QString heading = qtext(content.heading());
    return {heading, qtext(content.subheading()), qtext(content.actionLabel()), qtext(content.reassurance()), heading};
}

}  // namespace

VolumePickerView::VolumePickerView(DiskScanState& scan, QWidget* parent)
    : QWidget(parent), scan_(scan), grid_(new VolumePickerGrid(scan)) {
    auto* scanAgain = new LinkButton(qtext(VolumePickerWording::scanAgain()), 12, FontWeight::regular);
    // The service is looked up at the click; the texts are built with a null service.
    connect(scanAgain, &QAbstractButton::clicked, this, [this] { VolumePickerContent(scan_, service()).scanAgain(); });
    scanAgain_ = scanAgain;
    launch_ = new ScanLaunch(launchTexts(VolumePickerContent(scan_, nullptr)), grid_, scanAgain_,
                             [this] { VolumePickerContent(scan_, service()).primaryAction(); });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(launch_);
    // Escape leaves the picker for the results it was opened from (the
    // service keeps it up when there are none).
    connect(EscapeShortcut::make(this, Qt::WindowShortcut), &QShortcut::activated, this, [this] {
        if (DiskServicing* disk = service()) disk->dismissVolumePicker();
    });
    // The loop works because the three signals have the same signature, and so the same pointer
    // type; one with other parameters needs its own connect.
    for (auto signal : {&DiskScanState::volumesChanged, &DiskScanState::phaseChanged, &DiskScanState::resultsChanged})
        connect(&scan_, signal, this, &VolumePickerView::refresh);
    // Runs last because refresh uses both the launch screen and the link.
    refresh();
}

// May be null, so callers have to allow for it.
DiskServicing* VolumePickerView::service() const {
    const AppServices* services = KitEnvironment::of(this).services;
    return services ? services->disk : nullptr;
}

void VolumePickerView::refresh() {
    const VolumePickerContent content(scan_, nullptr);
    launch_->setTexts(launchTexts(content));
    scanAgain_->setVisible(content.offersScanAgain());
}

}  // namespace vantry
