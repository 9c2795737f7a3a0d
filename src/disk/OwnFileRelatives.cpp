#include "disk/OwnFileRelatives.h"

#include "files/DocumentName.h"
#include "ui/ValueFormatting.h"

#include <algorithm>

namespace vantry {

std::optional<OwnFileRelatives> OwnFileRelatives::make(const FileCandidate& file,
                                                       const std::optional<OwnFileGroup>& group) {
    if (!group || group->kind == OwnFileGroup::Kind::everythingElse) return std::nullopt;
    std::vector<const FileCandidate*> others;
    for (const auto& member : group->files) {
        if (member.path != file.path) others.push_back(&member);
    }
    if (others.empty()) return std::nullopt;
    const auto count = [&](const char* one, const char* many) {
        return others.size() == 1 ? std::string(one)
                                  : formatNumber(static_cast<double>(others.size()), 0) + many;
    };
    OwnFileRelatives relatives;
    if (group->kind == OwnFileGroup::Kind::versions) {
        const std::int64_t own = DocumentName::versionNumber(file.name).value_or(0);
        const bool allOlder = std::all_of(others.begin(), others.end(), [&](const FileCandidate* other) {
            auto number = DocumentName::versionNumber(other->name);
            return number ? *number < own : own >= 1;
        });
        relatives.sentence = allOlder ? count("1 older version", " older versions")
                                      : count("1 other version", " other versions");
    } else {
        relatives.sentence = count("1 other copy, the same file", " other copies, the same file");
    }
    for (const auto* other : others) relatives.paths.push_back(other->path);
    return relatives;
}

}  // namespace vantry
