#pragma once

#include "leftovers/LeftoverVocabulary.h"
#include "leftovers/LeftoversWording.h"
#include "ui/Binding.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QHBoxLayout;
class QLabel;

namespace vantry {

class Checkbox;
class KitText;
class RowActionIcons;
class RowMenu;

// What every leftovers row is handed by its page: the disposal, the picked
// ids, the inspected id, the reference time and the page's three actions.
struct LeftoverRowContext {
    DisposalPreference disposal = DisposalPreference::trash;
    // Whether an id is picked, and flipping it (read per row, so no set is copied).
    std::function<bool(const std::string& id)> isPicked;
    std::function<void(const std::string& id)> togglePick;
    Binding<std::optional<std::string>> inspected;
    Date now{};
    std::function<void(const LeftoverItem&)> keep, reveal, dispose;
};

// One finding the user may pick: checkbox, the owner's remembered icon, the
// title and the detail line, the size (or "–" where nothing is promised),
// and on hover the reveal and keep icons and the row menu. A click toggles
// the inspector; the checkbox and Space pick the item.
class LeftoverFindingRow : public QWidget {
    Q_OBJECT
public:
    LeftoverFindingRow(LeftoverItem item, LeftoverRowContext context, QWidget* parent = nullptr);

    const LeftoverItem& item() const { return item_; }
    void refresh();  // after the page's selection or inspection changed
    void toggleSelection();
    bool isPicked() const;
    bool isInspected() const;
    bool isHovering() const { return hovering_; }
    // The texts of the row menu's commands, in order ("" for the divider).
    QStringList menuTitles();

    Checkbox* checkbox() const { return checkbox_; }
    KitText* titleLabel() const { return title_; }
    KitText* detailLabel() const { return detail_; }
    KitText* sizeLabel() const { return size_; }
    RowActionIcons* actionIcons();

signals:
    void changed();  // picked or inspected through this row

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fillMenu(class QMenu& menu);
    void setHovering(bool hovering);
    void makeHoverParts();

    LeftoverItem item_;
    LeftoverRowContext context_;
    bool hovering_ = false;
    Checkbox* checkbox_;
    KitText* title_;
    KitText* detail_;
    KitText* size_;
    RowActionIcons* actions_ = nullptr;
    RowMenu* menu_ = nullptr;
    QHBoxLayout* actionsSlot_ = nullptr;
    QWidget* menuSlot_ = nullptr;
};

// A titled group of findings: the section header with its note, then one
// row per item on a rows card.
class LeftoversGroup : public QWidget {
    Q_OBJECT
public:
    LeftoversGroup(const QString& heading, const QString& note, const std::vector<LeftoverItem>& items,
                   const LeftoverRowContext& context, QWidget* parent = nullptr);
    const std::vector<LeftoverFindingRow*>& rows() const { return rows_; }
    void refresh();

signals:
    void changed();

private:
    std::vector<LeftoverFindingRow*> rows_;
};

// What the grace period keeps of apps Vantry saw leave, always shown: one
// quiet row per item (whose it is, until when it is left alone, its size).
// Offers nothing.
class LeftoversKeptForNow : public QWidget {
    Q_OBJECT
public:
    LeftoversKeptForNow(const std::vector<LeftoverItem>& items, QWidget* parent = nullptr);
    QWidget* rowsCard() const { return card_; }

private:
    QWidget* card_;
};

// "Vantry left <n> more folders alone. …" with "Show them", which unfolds
// one quiet row per item (its name, why it was left, its size). Offers nothing.
class LeftoversReportedLine : public QWidget {
    Q_OBJECT
public:
    LeftoversReportedLine(const std::vector<LeftoverItem>& items, Binding<bool> showing, QWidget* parent = nullptr);
    void toggle();
    bool isShowing() const;
    QWidget* rowsCard() const { return card_; }
    KitText* sentence() const { return sentence_; }

private:
    Binding<bool> showing_;
    KitText* sentence_;
    QWidget* card_;
};

}  // namespace vantry
