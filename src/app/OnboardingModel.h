#pragma once

#include "model/PermissionID.h"
#include "model/SettingsPaneDepiction.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// The picture heading an onboarding page: a file's icon (by path), a
// symbol in a tinted tile, or the app's own icon.
struct OnboardingMark {
    enum class Kind { fileIcon, symbol, appIcon };
    Kind kind = Kind::appIcon;
    std::string value;  // the path or the symbol name

    static OnboardingMark fileIcon(std::string path) { return {Kind::fileIcon, std::move(path)}; }
    static OnboardingMark symbol(std::string name) { return {Kind::symbol, std::move(name)}; }
    static OnboardingMark appIcon() { return {Kind::appIcon, {}}; }
    friend bool operator==(const OnboardingMark&, const OnboardingMark&) = default;
};

// A page of text under a mark (the welcome).
struct OnboardingMessage {
    std::string id;
    OnboardingMark mark;
    std::string title;
    std::string body;
    friend bool operator==(const OnboardingMessage&, const OnboardingMessage&) = default;
};

// What pressing a button asks for: a permission, the end of onboarding, or
// the next page (the end, from the last page).
struct OnboardingIntent {
    enum class Kind { grant, finish, advance };
    Kind kind = Kind::advance;
    PermissionID permission = PermissionID::fullDiskAccess;  // grant only

    static OnboardingIntent grant(PermissionID id) { return {Kind::grant, id}; }
    static OnboardingIntent finish() { return {Kind::finish}; }
    static OnboardingIntent advance() { return {Kind::advance}; }
    friend bool operator==(const OnboardingIntent& a, const OnboardingIntent& b) {
        return a.kind == b.kind && (a.kind != Kind::grant || a.permission == b.permission);
    }
};

struct OnboardingButton {
    std::string label;
    OnboardingIntent intent;
    friend bool operator==(const OnboardingButton&, const OnboardingButton&) = default;
};

// The permission statuses the pages are drawn from; a missing entry counts
// as not decided.
struct OnboardingFacts {
    std::map<PermissionID, PermissionStatus> permissions;
    PermissionStatus status(PermissionID id) const;
};

// A step of the first run that cannot happen on this computer (it asks for
// a gate the system does not have), and why, in English.
struct OnboardingLeftOut {
    PermissionID permission = PermissionID::fullDiskAccess;
    std::string reason;
    friend bool operator==(const OnboardingLeftOut&, const OnboardingLeftOut&) = default;
};

// One page of the first run.
struct OnboardingPage {
    enum class Kind { message, permission, ready };
    Kind kind = Kind::ready;
    OnboardingMessage message;                               // message only
    PermissionID permission = PermissionID::fullDiskAccess;  // permission only

    static OnboardingPage messagePage(OnboardingMessage message) { return {Kind::message, std::move(message), {}}; }
    static OnboardingPage permissionPage(PermissionID id) { return {Kind::permission, {}, id}; }
    static OnboardingPage readyPage() { return {}; }

    // "message.<id>", "permission.<raw name>", or the ready page's own "ready".
    std::string id() const;

    // The welcome, the access page, and the ready page, but a page asking for
    // a gate this computer lacks; the same whatever the facts.
    static const std::vector<OnboardingPage>& sequence();
    // The pages left out of the sequence here, each with why.
    static const std::vector<OnboardingLeftOut>& leftOut();
    // Of those, the ones `flow` holds no page for.
    static std::vector<OnboardingLeftOut> leftOutOf(const std::vector<OnboardingPage>& flow);

    // The filled button: "Continue" on a message page and on a permission
    // already granted, the permission's ask otherwise (the catalog's action
    // title), "Get started" on the ready page.
    OnboardingButton primaryButton(const OnboardingFacts& facts) const;
    // "Skip" (finish) on a message page, "Not now" (advance) on a permission
    // page not granted yet, none otherwise.
    std::optional<OnboardingButton> secondaryButton(const OnboardingFacts& facts) const;

    friend bool operator==(const OnboardingPage& a, const OnboardingPage& b) {
        if (a.kind != b.kind) return false;
        if (a.kind == Kind::message) return a.message == b.message;
        if (a.kind == Kind::permission) return a.permission == b.permission;
        return true;
    }
};

// What the ready page sums up: one row per permission page, in page order,
// then one per step left out here, with why.
struct OnboardingSummary {
    struct Row {
        std::string id;  // the permission's raw name
        std::string title;
        std::string symbol;
        bool isOn = false;
        std::optional<std::string> leftOutBecause;  // a step this computer has no use for
        friend bool operator==(const Row&, const Row&) = default;
    };
    std::vector<Row> rows;

    static OnboardingSummary make(const std::vector<OnboardingPage>& pages, const OnboardingFacts& facts,
                                  const std::vector<OnboardingLeftOut>& leftOut = {});
    // A row is not on and was not left out: something to turn on later.
    bool skippedAny() const;
    friend bool operator==(const OnboardingSummary&, const OnboardingSummary&) = default;
};

// The texts the pages show, in English (the views translate them).
namespace OnboardingTexts {

// A permission page's title, and its body while the permission is not on.
std::string permissionTitle(PermissionID id);
std::string permissionBody(PermissionID id);
inline constexpr const char* kAlreadyOn = "You've already turned this on. There is nothing to do here.";
inline constexpr const char* kReadyTitle = "Vantry is ready";
inline constexpr const char* kSummaryCaption = "What you set up";
inline constexpr const char* kRowOn = "On";
inline constexpr const char* kRowOff = "Not set up";
inline constexpr const char* kRowLeftOut = "Not needed here";
// Why a step cannot happen on this computer.
std::string leftOutReason(PermissionID id);
inline constexpr const char* kSkippedFootnote = "Anything you skipped is in Settings, under Privacy.";

// Every sentence above and of the sequence, for the words check.
std::vector<std::string> all();

}  // namespace OnboardingTexts

// The drawing of the settings list where the app's own switch is, for the
// permissions that have one: Full Disk Access and the helper.
std::optional<SettingsPaneDepiction> onboardingDepiction(PermissionID id);

}  // namespace vantry
