#include "clean/views/CleanLookStage.h"

#include "clean/CleanReviewWording.h"
#include "ui/DesignTokens.h"
#include "ui/views/CardSurface.h"
#include "ui/views/DiskArtwork.h"
#include "ui/views/KitText.h"
#include "ui/views/OrbitingFilesArtwork.h"
#include "ui/views/PillButton.h"
#include "ui/views/ScanStage.h"

#include <algorithm>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace vantry {

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

ScanStage::Texts stageTexts(bool accessMissing) {
    return {QObject::tr("Your computer makes files it never cleans up"),
            QObject::tr("Apps keep scratch copies, logs and leftovers you were never told about."),
            QObject::tr("Look Around"), qs(CleanReviewWording::lookReassurance(accessMissing))};
}

ScanStage::Subject orbitingFiles(bool looking) {
    ScanStage::Subject subject;
    subject.make = [looking](double edge) -> QWidget* {
        return new OrbitingFilesArtwork(edge, looking, new DiskArtwork(edge));
    };
    subject.setEdge = [](QWidget* artwork, double edge) {
        if (auto* orbit = qobject_cast<OrbitingFilesArtwork*>(artwork)) orbit->setEdge(edge);
    };
    return subject;
}

LookStage::Look lookOf(const CleanLookStage::State& state, const std::function<void()>& stop) {
    return {state.isLooking, state.fullDiskAccessMissing, stageTexts(state.fullDiskAccessMissing),
            CleanReviewWording::lookReadouts(state.progress, stop)};
}

}  // namespace

CleanLookStage::CleanLookStage(State state, std::function<void()> start, std::function<void()> stop,
                               std::function<QWidget*()> banner, QWidget* parent)
    : LookStageOf(orbitingFiles(state.isLooking), &lookOf, std::move(state), std::move(start), std::move(stop),
                  std::move(banner), parent) {}

void CleanLookStage::artworkLooking(bool looking) {
    if (auto* orbit = qobject_cast<OrbitingFilesArtwork*>(stage()->artwork())) orbit->setActive(looking);
}

CleanProgressCard::CleanProgressCard(const QString& title, const QString& detail, double fraction,
                                     std::function<void()> stop, QWidget* parent)
    : QWidget(parent),
      title_(new KitText(title, tokens::headline17, tokens::inkLabel)),
      bar_(new QProgressBar),
      detail_(new KitText(detail, FontSpec{12}.monospacedDigits(), tokens::inkBody)) {
    setMaximumWidth(kMaximumWidth);
    title_->setTracking(-0.17);
    bar_->setRange(0, 1000);
    bar_->setTextVisible(false);
    bar_->setAccessibleName(tr("Progress"));

    auto* card = new CardSurface(12);
    auto* column = card->contentLayout();
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(12);
    column->addWidget(title_);
    column->addWidget(bar_);
    column->addWidget(detail_);
    if (stop) {
        stop_ = new PillButton(tr("Stop"), PillButton::Weight::outlined, Color(tokens::brand2), false, {});
        stop_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        stop_->setToolTip(tr("Stops after the item it's working on. Anything already removed stays removed, and you "
                             "get the receipt for it."));
        stop_->setAccessibleDescription(tr("Stops the clean. What has already been removed is not put back."));
        connect(stop_, &QAbstractButton::clicked, this, [stop = std::move(stop)] { stop(); });
        column->addSpacing(4);
        column->addWidget(stop_, 0, Qt::AlignLeft);
    }
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
    update(title, detail, fraction);
}

void CleanProgressCard::update(const QString& title, const QString& detail, double fraction) {
    title_->setText(title);
    detail_->setText(detail);
    detail_->setVisible(!detail.isEmpty());
    bar_->setValue(static_cast<int>(std::clamp(fraction, 0.0, 1.0) * 1000));
}

}  // namespace vantry
