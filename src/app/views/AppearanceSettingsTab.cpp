#include "app/views/AppearanceSettingsTab.h"

#include "app/services/VantryModel.h"
#include "base/RawEnum.h"
#include "model/services/SettingsState.h"
#include "app/views/ScanEffectPicker.h"
#include "app/views/SettingsControls.h"
#include "ui/views/Hairline.h"
#include "ui/views/KitText.h"
#include "ui/views/ModeStrip.h"
#include "ui/views/SettingsGroup.h"
#include "ui/views/SettingsRow.h"
#include "ui/views/WrappedText.h"

#include <QPointer>
#include <QVBoxLayout>

namespace vantry {

AppearanceSettingsTab::AppearanceSettingsTab(VantryModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    const auto& settings = model.settings().values();
    QPointer<VantryModel> owner(&model);

    theme_ = SettingsControls::segmentedPicker(tr("Theme"), {tr("System"), tr("Light"), tr("Dark")},
                                               static_cast<int>(settings.appearanceMode), [owner](int index) {
                                                   if (owner) owner->setAppearanceMode(static_cast<AppearanceMode>(index));
                                               });
    scanEffect_ = new ScanEffectPicker(
        settings.scanEffect,
        [owner](ScanEffect effect) {
            if (owner) owner->setScanEffect(effect);
        },
        42);

    auto* group = new SettingsGroup;
    group->addRow(new SettingsRow(tr("Theme"), tr("Match the system, or pin Light or Dark."), theme_));
    group->addRow(new Hairline);
    auto* section = new QWidget;
    auto* sectionColumn = new QVBoxLayout(section);
    sectionColumn->setContentsMargins(16, 12, 16, 12);
    sectionColumn->setSpacing(12);
    auto* heading = new QVBoxLayout;
    heading->setSpacing(2);
    heading->addWidget(new KitText(tr("Scan effect"), styleFont(TextStyle::headline), tokens::inkLabel));
    heading->addWidget(wrappedText(tr("While Vantry looks around, it x-rays whatever it is reading. Automatic follows "
                                      "your theme."),
                                   styleFont(TextStyle::callout), tokens::inkMuted));
    sectionColumn->addLayout(heading);
    sectionColumn->addWidget(scanEffect_);
    group->addRow(section);
    column->addWidget(group);
    column->addStretch(1);

    connect(&model.settings(), &SettingsState::fieldChanged, this, [this](SettingsState::Field field) {
        if (field == SettingsState::Field::appearanceMode || field == SettingsState::Field::scanEffect) {
            refresh();
        }
    });
}

void AppearanceSettingsTab::refresh() {
    const auto& settings = model_.settings().values();
    theme_->setSelected(static_cast<int>(settings.appearanceMode));
    scanEffect_->setSelection(settings.scanEffect);
}

}  // namespace vantry
