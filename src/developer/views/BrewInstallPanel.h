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
// A search that ended with no result says so for its query; without
// Homebrew on this computer the sheet says it is not installed, and neither
// the field nor "Search" takes anything.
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
    void asked(const QString& query);
    void rebuildResults();
    // The note in place of results: absent Homebrew, a running search, a
    // search that found nothing, or what to type.
    QString note() const;

    ToolsState& tools_;
    CaskIcon caskIcon_;
    QLineEdit* field_;
    Spinner* searching_;
    VantryButton* search_;
    QTimer debounce_;
    QString lastSent_;
    // The query of the search asked last (trimmed), and whether it has run.
    QString askedFor_;
    bool askedRan_ = false;
    QVBoxLayout* results_;
    QPointer<QWidget> list_;
};

}  // namespace vantry
