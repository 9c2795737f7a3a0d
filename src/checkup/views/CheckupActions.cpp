#include "checkup/views/CheckupActions.h"

#include "base/RawEnum.h"
#include "base/services/LocalizedText.h"
#include "ui/DesignTokens.h"
#include "ui/views/HoldToConfirmButton.h"
#include "ui/views/PrimaryPillButton.h"

namespace vantry {

namespace {

QString qtext(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

CheckupActions::CheckupActions(CheckupActionsContext context) : context_(std::move(context)) {
    if (!context_.canOpenPane) context_.canOpenPane = [](SettingsPane pane) { return SettingsPaneOpener::shared().canOpen(pane); };
    if (!context_.openPane) context_.openPane = [](SettingsPane pane) { SettingsPaneOpener::shared().open(pane); };
}

CheckupVerbContext CheckupActions::verbContext() const {
    return {context_.networkEnabled && context_.networkEnabled(), context_.canOpenPane, bool(context_.restart)};
}

std::optional<QString> CheckupActions::label(const ActionVerb& verb) const {
    auto text = CheckupPageWording::verbLabel(verb, verbContext());
    if (!text) return std::nullopt;
    return qtext(localizedText(text->c_str()));
}

std::optional<QString> CheckupActions::outcome(const ActionVerb& verb) const {
    if (!label(verb)) return std::nullopt;
    auto text = CheckupPageWording::verbOutcome(verb, verbContext());
    if (!text) return std::nullopt;
    return qtext(*text);
}

void CheckupActions::perform(const ActionVerb& verb) const {
    switch (verb.kind()) {
        case ActionVerb::Kind::act:
            log_.notice("performing {} from a finding", rawValue(*verb.actPayload()));
            if (context_.restart) context_.restart();
            return;
        case ActionVerb::Kind::navigate: {
            const CheckupDestination destination = *verb.destination();
            log_.info("navigating to {} from a finding", rawValue(destination));
            if (context_.navigate) context_.navigate(CheckupPageWording::section(destination));
            return;
        }
        case ActionVerb::Kind::settings:
            if (context_.openPane) context_.openPane(*verb.pane());
            return;
        case ActionVerb::Kind::tuneUp:
        case ActionVerb::Kind::reveal:
        case ActionVerb::Kind::none: return;
    }
}

QWidget* makeCheckupActionButton(const QString& label, const ActionVerb& verb, const CheckupActions& actions,
                                 const Color& tint, PrimaryPillStyle::Size size) {
    auto act = [actions, verb] { actions.perform(verb); };
    if (verb.kind() == ActionVerb::Kind::act) {
        auto* hold = new HoldToConfirmButton(label, std::nullopt, tint, tokens::white, size, std::move(act));
        hold->setNamesGesture(true);
        hold->setObjectName(QStringLiteral("checkupAction"));
        return hold;
    }
    auto* pill = new PrimaryPillButton(label, size, tint, tokens::white, std::nullopt, false, std::move(act));
    pill->setCursor(Qt::PointingHandCursor);
    pill->setObjectName(QStringLiteral("checkupAction"));
    return pill;
}

}  // namespace vantry
