#pragma once

#include "overview/WidgetPayloads.h"
#include "overview/views/WidgetBody.h"

#include <functional>

namespace vantry {

class WidgetArtwork;
class WidgetArtworkStack;
class WidgetBigNumber;
class WidgetHeadline;
class WidgetProposalAction;
class WidgetStateLine;
class WidgetText;

// A card that proposes one thing to do: the state line and headline at the
// top; the figure at stake, its caption, the pictures of what it concerns and
// the action band (held or clicked to run `action`) at the bottom; and one
// large picture bleeding off the top-right corner behind it all. Read as the
// headline (else the subject's label); the band is read inside it.
class ProposalBody : public WidgetBody {
    Q_OBJECT
public:
    ProposalBody(ProposalContent content, std::function<void()> action, QWidget* parent = nullptr);

    void setContent(ProposalContent content);

    WidgetStateLine* stateLine() const { return stateLine_; }
    WidgetHeadline* headline() const { return headline_; }
    WidgetBigNumber* figure() const { return figure_; }
    WidgetText* caption() const { return caption_; }
    WidgetArtworkStack* evidence() const { return evidence_; }
    WidgetArtwork* bleedArtwork() const { return bleed_; }
    WidgetProposalAction* band() const { return band_; }

protected:
    void layOut() override;

private:
    void rebuild();

    ProposalContent content_;
    std::function<void()> action_;
    WidgetArtwork* bleed_ = nullptr;
    WidgetStateLine* stateLine_ = nullptr;
    WidgetHeadline* headline_ = nullptr;
    WidgetBigNumber* figure_ = nullptr;
    WidgetText* caption_ = nullptr;
    WidgetArtworkStack* evidence_ = nullptr;
    WidgetProposalAction* band_ = nullptr;  // kept, so a hold survives new content
};

}  // namespace vantry
