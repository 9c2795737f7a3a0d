#include "leftovers/views/LeftoversAnswer.h"

#include "leftovers/LeftoversAnswerFigures.h"
#include "ui/DesignTokens.h"
#include "ui/views/HoldToConfirmButton.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/PrimaryPillButton.h"
#include "ui/views/SymbolGlyph.h"
#include "ui/views/ViewText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace vantry {

namespace {

constexpr ColorToken kWidgetInkDeep = "widget-ink-deep";
constexpr ColorToken kWidgetInkBody = "widget-ink-body";

// The declared readable pair on the dark card: body ink at 0.55 (the quiet
// texts), 0.7 for what stands out.
constexpr double kQuietInk = 0.55;
constexpr double kEmphasisInk = 0.7;

QString colorName(const QWidget* widget, const Color& color) {
    return toQColor(KitEnvironment::of(widget).resolve(color)).name(QColor::HexArgb);
}

}  // namespace

LeftoversAnswerCard::LeftoversAnswerCard(const LeftoverScan& scan, DisposalPreference disposal, bool holdsWholeSet,
                                         std::function<void()> commit, QWidget* parent)
    : QWidget(parent) {
    const auto figures = LeftoversAnswerFigures::of(scan.items);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);

    const auto [sentence, emphasised] = figures.headline().value_or(std::pair<std::string, std::vector<std::string>>{});
    QString html = viewText(sentence).toHtmlEscaped();
    const QString strong = colorName(this, Color(kWidgetInkBody).opacity(kEmphasisInk));
    for (const auto& part : emphasised) {
        const QString escaped = viewText(part).toHtmlEscaped();
        html.replace(html.indexOf(escaped), escaped.size(), QStringLiteral("<span style=\"color:%1\">%2</span>").arg(strong, escaped));
    }
    headline_ = new QLabel(QStringLiteral("<span style=\"color:%1\">%2</span>")
                               .arg(colorName(this, Color(kWidgetInkBody).opacity(kQuietInk)), html));
    headline_->setTextFormat(Qt::RichText);  // built from counts and sizes only, escaped
    headline_->setWordWrap(true);
    QFont font = headline_->font();
    font.setPixelSize(29);
    font.setWeight(QFont::DemiBold);
    headline_->setFont(font);
    headline_->setAccessibleName(viewText(sentence));
    column->addWidget(headline_);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    provenance_ = new KitText(viewText(figures.provenanceSentence().value_or("")), FontSpec{13}, kWidgetInkBody);
    provenance_->setWraps(true);
    auto* grows = new KitText(tr(LeftoversWording::growsWithTime), FontSpec{13}, Color(kWidgetInkBody).opacity(kQuietInk));
    grows->setWraps(true);
    texts->addWidget(provenance_);
    texts->addWidget(grows);
    column->addLayout(texts);

    if (holdsWholeSet) {
        const bool trash = disposal == DisposalPreference::trash;
        commit_ = new HoldToConfirmButton(viewText(figures.commitLabel(disposal)), trash ? "trash" : "trash.slash",
                                          // Light on the always-dark card in both schemes.
                                          kWidgetInkBody, kWidgetInkDeep, PrimaryPillStyle::Size::bar,
                                          std::move(commit));
        commit_->setNamesGesture(true);
        column->addWidget(commit_);
        disposalNote_ = new KitText(trash ? tr("It goes to the Trash, so you can put it back")
                                          : tr("There will be no copy in the Trash"),
                                    FontSpec{13}, Color(kWidgetInkBody).opacity(kQuietInk));
        column->addWidget(disposalNote_);
    }
}

void LeftoversAnswerCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), 30, 30);
    painter.fillPath(card, toQColor(KitEnvironment::of(this).color(kWidgetInkDeep)));
}

LeftoversEmptyState::LeftoversEmptyState(const LeftoverPageState& state, std::function<void()> look, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    const auto heading = LeftoversAnswerWording::emptyHeading(state);
    if (!heading) return;
    auto* block = new QVBoxLayout;
    block->setSpacing(4);
    title_ = new KitText(viewText(heading->first), FontSpec{15, FontWeight::semibold}, tokens::inkLabel);
    title_->setWraps(true);
    block->addWidget(title_);
    if (!heading->second.empty()) {
        body_ = new KitText(viewText(heading->second), FontSpec{13}, tokens::inkBody);
        body_->setWraps(true);
        block->addWidget(body_);
    }
    column->addLayout(block);
    if (std::holds_alternative<LeftoverPageState::NeverLooked>(state.value)) {
        auto* button = new PrimaryPillButton(tr(LeftoversWording::lookAction), PrimaryPillStyle::Size::bar, tokens::brand2,
                                             Color(Rgba::hex(0xFFFFFF)), std::nullopt, false, std::move(look));
        look_ = button;
        column->addWidget(button, 0, Qt::AlignLeft);
    }
    if (const auto* unavailable = std::get_if<LeftoverPageState::Unavailable>(&state.value)) {
        if (const auto line = LeftoversAnswerWording::quietLine(unavailable->named)) {
            auto* row = new QHBoxLayout;
            row->setSpacing(8);
            row->addWidget(new SymbolGlyph("circle.dotted", 13, tokens::inkMuted), 0, Qt::AlignTop);
            quiet_ = new KitText(viewText(*line), FontSpec{13}, tokens::inkMuted);
            quiet_->setWraps(true);
            row->addWidget(quiet_, 1);
            column->addLayout(row);
        }
    }
}

LeftoversIncompleteNote::LeftoversIncompleteNote(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(8);
    row->addWidget(new SymbolGlyph("exclamationmark.circle", 13, tokens::amberText2), 0, Qt::AlignTop);
    auto* text = new KitText(tr(LeftoversWording::incomplete), FontSpec{13}, tokens::inkBody);
    text->setWraps(true);
    row->addWidget(text, 1);
    setAccessibleName(text->text());
}

void LeftoversIncompleteNote::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath note;
    note.addRoundedRect(QRectF(rect()), 7, 7);
    painter.fillPath(note, toQColor(KitEnvironment::of(this).color(tokens::amber.at(0.12))));
}

}  // namespace vantry
