#pragma once

#include "leftovers/LeftoversWording.h"
#include "ui/views/FloatingActionBar.h"

#include <functional>

namespace vantry {

class HoldToConfirmButton;
class KitText;
class PillButton;

// The floating bar of a hand-made leftovers selection: how many are picked
// and what they hold, whether removal goes to the Trash or is final, All,
// None, and the press-and-hold that removes the selection.
class LeftoversRemovalBar : public FloatingActionBar {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> all;
        std::function<void()> none;
        std::function<void()> remove;
    };
    LeftoversRemovalBar(const LeftoversWording::RemovalBarWording& wording, DisposalPreference disposal, Actions actions,
                        QWidget* parent = nullptr);

    KitText* headline() const { return headline_; }
    KitText* note() const { return note_; }
    PillButton* allButton() const { return all_; }
    PillButton* noneButton() const { return none_; }
    HoldToConfirmButton* holdButton() const { return hold_; }

private:
    KitText* headline_ = nullptr;
    KitText* note_ = nullptr;
    PillButton* all_ = nullptr;
    PillButton* none_ = nullptr;
    HoldToConfirmButton* hold_ = nullptr;
};

}  // namespace vantry
