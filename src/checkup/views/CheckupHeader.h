#pragma once

#include "base/Dates.h"
#include "checkup/CheckupPageWording.h"
#include "checkup/views/CheckupViewSupport.h"

#include <QWidget>

class QTimer;

#include <optional>
#include <string>
#include <vector>

namespace vantry {

class CardSurface;
class KitText;

// One stat tile: the value (26, bold, tracking -0.31; "amber-text-2" when it
// is a warning, else the label colour) over its label (13, "ink-body"), at
// the width its place in the row gives it (170 for the first two, 190 after).
// Read as one element: the label, valued with the value.
class CheckupStatTile : public CheckupAccessibleGroup {
    Q_OBJECT
public:
    CheckupStatTile(const CheckupStat& stat, int position, QWidget* parent = nullptr);
    const CheckupStat& stat() const { return stat_; }
    KitText* value() const { return value_; }
    static int widthAt(int position) { return position < 2 ? 170 : 190; }

private:
    CheckupStat stat_;
    KitText* value_;
};

// The head of a report: the headline over the sentence that names how many
// things need the user and which comes first, then a card of stat tiles with
// the read-only lines beside them when the width allows. Everything is
// worked out from the report; the sentence's "Checked …" follows the clock
// while the header is on screen.
class CheckupHeader : public QWidget {
    Q_OBJECT
public:
    CheckupHeader(const CheckupReport& report, int fixableHere, const std::optional<std::string>& freeable,
                  Date now = std::chrono::system_clock::now(), QWidget* parent = nullptr);

    KitText* headline() const { return headline_; }
    KitText* sentence() const { return sentence_; }
    const std::vector<CheckupStatTile*>& tiles() const { return tiles_; }
    // The "Read-only scan" lines; hidden while the card is too narrow for them.
    CheckupAccessibleGroup* readOnlyColumn() const { return readOnly_; }
    // The headline and sentence, read as one element.
    CheckupAccessibleGroup* titleBlock() const { return titleBlock_; }
    CardSurface* statsCard() const { return card_; }

    // Words the sentence for a run seen at `now`.
    void refreshWhen(Date now);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void fitReadOnlyColumn();

    CheckupReport report_;
    QTimer* clock_;
    CheckupAccessibleGroup* titleBlock_ = nullptr;
    KitText* headline_;
    KitText* sentence_;
    CardSurface* card_;
    std::vector<CheckupStatTile*> tiles_;
    CheckupAccessibleGroup* readOnly_;
};

}  // namespace vantry
