#include "checkup/ActivityChecks.h"

#include <cmath>

namespace vantry {

namespace {

using Kind = Reading::ValueKind;

std::string lastComponent(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string wholePercent(double value) { return std::to_string(static_cast<long>(std::trunc(value))) + "%"; }

}  // namespace

ProbeResult BackgroundWorkCheck::probe(const ProbeContext&) const {
    if (backup_) {
        auto backup = backup_();
        if (!backup) return std::unexpected(backup.error());
        if (backup->running) {
            std::string value = "Backing up";
            if (backup->percent) value += " · " + wholePercent(*backup->percent * 100.0);
            return judged(*this, value, "A backup is copying files, so this computer will feel slower until it finishes.",
                          Kind::state, Severity::advisory, EvidenceClass::measured);
        }
    }
    auto samples = samples_();
    if (!samples) return std::unexpected(samples.error());
    const CheckupProbes::ProcessSample* busyOther = nullptr;
    for (const auto& sample : *samples) {
        if (sample.cpu < kBusyPercent) continue;
        if (!isSystemWork_(sample)) {
            if (!busyOther && ProcessRanking::keepsACoreBusy(sample.cpu) && (!mayName_ || mayName_(sample)))
                busyOther = &sample;
            continue;
        }
        return judged(*this, lastComponent(sample.path) + ", " + wholePercent(sample.cpu),
                      "The system is doing background work. It will stop on its own, and the computer will feel "
                      "quicker when it does.",
                      Kind::state, Severity::advisory, EvidenceClass::measured,
                      ActionVerb::navigate("Show me what's running", CheckupDestination::appsRunning));
    }
    // The system's own services are quiet: what keeps a core busy is named as
    // something else, never as nothing.
    if (busyOther) {
        const std::string name = lastComponent(busyOther->path);
        return judged(*this, name + ", " + wholePercent(busyOther->cpu),
                      "The system's own services are quiet, but " + name + ", which is not part of the system, is "
                          "using " + wholePercent(busyOther->cpu) +
                          " of one processor core. The computer will feel slower while it runs.",
                      Kind::state, Severity::advisory, EvidenceClass::measured);
    }
    return judged(*this, "Nothing",
                  "Neither the system's services nor any other program is busy right now, so nothing is holding this "
                  "computer back.",
                  Kind::state, Severity::info, EvidenceClass::measured);
}

ProbeResult SpotlightIndexCheck::probe(const ProbeContext&) const {
    auto enabled = indexingIsEnabled_();
    if (!enabled) return std::unexpected(enabled.error());
    if (!*enabled)
        return judged(*this, "Off", "Search is turned off for this disk, so searching will not find files on it.",
                      Kind::state, Severity::advisory, EvidenceClass::measured,
                      ActionVerb::tuneUp("Turn search back on", MaintenanceTaskID::spotlight));
    auto samples = samples_();
    if (!samples) return std::unexpected(samples.error());
    for (const auto& sample : *samples) {
        if (sample.cpu < kBusyPercent || !isIndexer_(sample)) continue;
        return judged(*this, "Catching up",
                      "Search is going through the files on this disk, so it may not find everything until it has "
                      "finished.",
                      Kind::state, Severity::advisory, EvidenceClass::measured);
    }
    return judged(*this, "On", "Search is on for this disk, and it is not busy going through files right now.",
                  Kind::state, Severity::info, EvidenceClass::measured);
}

const char* WiFiSignalCheck::radioStoppedReporting() {
    return "the Wi-Fi radio stopped reporting between the applicability test and the measurement";
}

bool WiFiSignalCheck::appliesTo(const MachineProfile& machine) const {
    return machine.hasWiFi && link_ && link_().has_value();
}

ProbeResult WiFiSignalCheck::probe(const ProbeContext&) const {
    auto link = link_ ? link_() : std::nullopt;
    if (!link) return std::unexpected(ProbeError::pathUnreadable("the Wi-Fi link", radioStoppedReporting()));
    struct Band {
        const char* value;
        Severity severity;
        const char* opening;
    };
    Band band;
    if (link->rssi >= -60) {
        band = {"Strong", Severity::info, "A strong signal where this computer is sitting. "};
    } else if (link->rssi >= -70) {
        band = {"Good", Severity::info, "A steady signal where this computer is sitting. "};
    } else if (link->rssi >= -80) {
        band = {"Weak", Severity::advisory,
                "Your Wi-Fi signal is weak where you're sitting. Video calls can freeze and pages can be slow to load. "
                "Moving closer to the router usually fixes it. "};
    } else {
        band = {"Very weak", Severity::warning,
                "Your Wi-Fi signal is very weak where you're sitting. Video calls will freeze and some pages will not "
                "load at all. Move closer to the router. "};
    }
    // The kernel writes -256 (or 0) where the driver measures no noise.
    const bool noiseKnown = link->noise > -256 && link->noise != 0;
    std::string measurement = "The reading here is " + std::to_string(link->rssi) + " dBm";
    measurement += noiseKnown ? " against " + std::to_string(link->noise) + " dBm of background noise." : ".";
    return judged(*this, band.value, band.opening + measurement, Kind::state, band.severity, EvidenceClass::measured);
}

}  // namespace vantry
