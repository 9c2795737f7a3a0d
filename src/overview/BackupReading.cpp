#include "overview/BackupReading.h"

#include "base/Text.h"
#include "model/InternetDateTime.h"
#include "platform/AreaLogs.h"
#include "platform/KeyFile.h"
#include "platform/Log.h"
#include "platform/SystemRoot.h"
#include "platform/TimeshiftSetup.h"

#include <filesystem>

namespace vantry::BackupReading {

namespace {

// Both tools set up: the newer backup is the one that counts; a backup that
// is running, then one that cannot be read now, go before none at all.
Facts combined(const Facts& one, const Facts& other) {
    const auto* a = std::get_if<BackupStates::Idle>(&one.status);
    const auto* b = std::get_if<BackupStates::Idle>(&other.status);
    Facts facts = one;
    if (a && b) facts = a->latest >= b->latest ? one : other;
    else if (a || b) facts = a ? one : other;
    else if (std::holds_alternative<BackupStates::Running>(other.status)) facts = other;
    else if (std::holds_alternative<BackupStates::Running>(one.status)) facts = one;
    else if (std::holds_alternative<BackupStates::Unknown>(other.status)) facts = other;
    facts.destinationSetUp = one.destinationSetUp || other.destinationSetUp;
    return facts;
}

}  // namespace

std::optional<Date> parseLastBackup(std::string_view gvariant, bool& empty) {
    empty = false;
    std::string text = trimmed(gvariant);
    if (text.size() < 2 || text.front() != '\'' || text.back() != '\'') return std::nullopt;
    text = text.substr(1, text.size() - 2);
    if (text.empty()) {
        empty = true;
        return std::nullopt;
    }
    // Whole seconds are enough: drop a fraction before the zone.
    if (auto dot = text.find('.', 19); dot == 19) {
        auto end = dot + 1;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
        if (end == dot + 1) return std::nullopt;
        text.erase(dot, end - dot);
    }
    return parseInternetDateTime(text);
}

std::optional<Facts> readDejaDup(CommandRunner& runner, RepeatingFailure& failures) {
    // Read untranslated: gsettings says a schema or key is missing in the
    // user's language, and only its words tell that from a failure.
    auto result = runner.runToRead(kGsettings, {"get", "org.gnome.DejaDup", "last-backup"}, 5);
    if (result.exit == -1) return std::nullopt;  // no gsettings, so no desktop backup tool to ask
    // A Déjà Dup older than the key keeps its last backup as its last run.
    if (!result.succeeded() && result.err.find("No such key") != std::string::npos)
        result = runner.runToRead(kGsettings, {"get", "org.gnome.DejaDup", "last-run"}, 5);
    if (!result.succeeded()) {
        if (result.err.find("No such schema") != std::string::npos) return std::nullopt;
        if (failures.shouldLog("gsettings failed"))
            systemLog().error("The backup tool's settings could not be read, and the Overview says nothing rather "
                              "than guessing: gsettings stopped with code {}",
                              result.exit);
        return Facts{BackupStates::Unknown{}, false, BackupTool::dejaDup};
    }
    bool empty = false;
    auto date = parseLastBackup(result.out, empty);
    if (empty) {
        failures.recovered();
        return Facts{BackupStates::NotConfigured{}, false, BackupTool::dejaDup};
    }
    if (!date) {
        if (failures.shouldLog("unreadable date"))
            systemLog().error("The backup tool's last backup has no readable date, and the Overview says nothing "
                              "rather than guessing: {}",
                              pub(trimmed(result.out)));
        return Facts{BackupStates::Unknown{}, false, BackupTool::dejaDup};
    }
    failures.recovered();
    return Facts{BackupStates::Idle{*date}, true, BackupTool::dejaDup};
}

std::optional<Facts> readDejaDupFlatpak(const std::string& home) {
    const std::string app = home + "/.var/app/org.gnome.DejaDup";
    std::error_code error;
    if (!std::filesystem::is_directory(app, error)) return std::nullopt;
    // Never run yet: GLib has written no settings for it.
    const auto settings = readKeyFile(app + "/config/glib-2.0/settings/keyfile");
    const Facts never{BackupStates::NotConfigured{}, false, BackupTool::dejaDup};
    if (!settings) return never;
    const auto group = settings->find("org/gnome/deja-dup");
    if (group == settings->end()) return never;
    const auto value = group->second.find("last-backup");
    if (value == group->second.end()) return never;
    bool empty = false;
    const auto date = parseLastBackup(value->second, empty);
    if (empty) return never;
    if (!date) return Facts{BackupStates::Unknown{}, false, BackupTool::dejaDup};
    return Facts{BackupStates::Idle{*date}, true, BackupTool::dejaDup};
}

std::optional<Facts> readTimeshift(std::string_view root) {
    auto setup = TimeshiftSetup::read(root);
    if (!setup || !setup->isBackup()) return std::nullopt;
    const Facts unknown{BackupStates::Unknown{}, true, BackupTool::timeshift};
    if (!setup->mountPoint) {
        // The backup disk is not connected: set up, and nothing to say of it now.
        if (!setup->device) return unknown;
        // Connected, and mounted only while Timeshift works: its run logs keep the last copy.
        const auto recorded = TimeshiftSetup::recordedCopyDates(root);
        if (recorded.empty()) return unknown;
        return Facts{BackupStates::Idle{recorded.back()}, true, BackupTool::timeshift};
    }
    const auto dates = setup->copyDates(root);
    if (dates.empty()) return Facts{BackupStates::NotConfigured{}, true, BackupTool::timeshift};
    return Facts{BackupStates::Idle{dates.back()}, true, BackupTool::timeshift};
}

std::optional<Facts> read(CommandRunner& runner, RepeatingFailure& failures, std::string_view root) {
    std::optional<Facts> facts;
    for (auto one : {readDejaDup(runner, failures), readDejaDupFlatpak(homeFolder()), readTimeshift(root)}) {
        if (one) facts = facts ? combined(*facts, *one) : *one;
    }
    return facts;
}

Shared::Shared(Reader reader, Clock clock)
    : reader_(std::move(reader)), clock_(clock ? std::move(clock) : [] { return std::chrono::steady_clock::now(); }) {}

Shared& Shared::system() {
    static auto* shared = new Shared([failures = std::make_shared<RepeatingFailure>()] {
        return read(*systemCommandRunner(), *failures);
    });
    return *shared;
}

std::optional<Facts> Shared::current() {
    // Held while the tools answer, so surfaces asking at once share one reading.
    std::lock_guard lock(mutex_);
    const auto now = clock_();
    if (held_ && now >= held_->first && now - held_->first < kReuse) return held_->second;
    held_ = std::pair(now, reader_());
    return held_->second;
}

}  // namespace vantry::BackupReading
