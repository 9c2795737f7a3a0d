#include "app/views/LanguagePicker.h"

#include "app/services/LocalizationManager.h"
#include "ui/views/ConfirmationDialog.h"

namespace vantry {

LanguagePicker::LanguagePicker(LocalizationManager& localization, QWidget* host, std::function<void()> relaunch,
                               QWidget* parent)
    : KitChoiceButton(parent), localization_(localization), host_(host), relaunch_(std::move(relaunch)) {
    setAccessibleName(tr("Language"));
    addItem(tr("System"), QString());
    for (const auto& code : localization_.availableLanguages()) {
        // Names are shown as the languages write them, never looked up.
        addItem(QString::fromStdString(LocalizationManager::displayName(code)), QString::fromStdString(code));
    }
    showSelection();
    connect(this, &KitChoiceButton::activated, this, &LanguagePicker::choose);
    connect(&localization_, &LocalizationManager::selectionChanged, this, &LanguagePicker::showSelection);
}

ConfirmationDialog* LanguagePicker::confirmation() const { return confirmation_.data(); }

void LanguagePicker::showSelection() {
    const auto& selection = localization_.selection();
    const int index = selection ? findData(QString::fromStdString(*selection)) : 0;
    QSignalBlocker quiet(this);
    setCurrentIndex(index < 0 ? 0 : index);
}

void LanguagePicker::choose(int index) {
    if (index < 0 || index >= count()) return;
    const QString code = itemData(index).toString();
    std::optional<std::string> chosen = code.isEmpty() ? std::nullopt : std::optional(code.toStdString());
    if (chosen == localization_.selection()) {
        showSelection();
        return;
    }
    pending_ = chosen;
    if (confirmation_ || !host_) return;
    confirmation_ = new ConfirmationDialog(
        host_, tr("Reopen Vantry to finish changing language?"),
        tr("Vantry reads its language when it opens, so the rest of the app changes on reopen."), tr("Reopen Now"),
        [self = QPointer(this)] {
            if (self) self->reopenNow();
        },
        [self = QPointer(this)] {
            if (self) self->cancel();
        });
}

void LanguagePicker::reopenNow() {
    confirmation_ = nullptr;
    if (pending_) localization_.setSelection(*pending_);
    pending_.reset();
    showSelection();
    if (relaunch_) relaunch_();
}

void LanguagePicker::cancel() {
    confirmation_ = nullptr;
    pending_.reset();
    showSelection();
}

}  // namespace vantry
