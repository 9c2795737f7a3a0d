#include "tweaks/views/ScreenshotVerdictView.h"

#include "tweaks/ScreenshotWording.h"
#include "ui/DesignTokens.h"
#include "ui/TextStyle.h"
#include "ui/views/Hairline.h"
#include "ui/views/KitText.h"
#include "ui/views/OutlineButton.h"
#include "ui/views/Spinner.h"
#include "ui/views/SymbolGlyph.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vantry {

namespace SW = ScreenshotWording;

namespace {
QString text(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

ScreenshotVerdictView::ScreenshotVerdictView(State state, std::function<void()> onCheck, std::function<void()> onFix,
                                             QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(12);
    auto muted = [&](const QString& line, TextStyle style = TextStyle::callout, bool wraps = true) {
        auto* label = new KitText(line, styleFont(style), tokens::inkMuted);
        label->setWraps(wraps);
        texts_.push_back(label);
        return label;
    };

    const bool found = !state.findings.empty();
    const bool measured = state.probe && state.probe->isMeasured();
    std::string symbol = "questionmark.circle";
    Color tint = tokens::inkMuted;
    std::string titleText = SW::noProblemsTitle;
    if (found) {
        symbol = "exclamationmark.triangle.fill";
        tint = tokens::amberText;
        titleText = SW::attentionTitle;
    } else if (measured) {
        symbol = "checkmark.circle.fill";
        tint = tokens::teal2;
        titleText = SW::healthyTitle;
    }
    title_ = text(titleText);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(new SymbolGlyph(symbol, 15, tint), 0, Qt::AlignTop);
    // A widget, not a bare layout, so the wrapped lines get their height.
    auto* textHolder = new QWidget;
    auto* texts = new QVBoxLayout(textHolder);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(4);
    texts->addWidget(new KitText(title_, styleFont(TextStyle::headline), tokens::inkLabel));
    if (found) {
        for (const auto& finding : state.findings) texts->addWidget(muted(text(finding.evidence)));
    } else if (measured) {
        texts->addWidget(muted(text(SW::healthySentence(*state.probe->milliseconds))));
    } else {
        texts->addWidget(muted(text(state.probe ? SW::unmeasuredAfterFailure : SW::notMeasuredYet)));
    }
    header->addWidget(textHolder, 1);

    // A failed measurement is not offered again from here.
    const bool offersFix = found && state.canFix;
    const bool offersCheck = !found && !state.probe;
    if ((offersFix && state.fixing) || (offersCheck && state.measuring)) {
        spinner_ = new Spinner(Spinner::Size::small);
        header->addWidget(spinner_, 0, Qt::AlignTop);
    } else if (offersFix) {
        action_ = new OutlineButton(text(SW::fixThis), tokens::accentText, std::move(onFix));
    } else if (offersCheck) {
        action_ = new OutlineButton(text(SW::checkWriteSpeed), tokens::inkLabel, std::move(onCheck));
    }
    if (action_) header->addWidget(action_, 0, Qt::AlignTop);
    column->addLayout(header);

    if (state.steps.empty()) return;
    column->addWidget(new Hairline);
    for (const auto& step : state.steps) {
        auto* rowHolder = new QWidget;
        auto* row = new QHBoxLayout(rowHolder);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        using Case = StepOutcome::Case;
        const auto value = step.outcome.value;
        row->addWidget(new SymbolGlyph(value == Case::succeeded ? "checkmark.circle.fill"
                                       : value == Case::skipped ? "minus.circle"
                                                                : "xmark.circle.fill",
                                       10, value == Case::succeeded ? tokens::teal2
                                           : value == Case::skipped ? tokens::inkMuted
                                                                    : tokens::amberText),
                       0, Qt::AlignTop);
        auto* name = new KitText(text(step.name), styleFont(TextStyle::callout, FontWeight::medium), tokens::inkLabel);
        texts_.push_back(name);
        row->addWidget(name, 0, Qt::AlignTop);
        row->addWidget(muted(text(step.outcome.sentence)), 1);
        column->addWidget(rowHolder);
    }
    if (!state.verification) return;
    column->addWidget(new Hairline);
    auto* times = new QHBoxLayout;
    times->setSpacing(8);
    const std::optional<double> before = measured ? state.probe->milliseconds : std::nullopt;
    times->addWidget(muted(text(SW::beforeText(before)), TextStyle::callout, false));
    times->addWidget(new SymbolGlyph("arrow.right", 10, tokens::inkMuted));
    auto* after = new KitText(text(SW::afterText(state.verification->after.milliseconds)),
                              FontSpec{pixelSize(TextStyle::callout), FontWeight::semibold, FontDesign::monospaced},
                              state.verification->improved ? tokens::teal2 : tokens::amberText);
    texts_.push_back(after);
    times->addWidget(after);
    times->addStretch(1);
    column->addLayout(times);
    if (state.verification->improved) return;
    column->addWidget(muted(text(SW::notImproved), TextStyle::caption));
    for (const auto& suspect : SW::suspects) column->addWidget(muted(text("\u2022 " + suspect), TextStyle::caption));
}

std::vector<QString> ScreenshotVerdictView::lines() const {
    std::vector<QString> out;
    for (const auto* label : texts_) out.push_back(label->text());
    return out;
}

}  // namespace vantry
