#pragma once

#include "disk/DiskFileListActions.h"
#include "disk/DiskFileRow.h"
#include "ui/Color.h"

#include <QFrame>
#include <QIcon>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

class QMenu;
class QPainter;
class QStyleOptionViewItem;

namespace vantry {

struct ViewEnvironment;

// The small pieces every disk file list draws its rows from.
struct DiskRowCells {
    // The row's icon: the type icon by name, the owning app's (the folder
    // icon when no app has that id), or the folder icon.
    static QIcon artwork(const DiskFileRow::Artwork& artwork);
    // Paints the row's icon in `box`: a one-colour drawing (the folder, most
    // type icons) takes the row's ink, so it reads on either scheme's ground
    // and on the selection; a full-colour one is drawn as it is.
    static void paintArtwork(QPainter& painter, const QRect& box, const DiskFileRow::Artwork& artwork,
                             const QStyleOptionViewItem& option, const ViewEnvironment& environment);

    // A row text's ink: its own colour at rest; on a selected row the
    // selection's text colour of the colour group its ground was drawn in,
    // the quieter texts too (the selection's ground leaves no room for a
    // fainter ink to read).
    static QColor ink(const Color& base, const QStyleOptionViewItem& option,
                      const ViewEnvironment& environment);

    // The reason of a row: amber when it needs the user, else muted.
    static Color reasonColor(bool needsYou);

    // Paints the reason (ended with "…" when cut) and, with an explanation,
    // the "why" mark after it; answers the mark's rectangle (empty without).
    // `spare` is the room the table's other columns leave empty (a cut
    // beside it is a fault of the table's layout, recorded as one).
    static QRect paintReason(QPainter& painter, const QRect& box, const std::string& reason, bool hasExplanation,
                             const QColor& ink, const QWidget* where, int spare = 0);
    // The width the reason's cell needs to show it whole, the mark included.
    static int reasonWidth(std::string_view reason, bool hasExplanation);

    // Paints a row's name (cut in the middle) and, under it when given, its
    // folder in the small monospaced font (cut at the head, so the end of
    // the path stays), both centred in `box`; `spare` as for the reason.
    static void paintNameLines(QPainter& painter, const QRect& box, const std::string& name,
                               const std::optional<std::string>& subtitle, const QFont& nameFont,
                               const QStyleOptionViewItem& option, const ViewEnvironment& environment,
                               int spare = 0);

    static constexpr int kWhySize = 13;
};

// The explanation of a reason, opened from its "why" mark: the reason in
// bold over its explanation, 280 wide, standing above the mark.
class DiskReasonPopover : public QFrame {
    Q_OBJECT
public:
    DiskReasonPopover(const std::string& reason, const std::string& explanation, QWidget* parent = nullptr);

    // Opens over `anchor` (in `owner`'s coordinates); closes on a click outside.
    static DiskReasonPopover* open(QWidget* owner, const QRect& anchor, const std::string& reason,
                                   const std::string& explanation);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The entries of a row menu for the rows a click acts on: Quick Look (with
// the count for two or more), Show in Files and Ask for a single row when
// the host gives them, then Keep after a divider when it gives that. No
// rows, no entries. `rowFor` finds the row of a path (null when it has none).
void fillDiskRowMenu(QMenu& menu, const std::set<std::string>& items,
                     const std::function<const DiskFileRow*(const std::string&)>& rowFor,
                     const DiskFileListActions& actions,
                     const std::function<void(const std::set<std::string>&)>& preview);

}  // namespace vantry
