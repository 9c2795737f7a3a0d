/*
 * Words how a document relates to the rest of its group and lists the paths of those relatives.
 * One route takes a finished group and leaves the document itself out by path, the other takes a
 * ready list of copies. Both end in the same copies wording, so the two routes cannot drift apart.
 */
#include "disk/OwnFileRelatives.h"

#include "base/CountWording.h"

#include "files/DocumentName.h"
#include "ui/ValueFormatting.h"

#include <algorithm>

namespace vantry {

namespace {

std::string copiesSentence(std::size_t count) {
    return formatCountMessage("{count, plural, one {# other copy, the same file} other {# other copies, the same file}}",
                              static_cast<std::int64_t>(count));
}

}  // namespace

std::optional<OwnFileRelatives> OwnFileRelatives::make(const FileCandidate& file,
                                                       const std::optional<OwnFileGroup>& group) {
    // The catch-all group holds files that merely share no family, so its members are not
    // relatives of each other.
    if (!group || group->kind == OwnFileGroup::Kind::everythingElse) return std::nullopt;
    std::vector<const FileCandidate*> others;
    for (const auto& member : group->files) {
        // Pointers into the group's own list avoid copying candidates; they stay valid because the
        // group outlives this call and is not changed.
        if (member.path != file.path) others.push_back(&member);
    }
    if (others.empty()) return std::nullopt;
    const auto count = [&](const char* pattern) {
        return formatCountMessage(pattern, static_cast<std::int64_t>(others.size()));
    };
    OwnFileRelatives relatives;
    if (group->kind == OwnFileGroup::Kind::versions) {
        const std::int64_t own = DocumentName::versionNumber(file.name).value_or(0);
        // An unnumbered relative counts as older once this file has number 1 or higher. With own
        // 3, relatives numbered 2 and unnumbered give "2 older versions"; a relative numbered 4
        // turns the sentence into "2 other versions". With own 0 nothing counts as older.
        const bool allOlder = std::all_of(others.begin(), others.end(), [&](const FileCandidate* other) {
            auto number = DocumentName::versionNumber(other->name);
            return number ? *number < own : own >= 1;
        });
        relatives.sentence = allOlder ? count("{count, plural, one {# older version} other {# older versions}}")
                                      : count("{count, plural, one {# other version} other {# other versions}}");
    } else {
        relatives.sentence = copiesSentence(others.size());
    }
    for (const auto* other : others) relatives.paths.push_back(other->path);
    return relatives;
}

std::optional<OwnFileRelatives> OwnFileRelatives::ofCopies(const std::vector<FileCandidate>& copies) {
    // Unlike make, this does not filter by path, so the caller passes the copies without the file
    // itself.
    if (copies.empty()) return std::nullopt;
    OwnFileRelatives relatives;
    relatives.sentence = copiesSentence(copies.size());
    for (const auto& copy : copies) relatives.paths.push_back(copy.path);
    return relatives;
}

}  // namespace vantry
