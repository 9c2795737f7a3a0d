#pragma once

#include "ai/views/DesktopFleetView.h"

#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace vantry {

class AIResidueView;
class AIUsageHeader;
class VantryButton;

// What the AI page is built over: the fleet page's context (states, home,
// user) and how the transcripts sheet is opened.
struct AIPageContext {
    FleetPageContext fleet;
    std::function<void()> browseTranscripts;
};

// The main window's AI page: the usage header over a Live / Footprint
// switch, and under it the running agents or what AI tools keep on disk.
// Opens on Live; each time it comes on screen it asks the AI service of the
// environment for the residue (none: nothing starts).
class AISectionView : public QWidget {
    Q_OBJECT
public:
    enum class Lens { live, footprint };

    explicit AISectionView(AIPageContext context, QWidget* parent = nullptr);

    Lens lens() const { return lens_; }
    void setLens(Lens lens);
    AIUsageHeader* header() const { return header_; }
    VantryButton* lensButton(Lens lens) const { return lens == Lens::live ? live_ : footprint_; }
    // The lower panel now: the fleet page or the residue view.
    QWidget* panel() const { return panel_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refreshSwitch();

    AIPageContext context_;
    Lens lens_ = Lens::live;
    AIUsageHeader* header_;
    VantryButton* live_;
    VantryButton* footprint_;
    QVBoxLayout* column_;
    QWidget* panel_ = nullptr;
};

}  // namespace vantry
