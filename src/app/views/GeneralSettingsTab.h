#pragma once

#include "app/views/EditorMenuButton.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QToolButton;

namespace vantry {

class LanguagePicker;
class LocalizationManager;
class ModeStrip;
class ToggleSwitch;
class VantryModel;

// The General tab, top to bottom: the Language group (only when the app
// ships two languages or more), the temperature unit and the editor
// configuration files open in, the start-up switches (Launch at Login
// through the app shell, Status Panel Only, Skip Intro Screens), and the memory
// diagnosis, which copies the plain-text summary or shares it (saved to a
// file, or mailed where xdg-email is installed). Every control changes its
// setting through the model or the services and follows the state back.
class GeneralSettingsTab : public QWidget {
    Q_OBJECT
public:
    // `localization` may be absent (no Language group); `host` is where the
    // language confirmation shows.
    GeneralSettingsTab(VantryModel& model, LocalizationManager* localization, QWidget* host,
                       EditorMenuButton::Choices editorChoices, QWidget* parent = nullptr);

    LanguagePicker* languagePicker() const { return language_; }
    ModeStrip* temperaturePicker() const { return temperature_; }
    EditorMenuButton* editorMenu() const { return editor_; }
    ToggleSwitch* launchAtLoginSwitch() const { return launchAtLogin_; }
    ToggleSwitch* menuBarOnlySwitch() const { return menuBarOnly_; }
    ToggleSwitch* skipIntroSwitch() const { return skipIntro_; }
    QAbstractButton* copyDiagnosisButton() const { return copy_; }
    // Opens "Save…" and, where the mail client can be handed it, "Email…".
    QToolButton* shareDiagnosisButton() const { return share_; }
    // Where Save… asks for the file (a save dialog unless set); nothing: not saved.
    void setSavePathChooser(std::function<std::optional<std::string>(QWidget*)> choose) {
        choosePath_ = std::move(choose);
    }

private:
    void refresh();

    VantryModel& model_;
    LanguagePicker* language_ = nullptr;
    ModeStrip* temperature_;
    EditorMenuButton* editor_;
    ToggleSwitch* launchAtLogin_;
    ToggleSwitch* menuBarOnly_;
    ToggleSwitch* skipIntro_;
    QAbstractButton* copy_;
    QToolButton* share_ = nullptr;
    std::function<std::optional<std::string>(QWidget*)> choosePath_;
};

}  // namespace vantry
