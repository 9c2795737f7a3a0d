/*
 * Stores inventory items as fixed-size rows in blocks, with folder paths and names in shared texts
 * and rare values in maps keyed by the item's index. Items come in through add (after addFolder),
 * push_back or a merge of another list, and are put together again from row, folder text and maps
 * when read. Most of the maps are paired with a row flag, and the two must change together:
 * readers trust the flag and use at(), which throws when the entry is missing. While an item is
 * being built its index is count_; after the row is appended it is count_ - 1.
 */
#include "files/InventoryItems.h"

#include "model/NeedsYouReason.h"

#include <algorithm>
#include <limits>

namespace vantry {

namespace {

// These eight values fill the row's 8-bit flags, so a ninth needs a wider field.
enum Flag : std::uint8_t {
    kHasCreated = 1,
    kIsDirectory = 2,
    kHasOwnerDate = 4,
    kOwnName = 8,
    kHasUseCount = 16,
    kSeenAsDirectory = 32,
    kConcern = 64,
    kShared = 128,
};

// A concern is a flag while there is one reason for it.
static_assert(RawNames<NeedsYouReason>::names.size() == 1);

std::int64_t encode(Date date) { return date.time_since_epoch().count(); }
Date decode(std::int64_t value) { return Date(Date::duration(value)); }

// The order of this list is the stored format: facts() reads the same bits by number. For example,
// copyInCloud and isInTrash alone give 1 + 8 = 9.
std::uint8_t packFacts(const FileFacts& facts) {
    std::uint8_t bits = 0;
    int bit = 0;
    for (bool flag : {facts.copyInCloud, facts.copyOnMailServer, facts.systemRecreates, facts.isInTrash,
                      facts.alreadyInstalled, facts.isCache, facts.isOrphanedCache, facts.requiredByMacOS}) {
        if (flag) bits |= static_cast<std::uint8_t>(1u << bit);
        ++bit;
    }
    return bits;
}

}  // namespace

// A block is full before the next one starts, which row() relies on: index 5000 is block 1,
// position 904. The first block starts with room for 16 rows and reallocates as it grows, so a
// reference to one of its rows may not survive an append.
void InventoryItems::append(const Row& value) {
    if (blocks_.empty() || blocks_.back().size() == kBlock) {
        blocks_.emplace_back();
        // A small inventory stays small; a large one fills whole blocks.
        blocks_.back().reserve(blocks_.size() == 1 ? 16 : kBlock);
    }
    blocks_.back().push_back(value);
    ++count_;
}

std::uint32_t InventoryItems::addFolder(std::string text, std::size_t namesAt) {
    namesAt = std::min(namesAt, text.size());
    // The names move along with namesAt when the slash goes in, so offsets counted from the start
    // of the names stay right. "/a/bx.txt" with namesAt 4 becomes "/a/b/x.txt" with namesAt 5. An
    // empty path becomes "/".
    if (namesAt == 0 || text[namesAt - 1] != '/') text.insert(namesAt++, 1, '/');
    text.shrink_to_fit();
    folders_.push_back(Folder{std::move(text), static_cast<std::uint32_t>(namesAt)});
    return static_cast<std::uint32_t>(folders_.size() - 1);
}

// Must run before the row is appended, because it files a differing device under count_. The first
// identity with a nonzero device sets the folder's device: after an item on device 5, one on
// device 7 gets an entry of its own in devices_. An inode of 0 counts as no identity.
void InventoryItems::keepIdentity(Row& value, Folder& folder, const std::optional<FileIdentity>& identity) {
    if (!identity || identity->inode == 0) return;
    value.inode = identity->inode;
    value.modified = identity->modified ? encode(*identity->modified) : 0;
    if (identity->isDirectory) value.flags |= kSeenAsDirectory;
    const auto device = static_cast<std::uint64_t>(identity->device);
    if (folder.device == 0) folder.device = device;
    if (device != folder.device) devices_[count_] = device;
}

void InventoryItems::add(std::uint32_t folder, std::uint32_t nameOffset, std::uint16_t nameLength,
                         std::int64_t bytes, std::optional<Date> created, LastOpened lastOpened,
                         DiskCategoryID category, bool isDirectory, const std::optional<FileIdentity>& identity,
                         std::optional<std::int64_t> length, std::uint32_t otherNames) {
    Row value;
    value.bytes = bytes;
    value.folder = folder;
    value.nameOffset = nameOffset;
    value.nameLength = nameLength;
    value.category = static_cast<std::uint8_t>(category);
    value.lastOpenedKind = static_cast<std::uint8_t>(lastOpened.kind());
    if (auto date = lastOpened.date()) value.lastOpened = encode(*date);
    if (created) {
        value.created = encode(*created);
        value.flags |= kHasCreated;
    }
    if (isDirectory) value.flags |= kIsDirectory;
    keepIdentity(value, folders_[folder], identity);
    if (length) {
        // With 4096 bytes allocated and a length of 1000, the row holds 3096. A length above the
        // allocation gives a negative difference and goes to lengths_, as does a difference of
        // 0xfffe or more, which would collide with the two marker values.
        const std::int64_t below = bytes - *length;
        if (below >= 0 && below < kLengthApart) {
            value.lengthBelowBytes = static_cast<std::uint16_t>(below);
        } else {
            value.lengthBelowBytes = kLengthApart;
            lengths_[count_] = *length;
        }
    }
    append(value);
    // A nonzero inode can only have come from keepIdentity, so identity holds a value here. The
    // row has to be in the list already, since setShared looks it up by index.
    if (otherNames > 0 && value.inode != 0) {
        setShared(count_ - 1, static_cast<int>(otherNames),
                  {SharedObject{static_cast<std::uint64_t>(identity->device), value.inode, bytes}});
    }
}

void InventoryItems::push_back(const FileCandidate& candidate, const FileFacts& facts) {
    const std::string& path = candidate.path;
    // The path splits after its last slash; a last piece too long for a row
    // stays with the folder text, which is any text.
    std::size_t cut = path.rfind('/');
    cut = cut == std::string::npos ? 0 : cut + 1;
    // Row::nameLength has 16 bits. For a last piece above 65535 bytes the whole path becomes the
    // prefix and the stored name is empty, so path() still gives the full text.
    if (path.size() - cut > std::numeric_limits<std::uint16_t>::max()) cut = path.size();
    std::string_view prefix = std::string_view(path).substr(0, cut);
    std::string_view leaf = std::string_view(path).substr(cut);

    // Only the latest folder is compared, so items share a folder text when they come one after
    // another. Coming back to an earlier folder starts a second entry with the same prefix.
    if (folders_.empty() || folders_.back().prefix() != prefix) {
        // The folder before is complete: its names need no room to grow.
        if (!folders_.empty()) folders_.back().text.shrink_to_fit();
        folders_.push_back(Folder{std::string(prefix), static_cast<std::uint32_t>(prefix.size())});
    }
    Folder& folder = folders_.back();
    Row value;
    value.folder = static_cast<std::uint32_t>(folders_.size() - 1);
    // Taken before the name is appended to the text: the current end is where the name will begin.
    value.nameOffset = static_cast<std::uint32_t>(folder.text.size() - folder.namesAt);
    value.nameLength = static_cast<std::uint16_t>(leaf.size());
    folder.text.append(leaf);
    value.bytes = candidate.bytes;
    value.category = static_cast<std::uint8_t>(candidate.category);
    value.lastOpenedKind = static_cast<std::uint8_t>(candidate.lastOpened.kind());
    if (auto date = candidate.lastOpened.date()) value.lastOpened = encode(*date);
    if (candidate.created) {
        value.created = encode(*candidate.created);
        value.flags |= kHasCreated;
    }
    if (candidate.isDirectory) value.flags |= kIsDirectory;
    // The comparison is with the stored last piece, so a path that ends in a slash, whose piece is
    // empty, keeps any nonempty name in names_.
    if (candidate.name != leaf) {
        value.flags |= kOwnName;
        names_[count_] = candidate.name;
    }
    if (candidate.useCount) {
        value.flags |= kHasUseCount;
        useCounts_[count_] = *candidate.useCount;
    }
    keepIdentity(value, folder, candidate.identity());
    append(value);
    // The list holds a copy of the row by now, so changes to the local value would be lost; facts
    // are set through the index.
    setFacts(count_ - 1, facts);
    // A file alone carries what it shares; a folder's objects come only with
    // its row (append).
    if (candidate.otherNames > 0 && candidate.seenInode != 0 && !candidate.isDirectory) {
        setShared(count_ - 1, candidate.otherNames,
                  {SharedObject{candidate.seenDevice, candidate.seenInode, candidate.bytes}});
    }
}

// Replaces what was recorded before. Either a positive count or a nonempty list of objects keeps
// the entry; with neither, flag and entry go together. A negative count next to objects is stored
// as 0.
void InventoryItems::setShared(std::size_t index, int otherNames, SharedObjects objects) {
    Row& value = row(index);
    if (otherNames <= 0 && objects.empty()) {
        value.flags &= static_cast<std::uint8_t>(~kShared);
        shared_.erase(index);
        return;
    }
    value.flags |= kShared;
    shared_[index] = Shared{std::max(otherNames, 0), std::move(objects)};
}

// Also null when only a count of other names is known. The pointer leads into shared_ and ends
// with that entry, for example when setShared clears it or the list is merged into another.
const SharedObjects* InventoryItems::sharedObjects(std::size_t index) const {
    if (!(row(index).flags & kShared)) return nullptr;
    const Shared& shared = shared_.at(index);
    return shared.objects.empty() ? nullptr : &shared.objects;
}

std::string InventoryItems::path(std::size_t index) const {
    const Row& value = row(index);
    const Folder& folder = folders_[value.folder];
    std::string out;
    out.reserve(folder.namesAt + value.nameLength);
    out.append(folder.prefix());
    out.append(folder.name(value));
    return out;
}

// Both views point into the folder's text, which later additions can reallocate, so they are to be
// used before the list changes.
std::pair<std::string_view, std::string_view> InventoryItems::pathParts(std::size_t index) const {
    const Row& value = row(index);
    const Folder& folder = folders_[value.folder];
    return {folder.prefix(), folder.name(value)};
}

// The view points into names_ or the folder's text, and a later setName or addition can end it.
std::string_view InventoryItems::name(std::size_t index) const {
    const Row& value = row(index);
    if (value.flags & kOwnName) return names_.at(index);
    return folders_[value.folder].name(value);
}

std::int64_t InventoryItems::bytes(std::size_t index) const { return row(index).bytes; }

FileFacts InventoryItems::facts(std::size_t index) const {
    const Row& value = row(index);
    FileFacts facts;
    // The shift binds tighter than the mask, so this picks out one bit. The numbers follow the
    // order in packFacts.
    auto bit = [&](int which) { return (value.facts >> which & 1) != 0; };
    facts.copyInCloud = bit(0);
    facts.copyOnMailServer = bit(1);
    facts.systemRecreates = bit(2);
    facts.isInTrash = bit(3);
    facts.alreadyInstalled = bit(4);
    facts.isCache = bit(5);
    facts.isOrphanedCache = bit(6);
    facts.requiredByMacOS = bit(7);
    if (value.flags & kHasOwnerDate) facts.owningAppLastUsed = decode(ownerDates_.at(index));
    if (value.flags & kConcern) facts.concern = NeedsYouReason::onlyCopyOnThisMac;
    return facts;
}

// Replaces all facts instead of merging them: an owner date or concern set earlier is gone when
// the new facts carry none.
void InventoryItems::setFacts(std::size_t index, const FileFacts& facts) {
    Row& value = row(index);
    value.facts = packFacts(facts);
    value.flags &= static_cast<std::uint8_t>(~kHasOwnerDate);
    ownerDates_.erase(index);
    if (facts.owningAppLastUsed) {
        value.flags |= kHasOwnerDate;
        ownerDates_[index] = encode(*facts.owningAppLastUsed);
    }
    value.flags &= static_cast<std::uint8_t>(~kConcern);
    if (facts.concern) value.flags |= kConcern;
}

void InventoryItems::forgetLastUse() {
    for (auto& block : blocks_) {
        for (auto& value : block) {
            value.lastOpenedKind = static_cast<std::uint8_t>(LastOpened::Kind::unmeasured);
            value.lastOpened = 0;
            // The flag has to go from every row, because the map is emptied below and candidate()
            // would throw on a flag left behind.
            value.flags &= static_cast<std::uint8_t>(~kHasUseCount);
        }
    }
    useCounts_.clear();
}

void InventoryItems::setCategory(std::size_t index, DiskCategoryID category) {
    row(index).category = static_cast<std::uint8_t>(category);
}

void InventoryItems::setName(std::size_t index, std::string name) {
    Row& value = row(index);
    const Folder& folder = folders_[value.folder];
    // A name equal to the stored last piece needs no entry, so setting it back drops the separate
    // copy.
    if (folder.name(value) == name) {
        value.flags &= static_cast<std::uint8_t>(~kOwnName);
        names_.erase(index);
        return;
    }
    value.flags |= kOwnName;
    names_[index] = std::move(name);
}

// The stored date has meaning for the kind `at` alone; for the others it is not read.
LastOpened InventoryItems::lastOpened(std::size_t index) const {
    const Row& value = row(index);
    switch (static_cast<LastOpened::Kind>(value.lastOpenedKind)) {
        case LastOpened::Kind::at: return LastOpened::at(decode(value.lastOpened));
        case LastOpened::Kind::never: return LastOpened::never();
        case LastOpened::Kind::unmeasured: break;
    }
    return LastOpened::unmeasured();
}

void InventoryItems::append(InventoryItems&& other, const std::vector<std::size_t>* only) {
    if (!only && count_ == 0) {
        *this = std::move(other);
        // Moving leaves count_ at its old value, so the other list is reset to be truly empty.
        other = InventoryItems{};
        return;
    }
    const std::size_t count = only ? only->size() : other.count_;
    // The other list's blocks go as soon as they are copied, so the two
    // never stand whole side by side (positions in `only` only grow).
    std::size_t freedBelow = 0;
    // Each folder of the other list once, moved in as its first item comes.
    constexpr std::uint32_t kUnmapped = ~0u;
    std::vector<std::uint32_t> folderAt(other.folders_.size(), kUnmapped);
    for (std::size_t position = 0; position < count; ++position) {
        const std::size_t from = only ? (*only)[position] : position;
        // Swapping with an empty vector gives the memory back, which clear() would not do. On
        // reaching position 8200, blocks 0 and 1 are released. Positions must therefore not go
        // back, nor repeat, since names and shared objects are moved out at the first copy.
        for (; freedBelow < from / kBlock; ++freedBelow) std::vector<Row>().swap(other.blocks_[freedBelow]);
        Row value = other.row(from);
        std::uint32_t& mapped = folderAt[value.folder];
        if (mapped == kUnmapped) {
            mapped = static_cast<std::uint32_t>(folders_.size());
            // The text moves whole, with the names of items not taken, so each row's nameOffset
            // stays valid. Folders without a taken item are left behind.
            folders_.push_back(std::move(other.folders_[value.folder]));
        }
        value.folder = mapped;
        // Side values are filed under the index the row is about to get, so this is read before
        // the append below.
        const std::size_t to = count_;
        if (value.flags & kOwnName) names_[to] = std::move(other.names_.at(from));
        if (value.flags & kHasUseCount) useCounts_[to] = other.useCounts_.at(from);
        if (value.flags & kHasOwnerDate) ownerDates_[to] = other.ownerDates_.at(from);
        // Devices have no row flag, hence the search. An item without an entry uses its folder's
        // device, which moved along with the folder.
        if (auto device = other.devices_.find(from); device != other.devices_.end()) devices_[to] = device->second;
        if (value.lengthBelowBytes == kLengthApart) lengths_[to] = other.lengths_.at(from);
        if (value.flags & kShared) shared_[to] = std::move(other.shared_.at(from));
        append(value);
    }
    other = InventoryItems{};
}

DiskCategoryID InventoryItems::category(std::size_t index) const {
    return static_cast<DiskCategoryID>(row(index).category);
}

InventoryItem InventoryItems::operator[](std::size_t index) const {
    return InventoryItem{candidate(index), facts(index)};
}

FileCandidate InventoryItems::candidate(std::size_t index) const {
    const Row& value = row(index);
    FileCandidate candidate;
    candidate.path = path(index);
    candidate.name = std::string(name(index));
    candidate.bytes = value.bytes;
    candidate.lastOpened = lastOpened(index);
    if (value.flags & kHasCreated) candidate.created = decode(value.created);
    candidate.category = static_cast<DiskCategoryID>(value.category);
    candidate.isDirectory = (value.flags & kIsDirectory) != 0;
    if (value.flags & kHasUseCount) candidate.useCount = useCounts_.at(index);
    if (value.flags & kShared) candidate.otherNames = shared_.at(index).otherNames;
    // Without an identity the seen fields keep their defaults.
    if (value.inode != 0) {
        candidate.seenDevice = deviceOf(index);
        candidate.seenInode = value.inode;
        candidate.seenModified = value.modified;
        candidate.seenAsDirectory = (value.flags & kSeenAsDirectory) != 0;
    }
    return candidate;
}

// Meaningful only for a row with a nonzero inode, which both callers check first.
std::uint64_t InventoryItems::deviceOf(std::size_t index) const {
    auto device = devices_.find(index);
    return device == devices_.end() ? folders_[row(index).folder].device : device->second;
}

std::optional<InventoryItems::SeenFile> InventoryItems::seenFile(std::size_t index) const {
    const Row& value = row(index);
    // Items that came through push_back never get a length, so they end here.
    if (value.inode == 0 || value.lengthBelowBytes == kLengthUnknown) return std::nullopt;
    if (value.flags & (kIsDirectory | kSeenAsDirectory)) return std::nullopt;
    // The reverse of the step in add(): 4096 bytes less 3096 gives the length 1000.
    const std::int64_t length =
        value.lengthBelowBytes == kLengthApart ? lengths_.at(index) : value.bytes - value.lengthBelowBytes;
    return SeenFile{deviceOf(index), value.inode, length};
}

}  // namespace vantry
