#pragma once

#include "base/Dates.h"
#include "files/FileCandidate.h"
#include "files/FileReviewWalk.h"
#include "model/DiskCategoryID.h"
#include "model/LastOpened.h"
#include "ui/ArchivePeek.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantry {

// Whether another copy of the file under review is known to exist.
enum class QuickLookElsewhere { anotherCopyExists, noOtherCopyFound };

// What the one-file-at-a-time review derives from a scan, and every sentence
// it says. Pure: no file is touched, any thread.
namespace QuickLookWording {

// Every known file by path: the general list first, then the safe files,
// then the needs-you files, a later record replacing an earlier one.
std::map<std::string, FileCandidate> measured(const std::vector<EvidencedFile>& safe,
                                              const std::vector<ReviewFile>& needsYou,
                                              const std::vector<FileCandidate>& all);
// The one-line reason: the needs-you concern, replaced by a safe file's evidence.
std::map<std::string, std::string> reasons(const std::vector<EvidencedFile>& safe,
                                           const std::vector<ReviewFile>& needsYou);
// Needs-you files have no other copy; a safe file has one only when its
// evidence says so, and otherwise no mark at all.
std::map<std::string, QuickLookElsewhere> elsewhereMarks(const std::vector<EvidencedFile>& safe,
                                                         const std::vector<ReviewFile>& needsYou);
// The tray: the walk's added paths still selected (newest first), then the
// rest of the selection, as measured files, within the category when given.
std::vector<FileCandidate> trayFiles(const std::vector<std::string>& addedPaths, const std::set<std::string>& selected,
                                     const std::map<std::string, FileCandidate>& measured,
                                     std::optional<DiskCategoryID> category);

// A byte count as the disk views write it, a negative one as 0.
std::string sizeText(std::int64_t bytes);

// "Keep File" / "Select File": the undo entry's name.
std::string verdictActionName(FileReviewWalk::Verdict verdict);
// "Kept <name>." / "Selected <name>. <n> files selected, <size>."
std::string announcement(FileReviewWalk::Verdict verdict, const std::string& name, std::int64_t count,
                         std::int64_t bytes);
// Said instead of "Selected" when the selection refused the path.
std::string refusedAnnouncement(const std::string& name);

// "Only copy on this computer" / "Kept somewhere else too".
std::string elsewhereNote(QuickLookElsewhere mark);

// "<size> · <EXT> · <folder with ~>"; empty without a file.
std::string metaLine(const std::optional<FileCandidate>& file, const std::string& home);
struct LastOpenedPhrase {
    std::string text;
    bool emphasised = false;  // opened more than a year ago
};
// "Last opened 3 weeks ago", "Never opened", or nothing while unmeasured.
std::optional<LastOpenedPhrase> lastOpenedPhrase(const LastOpened& lastOpened, Date now);

// "<n> of <count>".
std::string positionText(std::int64_t position, std::int64_t count);
// "Review 1 File" / "Review 1,234 Files".
std::string reviewTitle(std::int64_t count);
// "<n> files" with the locale's digits.
std::string fileCount(std::int64_t count);
// The tray's summary: "Nothing selected yet" or "<n> files selected, <size>".
std::string traySummary(const std::vector<FileCandidate>& files);
// The panel's subtitle: "<n> files · <size>".
std::string panelSubtitle(const std::vector<FileCandidate>& files);
// A tile read aloud: "<name>, <size>".
std::string tileLabel(const FileCandidate& file);
// "Preview of <name>", or "Preview of this file" without a known file.
std::string previewLabel(const std::optional<FileCandidate>& file);

// The inside listing's texts.
// The entry's last component, a folder's trailing "/" dropped.
std::string entryDisplayName(const std::string& entryName);
bool entryIsFolder(const std::string& entryName);
// "<size> · <EXT> · <folder with ~> · Last opened <when>".
std::string insideDetailLine(const std::string& path, const std::string& name, std::int64_t bytes,
                             const LastOpened& lastOpened, const std::string& home, Date now);
std::string itemsInside(std::int64_t total);
std::string unpackedText(std::int64_t bytes);
std::string moreEntries(std::int64_t more);
// The refusal this listing shows; nothing for a file that is no archive.
std::optional<std::string> insideRefusalMessage(ArchivePeek::Refusal refusal);

}  // namespace QuickLookWording

}  // namespace vantry
