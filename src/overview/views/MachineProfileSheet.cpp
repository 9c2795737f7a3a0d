#include "overview/views/MachineProfileSheet.h"

#include "overview/views/MetricSheet.h"
#include "system/services/VitalsState.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/DetailSheetReadouts.h"
#include "ui/views/DetailSheetSlots.h"

#include <QTimer>
#include <QVBoxLayout>

namespace vantry {

namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

std::optional<QString> q(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return QString::fromStdString(*text);
}

// A section of rows, a rule under each but the last; none without rows,
// so no card is drawn empty.
QWidget* rowsSection(const std::string& label, const std::vector<MetricSheetContent::Row>& rows) {
    if (rows.empty()) return nullptr;
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (std::size_t i = 0; i < rows.size(); ++i)
        layout->addWidget(new DetailSheetRow(q(rows[i].label), q(rows[i].value), q(rows[i].detail), std::nullopt,
                                             Color("violet"), DetailSheetRow::Emphasis::plain, i + 1 < rows.size()));
    return new DetailSheetSection(q(label), holder);
}

}  // namespace

MachineProfileSheet::MachineProfileSheet(const VitalsState* vitals, MachineIdentity identity, QWidget* parent)
    : QWidget(parent),
      vitals_(vitals),
      identity_(std::move(identity)),
      column_(new QVBoxLayout(this)),
      coalesce_(new QTimer(this)) {
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    coalesce_->setSingleShot(true);
    coalesce_->setInterval(MetricSheet::kCoalesceMs);
    connect(coalesce_, &QTimer::timeout, this, &MachineProfileSheet::rebuild);
    if (vitals_)
        connect(vitals_, &VitalsState::nowChanged, this, [this] {
            if (!coalesce_->isActive()) coalesce_->start();
        });
    rebuild();
}

void MachineProfileSheet::rebuild() {
    MachineProfileContent fresh =
        MachineProfileContent::of(vitals_ ? vitals_->now() : VitalsSnapshot::empty(), identity_);
    if (built_ && fresh == content_) return;
    content_ = std::move(fresh);
    built_ = true;
    fill();
}

void MachineProfileSheet::fill() {
    ChildSwap::clear(column_);
    const MachineProfileContent& c = content_;
    column_->addWidget(new DetailSheetEyebrow(q(c.eyebrow)));
    column_->addSpacing(10);
    column_->addWidget(new DetailSheetHero(q(c.title), q(c.summary)));
    for (QWidget* section : {rowsSection(c.insideLabel, c.inside), rowsSection(c.identityLabel, c.identity)})
        if (section) column_->addWidget(section);
    if (c.noteLabel && c.note) column_->addWidget(new DetailSheetNote(q(*c.noteLabel), q(*c.note)));
    column_->addWidget(new DetailSheetProvenance(q(c.provenance)));
}

}  // namespace vantry
