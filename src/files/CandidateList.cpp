#include "files/CandidateList.h"

namespace vantry {

CandidateList::CandidateList(const std::vector<FileCandidate>& files) {
    for (const auto& file : files) push_back(file);
}

CandidateList::CandidateList(std::initializer_list<FileCandidate> files) {
    for (const auto& file : files) push_back(file);
}

CandidateList CandidateList::without(const std::set<std::string>& paths) const {
    CandidateList kept;
    for (std::size_t index = 0; index < size(); ++index) {
        if (!paths.contains(path(index))) kept.push_back((*this)[index]);
    }
    return kept;
}

bool operator==(const CandidateList& a, const CandidateList& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t index = 0; index < a.size(); ++index) {
        if (a[index] != b[index]) return false;
    }
    return true;
}

SharedCandidates shareCandidates(CandidateList files) {
    return std::make_shared<const CandidateList>(std::move(files));
}

const SharedCandidates& noCandidates() {
    static const SharedCandidates empty = std::make_shared<const CandidateList>();
    return empty;
}

}  // namespace vantry
