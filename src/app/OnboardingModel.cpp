#include "app/OnboardingModel.h"

#include "base/RawEnum.h"
#include "app/PermissionCatalog.h"

#include <algorithm>

namespace vantry {

PermissionStatus OnboardingFacts::status(PermissionID id) const {
    auto found = permissions.find(id);
    return found == permissions.end() ? PermissionStatus::notDetermined : found->second;
}

std::string OnboardingPage::id() const {
    switch (kind) {
        case Kind::message: return "message." + message.id;
        case Kind::permission: return "permission." + std::string(rawValue(permission));
        case Kind::ready: return "ready";
    }
    return "ready";
}

namespace {

// The permissions the first run asks for, in page order.
constexpr PermissionID kAsked[] = {PermissionID::fullDiskAccess};

}  // namespace

const std::vector<OnboardingPage>& OnboardingPage::sequence() {
    // A page asking for a facility this computer lacks is left out.
    static const std::vector<OnboardingPage> pages = [] {
        std::vector<OnboardingPage> kept{
            messagePage({"welcome", OnboardingMark::appIcon(), "Vantry",
                         "Shows you where this computer's space, memory and battery are going, and clears out what is "
                         "only taking up room."})};
        for (PermissionID asked : kAsked) {
            if (PermissionDescriptor::forID(asked).presentHere()) kept.push_back(permissionPage(asked));
        }
        kept.push_back(readyPage());
        return kept;
    }();
    return pages;
}

const std::vector<OnboardingLeftOut>& OnboardingPage::leftOut() {
    static const std::vector<OnboardingLeftOut> left = [] {
        std::vector<OnboardingLeftOut> out;
        for (PermissionID asked : kAsked) {
            if (!PermissionDescriptor::forID(asked).presentHere()) out.push_back({asked, OnboardingTexts::leftOutReason(asked)});
        }
        return out;
    }();
    return left;
}

std::vector<OnboardingLeftOut> OnboardingPage::leftOutOf(const std::vector<OnboardingPage>& flow) {
    std::vector<OnboardingLeftOut> missing;
    for (const OnboardingLeftOut& step : leftOut()) {
        const bool asked = std::ranges::any_of(flow, [&](const OnboardingPage& page) {
            return page.kind == Kind::permission && page.permission == step.permission;
        });
        if (!asked) missing.push_back(step);
    }
    return missing;
}

OnboardingButton OnboardingPage::primaryButton(const OnboardingFacts& facts) const {
    switch (kind) {
        case Kind::message: return {"Continue", OnboardingIntent::advance()};
        case Kind::permission: {
            const PermissionStatus status = facts.status(permission);
            if (status == PermissionStatus::granted) return {"Continue", OnboardingIntent::advance()};
            return {std::string(PermissionDescriptor::forID(permission).actionTitle(status)),
                    OnboardingIntent::grant(permission)};
        }
        case Kind::ready: return {"Get started", OnboardingIntent::advance()};
    }
    return {"Continue", OnboardingIntent::advance()};
}

std::optional<OnboardingButton> OnboardingPage::secondaryButton(const OnboardingFacts& facts) const {
    switch (kind) {
        case Kind::message: return OnboardingButton{"Skip", OnboardingIntent::finish()};
        case Kind::permission:
            if (facts.status(permission) == PermissionStatus::granted) return std::nullopt;
            return OnboardingButton{"Not now", OnboardingIntent::advance()};
        case Kind::ready: return std::nullopt;
    }
    return std::nullopt;
}

OnboardingSummary OnboardingSummary::make(const std::vector<OnboardingPage>& pages, const OnboardingFacts& facts,
                                          const std::vector<OnboardingLeftOut>& leftOut) {
    OnboardingSummary summary;
    for (const OnboardingPage& page : pages) {
        if (page.kind != OnboardingPage::Kind::permission) continue;
        const PermissionDescriptor& descriptor = PermissionDescriptor::forID(page.permission);
        summary.rows.push_back({std::string(rawValue(page.permission)), std::string(descriptor.title),
                                std::string(descriptor.symbol), facts.status(page.permission) == PermissionStatus::granted,
                                std::nullopt});
    }
    for (const OnboardingLeftOut& step : leftOut) {
        const PermissionDescriptor& descriptor = PermissionDescriptor::forID(step.permission);
        summary.rows.push_back({std::string(rawValue(step.permission)), std::string(descriptor.title),
                                std::string(descriptor.symbol), false, step.reason});
    }
    return summary;
}

bool OnboardingSummary::skippedAny() const {
    return std::ranges::any_of(rows, [](const Row& row) { return !row.isOn && !row.leftOutBecause; });
}

namespace OnboardingTexts {

std::string permissionTitle(PermissionID id) {
    switch (id) {
        case PermissionID::fullDiskAccess: return "Let Vantry read the whole disk";
        case PermissionID::notifications: return "Get a warning before this computer freezes";
        case PermissionID::privilegedHelper: return "Run maintenance without a password";
        case PermissionID::appManagement:
        case PermissionID::automation:
        case PermissionID::inputMonitoring: break;
    }
    return std::string(PermissionDescriptor::forID(id).title);
}

std::string permissionBody(PermissionID id) {
    switch (id) {
        case PermissionID::fullDiskAccess:
            return "The system hides some folders from apps, so disk sizes come out short. You can turn this on later.";
        case PermissionID::notifications:
            return "When this computer is close to freezing, Vantry can warn you while you're in another app. Skip it "
                   "and Vantry simply stays quiet.";
        case PermissionID::privilegedHelper:
            return "Flushing DNS, rebuilding the font cache and other repairs need admin rights. Approve the helper once "
                   "and Vantry stops asking. It can only run a fixed list of jobs.";
        case PermissionID::appManagement:
        case PermissionID::automation:
        case PermissionID::inputMonitoring: break;
    }
    return std::string(PermissionDescriptor::forID(id).why);
}

std::string leftOutReason(PermissionID id) {
    switch (id) {
        case PermissionID::fullDiskAccess:
            return "This system keeps no folder from Vantry behind a switch: it reads every folder you can open, so "
                   "there is nothing to turn on.";
        case PermissionID::appManagement:
        case PermissionID::automation:
        case PermissionID::notifications:
        case PermissionID::privilegedHelper:
        case PermissionID::inputMonitoring: break;
    }
    return "This system has no such switch, so there is nothing to turn on.";
}

std::vector<std::string> all() {
    std::vector<std::string> texts{kAlreadyOn, kReadyTitle, kSummaryCaption, kRowOn, kRowOff, kRowLeftOut,
                                   kSkippedFootnote, "Continue", "Skip", "Not now", "Get started"};
    for (const OnboardingPage& page : OnboardingPage::sequence()) {
        if (page.kind != OnboardingPage::Kind::message) continue;
        texts.push_back(page.message.title);
        texts.push_back(page.message.body);
    }
    for (PermissionID id : allCases<PermissionID>()) {
        texts.push_back(permissionTitle(id));
        texts.push_back(permissionBody(id));
        texts.push_back(leftOutReason(id));
        if (auto depiction = onboardingDepiction(id)) {
            texts.insert(texts.end(), depiction->sidebar.begin(), depiction->sidebar.end());
            texts.push_back(depiction->title);
            texts.push_back(depiction->blurb);
        }
    }
    return texts;
}

}  // namespace OnboardingTexts

std::optional<SettingsPaneDepiction> onboardingDepiction(PermissionID id) {
    static const std::vector<std::string> sidebar{"General", "Appearance", "Notifications", "Privacy", "Lock Screen"};
    switch (id) {
        case PermissionID::privilegedHelper:
            return SettingsPaneDepiction{sidebar, 0, "Startup apps and services",
                                         "Apps listed here can run in the background without asking for your password.", 3,
                                         1};
        case PermissionID::fullDiskAccess:  // no such gate here: nothing to picture
        case PermissionID::appManagement:
        case PermissionID::automation:
        case PermissionID::notifications:
        case PermissionID::inputMonitoring: break;
    }
    return std::nullopt;
}

}  // namespace vantry
