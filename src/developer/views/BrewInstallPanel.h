#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

class QVBoxLayout;

namespace vantry {

class ToolsState;
class VantryButton;

// The Homebrew install sheet: a search of formulae and casks (sent 350 ms
// after the last edit, a repeat of the last sent query dropped, at once on
// Return or "Search"), and the results with Install, "installed" or Update.
// Its close button runs `close`.
class BrewInstallPanel : public QWidget {
    Q_OBJECT
public:
    BrewInstallPanel(ToolsState& tools, std::function<void()> close, QWidget* parent = nullptr);
    static constexpr QSize kSize{520, 560};

    QLineEdit* field() const { return field_; }
    VantryButton* searchButton() const { return search_; }
    // What the debounce last sent ("" before any).
    const QString& lastSent() const { return lastSent_; }

private:
    void deliver();
    void runSearch();
    void rebuildResults();

    ToolsState& tools_;
    QLineEdit* field_;
    VantryButton* search_;
    QTimer debounce_;
    QString lastSent_;
    QVBoxLayout* results_;
    QPointer<QWidget> list_;
};

}  // namespace vantry
