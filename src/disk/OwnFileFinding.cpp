#include "disk/OwnFileFinding.h"

#include "base/CountWording.h"
#include "base/PathText.h"
#include "files/DiskFormat.h"
#include "ui/ValueFormatting.h"

#include <cctype>
#include <chrono>

namespace vantry {

namespace {

constexpr std::chrono::seconds kYear{31'536'000};
constexpr std::chrono::seconds kDay{86'400};

OwnFileFinding neverOpenedFinding(const std::optional<FolderFacts>& folder) {
    if (folder && folder->noneEverOpened) {
        return {"Inside a folder you never open",
                "The system has never recorded a single file in this folder being opened — not this one, and not any of "
                "the others beside it."};
    }
    return {"Never opened since it was saved",
            "The system records when a file is opened. It has a record for this file and it has never seen it opened."};
}

// A name of data that has other names too (hard links): what it holds is
// its own size, stored once, and goes only with its last name.
OwnFileFinding otherNamesFinding(int otherNames) {
    const auto count = static_cast<std::int64_t>(otherNames);
    return {formatCountMessage("{count, plural, one {Also kept under another name} other {Also kept under # other "
                               "names}}",
                               count),
            formatCountMessage("{count, plural, one {This file's data is stored once and has one other name on this "
                               "disk (a hard link). Its size counts once in the totals, and deleting this name frees "
                               "no space while the other remains.} other {This file's data is stored once and has # "
                               "other names on this disk (hard links). Its size counts once in the totals, and "
                               "deleting this name frees no space while another remains.}}",
                               count)};
}

OwnFileFinding openedFinding(const FileCandidate& file, Date opened, const std::optional<FolderFacts>& folder,
                             Date now) {
    const std::string month = fullMonthYear(opened);
    const int uses = file.useCount.value_or(-1);
    if (uses == 1) {
        if (file.created) {
            const auto apart = opened > *file.created ? opened - *file.created : *file.created - opened;
            if (apart <= kDay) {
                return {"Opened once, when you saved it",
                        "The system has recorded exactly one open, on the day the file was created. Nobody has been back "
                        "to it since."};
            }
        }
        return {"Opened once, in " + month, std::nullopt};
    }
    if (uses >= 2) return {"Opened " + formatNumber(uses, 0) + " times, last in " + month, std::nullopt};
    if (now - opened > kYear) {
        if (folder && folder->dormant) {
            return {"In a folder nothing has been opened in for a year",
                    "Every file in this folder that the system has a date for was last opened more than a year ago."};
        }
        return {"Not opened since " + month, std::nullopt};
    }
    return {"Last opened in " + month, std::nullopt};
}

}  // namespace

OwnFileFinding OwnFileFinding::make(const FileCandidate& file, const std::optional<FolderFacts>& folder,
                                    const std::optional<FileTwin>& twin, Date now) {
    if (twin) {
        const std::string which =
            twin->copies <= 1 ? "both of these" : "all " + formatNumber(static_cast<double>(twin->copies + 1), 0) + " of these";
        return {"The same file as " + twin->label + ", byte for byte",
                "Vantry read " + which + " all the way through and every byte matched. Keeping one of them loses "
                "nothing."};
    }
    if (file.bytes == 0) {
        return {"Empty — nothing in it",
                "This file is zero bytes long. Whatever was meant to be saved into it never was."};
    }
    if (file.otherNames > 0) return otherNamesFinding(file.otherNames);
    if (file.lastOpened.kind() == LastOpened::Kind::never || file.useCount == 0) return neverOpenedFinding(folder);
    if (auto opened = file.lastOpened.date()) return openedFinding(file, *opened, folder, now);
    return {"The system has no record of this one",
            "Nothing on this disk says when this file was last opened, so Vantry will not guess. It is "
            "here because it is on your disk."};
}

OwnFileFinding OwnFileFinding::notCompared(const Outcome& why) {
    return {"Couldn't compare it with the files of its size", outcomeSentence(why, kCompareAct) +
                                                                 " Vantry can't tell whether it is a copy of another "
                                                                 "file, so it says neither."};
}

std::string notComparedNote(std::size_t count, const Outcome& why) {
    if (count == 0) return {};
    std::string cause = readingSentence(why);
    if (!cause.empty() && cause.back() == '.') cause.pop_back();
    if (!cause.empty()) cause.front() = static_cast<char>(std::tolower(static_cast<unsigned char>(cause.front())));
    return formatCountMessage("{count, plural, one {# file not compared} other {# files not compared}}",
                              static_cast<std::int64_t>(count)) +
           (cause.empty() ? "" : ": " + cause);
}

std::map<std::string, OwnFileFinding> OwnFileFinding::all(const std::vector<FileCandidate>& files,
                                                         const std::map<std::string, FolderFacts>& folders,
                                                         const std::map<std::string, FileTwin>& twins, Date now,
                                                         const UncomparedFiles& uncompared) {
    std::map<std::string, OwnFileFinding> findings;
    for (const auto& file : files) {
        if (uncompared.paths.contains(file.path)) {
            findings.insert_or_assign(file.path, notCompared(uncompared.why));
            continue;
        }
        std::optional<FolderFacts> folder;
        if (auto found = folders.find(deletingLastPathComponent(file.path)); found != folders.end()) {
            folder = found->second;
        }
        std::optional<FileTwin> twin;
        if (auto found = twins.find(file.path); found != twins.end()) twin = found->second;
        findings.insert_or_assign(file.path, make(file, folder, twin, now));
    }
    return findings;
}

}  // namespace vantry
