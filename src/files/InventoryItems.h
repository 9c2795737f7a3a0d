#pragma once

#include "base/Dates.h"
#include "files/FileCandidate.h"
#include "files/FileFacts.h"
#include "files/SharedObject.h"
#include "platform/FileIdentity.h"
#include "model/DiskCategoryID.h"
#include "model/LastOpened.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vantry {

// An iterator over a list read by index, whose items are values put together
// on every read (the compact lists below hold no item objects to point at).
template <class List, class Value>
class IndexIterator {
public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = Value;
    using difference_type = std::ptrdiff_t;
    using reference = Value;
    using pointer = void;

    IndexIterator() = default;
    IndexIterator(const List* list, std::size_t index) : list_(list), index_(index) {}

    Value operator*() const { return (*list_)[index_]; }
    Value operator[](difference_type offset) const { return (*list_)[index_ + offset]; }
    IndexIterator& operator++() { ++index_; return *this; }
    IndexIterator operator++(int) { IndexIterator old = *this; ++index_; return old; }
    IndexIterator& operator--() { --index_; return *this; }
    IndexIterator operator--(int) { IndexIterator old = *this; --index_; return old; }
    IndexIterator& operator+=(difference_type offset) { index_ += offset; return *this; }
    IndexIterator& operator-=(difference_type offset) { index_ -= offset; return *this; }
    friend IndexIterator operator+(IndexIterator it, difference_type offset) { return it += offset; }
    friend IndexIterator operator+(difference_type offset, IndexIterator it) { return it += offset; }
    friend IndexIterator operator-(IndexIterator it, difference_type offset) { return it -= offset; }
    friend difference_type operator-(const IndexIterator& a, const IndexIterator& b) {
        return static_cast<difference_type>(a.index_) - static_cast<difference_type>(b.index_);
    }
    friend bool operator==(const IndexIterator& a, const IndexIterator& b) { return a.index_ == b.index_; }
    friend auto operator<=>(const IndexIterator& a, const IndexIterator& b) { return a.index_ <=> b.index_; }

private:
    const List* list_ = nullptr;
    std::size_t index_ = 0;
};

// One candidate file the inventory found, with its first facts.
struct InventoryItem {
    FileCandidate candidate;
    FileFacts facts;

    friend bool operator==(const InventoryItem&, const InventoryItem&) = default;
};

// The items of an inventory in walk order, held compactly: the path of a
// folder once for all its items, and per item its name and a small row
// (about 50 bytes an item instead of a record with a full path each). Items
// are handed out as InventoryItem values, put together on every read.
class InventoryItems {
public:
    using Iterator = IndexIterator<InventoryItems, InventoryItem>;

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, count_}; }

    // The item at `index`, put together.
    InventoryItem operator[](std::size_t index) const;
    // Its parts, without putting the rest together.
    std::string path(std::size_t index) const;
    // The path in two views: its folder with the final slash, and the rest.
    std::pair<std::string_view, std::string_view> pathParts(std::size_t index) const;
    std::string_view name(std::size_t index) const;
    std::int64_t bytes(std::size_t index) const;
    DiskCategoryID category(std::size_t index) const;
    LastOpened lastOpened(std::size_t index) const;
    // The candidate alone, without its facts.
    FileCandidate candidate(std::size_t index) const;
    FileFacts facts(std::size_t index) const;
    // A regular file as the walk read it: the object (`device` as st_dev)
    // and its length. Nothing for a folder or an item whose length the walk
    // did not keep, which a reader then measures itself.
    struct SeenFile {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t length = 0;
    };
    std::optional<SeenFile> seenFile(std::size_t index) const;
    // The objects of several names the item's bytes hold (itself, for a
    // hard-linked file; those inside, for a folder measured whole); nothing
    // when there are none. A total over items counts each of them once.
    const SharedObjects* sharedObjects(std::size_t index) const;
    // Set by the walk that met them: the names the item's own data has
    // besides its own (0 for a folder), and the objects it holds.
    void setShared(std::size_t index, int otherNames, SharedObjects objects);

    // Callers that learn more about an item after the walk (the disk scanner)
    // set its facts here.
    void setFacts(std::size_t index, const FileFacts& facts);
    void setCategory(std::size_t index, DiskCategoryID category);
    // A name other than the last path component (a cache group's app).
    void setName(std::size_t index, std::string name);
    // Every item back to "not measured", with no use count.
    void forgetLastUse();

    void push_back(const InventoryItem& item) { push_back(item.candidate, item.facts); }
    // Takes over another list's items (only those at `only`'s positions, in
    // their order, when given) without putting any path together.
    void append(InventoryItems&& other, const std::vector<std::size_t>* only = nullptr);
    void push_back(const FileCandidate& candidate, const FileFacts& facts);

    // Appending as a walk does, folder by folder: the folder's path and the
    // names of all its items at once, in one text ("/a/b/" then the names,
    // which begin at `namesAt`), then each item by its place in those names
    // (a file's other names share its identity's data). A path without its
    // final slash gets one.
    std::uint32_t addFolder(std::string text, std::size_t namesAt);
    void add(std::uint32_t folder, std::uint32_t nameOffset, std::uint16_t nameLength, std::int64_t bytes,
             std::optional<Date> created, LastOpened lastOpened, DiskCategoryID category, bool isDirectory = false,
             const std::optional<FileIdentity>& identity = std::nullopt,
             std::optional<std::int64_t> length = std::nullopt, std::uint32_t otherNames = 0);

private:
    struct Row {
        std::int64_t bytes = 0;
        std::int64_t created = 0;     // nanoseconds since 1970
        std::int64_t lastOpened = 0;  // nanoseconds since 1970
        std::uint64_t inode = 0;      // of the identity read; 0: none
        std::int64_t modified = 0;    // nanoseconds since 1970, of the identity
        std::uint32_t folder = 0;
        std::uint32_t nameOffset = 0;
        std::uint16_t nameLength = 0;
        // The length as `bytes` less it: an allocated size is rarely more
        // than a block above the length, and this keeps a row at 56 bytes.
        std::uint16_t lengthBelowBytes = kLengthUnknown;
        std::uint8_t category = 0;
        std::uint8_t lastOpenedKind = 0;
        std::uint8_t flags = 0;
        std::uint8_t facts = 0;
    };
    static_assert(sizeof(Row) == 56);
    static constexpr std::uint16_t kLengthUnknown = 0xffff;
    static constexpr std::uint16_t kLengthApart = 0xfffe;  // in `lengths_`
    // A folder's path with its final slash (the prefix: an item's path is the
    // prefix followed by its name), then its items' names, in one block.
    struct Folder {
        std::string text;
        std::uint32_t namesAt = 0;
        std::uint64_t device = 0;  // of its items' identities, as the first one read

        std::string_view prefix() const { return std::string_view(text).substr(0, namesAt); }
        std::string_view name(const Row& value) const {
            return std::string_view(text).substr(namesAt + value.nameOffset, value.nameLength);
        }
    };

    // Rows live in blocks that never move, so a long walk never copies
    // what it holds while it grows.
    static constexpr std::size_t kBlock = 4096;

    const Row& row(std::size_t index) const { return blocks_[index / kBlock][index % kBlock]; }
    Row& row(std::size_t index) { return blocks_[index / kBlock][index % kBlock]; }
    void append(const Row& row);
    void keepIdentity(Row& value, Folder& folder, const std::optional<FileIdentity>& identity);
    std::uint64_t deviceOf(std::size_t index) const;

    std::vector<Folder> folders_;
    std::vector<std::vector<Row>> blocks_;
    std::size_t count_ = 0;
    // The rare values that do not fit a row: a name other than the last path
    // component, use counts, and when a cache's owner was last used.
    std::unordered_map<std::size_t, std::string> names_;
    std::unordered_map<std::size_t, int> useCounts_;
    std::unordered_map<std::size_t, std::int64_t> ownerDates_;
    // The devices of identities that differ from their folder's.
    std::unordered_map<std::size_t, std::uint64_t> devices_;
    // The lengths that are not a little below their allocated size (sparse
    // files, preallocated ones).
    std::unordered_map<std::size_t, std::int64_t> lengths_;
    // Items holding data with other names (hard links), rare on most disks.
    struct Shared {
        int otherNames = 0;
        SharedObjects objects;
    };
    std::unordered_map<std::size_t, Shared> shared_;
};

}  // namespace vantry
