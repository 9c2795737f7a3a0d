#include "quicktools/views/AwakeOptionsView.h"

#include "model/services/AppServices.h"
#include "model/services/QuickToolsState.h"
#include "quicktools/services/AwakeOption.h"
#include "quicktools/services/QuickToolsServicing.h"
#include "quicktools/views/QuickToolOptionsPanel.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/KitEnvironment.h"

#include <QVBoxLayout>

#include <unicode/calendar.h>

#include <memory>

namespace vantry {

AwakeOptionsView::AwakeOptionsView(QuickToolsState& quickTools, std::function<void()> dismiss, QWidget* parent)
    : QWidget(parent), quickTools_(quickTools), dismiss_(std::move(dismiss)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    connect(&quickTools_, &QuickToolsState::awakeChanged, this, &AwakeOptionsView::rebuild);
    rebuild();
}

void AwakeOptionsView::rebuild() {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    if (U_FAILURE(status) || !calendar) return;
    const AwakeConfig& config = quickTools_.awakeConfig();
    QuickToolOptions options =
        QuickToolOptions::awake(config.display, config.duration, std::chrono::system_clock::now(), *calendar);
    if (!quickTools_.awakeScreenAvailable()) {
        for (QuickToolOptionRow& row : options.rows) {
            if (row.role == QuickToolOptionRow::Role::modifier) row.unavailable = "this desktop can't keep the screen on";
        }
    }
    auto* panel = new QuickToolOptionsPanel(std::move(options), [this](const QuickToolOptionRow& row) { choose(row); });
    // The old panel may hold the row whose click led here.
    if (panel_) {
        ChildSwap::replace(panel_, panel);
    } else {
        layout()->addWidget(panel);
        panel_ = panel;
    }
}

void AwakeOptionsView::choose(const QuickToolOptionRow& row) {
    if (!row.unavailable) {
        const AppServices* services = KitEnvironment::of(this).services;
        applyAwakeOption(row, quickTools_, services ? services->quickTools : nullptr);
    }
    if (row.role != QuickToolOptionRow::Role::modifier && dismiss_) dismiss_();
}

}  // namespace vantry
