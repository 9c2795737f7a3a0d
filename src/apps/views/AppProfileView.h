#pragma once

#include "model/AppFootprint.h"
#include "model/AppUpdate.h"
#include "model/InstalledApp.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QLineEdit;
class QTimer;

namespace vantry {

class AppsState;
class CapsuleTextButton;
class ClearScrollArea;
class FootprintBreakdownList;
class HoldToConfirmButton;
class KitText;
class PowerState;
class StatStrip;

// One installed app's page: its icon, name, place, identifier and marks,
// five facts (space it frees, size, version, installed, last used), a
// banner when a newer version is known, and the files a removal would take
// (searchable, ticked by the app's own choice, what the system keeps out of
// reach said apart, places that could not be read named), with a bar at
// the foot to show it in Files, select all or none, count what is ticked
// and remove it with a held press; "Uninstall…" in the header opens the
// uninstall review of the whole app. The page follows the app by id; once the
// app has left the list it shows the receipt of what went (what the apps
// service says it freed), and "Done" closes the page through `dismiss`; an
// id never installed shows "This app is no longer installed.". Coming on
// screen it asks the apps service to survey the app's files after 0.25 s.
// Reads the apps and power states; acts on the apps and disk services of
// the environment.
class AppProfileView : public QWidget {
    Q_OBJECT
public:
    enum class Shown { installed, departed, missing };

    AppProfileView(std::string appID, AppsState& apps, PowerState& power, std::function<void()> dismiss = {},
                   QWidget* parent = nullptr);

    const std::string& appID() const { return appID_; }
    void setDismiss(std::function<void()> dismiss) { dismiss_ = std::move(dismiss); }
    Shown shown() const;
    std::optional<InstalledApp> app() const;
    const AppFootprint* footprint() const;
    std::optional<InstalledApp> shownApp() const;
    bool stillResolving() const;
    std::map<std::string, std::int64_t> removableSizes() const;

    const std::set<std::string>& selected() const { return selected_; }
    void setSelected(std::set<std::string> selected);
    void toggleSelectAll();
    void removeSelected();
    std::string fileQuery() const { return fileQuery_; }
    void setFileQuery(const std::string& query);
    void setOutOfReachDomains(std::set<std::string> domains);

    // The receipt's sentence for the app after a removal.
    QString receiptText() const;

    StatStrip* facts() const;
    FootprintBreakdownList* fileList() const;
    QWidget* waitingRow() const;
    QWidget* outOfReachSection() const;
    KitText* outOfReachNote() const;
    QWidget* updateBanner() const;
    QWidget* removalBar() const;
    CapsuleTextButton* selectAllButton() const;
    KitText* tallyText() const;
    HoldToConfirmButton* removeButton() const;
    // Opens the uninstall review of the app (not offered for this app itself).
    CapsuleTextButton* uninstallButton() const;
    QLineEdit* searchField() const;
    QWidget* clearSearchButton() const;
    QWidget* body() const;

    static constexpr const char* kMissing = "This app is no longer installed.";

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void rebuildBar();
    void footprintChanged();
    void initSelectionIfNeeded();
    QWidget* profile(const InstalledApp& app);
    QWidget* header(const InstalledApp& app);
    QWidget* updateBannerFor(const AppUpdate& update);
    QWidget* fileSection(const InstalledApp& app);
    QWidget* receipt(const InstalledApp& app);
    void survey();

    std::string appID_;
    AppsState& apps_;
    PowerState& power_;
    std::function<void()> dismiss_;
    std::optional<InstalledApp> captured_;
    bool appeared_ = false;
    std::set<std::string> selected_;
    bool didInitSelection_ = false;
    std::int64_t freedBytes_ = 0;
    std::string fileQuery_;
    std::vector<std::string> blindSpots_;
    std::set<std::string> outOfReachDomains_;
    std::optional<std::size_t> pathCount_;

    ClearScrollArea* scroll_;
    QWidget* barHolder_;
    QTimer* surveyTimer_;
    QPointer<StatStrip> facts_;
    QPointer<FootprintBreakdownList> list_;
    QPointer<QWidget> waiting_;
    QPointer<QWidget> outOfReach_;
    QPointer<KitText> outOfReachNote_;
    QPointer<QWidget> updateBanner_;
    QPointer<QWidget> bar_;
    QPointer<CapsuleTextButton> selectAll_;
    QPointer<KitText> tally_;
    QPointer<HoldToConfirmButton> remove_;
    QPointer<CapsuleTextButton> uninstall_;
    QPointer<QLineEdit> search_;
    QPointer<QWidget> clearSearch_;
};

}  // namespace vantry
