#pragma once

#include "base/HashCombine.h"
#include "files/FileCandidate.h"
#include "files/InventoryItems.h"

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantry {

// Every file of a scan in scan order, held in the inventory's compact rows:
// a folder's path once for all its files, a name and a small row each
// (about 70 bytes a file instead of some 330 for a FileCandidate with its
// own path). Files are read as FileCandidate values put together per read.
class CandidateList {
public:
    using Iterator = IndexIterator<CandidateList, FileCandidate>;

    CandidateList() = default;
    // Lists made by hand convert as they are written.
    CandidateList(const std::vector<FileCandidate>& files);  // NOLINT(google-explicit-constructor)
    CandidateList(std::initializer_list<FileCandidate> files);

    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, items_.size()}; }

    FileCandidate operator[](std::size_t index) const { return items_.candidate(index); }
    std::string path(std::size_t index) const { return items_.path(index); }
    // The path as its folder (with the final slash) and the rest, viewing
    // the list's own text; equal paths always split alike, so the parts can
    // stand for the path in a set.
    using PathParts = std::pair<std::string_view, std::string_view>;
    struct PathPartsHash {
        std::size_t operator()(const PathParts& parts) const {
            std::size_t seed = 0;
            hashInto(seed, parts.first);
            hashInto(seed, parts.second);
            return seed;
        }
    };
    PathParts pathParts(std::size_t index) const {
        return items_.pathParts(index);
    }
    std::int64_t bytes(std::size_t index) const { return items_.bytes(index); }
    DiskCategoryID category(std::size_t index) const { return items_.category(index); }
    // The data of several names the file holds (see InventoryItems).
    const SharedObjects* sharedObjects(std::size_t index) const { return items_.sharedObjects(index); }

    void push_back(const FileCandidate& file) { items_.push_back(file, FileFacts{}); }
    // A walk's items (those at `only`'s positions, when given) taken over
    // whole, folders and names as they are: no path is put together.
    void append(InventoryItems&& items, const std::vector<std::size_t>* only = nullptr) {
        items_.append(std::move(items), only);
    }

    // The files whose paths are not among `paths`, in the same order.
    CandidateList without(const std::set<std::string>& paths) const;

    friend bool operator==(const CandidateList& a, const CandidateList& b);

private:
    InventoryItems items_;
};

// A list built once off the main thread and only read after, shared by
// pointer on its way to the state. Never null when made by `shareCandidates`.
using SharedCandidates = std::shared_ptr<const CandidateList>;

SharedCandidates shareCandidates(CandidateList files);
// The shared empty list, so empty states need no allocation.
const SharedCandidates& noCandidates();

}  // namespace vantry
