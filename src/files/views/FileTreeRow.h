#pragma once

#include "ui/views/AccessibleControl.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace vantry {

class Checkbox;
class FileTreeGutter;
class KitText;
class RowActionButton;
class SymbolGlyph;
class TrailingMetrics;

// One file or folder in a short tree of items the user ticks for removal
// (an app and what belongs to it). One line 44 high, padded 16 at each end,
// its parts 12 apart: the checkbox (labelled with the path, "brand-2" when
// ticked, a padlock with `lockedHelp` when not `enabled`), the symbol
// (subheadline, "ink-muted", 16 wide), the title (callout medium, label
// colour) with " · detail" (caption, "ink-body") and under it the path with
// the home as "~" (monospaced caption, "ink-muted", its middle cut), then
// the badge on an amber capsule, Show in Files and Copy Path (shown and
// clickable only while the pointer is over the row, eased over 0.12 s, at
// once under Reduce Motion), and the size with a leaf chevron. A click
// anywhere ticks or unticks it through `toggle` when `enabled`; the context
// menu and two accessibility actions offer the same two commands. The row
// keeps no selection: its owner passes the state in and gets the actions.
class FileTreeRow : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    struct Item {
        std::string title;
        std::optional<std::string> detail;
        std::string path;
        std::string symbol;
        std::int64_t sizeBytes = 0;
        bool selected = false;
        bool enabled = true;
        std::optional<QString> lockedHelp;
        std::optional<QString> badge;
    };
    struct Actions {
        std::function<void()> toggle;
        std::function<void(const std::string&)> reveal;
        std::function<void(const std::string&)> copyText;
    };

    FileTreeRow(Item item, Actions actions, QWidget* parent = nullptr);

    const Item& item() const { return item_; }
    bool isHovering() const { return hovering_; }
    // The path with the home folder as "~", as shown and copied.
    QString shownPath() const;

    // The branch lines of a row at `depth` (owners pass 1 or 2), laid over
    // the row's indent of depth x 24.
    static FileTreeGutter* gutter(int depth, bool continues, bool last, QWidget* parent = nullptr);

    Checkbox* checkbox() const { return checkbox_; }
    SymbolGlyph* symbolGlyph() const { return symbol_; }
    KitText* titleText() const { return title_; }
    KitText* detailText() const { return detail_; }
    KitText* dotText() const { return dot_; }
    KitText* pathText() const { return path_; }
    QWidget* badge() const { return badge_; }
    RowActionButton* revealButton() const { return revealButton_; }
    RowActionButton* copyButton() const { return copyButton_; }
    QWidget* hoverButtons() const { return hoverButtons_; }
    TrailingMetrics* metrics() const { return metrics_; }
    // The hover buttons' opacity now.
    double hoverButtonsOpacity() const;

    static constexpr int kHeight = 44;
    static constexpr int kPaddingX = 16;
    static constexpr int kSpacing = 12;

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QString accessibleLabel() const override;
    QString accessibleValue() const override;
    QStringList accessibleActionNames() const override;
    void doAccessibleAction(const QString& action) override;

protected:
    bool event(QEvent* event) override;

private:
    void setHovering(bool hovering);
    void reveal();
    void copyPath();

    Item item_;
    Actions actions_;
    bool hovering_ = false;
    Checkbox* checkbox_;
    SymbolGlyph* symbol_;
    KitText* title_;
    KitText* dot_ = nullptr;
    KitText* detail_ = nullptr;
    KitText* path_;
    QWidget* badge_ = nullptr;
    QWidget* hoverButtons_;
    RowActionButton* revealButton_;
    RowActionButton* copyButton_;
    TrailingMetrics* metrics_;
};

}  // namespace vantry
