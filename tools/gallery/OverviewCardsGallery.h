#pragma once

#include "model/BentoWidget.h"
#include "overview/WidgetCardLook.h"
#include "ui/WidgetArtworkRef.h"

#include <QWidget>

#include <vector>

class QVBoxLayout;

namespace vantry {

class WidgetCard;
class WidgetPart;

// Overview cards, frame and pieces: the card's states (waiting, unavailable,
// built, needs you, arranged), its glow in each tone, the parts a body is
// made of, the action band at rest, held, just committed, running and as a
// click, and the skeleton of every archetype, on paper and on ink.
class OverviewCardsGallery : public QWidget {
    Q_OBJECT
public:
    explicit OverviewCardsGallery(QWidget* parent = nullptr);

    static QStringList sectionTitles();

private:
    QVBoxLayout* section(const QString& title);
    void addStates();
    void addTones();
    void addParts();
    void addActionBand();
    void addSkeletons();

    QVBoxLayout* column_;
};

// The instruments inside cards of each size, on paper and on ink: dial, arc
// and device rings, trace, month grid, segmented bar (also with a segment
// pointed at), gauge, rail, level with its scale, edge strip, list rows and
// rank rows.
class OverviewInstrumentsGallery : public QWidget {
    Q_OBJECT
public:
    explicit OverviewInstrumentsGallery(QWidget* parent = nullptr);

    static QStringList sectionTitles();

private:
    QVBoxLayout* section(const QString& title);

    QVBoxLayout* column_;
};

// The gallery's way of putting a card together: a card of a size on the
// board's 210 lattice, in a look, around a content widget.
namespace OverviewGallery {

inline constexpr double kUnit = 210;
inline constexpr double kGap = 20;

QSize cardSize(WidgetSize size);
WidgetCard* card(BentoWidget widget, WidgetSize size, const WidgetCardLook& look, QWidget* content);

// A plain content widget that stacks parts 20 inside the card: `top` from
// the top, `bottom` pushed to the bottom; a part marked to bleed runs from
// the card's left edge to its right edge and sits on its bottom edge.
struct Stacked {
    WidgetPart* part;
    double before = 0;
    bool bleeds = false;
    bool centred = false;
};
QWidget* stack(std::vector<Stacked> top, std::vector<Stacked> bottom = {});

// Applications installed here, by their desktop entries.
std::vector<WidgetArtworkRef> installedApps();

// A document of the gallery computer's user, known by its name alone: no
// such file is there, so its picture is its kind's.
WidgetArtworkRef sampleFile(const char* name);

}  // namespace OverviewGallery

}  // namespace vantry
