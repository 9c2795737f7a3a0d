#pragma once

#include "model/SettingsTab.h"
#include "app/views/EditorMenuButton.h"
#include "app/views/MenuBarSettingsTab.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <array>

class QVBoxLayout;

namespace vantry {

class ClearScrollArea;
class LocalizationManager;
class VantryModel;

// One capsule of the tab strip: the tab's name (headline; label ink when
// selected, else "ink-muted") on a raised pill when selected. Read as a
// page tab, selected when it is.
class SettingsTabButton : public QAbstractButton {
    Q_OBJECT
public:
    SettingsTabButton(SettingsTab tab, QWidget* parent = nullptr);
    SettingsTab tab() const { return tab_; }
    void setSelected(bool selected);
    bool isSelected() const { return isChecked(); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override {}

private:
    SettingsTab tab_;
};

// The settings window "Vantry Settings": a window of its own, 720 × 640 at
// the least, made once and raised when asked for again. A header ("Settings"
// and a close button), a capsule strip of the six tabs (named by their raw
// values), and the chosen tab's body in a scroll area. Each time it is
// presented it shows the tab the model names (`VantryModel.settingsTab`);
// choosing a tab in the strip does not write back. Escape or closing the
// window lowers `VantryModel.showSettings`. The window follows the theme,
// card style and scan effect of the settings, and shows the model's toasts
// at its foot.
class SettingsWindow : public QWidget {
    Q_OBJECT
public:
    SettingsWindow(VantryModel& model, LocalizationManager* localization, EditorMenuButton::Choices editorChoices,
                   QWidget* parent = nullptr);
    ~SettingsWindow() override;

    static constexpr const char* kSceneIdentifier = "settings";
    static constexpr int kWidth = 720;
    static constexpr int kHeight = 640;

    // What the Menu Bar tab reaches beyond the model (none until set).
    void setMenuBarHost(MenuBarHost host);

    // Shows the window on the model's tab and brings it forward.
    void present();
    SettingsTab tab() const { return tab_; }
    void selectTab(SettingsTab tab);
    QWidget* body() const { return body_; }
    SettingsTabButton* tabButton(SettingsTab tab) const;
    QAbstractButton* closeButton() const { return close_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showBody();
    void applyAppearance();

    VantryModel& model_;
    LocalizationManager* localization_;
    EditorMenuButton::Choices editorChoices_;
    MenuBarHost menuBarHost_;
    SettingsTab tab_ = SettingsTab::general;
    std::array<SettingsTabButton*, 6> tabs_{};
    QAbstractButton* close_;
    QWidget* ground_;
    ClearScrollArea* scroll_;
    QPointer<QWidget> body_;
};

}  // namespace vantry
