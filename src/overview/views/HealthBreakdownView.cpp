/*
 * Builds a column of labels and bars from one HealthScore, once, in the constructor. The score is
 * not kept, so a new score needs a new view. The static helpers turn a band or a number into the
 * words and colours shown, and work without a view. The terms decide the middle part: with none
 * there is a single calm line, otherwise a row for each and then the sum; header and footnote
 * appear in both cases.
 */
#include "overview/views/HealthBreakdownView.h"

#include "ui/views/KitText.h"
#include "ui/views/MeterBar.h"
#include "ui/views/TextScaledBox.h"
#include "ui/views/WrappedText.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>

namespace vantry {

QString HealthBreakdownView::bandName(HealthBand band) {
    switch (band) {
        case HealthBand::excellent: return tr("Excellent");
        case HealthBand::good: return tr("Good");
        case HealthBand::fair: return tr("Fair");
        case HealthBand::poor: return tr("Poor");
    }
    // Reached just for a value outside the enumerators above; the name is then empty.
    return {};
}

Color HealthBreakdownView::bandColor(HealthBand band) {
    switch (band) {
        case HealthBand::excellent:
        case HealthBand::good: return tokens::greenChipInk;
        case HealthBand::fair: return tokens::amber;
        case HealthBand::poor: return tokens::red;
    }
    return tokens::greenChipInk;
}

// A penalty of 7.4 shows as 7 and one of 7.5 as 8. This rounding is for the text; the bars take
// the penalty as it is.
long long HealthBreakdownView::shownPoints(double penalty) { return std::llround(penalty); }

// Worked back from the score, not summed from the rows: 82 gives "100 − 18 = 82". Rounded rows can
// add up differently, as two penalties of 2.5 both show as 3 and look like 6 though they come to
// 5.
QString HealthBreakdownView::totalLine(int value) {
    return tr("100 \u2212 %1 = %2").arg(100 - value).arg(value);
}

HealthBreakdownView::HealthBreakdownView(const HealthScore& health, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("healthBreakdown"));
    TextScaledBox::fixWidth(this, kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(12);
    const Color band = bandColor(health.band);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    auto* label = new KitText(tr("HEALTH"), styleFont(TextStyle::caption, FontWeight::bold), band, this);
    label->setObjectName(QStringLiteral("healthLabel"));
    label->setTracking(0.5);
    header->addWidget(label, 0, Qt::AlignBottom);
    header->addStretch(1);
    auto* score = new KitText(QString::number(health.value),
                              styleFont(TextStyle::title3, FontWeight::bold).monospacedDigits(), tokens::inkLabel, this);
    score->setObjectName(QStringLiteral("healthScore"));
    header->addWidget(score, 0, Qt::AlignBottom);
    auto* outOf = new KitText(tr("/ 100 \u00b7 %1").arg(bandName(health.band)),
                              styleFont(TextStyle::callout, FontWeight::medium), tokens::inkMuted, this);
    outOf->setObjectName(QStringLiteral("healthBand"));
    header->addWidget(outOf, 0, Qt::AlignBottom);
    column->addLayout(header);

    if (health.breakdown.empty()) {
        auto* calm = new KitText(tr("All clear \u2014 no significant stressors right now."), styleFont(TextStyle::callout),
                                 tokens::inkMuted, this);
        calm->setObjectName(QStringLiteral("healthAllClear"));
        growsWithLines(calm);
        column->addWidget(calm);
    } else {
        auto* terms = new QVBoxLayout;
        terms->setSpacing(8);
        int index = 0;
        for (const HealthTerm& term : health.breakdown) {
            auto* entry = new QVBoxLayout;
            entry->setSpacing(3);
            auto* row = new QHBoxLayout;
            row->setSpacing(8);
            // tr wants a null-terminated string, so the title is copied into a std::string; that
            // temporary lives until the whole expression ends, after tr has read it.
            row->addWidget(new KitText(tr(std::string(healthPenaltyTitle(term.cause)).c_str()),
                                       styleFont(TextStyle::callout, FontWeight::medium), tokens::inkLabel, this));
            if (term.measured) {
                auto* measured = new KitText(QString::fromStdString(*term.measured),
                                             FontSpec{pixelSize(TextStyle::subheadline), FontWeight::regular,
                                                      FontDesign::monospaced},
                                             tokens::inkMuted, this);
                row->addWidget(measured);
            }
            // The stretch takes the room left over and pushes the points to the trailing edge; the
            // fixed 6 keeps a gap when no room is left.
            row->addStretch(1);
            row->addSpacing(6);
            const int weight = healthPenaltyWeight(term.cause);
            auto* points = new KitText(tr("\u2212%1 of %2").arg(shownPoints(term.penalty)).arg(weight),
                                       FontSpec{pixelSize(TextStyle::subheadline), FontWeight::semibold,
                                                FontDesign::monospaced},
                                       tokens::inkMuted, this);
            // The index ties a row's widgets together by name, termPoints0 with termBar0, in the
            // order of the breakdown.
            points->setObjectName(QStringLiteral("termPoints%1").arg(index));
            row->addWidget(points);
            entry->addLayout(row);
            // The bar shows the share of the weight used: a penalty of 7.6 out of 20 fills 0.38,
            // next to a text of "−8 of 20". A weight of zero gives an empty bar instead of a
            // division by zero.
            auto* bar = new MeterBar(weight > 0 ? term.penalty / weight : 0, band, tokens::surfaceFill, 5,
                                     std::nullopt, this);
            bar->setObjectName(QStringLiteral("termBar%1").arg(index));
            entry->addWidget(bar);
            terms->addLayout(entry);
            ++index;
        }
        column->addLayout(terms);
        auto* rule = new QFrame(this);
        rule->setFrameShape(QFrame::HLine);
        rule->setObjectName(QStringLiteral("healthDivider"));
        column->addWidget(rule);
        auto* total = new KitText(totalLine(health.value),
                                  FontSpec{pixelSize(TextStyle::subheadline), FontWeight::semibold, FontDesign::monospaced},
                                  tokens::inkMuted, this);
        total->setObjectName(QStringLiteral("healthTotal"));
        column->addWidget(total);
    }

    auto* footnote = new KitText(
        tr("Only measured signals count \u2014 unread sensors (e.g. no thermal sensor) add nothing."),
        styleFont(TextStyle::caption), tokens::inkMuted, this);
    footnote->setObjectName(QStringLiteral("healthFootnote"));
    growsWithLines(footnote);
    column->addWidget(footnote);
}

}  // namespace vantry
