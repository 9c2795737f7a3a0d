#pragma once

#include "base/Dates.h"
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
class DesktopConfigView : public QWidget {
    Q_OBJECT
public:
    DesktopConfigView(DiskState& disk, SettingsState& settings, std::string home, QWidget* parent = nullptr);

    ConfigSubTab tab() const { return tab_; }
    void setTab(ConfigSubTab tab);
    const QString& envQuery() const { return envQuery_; }
    void setEnvQuery(const QString& query);
    const std::set<std::string>& revealed() const { return revealed_; }
    void reveal(const std::string& key);

    // Scans the dot-files and the environment when their lists are empty.
    void loadIfNeeded();

    // The dot-folders and dot-files of the disk state, in its order.
    std::vector<DotfileEntry> dotFolders() const;
    std::vector<DotfileEntry> dotFiles() const;

    // "active 14d ago", "active 2mo ago", "active 1y ago"; nothing under 14
    // days or without a last activity.
    static std::optional<std::string> lastActiveLabel(const DotfileEntry& entry, Date now);
    // The entry's profile: what the guide says, its facts and its actions.
    ProfileData profileData(const DotfileEntry& entry) const;
    void showProfile(const DotfileEntry& entry);
    void closeProfile();
    QWidget* profileSheet() const { return profileOverlay_; }

    // The variables whose key or value holds the trimmed, lower-cased query.
    static std::vector<EnvVar> filteredEnv(const std::vector<EnvVar>& variables, const QString& query);
    static std::map<EnvCategory, std::vector<EnvVar>> groupedEnv(const std::vector<EnvVar>& variables);
    // The home folder written as "~".
    std::string abbreviated(const std::string& path) const;

    // The row actions, as the menus and the profile run them.
    void clearCache(const DotfileEntry& entry);
    void reveal(const DotfileEntry& entry);
    void openInEditor(const DotfileEntry& entry);
    void copy(const std::string& text, bool secret);
    void openOrigin(const EnvOrigin& origin);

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
