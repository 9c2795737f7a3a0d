#pragma once

#include "model/InstalledApp.h"
#include "ui/ViewEnvironment.h"
#include "ui/views/AccessibleControl.h"

#include <QWidget>

#include <optional>
#include <string>

namespace vantry {

class CollectionTile;
class KitText;
class MiniChip;
class SymbolGlyph;

// The facts both app cells show.
namespace AppCellText {
// The one byte rule over appBytes + assocBytes; for an app whose size
// another holds, "counted with <that app>".
QString footprint(const InstalledApp& app);
// The developer, else the version.
QString byline(const InstalledApp& app);
// "<verb>…"; words that end in "…" already as they are.
QString busy(const std::string& verb);
inline constexpr const char* kHomebrewHelp = "Installed with Homebrew. Removing it runs `brew uninstall`.";
inline constexpr const char* kLockHelp = "Can't be removed";
}  // namespace AppCellText

// The check circle at the start of a list row in selection mode:
// "checkmark.circle.fill" in "brand-2" when selected, else "circle" in
// "ink-muted". Hidden from assistive technology (the row is selected).
class SelectionMark : public QWidget {
    Q_OBJECT
public:
    explicit SelectionMark(bool isSelected, QWidget* parent = nullptr);
    bool isSelected() const { return selected_; }
    std::string symbol() const;
    QSize sizeHint() const override { return {20, 20}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool selected_;
};

// The 20-pixel round badge on a grid tile's corner in selection mode: a
// "surface-card" ring around "brand-2" with a white check when selected,
// "surface-fill" with a hairline when not; a soft shadow. Hidden from
// assistive technology.
class SelectionBadge : public QWidget {
    Q_OBJECT
public:
    explicit SelectionBadge(bool isSelected, QWidget* parent = nullptr);
    bool isSelected() const { return selected_; }
    QSize sizeHint() const override { return {24, 24}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool selected_;
};

// One installed app as a list row: the selection mark in selection mode,
// the 40-pixel icon, the name with the "broken" and "homebrew" chips (and a
// lock for this app itself), the byline, and at the end the footprint over
// the last use, or the busy verb with a spinner. Read as one element,
// "<name>, <byline>, <footprint>", selected when selecting and selected.
class AppListRow : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    AppListRow(const InstalledApp& app, bool isSelecting, bool isSelected, std::optional<std::string> busyVerb,
               QWidget* parent = nullptr);

    SelectionMark* mark() const { return mark_; }
    MiniChip* brokenChip() const { return broken_; }
    MiniChip* homebrewChip() const { return homebrew_; }
    SymbolGlyph* lock() const { return lock_; }
    KitText* bylineText() const { return byline_; }
    KitText* sizeText() const { return size_; }      // none while busy
    KitText* lastUsedText() const { return used_; }  // none while busy
    KitText* busyText() const { return busy_; }      // none unless busy

    QAccessible::Role accessibleRole() const override { return QAccessible::ListItem; }
    QString accessibleLabel() const override { return label_; }
    QAccessible::State accessibleState(QAccessible::State state) const override;

private:
    QString label_;
    bool selectedForAccess_ = false;
    SelectionMark* mark_ = nullptr;
    MiniChip* broken_ = nullptr;
    MiniChip* homebrew_ = nullptr;
    SymbolGlyph* lock_ = nullptr;
    KitText* byline_ = nullptr;
    KitText* size_ = nullptr;
    KitText* used_ = nullptr;
    KitText* busy_ = nullptr;
};

// One installed app as a grid tile: the kit's tile with the icon and name,
// lifting on hover outside selection mode, the help "<name> · <footprint>",
// the selection badge in selection mode, and a footer of the footprint (or
// the busy verb) with at most one chip, "broken" before "homebrew".
namespace AppGridCell {
CollectionTile* make(const InstalledApp& app, bool isSelecting, bool isSelected, std::optional<std::string> busyVerb);
// The height of that tile at a column's width, told without building it
// (the footprint wraps, so tiles are unlike).
int height(const InstalledApp& app, const std::optional<std::string>& busyVerb, int width,
           const ViewEnvironment& environment);
}

}  // namespace vantry
