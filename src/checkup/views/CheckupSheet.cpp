#include "checkup/views/CheckupSheet.h"

#include "checkup/CheckupPageWording.h"
#include "checkup/views/CheckupArtwork.h"
#include "checkup/views/CheckupViewSupport.h"
#include "ui/DesignTokens.h"
#include "ui/views/DetailSheetActions.h"
#include "ui/views/DetailSheetSlots.h"
#include "ui/views/KitText.h"

#include <QVBoxLayout>

namespace vantry {

namespace {

// A sentence of the sheet: 15, "ink-body", wrapping.
KitText* sentence(const std::string& text) {
    auto* made = new KitText(QObject::tr(text.c_str()), tokens::text15, tokens::inkBody);
    made->setWraps(true);
    return made;
}

}  // namespace

CheckupSheet::CheckupSheet(const CheckResult& result, const CheckupActions& actions, QWidget* parent)
    : QWidget(parent), result_(result) {
    const Severity severity = result.verdict.severity;

    auto* headline = new QWidget;
    auto* headlineColumn = new QVBoxLayout(headline);
    headlineColumn->setContentsMargins(0, 0, 0, 0);
    headlineColumn->setSpacing(10);
    headlineColumn->addWidget(new DetailSheetHero(checkupTitle(result), std::nullopt));
    status_ = new DetailSheetStatus(qtext(result.reading.value), result.chipTier(), qtext(result.reading.detail));
    headlineColumn->addWidget(status_);
    header_ = new DetailSheetHeader(qtext(checkCategoryTitle(result.category)), new CheckupArtwork(result, 40), headline);

    // What the finding is about, by name: a count alone gives nothing to look up.
    if (!result.reading.subjects.empty()) {
        auto* list = new QWidget;
        auto* lines = new QVBoxLayout(list);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(4);
        for (const auto& subject : result.reading.subjects) {
            auto* line = new KitText(qtext(subject), tokens::text15, tokens::inkBody);
            line->setWraps(true);
            lines->addWidget(line);
        }
        subjects_ = new DetailSheetSection(tr("What it found"), list);
    }
    why_ = new DetailSheetSection(tr("Why it matters"), sentence(CheckupPageWording::whyItMatters(severity)));

    const ActionVerb& verb = result.verdict.action;
    const auto label = actions.label(verb);
    const auto outcome = label ? actions.outcome(verb) : std::nullopt;
    QWidget* remedy = nullptr;
    if (label && outcome) {
        action_ = new DetailSheetAction(*label, *outcome, std::nullopt, verb.kind() == ActionVerb::Kind::act,
                                        [actions, verb] { actions.perform(verb); });
        remedy = action_;
    } else {
        remedyText_ = sentence(CheckupPageWording::nothingToDo(severity));
        remedy = remedyText_;
    }
    remedy_ = new DetailSheetSection(tr("What you can do"), remedy);
    how_ = new DetailSheetSection(tr("How we know"), sentence(CheckupPageWording::howWeKnow(result.verdict.evidence)));
    provenance_ = new DetailSheetProvenance(qtext(CheckupPageWording::provenance(result)));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header_);
    if (subjects_) column->addWidget(subjects_);
    column->addWidget(why_);
    column->addWidget(remedy_);
    column->addWidget(how_);
    column->addWidget(provenance_);
    column->addStretch(1);
}

}  // namespace vantry
