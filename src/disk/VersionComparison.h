#pragma once

#include "files/DocumentDuplicateSet.h"
#include "files/FileCandidate.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// How two members of a document family compare. Only byte counts and
// whole-content digests decide; names, dates and pages never do.
enum class VersionVerdict { identical, differentSize, differentContent, unmeasured };

// "These two are identical", "These two are different documents", …
std::string headline(VersionVerdict verdict);
// "Only the folder they're in", "Size and content", "Content", "Not known — …".
std::string difference(VersionVerdict verdict);

// The verdict on a pair, or nothing without a second file: sizes first,
// then the two digests (a missing one leaves the pair unmeasured).
std::optional<VersionVerdict> versionVerdict(const std::optional<FileCandidate>& left,
                                             const std::optional<FileCandidate>& right,
                                             const DocumentDigests& digests);

// The version a name carries; a name without one counts as version 0.
std::int64_t versionOrdinal(const FileCandidate& file);

// Members with equal digests, by digest, each list in family order; files
// without a digest or without a twin are in none.
std::map<std::string, std::vector<FileCandidate>> identicalGroups(const std::vector<FileCandidate>& files,
                                                                  const DocumentDigests& digests);

// The file shown first: the first member of the largest identical group;
// else the lowest version, then the fewest bytes, then family order.
std::optional<FileCandidate> versionKeeper(const std::vector<FileCandidate>& files, const DocumentDigests& digests);

// The file compared with the one at `path`: its first identical twin; else
// the highest version, then the most bytes, then family order.
std::optional<FileCandidate> versionCounterpart(const std::string& path, const std::vector<FileCandidate>& files,
                                                const DocumentDigests& digests);

// Path -> what the file is identical to: "v3" (the twin's version), the
// twin's name, or "2 others".
std::map<std::string, std::string> twinLabels(const std::vector<FileCandidate>& files,
                                              const DocumentDigests& digests);

// "One of these 4 is a copy.", "2 of these 4 are copies.", …
std::string copiesSummary(const std::vector<FileCandidate>& files, const DocumentDigests& digests);
// What removing copies would lose, in one or two sentences.
std::string copiesAdvice(const std::vector<FileCandidate>& files, const DocumentDigests& digests);

// "Read right through" when the survey holds the file's digest, else
// "Couldn't read it". The survey keeps whole-content digests only (the
// duplicate ladder's prefix hashes never reach it), so a partial read never
// claims the file was read through.
std::string readStatusLine(const std::string& path, const DocumentDigests& digests);

// The chip strip's order: by version (none as 0), then bytes; ties keep
// family order.
std::vector<FileCandidate> versionChipOrder(const std::vector<FileCandidate>& files);
// A chip's label: "v" and the version the name carries, else the name.
std::string versionChipLabel(const FileCandidate& file);

}  // namespace vantry
