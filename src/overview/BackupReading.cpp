#include "overview/BackupReading.h"

#include "base/Text.h"
#include "model/InternetDateTime.h"
#include "monitoring/OverviewReadings.h"
#include "platform/AreaLogs.h"
#include "platform/Log.h"
#include "platform/SystemRoot.h"

#include <unistd.h>

namespace vantry::BackupReading {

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

std::optional<BackupStatus> readDejaDup(CommandRunner& runner, RepeatingFailure& failures) {
    auto result = runner(kGsettings, {"get", "org.gnome.DejaDup", "last-backup"}, 5);
    if (result.exit == -1) return std::nullopt;  // no gsettings, so no desktop backup tool to ask
    if (!result.succeeded()) {
        if (result.err.find("No such schema") != std::string::npos) return std::nullopt;
        if (failures.shouldLog("gsettings failed"))
            systemLog().error("The backup tool's settings could not be read, and the Overview says nothing rather "
                              "than guessing: gsettings stopped with code {}",
                              result.exit);
        return BackupStates::Unknown{};
    }
    bool empty = false;
    auto date = parseLastBackup(result.out, empty);
    if (empty) {
        failures.recovered();
        return BackupStates::NotConfigured{};
    }
    if (!date) {
        if (failures.shouldLog("unreadable date"))
            systemLog().error("The backup tool's last backup has no readable date, and the Overview says nothing "
                              "rather than guessing: {}",
                              pub(trimmed(result.out)));
        return BackupStates::Unknown{};
    }
    failures.recovered();
    return BackupStates::Idle{*date};
}

std::optional<BackupStatus> read(CommandRunner& runner, RepeatingFailure& failures) {
    if (auto dejaDup = readDejaDup(runner, failures)) return dejaDup;
    if (::access(SystemRoot::resolve(kTmutil).c_str(), X_OK) == 0) return readBackupStatus(runner, failures);
    return std::nullopt;
}

}  // namespace vantry::BackupReading
