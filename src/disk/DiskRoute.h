#pragma once

#include "base/RawEnum.h"
#include "files/DocumentDuplicateSet.h"
#include "model/DiskCategoryID.h"

#include <array>
#include <cstddef>
#include <string>
#include <variant>

namespace vantry {

// A way of looking through every file a scan measured.
enum class DiskAllLens { everything, neverOpened, overAYearAgo };

template <>
struct RawNames<DiskAllLens> {
    static constexpr std::array names{"everything", "neverOpened", "overAYearAgo"};
};

// One deeper screen of the Disk page, reached from its home or from a screen
// opened from there. Equal routes are the same case with equal payloads.
class DiskRoute {
public:
    struct Category {
        DiskCategoryID id;
        friend bool operator==(const Category&, const Category&) = default;
    };
    struct Folder {
        std::string path;
        DiskCategoryID category;  // the category the folder is browsed under
        friend bool operator==(const Folder&, const Folder&) = default;
    };
    struct AllFiles {
        DiskAllLens lens;
        friend bool operator==(const AllFiles&, const AllFiles&) = default;
    };
    struct Versions {
        DocumentDuplicateSet family;
        friend bool operator==(const Versions& a, const Versions& b) {
            return a.family.title == b.family.title && a.family.kind == b.family.kind &&
                   a.family.files == b.family.files;
        }
    };
    struct DecisionPiles {
        friend bool operator==(const DecisionPiles&, const DecisionPiles&) = default;
    };
    struct Permission {
        friend bool operator==(const Permission&, const Permission&) = default;
    };
    struct DeletedItems {
        friend bool operator==(const DeletedItems&, const DeletedItems&) = default;
    };

    using Value = std::variant<Category, Folder, AllFiles, Versions, DecisionPiles, Permission, DeletedItems>;

    static DiskRoute category(DiskCategoryID id) { return DiskRoute(Category{id}); }
    static DiskRoute folder(std::string path, DiskCategoryID category) {
        return DiskRoute(Folder{std::move(path), category});
    }
    static DiskRoute allFiles(DiskAllLens lens) { return DiskRoute(AllFiles{lens}); }
    static DiskRoute versions(DocumentDuplicateSet family) { return DiskRoute(Versions{std::move(family)}); }
    static DiskRoute decisionPiles() { return DiskRoute(DecisionPiles{}); }
    static DiskRoute permission() { return DiskRoute(Permission{}); }
    static DiskRoute deletedItems() { return DiskRoute(DeletedItems{}); }

    const Value& value() const { return value_; }
    // 0 to 6, in the order of the cases above.
    std::size_t caseNumber() const { return value_.index(); }
    template <class Case>
    const Case* as() const {
        return std::get_if<Case>(&value_);
    }

    // Combines the case number with the payload that equality compares.
    std::size_t hash() const;

    friend bool operator==(const DiskRoute&, const DiskRoute&) = default;

private:
    explicit DiskRoute(Value value) : value_(std::move(value)) {}

    Value value_;
};

}  // namespace vantry

template <>
struct std::hash<vantry::DiskRoute> {
    std::size_t operator()(const vantry::DiskRoute& route) const noexcept { return route.hash(); }
};
