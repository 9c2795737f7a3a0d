#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QIcon>
#include <QWidget>

#include <functional>
#include <string>

class QVBoxLayout;

namespace vantry {

class Spinner;
class ToolsState;
class VantryButton;

// The Homebrew install sheet: a search of formulae and casks (sent 350 ms
// after the last edit, a repeat of the last sent query dropped, at once on
// Return or "Search"), and the results with Install, "installed" or Update.
// Its close button runs `close`; a cask's icon is `caskIcon` of its name.
class BrewInstallPanel : public QWidget {
    Q_OBJECT
public:
    using CaskIcon = std::function<QIcon(const std::string&)>;
    BrewInstallPanel(ToolsState& tools, std::function<void()> close, CaskIcon caskIcon, QWidget* parent = nullptr);
    static constexpr QSize kSize{520, 560};

    QLineEdit* field() const { return field_; }
    VantryButton* searchButton() const { return search_; }
    // Shown in the search capsule while a search runs.
    Spinner* searchingSpinner() const { return searching_; }
    // What the debounce last sent ("" before any).
    const QString& lastSent() const { return lastSent_; }
    // An edit whose search is still held back.
    bool searchPending() const { return debounce_.isActive(); }

private:
    void deliver();
    void runSearch();
    void rebuildResults();

    ToolsState& tools_;
    CaskIcon caskIcon_;
    QLineEdit* field_;
    Spinner* searching_;
    VantryButton* search_;
    QTimer debounce_;
    QString lastSent_;
    QVBoxLayout* results_;
    QPointer<QWidget> list_;
};

}  // namespace vantry
