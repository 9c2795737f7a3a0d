#pragma once

#include "files/FileCandidate.h"
#include "ui/views/VantryButton.h"

#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QGridLayout;
class QHBoxLayout;
class QScrollArea;
class QStackedLayout;

namespace vantry {

class KitText;

// One picked file: its thumbnail (rounded, ringed in "brand-2" when it is
// the file the walk stands on) over its name cut in the middle. Grows a
// little under the pointer (not under Reduce Motion); a click calls
// `onSelect`. Read as "<name>, <size>", hint "Go back to this file".
class DiskQuickLookTile : public VantryButton {
    Q_OBJECT
public:
    DiskQuickLookTile(FileCandidate file, int size, int width, std::function<void()> onSelect,
                      QWidget* parent = nullptr);
    const FileCandidate& file() const { return file_; }
    void setCurrent(bool current);
    bool isCurrent() const { return current_; }

protected:
    bool event(QEvent* event) override;

private:
    FileCandidate file_;
    bool current_ = false;
    QWidget* ring_;
    KitText* name_;
    QWidget* face_;
};

// The strip along the foot of the walk: the picked files as 64-point tiles
// in a row that fades at its ends and stays where the user scrolled it,
// then a round button that opens or closes the whole selection. With
// nothing picked: the "↓" key cap and what it does. Read as "Selection"
// with the summary as its value.
class DiskQuickLookTray : public QWidget {
    Q_OBJECT
public:
    DiskQuickLookTray(std::function<void(const std::string&)> onJump, std::function<void()> onToggle,
                      QWidget* parent = nullptr);
    void setFiles(const std::vector<FileCandidate>& files, const std::optional<std::string>& currentPath,
                  bool expanded);

    const std::vector<DiskQuickLookTile*>& tiles() const { return tiles_; }
    VantryButton* toggleButton() const { return toggle_; }
    QWidget* emptyFace() const { return empty_; }
    QString summary() const { return summary_; }

    static constexpr int kHeight = 110;

private:
    std::function<void(const std::string&)> onJump_;
    QWidget* empty_;
    QWidget* filled_;
    QScrollArea* scroll_;
    QHBoxLayout* row_;
    VantryButton* toggle_;
    bool expanded_ = false;
    std::vector<DiskQuickLookTile*> tiles_;
    QString summary_;
};

// The whole selection over the stage: "Selection", "<n> files · <size>"
// and Done (esc), over a grid of 104-point tiles. A tile click jumps and
// leaves the panel open; Done calls `onClose`.
class DiskQuickLookSelectionPanel : public QWidget {
    Q_OBJECT
public:
    DiskQuickLookSelectionPanel(std::function<void(const std::string&)> onJump, std::function<void()> onClose,
                                QWidget* parent = nullptr);
    void setFiles(const std::vector<FileCandidate>& files, const std::optional<std::string>& currentPath);

    const std::vector<DiskQuickLookTile*>& tiles() const { return tiles_; }
    VantryButton* doneButton() const { return done_; }
    KitText* subtitle() const { return subtitle_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeTiles();

    std::function<void(const std::string&)> onJump_;
    KitText* subtitle_;
    VantryButton* done_;
    QScrollArea* scroll_;
    QWidget* grid_;
    std::vector<DiskQuickLookTile*> tiles_;
};

}  // namespace vantry
