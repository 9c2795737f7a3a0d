#include "overview/views/FreedView.h"

#include "monitoring/services/FreeingState.h"
#include "ui/ValueFormatting.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/CountUpGB.h"
#include "ui/views/DefaultActionShortcut.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitFonts.h"
#include "ui/views/KitText.h"
#include "ui/views/KitTextButton.h"
#include "ui/views/OutlineButton.h"
#include "ui/views/RoundedPanel.h"
#include "ui/views/StatCard.h"
#include "ui/views/SuccessOrb.h"
#include "ui/views/SymbolImage.h"
#include "ui/views/WrappedText.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace vantry {

namespace {

// "Done": white bold on a green plate of radius 16, as wide as the screen,
// in the kit's button style (its wash lies over the plate, it shrinks a
// little while pressed).
class DoneButton final : public KitTextButton {
public:
    DoneButton(std::function<void()> action, QWidget* parent)
        : KitTextButton(FreedView::tr("Done"), styleFont(TextStyle::body, FontWeight::bold), QSize(0, 12),
                        VantryButtonStyle{16, true, true, 0}, std::move(action), parent) {
        setObjectName(QStringLiteral("freedDone"));
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Over the filled plate, or its hover and press would not show.
        setWashUnderLabel(false);
    }

    Color captionColor() const override { return tokens::white; }

protected:
    void paintPlate(QPainter& painter, const QRectF& rect, const ViewEnvironment& environment) override {
        painter.fillPath(ContinuousShape::roundedRect(rect, 16), qcolor(tokens::greenSolid, environment));
    }
};

class SymbolLabel final : public QWidget {
public:
    SymbolLabel(std::string symbol, Color ink, QWidget* parent) : QWidget(parent), symbol_(std::move(symbol)), ink_(ink) {
        setFixedSize(16, 16);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        SymbolImage::paint(painter, QRectF(rect()), symbol_, qcolor(ink_, KitEnvironment::of(this)));
    }

private:
    std::string symbol_;
    Color ink_;
};

}  // namespace

QString FreedView::pressureWord(MemoryPressureLevel level) {
    switch (level) {
        case MemoryPressureLevel::normal: return tr("Normal");
        case MemoryPressureLevel::warn: return tr("Warning");
        case MemoryPressureLevel::critical: return tr("Critical");
        case MemoryPressureLevel::unknown: break;
    }
    return tr("Unknown");
}

Color FreedView::pressureColor(MemoryPressureLevel level) {
    switch (level) {
        case MemoryPressureLevel::normal: return tokens::greenChipInk;
        case MemoryPressureLevel::warn: return tokens::amberText2;
        case MemoryPressureLevel::critical: return tokens::redText;
        case MemoryPressureLevel::unknown: break;
    }
    return tokens::inkMuted;
}

QString FreedView::lifetimeLine(double gb) {
    if (!(gb >= 1.0)) return {};
    return tr("That's %1 Vantry's cleared for you since you started.").arg(QString::fromStdString(formatSizeGB(gb)));
}

bool FreedView::showsFigure() const {
    return inputs_.kind != FreeKind::disk && state_.freedMeasuredGB() >= 0.1;
}

bool FreedView::isBig() const { return state_.freedMeasuredGB() >= 3.0; }

std::optional<QString> FreedView::present(const std::optional<QString>& value) {
    if (!value || value->trimmed().isEmpty()) return std::nullopt;
    return value;
}

QString FreedView::holdLine() const {
    if (const auto hold = present(state_.freedHold())) return *hold;
    if (inputs_.kind == FreeKind::cache)
        return tr("Cached memory refills as you work \u2014 nothing was deleted, so there's nothing to undo.");
    return tr("Pruned with the tool's own cleaner \u2014 this one can't be restored.");
}

FreedView::FreedView(const FreeingState& state, Inputs inputs, Actions actions, QWidget* parent)
    : QWidget(parent), state_(state), inputs_(inputs) {
    setObjectName(QStringLiteral("freedView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(22, 30, 22, 22);
    column->setSpacing(0);

    auto* orb = new SuccessOrb(88, isBig(), true, this);
    column->addWidget(orb, 0, Qt::AlignHCenter);

    if (showsFigure()) {
        column->addSpacing(isBig() ? 12 : 16);
        if (isBig()) {
            auto* flush = new KitText(tr("BIG FLUSH!"), styleFont(TextStyle::subheadline, FontWeight::heavy),
                                      tokens::greenChipInk, this);
            flush->setObjectName(QStringLiteral("bigFlush"));
            flush->setTracking(1.2);
            column->addWidget(flush, 0, Qt::AlignHCenter);
            column->addSpacing(3);
        }
        auto* figure = new CountUpGB(state.freedMeasuredGB(), 42, tokens::greenChipInk, tr("GB freed"), this);
        figure->setObjectName(QStringLiteral("freedFigure"));
        column->addWidget(figure, 0, Qt::AlignHCenter);
    } else if (const auto titleText = present(state.freedTitle())) {
        column->addSpacing(16);
        auto* title = new KitText(*titleText, styleFont(TextStyle::title2, FontWeight::bold),
                                  tokens::greenChipInk, this);
        title->setObjectName(QStringLiteral("freedTitle"));
        title->setAlignment(Qt::AlignHCenter);
        growsWithLines(title);
        column->addWidget(title);
    }

    column->addSpacing(5);
    auto* reassurance = new KitText(tr("Everything's flowing again."), styleFont(TextStyle::body), tokens::inkBody, this);
    column->addWidget(reassurance, 0, Qt::AlignHCenter);

    column->addSpacing(16);
    auto* cards = new QHBoxLayout;
    cards->setSpacing(12);
    if (const auto freeNowText = present(state.freedFreeNow())) {
        auto* freeNow = new StatCard(tr("Free now"), *freeNowText, tokens::inkLabel, tokens::greenAccent, this);
        freeNow->setObjectName(QStringLiteral("freeNowCard"));
        cards->addWidget(freeNow, 1);
    }
    const Color pressure = pressureColor(inputs.pressure);
    auto* pressureCard = new StatCard(tr("Pressure"), pressureWord(inputs.pressure), pressure, pressure, this);
    pressureCard->setObjectName(QStringLiteral("pressureCard"));
    cards->addWidget(pressureCard, 1);
    column->addLayout(cards);

    if (const QString lifetime = lifetimeLine(inputs.lifetimeGB); !lifetime.isEmpty()) {
        column->addSpacing(12);
        auto* line = new KitText(lifetime, styleFont(TextStyle::subheadline), tokens::inkMuted, this);
        line->setObjectName(QStringLiteral("lifetimeLine"));
        line->setAlignment(Qt::AlignHCenter);
        growsWithLines(line);
        column->addWidget(line);
    }

    // After quitting apps the row offers a relaunch, with the run's line when
    // it has one: the offer stands without a line, an empty line is not drawn.
    const std::optional<QString> relaunchLine = present(state.freedHold());
    const bool relaunchRow = inputs.kind == FreeKind::proc;
    {
        column->addSpacing(16);
        // The row stands on a plate of radius 30, padded 16 by 12.
        auto* plate = relaunchRow ? new RoundedPanel(Color(tokens::greenAccent).opacity(0.12),
                                                     Color(tokens::greenAccent).opacity(0.2), 30, this)
                                  : new RoundedPanel(tokens::surfacePanel, std::nullopt, 30, this);
        plate->setObjectName(QStringLiteral("freedRow"));
        auto* row = new QHBoxLayout(plate);
        row->setContentsMargins(16, 12, 16, 12);
        row->setSpacing(relaunchRow ? 12 : 8);
        if (relaunchRow) {
            row->addWidget(new SymbolLabel("arrow.uturn.backward", tokens::greenChipInk, plate));
            if (relaunchLine) {
                auto* text = new KitText(*relaunchLine, styleFont(TextStyle::callout), tokens::inkLabel, plate);
                text->setObjectName(QStringLiteral("holdLine"));
                growsWithLines(text);
                row->addWidget(text, 1);
            } else {
                row->addStretch(1);
            }
            row->addSpacing(8);
            auto relaunch = [done = actions.done, again = actions.relaunch] {
                if (again) again();
                if (done) done();
            };
            auto* button = new OutlineButton(tr("Relaunch"), tokens::greenChipInk, relaunch, plate);
            button->setObjectName(QStringLiteral("relaunch"));
            relaunch_ = button;
            row->addWidget(button);
        } else {
            row->addWidget(new SymbolLabel("arrow.triangle.2.circlepath", tokens::inkBody, plate));
            auto* text = new KitText(holdLine(), styleFont(TextStyle::callout), tokens::inkBody, plate);
            text->setObjectName(QStringLiteral("holdLine"));
            growsWithLines(text);
            row->addWidget(text, 1);
        }
        column->addWidget(plate);
    }
    if (!state.freedEnded().isEmpty()) {
        // What the flow ended is said, never left for the user to find missing.
        column->addSpacing(10);
        auto* ended = new KitText(tr("Ended %1").arg(state.freedEnded().join(QStringLiteral(", "))),
                                  styleFont(TextStyle::subheadline), tokens::inkMuted, this);
        ended->setObjectName(QStringLiteral("endedLine"));
        ended->setAlignment(Qt::AlignHCenter);
        growsWithLines(ended);
        column->addWidget(ended);
    }

    column->addSpacing(12);
    auto* done = new DoneButton(
        [action = actions.done] {
            if (action) action();
        },
        this);
    new DefaultActionShortcut(done, true);
    done_ = done;
    column->addWidget(done);
}

}  // namespace vantry
