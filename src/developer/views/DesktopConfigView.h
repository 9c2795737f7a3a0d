#pragma once

#include "base/Dates.h"
#include "developer/views/ConfigPageActions.h"
#include "model/DotfileEntry.h"
#include "model/EnvCategory.h"
#include "model/EnvVar.h"
#include "ui/views/ExpandingSearchField.h"
#include "ui/views/ProfileData.h"
#include "ui/views/RescanButton.h"
#include "ui/views/SegmentBar.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class QVBoxLayout;

namespace vantry {

class DiskState;
class SettingsState;

// The configuration page's sub-tabs in the switch's order; the raw value is the title.
enum class ConfigSubTab { dotfiles, env, cron };
inline constexpr std::array kAllConfigSubTabs{ConfigSubTab::dotfiles, ConfigSubTab::env, ConfigSubTab::cron};
std::string_view rawValue(ConfigSubTab tab);  // "Dotfiles", "Env vars", "Cron"
std::optional<ConfigSubTab> configSubTabFromRaw(std::string_view raw);

// What configures the user's shells and tools, read-only: the dot-files and
// dot-folders of the home folder, the login shell's environment and the
// user's crontab, from the disk state. Files open in the user's editor and
// are never edited here; the one change it makes is clearing a dot-folder's
// regrowable cache, which asks first when the setting deletes for good.
// Secret-looking values stay masked until revealed, for this page's life.
// Coming on screen (and the rescan button) loads what is still empty.
// Actions go through the services of the environment; without them they
// do nothing.
class DesktopConfigView : public QWidget, public ConfigPageActions {
    Q_OBJECT
public:
    DesktopConfigView(DiskState& disk, SettingsState& settings, std::string home, QWidget* parent = nullptr);

    QWidget* pageWidget() override { return this; }

    ConfigSubTab tab() const { return tab_; }
    void setTab(ConfigSubTab tab);
    const QString& envQuery() const { return envQuery_; }
    void setEnvQuery(const QString& query);
    const std::set<std::string>& revealed() const override { return revealed_; }
    void reveal(const std::string& key) override;

    // Scans the dot-files and the environment when their lists are empty.
    void loadIfNeeded();

    // The dot-folders and dot-files of the disk state, in its order.
    std::vector<DotfileEntry> dotFolders() const;
    std::vector<DotfileEntry> dotFiles() const;

    // The entry's profile: what the guide says, its facts and its actions.
    ProfileData profileData(const DotfileEntry& entry) const;
    void showProfile(const DotfileEntry& entry) override;
    void closeProfile();
    QWidget* profileSheet() const { return profileOverlay_; }

    // The variables whose key or value holds the trimmed, lower-cased query.
    static std::vector<EnvVar> filteredEnv(const std::vector<EnvVar>& variables, const QString& query);
    static std::map<EnvCategory, std::vector<EnvVar>> groupedEnv(const std::vector<EnvVar>& variables);
    // The home folder written as "~".
    std::string abbreviated(const std::string& path) const override;

    // The row actions, as the menus and the profile run them.
    void clearCache(const DotfileEntry& entry) override;
    void reveal(const DotfileEntry& entry) override;
    void openInEditor(const DotfileEntry& entry) override;
    void copy(const std::string& text, bool secret) override;
    void openOrigin(const EnvOrigin& origin) override;

    SegmentBar<ConfigSubTab>* subTabs() const { return subTabs_; }
    ExpandingSearchField* filterField() const { return filter_; }
    RescanButton* rescanButton() const { return rescan_; }
    QWidget* content() const { return content_; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildHeader(QVBoxLayout* page);
    void rebuild();
    void refreshHeader();
    void placeProfile();
    QWidget* dotfilesBody();
    QWidget* environmentBody();
    QWidget* cronBody();

    DiskState& disk_;
    SettingsState& settings_;
    std::string home_;
    ConfigSubTab tab_ = ConfigSubTab::dotfiles;
    QString envQuery_;
    std::set<std::string> revealed_;

    QVBoxLayout* page_ = nullptr;
    QWidget* header_ = nullptr;
    QPointer<SegmentBar<ConfigSubTab>> subTabs_;
    QPointer<ExpandingSearchField> filter_;
    QPointer<RescanButton> rescan_;
    QPointer<QWidget> content_;
    QPointer<QWidget> profileOverlay_;
};

}  // namespace vantry
