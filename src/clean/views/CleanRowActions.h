#pragma once

#include "clean/CleanFinding.h"

#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <string>

class QMenu;

namespace vantry {

class CleanServicing;
class RowActionIcons;

// What can be done to one finding from its row: look inside, show it in the
// file manager, or take it off the list for good.
enum class CleanRowAction { preview, reveal, never };
inline constexpr std::array kCleanRowActions{CleanRowAction::preview, CleanRowAction::reveal, CleanRowAction::never};

std::string id(CleanRowAction action);
QString title(CleanRowAction action);
std::string symbolName(CleanRowAction action);
QString help(CleanRowAction action);
bool isDestructive(CleanRowAction action);

// The hover icons of a finding row ("Show in Files", then "Never Clean
// This"), shown while the row is hovered, and the row's context menu. Every
// action goes to the clean service; "Never Clean This" asks nothing first,
// and its keep-always call runs in the 0.25 s spring so the row's leaving
// moves (at once under Reduce Motion, read when it is chosen). Without a
// service the actions do nothing.
class CleanRowActions : public QWidget {
    Q_OBJECT
public:
    CleanRowActions(CleanFinding finding, CleanServicing* service, bool isHovering, std::function<void()> preview,
                    QWidget* parent = nullptr);

    void setHovering(bool hovering);
    void setFinding(CleanFinding finding);
    RowActionIcons* icons() const { return icons_; }

    // Runs one action for the finding.
    static void perform(CleanRowAction action, const CleanFinding& finding, CleanServicing* service,
                        const std::function<void()>& preview);
    // Fills `menu` with Preview, Show in Files, a divider and Never Clean This.
    static void menuItems(QMenu& menu, const std::function<void()>& preview, CleanServicing* service,
                          const CleanFinding& finding);

private:
    void rebuild();

    CleanFinding finding_;
    CleanServicing* service_;
    bool hovering_;
    std::function<void()> preview_;
    RowActionIcons* icons_ = nullptr;
};

}  // namespace vantry
