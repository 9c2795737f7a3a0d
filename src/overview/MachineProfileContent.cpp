#include "overview/MachineProfileContent.h"

#include <algorithm>
#include <cmath>

namespace vantry {

namespace {

std::optional<std::string> coreLine(const VitalsSnapshot& v) {
    if (v.coresLogical < 1) return std::nullopt;
    if (v.coresPerformance >= 1 && v.coresEfficiency >= 1)
        return std::to_string(v.coresLogical) + " cores, " + std::to_string(v.coresPerformance) + " fast and " +
               std::to_string(v.coresEfficiency) + " built to save power";
    return std::to_string(v.coresLogical) + " cores";
}

}  // namespace

MachineProfileContent MachineProfileContent::of(const VitalsSnapshot& v, const MachineIdentity& identity,
                                                const std::string& locale) {
    MachineProfileContent c;
    c.eyebrow = "This Computer";
    c.title = identity.productName.value_or("This Computer");

    const std::string memory = formatSizeGB(v.ramGB, locale);
    std::vector<std::string> parts;
    if (!v.chip.empty()) parts.push_back(v.chip);
    if (v.ramGB > 0) parts.push_back(memory + " of memory");
    for (const auto& part : parts) c.summary += (c.summary.empty() ? "" : " · ") + part;
    if (parts.empty()) c.summary = "Still reading this computer's details.";

    c.insideLabel = "What is inside";
    if (!v.chip.empty()) c.inside.push_back({"chip", "Chip", v.chip, coreLine(v), false});
    if (v.ramGB > 0) c.inside.push_back({"memory", "Memory", memory, "What it can think about at once", false});
    if (v.diskTotalGB > 0) {
        std::optional<std::string> free;
        if (v.diskFreeGB > 0) free = formatSizeGB(v.diskFreeGB, locale) + " still free";
        c.inside.push_back({"storage", "Storage", formatSizeGB(v.diskTotalGB, locale), free, false});
    }
    if (!v.macOS.empty()) c.inside.push_back({"os", "System", v.macOS, "The version of the system it is running", false});

    c.identityLabel = "If you need to identify it";
    if (identity.serialNumber) {
        c.identity.push_back({"serial", "Serial number", *identity.serialNumber, "What support will ask for", false});
    } else if (identity.serialNumberReading.isFailure()) {
        // Said as unread, never left an empty place; a firmware that gives
        // none has no row.
        const Outcome& why = identity.serialNumberReading;
        c.identity.push_back({"serial", "Serial number", "Couldn't be read",
                              why.kind == OutcomeKind::couldNotRead ? std::string("What support will ask for")
                                                                    : readingSentence(why),
                              false});
    }
    if (identity.modelIdentifier)
        c.identity.push_back(
            {"model", "Model", *identity.modelIdentifier, "How software recognises this computer", false});

    const bool showsSerial = std::ranges::any_of(c.identity, [](const auto& row) { return row.id == "serial"; });
    if (showsSerial) {
        c.noteLabel = "About the serial number";
        c.note = "It is the name the maker knows this computer by, printed on it and asked for whenever you book a "
                 "repair or check your warranty. Vantry reads it to show you here and never sends it anywhere.";
    }
    c.provenance = "Read from the machine itself. Nothing here leaves this computer.";
    return c;
}

}  // namespace vantry
