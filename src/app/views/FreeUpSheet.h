#pragma once

#include "ui/views/CardSurface.h"

#include <QPointer>

namespace vantry {

struct AppServices;
class VantryModel;

// The free-up screens over the main window, for a run started while no
// popover shows (no tray, or the popover closed): the freeing ring, then the
// outcome, as wide as the popover shows them. It follows the model's phase
// and asks to be placed again when its screen changes.
class FreeUpSheet : public CardSurface {
    Q_OBJECT
public:
    // `services` (none: Relaunch only returns) outlive the sheet.
    FreeUpSheet(VantryModel& model, const AppServices* services, QWidget* parent = nullptr);

    QWidget* face() const { return face_; }

signals:
    void faceChanged();

private:
    void showFace();

    VantryModel& model_;
    const AppServices* services_;
    QPointer<QWidget> face_;
};

}  // namespace vantry
