#pragma once

#include "browsers/BrowserInventory.h"
#include "ui/Binding.h"
#include "ui/DesignTokens.h"
#include "ui/views/HoverHighlight.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantry {

class BrowserState;
class ClearScrollArea;

// Makes the Full Disk Access banner; the banner's recheck runs `onRecheck`.
using BrowserAccessBanner = std::function<QWidget*(std::function<void()> onRecheck)>;

// One extension's row: icon, name with its state and source chips, version
// and update date, and the site-access chip. The whole row is one hit area
// with a hover wash; while selected a "brand-2" plate at 14 % lies behind it.
// Drawn by hand as one widget, so a list of a thousand rows lays out fast.
class BrowserExtensionRow : public HoverHighlight {
    Q_OBJECT
public:
    explicit BrowserExtensionRow(const InstalledExtension& extension, QWidget* parent = nullptr);
    const std::string& extensionID() const { return id_; }
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    // The chips in drawing order: state, source, then site access.
    QStringList chipTexts() const;
    const QString& detailText() const { return detail_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    struct Chip {
        QString text;
        ColorToken fg;
        ColorToken bg;
    };

signals:
    // A press: with Ctrl the row is toggled, with Shift a range is picked.
    void pressed(Qt::KeyboardModifiers modifiers);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::string id_;
    bool selected_ = false;
    std::optional<std::string> iconPath_;
    std::optional<std::string> folder_;  // the extension's own folder, the icon's owner
    QString name_;
    QString detail_;
    std::vector<Chip> chips_;
    std::optional<Chip> siteChip_;
};

// Every extension the browser scan found, by browser and profile: a section
// per profile (the profile, its browser and account, its count and last use,
// its rows and the note when some could not be read), a section per browser
// whose folder could not be read, and the footnote. With nothing to list:
// the Full Disk Access banner when the scan was refused, else a note naming
// the phase. Reads the browser state; the selection belongs to the page (a
// click picks one row, Ctrl+click toggles, Shift+click takes a range).
class DesktopBrowserExtensionsList : public QWidget {
    Q_OBJECT
public:
    DesktopBrowserExtensionsList(BrowserState& state, Binding<std::set<std::string>> selection,
                                 BrowserAccessBanner accessBanner, QWidget* parent = nullptr);

    // Redraws the highlight from the selection.
    void refreshSelection();
    const std::vector<QPointer<BrowserExtensionRow>>& rows() const { return rows_; }
    bool showsList() const { return showsList_; }
    QWidget* banner() const { return banner_; }

signals:
    // The selection was changed by a click.
    void selectionEdited();

private:
    void rebuild();
    QWidget* buildList();
    QWidget* buildEmpty();
    void press(const std::string& id, Qt::KeyboardModifiers modifiers);
    void rescan();

    BrowserState& state_;
    Binding<std::set<std::string>> selection_;
    BrowserAccessBanner accessBanner_;
    ClearScrollArea* scroll_;
    std::vector<QPointer<BrowserExtensionRow>> rows_;
    QPointer<QWidget> banner_;
    std::string anchor_;
    bool showsList_ = false;
    int builtPhase_ = -1;
};

}  // namespace vantry
