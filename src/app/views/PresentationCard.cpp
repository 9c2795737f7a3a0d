#include "app/views/PresentationCard.h"

#include "app/services/VantryModel.h"
#include "model/AppDefaults.h"
#include "model/services/AppServices.h"
#include "model/services/QuickToolsState.h"
#include "quicktools/services/QuickToolsServicing.h"
#include "ui/views/ToggleSwitch.h"
#include "ui/views/AccessibilityHidden.h"
#include "ui/views/CardSurface.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/ShadowPainter.h"
#include "ui/views/SymbolImage.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace vantry {

namespace {

// A symbol in a fixed frame, in one colour the card chooses.
class SymbolView : public QWidget {
public:
    SymbolView(const char* symbol, int side, int frameWidth, std::function<Color()> ink)
        : symbol_(symbol), side_(side), ink_(std::move(ink)) {
        setFixedSize(frameWidth, side);
        hideFromAccessibility(this);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box((width() - side_) / 2.0, 0, side_, side_);
        SymbolImage::paint(painter, box, symbol_, qcolor(ink_(), KitEnvironment::of(this)));
    }

private:
    const char* symbol_;
    int side_;
    std::function<Color()> ink_;
};

// A wrapping paragraph: its height comes from its width.
KitText* paragraph(const QString& text, const FontSpec& font) {
    auto* lines = new KitText(text, font, tokens::inkSecondary);
    lines->setWraps(true);
    return lines;
}

struct OptionRow {
    const char* title;
    const char* symbol;
    PresentationCard::Option option;
};

constexpr std::array kOptionRows{
    OptionRow{"Hide desktop icons", "eye.slash", PresentationCard::Option::hideDesktopIcons},
    OptionRow{"Do Not Disturb", "moon.fill", PresentationCard::Option::doNotDisturb},
    OptionRow{"Mute microphone", "mic.slash", PresentationCard::Option::muteMic},
    OptionRow{"Clear clipboard", "doc.on.clipboard", PresentationCard::Option::clearClipboard},
};

}  // namespace

bool& PresentationCard::field(PresentationConfig& config, Option option) {
    switch (option) {
        case Option::hideDesktopIcons: return config.hideDesktopIcons;
        case Option::doNotDisturb: return config.doNotDisturb;
        case Option::muteMic: return config.muteMic;
        case Option::clearClipboard: break;
    }
    return config.clearClipboard;
}

PresentationCard::PresentationCard(VantryModel& model, std::function<void()> dismiss, QWidget* parent)
    : QWidget(parent),
      model_(model),
      dismiss_(std::move(dismiss)),
      card_(new CardSurface(kCornerRadius, Color(tokens::black.at(0.28)))) {
    setAttribute(Qt::WA_NoSystemBackground);
    auto* frame = new QVBoxLayout(this);
    const int reach = shadowReach();
    frame->setContentsMargins(reach, reach, reach, reach);
    frame->addWidget(card_);
    card_->setFixedWidth(kWidth);

    auto* stack = card_->contentLayout();
    stack->setContentsMargins(16, 16, 16, 16);
    stack->setSpacing(16);
    QuickToolsState& tools = model.quickTools();
    QPointer<QuickToolsState> state(&tools);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    symbol_ = new SymbolView("tv", 13, 13, [state] {
        return state && state->presentationActive() ? Color(tokens::greenAccent) : Color(tokens::inkSecondary);
    });
    header->addWidget(symbol_, 0, Qt::AlignVCenter);
    header->addWidget(new KitText(tr("Presentation Mode"), styleFont(TextStyle::title3, FontWeight::bold),
                                  tokens::inkLabel),
                      0, Qt::AlignVCenter);
    header->addStretch(1);
    // Starting and stopping are the quick tools service's; without one the switch only shows the state.
    presentation_ = new ToggleSwitch({[state] { return state && state->presentationActive(); }, [this](bool on) {
                                          const AppServices* services = KitEnvironment::of(this).services;
                                          if (services && services->quickTools) services->quickTools->setPresentationMode(on);
                                      }});
    presentation_->setAccessibleName(tr("Presentation Mode"));
    header->addWidget(presentation_, 0, Qt::AlignVCenter);
    stack->addLayout(header);

    stack->addWidget(
        paragraph(tr("Get demo-ready in one switch — and clean up after."), styleFont(TextStyle::subheadline)));

    auto* rows = new QVBoxLayout;
    rows->setSpacing(8);
    for (const OptionRow& row : kOptionRows) {
        auto* holder = new QWidget;
        auto* column = new QVBoxLayout(holder);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        auto* line = new QHBoxLayout;
        line->setSpacing(12);
        line->addWidget(new SymbolView(row.symbol, 12, 16, [] { return Color(tokens::inkSecondary); }), 0,
                        Qt::AlignVCenter);
        auto* name = new KitText(tr(row.title), styleFont(TextStyle::callout), tokens::inkLabel);
        hideFromAccessibility(name);
        line->addWidget(name, 0, Qt::AlignVCenter);
        line->addStretch(1);
        line->addSpacing(8);
        const Option option = row.option;
        // A step left out here is drawn off, whatever the saved choice says.
        auto* toggle = new ToggleSwitch({[this, state, option] {
                                             if (!state || unavailableReason(option)) return false;
                                             PresentationConfig config = state->values().presentationConfig;
                                             return field(config, option);
                                         },
                                         [this, option](bool on) { setOption(option, on); }});
        toggle->setAccessibleName(tr(row.title));
        line->addWidget(toggle, 0, Qt::AlignVCenter);
        options_[static_cast<std::size_t>(option)] = toggle;
        column->addLayout(line);
        // Why a step cannot happen here, under its name.
        auto* reason = paragraph(QString(), styleFont(TextStyle::caption));
        reason->setContentsMargins(28, 0, 0, 0);
        reason->hide();
        column->addWidget(reason);
        reasons_[static_cast<std::size_t>(option)] = reason;
        rows_[static_cast<std::size_t>(option)] = holder;
        rows->addWidget(holder);
    }
    // The desktop icons have no counterpart on this desktop: that step is
    // not offered.
    rows_[static_cast<std::size_t>(Option::hideDesktopIcons)]->hide();
    stack->addLayout(rows);

    focusSection_ = new QWidget;
    auto* focus = new QVBoxLayout(focusSection_);
    focus->setContentsMargins(0, 0, 0, 0);
    focus->setSpacing(4);
    auto* caption =
        new KitText(tr("FOCUS SHORTCUT"), styleFont(TextStyle::caption, FontWeight::bold), tokens::inkSecondary);
    caption->setTracking(0.6);
    focus->addWidget(caption);
    shortcut_ = new QLineEdit;
    shortcut_->setPlaceholderText(tr("e.g. Toggle Focus"));
    shortcut_->setFont(KitText::fontFor(styleFont(TextStyle::callout), KitEnvironment::of(this)));
    focus->addWidget(shortcut_);
    focus->addWidget(paragraph(tr("The system won't let an app flip Focus. Make a shortcut that toggles Do Not Disturb "
                                  "and name it here — Vantry runs it."),
                               styleFont(TextStyle::caption)));
    stack->addWidget(focusSection_);

    // Every edit is kept as typed, in the state and then in the defaults.
    connect(shortcut_, &QLineEdit::textEdited, this, [state](const QString& text) {
        if (!state) return;
        state->setFocusShortcutName(text.toStdString());
        AppDefaults::store().set(kFocusShortcutKey, PropertyValue(text.toStdString()));
    });
    connect(&tools, &QuickToolsState::changed, this, &PresentationCard::refresh);
    connect(&tools, &QuickToolsState::liveChanged, this, &PresentationCard::refresh);
    refresh();
}

void PresentationCard::setOption(Option option, bool on) {
    PresentationConfig config = model_.quickTools().values().presentationConfig;
    field(config, option) = on;
    model_.quickTools().setPresentationConfig(config);
    model_.savePresentationConfig();
}

bool PresentationCard::symbolIsGreen() const { return model_.quickTools().presentationActive(); }

std::optional<std::string> PresentationCard::unavailableReason(Option option) const {
    if (option == Option::muteMic) return model_.quickTools().unavailableReason(QuickToolID::mic);
    return std::nullopt;
}

void PresentationCard::refresh() {
    presentation_->refresh();
    for (ToggleSwitch* option : options_) option->refresh();
    for (std::size_t index = 0; index < options_.size(); ++index) {
        const auto reason = unavailableReason(static_cast<Option>(index));
        options_[index]->setEnabled(!reason);
        options_[index]->setAccessibleDescription(reason ? QString::fromStdString(*reason) : QString());
        reasons_[index]->setText(reason ? QString::fromStdString(*reason) + tr(", so this step is left out.")
                                        : QString());
        reasons_[index]->setVisible(reason.has_value());
    }
    focusSection_->setVisible(model_.quickTools().values().presentationConfig.doNotDisturb);
    symbol_->update();
}

void PresentationCard::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous()) return;
    shortcut_->setText(QString::fromStdString(model_.quickTools().values().focusShortcutName));
}

QSize PresentationCard::sizeHint() const {
    const int width = kWidth + 2 * shadowReach();
    return {width, layout()->totalHeightForWidth(width)};
}

int PresentationCard::shadowReach() const {
    return static_cast<int>(std::ceil(ShadowPainter::reach(Shadow::of(tokens::floatShadow, KitEnvironment::of(this)))));
}

void PresentationCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    ShadowPainter::paint(painter, QRectF(card_->geometry()), kCornerRadius,
                         Shadow::of(tokens::floatShadow, KitEnvironment::of(this)));
}

}  // namespace vantry
