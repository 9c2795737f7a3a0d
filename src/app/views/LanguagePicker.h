#pragma once

#include "ui/views/KitChoiceButton.h"

#include <QPointer>

#include <functional>
#include <optional>
#include <string>

namespace vantry {

class ConfirmationDialog;
class LocalizationManager;

// The Language pop-up: "System" (no override), then each language the app
// ships, by its own name. It shows the language in force; choosing another
// one does not change it but asks "Reopen Vantry to finish changing
// language?" over `host`: "Reopen Now" stores the choice and calls
// `relaunch`; Cancel (or Escape) drops it and the pop-up shows the language
// in force again. Choosing the language in force asks nothing.
class LanguagePicker : public KitChoiceButton {
    Q_OBJECT
public:
    LanguagePicker(LocalizationManager& localization, QWidget* host, std::function<void()> relaunch,
                   QWidget* parent = nullptr);

    // The choice waiting for the answer: absent when none; an empty inner
    // value is "System".
    const std::optional<std::optional<std::string>>& pendingLanguage() const { return pending_; }
    ConfirmationDialog* confirmation() const;

    // Chooses the option at `index` as a user would.
    void choose(int index);

private:
    void showSelection();
    void reopenNow();
    void cancel();

    LocalizationManager& localization_;
    QPointer<QWidget> host_;
    std::function<void()> relaunch_;
    std::optional<std::optional<std::string>> pending_;
    QPointer<ConfirmationDialog> confirmation_;
};

}  // namespace vantry
