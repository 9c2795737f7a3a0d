/*
 * Checks that InventoryItems gives back what was put into it, whichever way an item came in: whole
 * through push_back, or piecewise as a walk does it, with addFolder first and then add using the
 * index it returned. Each test keeps its own plain record of what it put in and compares the list
 * with that by position, so order counts as much as content. Setters for names, categories, facts
 * and shared objects run after the items are in, and append then moves a filled list into another
 * one.
 */
#include "files/InventoryItems.h"

#include <gtest/gtest.h>

#include <vector>

namespace vantry {
namespace inventoryItemsTest {
namespace {

using namespace std::chrono;

// What the test says item `at` shares: every 26th a folder's two objects.
SharedObjects sharedAt(std::size_t at) {
    // The second object's number starts at 50,000 so that it cannot meet any item's own at + 1,
    // which stays at or below 9,000 in the walk below. The caller steps by 13, so items 0, 26 and
    // 52 get two objects while 13 and 39 get one.
    if (at % 26 == 0) return {SharedObject{7, at + 1, 4096}, SharedObject{7, at + 50'000, 8192}};
    return {SharedObject{7, at + 1, static_cast<std::int64_t>(at % 3000 + 1)}};
}

// Path and name are passed apart so that a test can make them disagree. Whatever is not set here
// keeps its default.
InventoryItem item(std::string path, std::string name, std::int64_t bytes) {
    InventoryItem made;
    made.candidate.path = std::move(path);
    made.candidate.name = std::move(name);
    made.candidate.bytes = bytes;
    return made;
}

TEST(InventoryItemsTest, EveryFieldComesBackAsItWasPut) {
    // The odd nanoseconds make a date that was stored in any coarser unit come back unequal.
    const Date day = sys_days{2024y / May / 5} + 123456789ns;
    std::vector<InventoryItem> given;
    // The paths differ in how they split into folder and name: two share a folder, one sits
    // directly under the root, one has no slash, one has a name unlike its last component, and one
    // ends in a slash. The last component of 70,000 bytes is longer than the 16-bit length that
    // add is given in the walks below can express.
    given.push_back(item("/home/u/Documents/report.pdf", "report.pdf", 8192));
    given.push_back(item("/home/u/Documents/other.txt", "other.txt", 4096));
    given.push_back(item("/top-level", "top-level", 1));
    given.push_back(item("relative-name", "relative-name", 2));
    given.push_back(item("/home/u/Documents/x", "a name that is not the last component", 3));
    given.push_back(item("/home/u/folder/", "folder", 4));
    given.push_back(item("/home/u/" + std::string(70'000, 'n'), "long", 5));

    given[0].candidate.lastOpened = LastOpened::at(day);
    given[0].candidate.created = day - hours(5);
    given[0].candidate.category = DiskCategoryID::documents;
    given[1].candidate.lastOpened = LastOpened::never();
    given[1].candidate.isDirectory = true;
    given[1].candidate.useCount = 7;
    given[2].facts.copyInCloud = true;
    given[2].facts.requiredByMacOS = true;
    given[2].facts.isOrphanedCache = true;
    given[3].facts.owningAppLastUsed = day;
    given[3].facts.concern = NeedsYouReason::onlyCopyOnThisMac;
    given[3].facts.isCache = true;
    // The values are positional and follow the order in which FileFacts declares its fields, so a
    // change to that order changes what this line sets.
    given[4].facts = {true, true, true, true, true, true, day, true, NeedsYouReason::onlyCopyOnThisMac, true};

    InventoryItems items;
    // Items go in as copies, because given is what everything is compared with afterwards.
    for (const auto& one : given) items.push_back(one);
    ASSERT_EQ(items.size(), given.size());
    for (std::size_t index = 0; index < given.size(); ++index) {
        EXPECT_EQ(items[index], given[index]) << index;
        EXPECT_EQ(items.path(index), given[index].candidate.path) << index;
        EXPECT_EQ(items.name(index), given[index].candidate.name) << index;
        EXPECT_EQ(items.bytes(index), given[index].candidate.bytes) << index;
    }
    EXPECT_EQ(std::vector<InventoryItem>(items.begin(), items.end()), given);

    // Item 1 came in with default facts, so this takes it from none to some and back to none. The
    // second call must leave nothing of the first.
    FileFacts facts;
    facts.isInTrash = true;
    facts.owningAppLastUsed = day;
    items.setFacts(1, facts);
    EXPECT_EQ(items.facts(1), facts);
    items.setFacts(1, FileFacts{});
    EXPECT_EQ(items[1].facts, FileFacts{});

    // Item 0 had a date and item 1 had never() with a use count of 7. Both must end as unmeasured,
    // which is a different answer from never opened.
    items.forgetLastUse();
    for (const auto& one : items) {
        EXPECT_EQ(one.candidate.lastOpened, LastOpened::unmeasured());
        EXPECT_EQ(one.candidate.useCount, std::nullopt);
    }
}

TEST(InventoryItemsTest, AWalkAddsFoldersOnceAndItemsByName) {
    InventoryItems items;
    EXPECT_TRUE(items.empty());
    std::vector<std::string> expected;
    // Enough items to fill several storage blocks, over folders that come back.
    for (int round = 0; round < 3; ++round) {
        for (const char* folder : {"/", "/data", "/data/sub"}) {
            std::string names;
            std::vector<std::pair<std::uint32_t, std::uint16_t>> places;
            for (int index = 0; index < 2000; ++index) {
                std::string name = "f" + std::to_string(round) + "-" + std::to_string(index);
                // The offset has to be taken before the name is appended: f0-0 lies at 0 with
                // length 4, so f0-1 starts at 4.
                places.emplace_back(static_cast<std::uint32_t>(names.size()), static_cast<std::uint16_t>(name.size()));
                names += name;
                expected.push_back(std::string(folder) + (std::string_view(folder) == "/" ? "" : "/") + name);
            }
            // One folder given without its final slash, as a caller other than the walk may.
            const std::string path =
                std::string(folder) + (std::string_view(folder) == "/" || std::string_view(folder) == "/data/sub" ? "" : "/");
            // Folder and names travel in one string, and the second argument says where the folder
            // part ends. Offsets count from there: for /data/ that is 6, for /data/sub it is 9,
            // and the missing slash must still appear in the item's path.
            auto index = items.addFolder(path + names, path.size());
            for (const auto& [offset, length] : places) {
                items.add(index, offset, length, 4096, std::nullopt, LastOpened::never(), DiskCategoryID::downloads);
            }
        }
    }
    ASSERT_EQ(items.size(), expected.size());
    // The list holds 3 rounds of 3 folders with 2,000 names, 18,000 items. Steps of 997 land at a
    // different place in each run of names and end at 17,946, so the very last item is checked on
    // its own after the loop.
    for (std::size_t index = 0; index < expected.size(); index += 997) {
        auto one = items[index];
        EXPECT_EQ(one.candidate.path, expected[index]);
        EXPECT_EQ(one.candidate.name, expected[index].substr(expected[index].rfind('/') + 1));
        EXPECT_EQ(one.candidate.category, DiskCategoryID::downloads);
        EXPECT_EQ(one.candidate.lastOpened, LastOpened::never());
    }
    EXPECT_EQ(items[expected.size() - 1].candidate.path, expected.back());
}

// A walk's items handed on, all or some: every item as it was, in
// order, after what the list already held; the names and categories set
// afterwards come along.
TEST(InventoryItemsTest, AppendingTakesItemsOverAsTheyAre) {
    const Date day = sys_days{2024y / May / 5};
    // Builds the same 9,000 items at each call, since append empties the list it takes from. The
    // three folders hold equal names, so only the folder tells n0 in one from n0 in the next.
    auto walked = [&] {
        InventoryItems items;
        for (int folder = 0; folder < 3; ++folder) {
            std::string names;
            std::vector<std::pair<std::uint32_t, std::uint16_t>> places;
            // Enough items to span storage blocks, so blocks freed on the way are met.
            for (int index = 0; index < 3000; ++index) {
                std::string name = "n" + std::to_string(index);
                places.emplace_back(static_cast<std::uint32_t>(names.size()), static_cast<std::uint16_t>(name.size()));
                names += name;
            }
            const std::string path = "/w/f" + std::to_string(folder);
            auto at = items.addFolder(path + names, path.size());
            for (const auto& [offset, length] : places) {
                FileIdentity identity;
                identity.device = offset % 5 == 0 ? 99 : 7;
                identity.inode = offset + 1;
                // Some lengths fit beside the allocated size, some (above it) are kept apart.
                const std::int64_t kept = offset % 7 == 0 ? offset + 100'000 : offset % 3;
                // The offset decides what each item carries. At 10 the item has 11 bytes, device
                // 99 and length 1; at 14 it has 15 bytes and a length of 100,014, above its size;
                // at 22 it has no length at all.
                items.add(at, offset, length, offset + 1, day, LastOpened::at(day), DiskCategoryID::documents, false,
                          identity, offset % 11 == 0 ? std::nullopt : std::optional<std::int64_t>(kept));
            }
        }
        // Only the name changes. The path still ends in n4, so the name can no longer be derived
        // from it and has to survive an append separately.
        items.setName(4, "Renamed");
        items.setCategory(5, DiskCategoryID::archives);
        // A few hold data with other names: themselves, or several inside.
        for (std::size_t at = 0; at < items.size(); at += 13) items.setShared(at, 1, sharedAt(at));
        return items;
    };
    InventoryItem earlier = item("/before/one.txt", "one.txt", 10);
    earlier.candidate.useCount = 3;

    struct Case {
        const char* label;
        bool startsEmpty;
        std::vector<std::size_t> only;  // empty: all
    };
    // The picks sit on edges: 4 was renamed, 5 has another category, 2999 and 3000 are the last
    // item of one folder and the first of the next, and 8999 is the last of all.
    const std::vector<Case> cases{
        {"all into an empty list", true, {}},
        {"all after an item", false, {}},
        {"some after an item", false, {0, 4, 5, 2999, 3000, 4500, 8999}},
        {"some into an empty list", true, {1, 6000}},
    };
    for (const auto& c : cases) {
        InventoryItems source = walked();
        std::vector<InventoryItem> expected;
        std::vector<std::optional<InventoryItems::SeenFile>> seen;
        if (!c.startsEmpty) expected.push_back(earlier);
        if (!c.startsEmpty) seen.push_back(std::nullopt);
        std::vector<std::optional<SharedObjects>> shared;
        if (!c.startsEmpty) shared.push_back(std::nullopt);
        // Expectations are read from the source now, because the append below leaves it empty. The
        // shared objects are computed from the source position instead, so a wrong answer from the
        // source itself would show too.
        for (std::size_t position = 0; position < (c.only.empty() ? source.size() : c.only.size()); ++position) {
            const std::size_t at = c.only.empty() ? position : c.only[position];
            expected.push_back(source[at]);
            seen.push_back(source.seenFile(at));
            shared.push_back(at % 13 == 0 ? std::optional(sharedAt(at)) : std::nullopt);
            EXPECT_EQ(expected.back().candidate.otherNames, at % 13 == 0 ? 1 : 0) << at;
        }
        InventoryItems target;
        if (!c.startsEmpty) target.push_back(earlier);
        // The picked positions refer to the source, and a null pointer means all of them. The
        // source ends empty even when only some items were picked.
        target.append(std::move(source), c.only.empty() ? nullptr : &c.only);
        ASSERT_EQ(target.size(), expected.size()) << c.label;
        for (std::size_t index = 0; index < expected.size(); ++index) {
            ASSERT_EQ(target[index], expected[index]) << c.label << " at " << index;
            // An item without shared objects answers with a null pointer, so presence is compared
            // before anything is dereferenced.
            const SharedObjects* objects = target.sharedObjects(index);
            ASSERT_EQ(objects != nullptr, shared[index].has_value()) << c.label << " at " << index;
            if (objects) {
                EXPECT_EQ(*objects, *shared[index]) << c.label << " at " << index;
            }
            const auto file = target.seenFile(index);
            ASSERT_EQ(file.has_value(), seen[index].has_value()) << c.label << " at " << index;
            if (file) {
                EXPECT_EQ(std::tie(file->device, file->inode, file->length),
                          std::tie(seen[index]->device, seen[index]->inode, seen[index]->length))
                    << c.label << " at " << index;
            }
        }
        EXPECT_TRUE(source.empty()) << c.label;
    }
    InventoryItems renamed = walked();
    EXPECT_EQ(renamed.name(4), "Renamed");
    EXPECT_EQ(renamed.path(4), "/w/f0/n4");
    EXPECT_EQ(renamed.category(5), DiskCategoryID::archives);
    renamed.setName(4, "n4");
    EXPECT_EQ(renamed[4].candidate.name, "n4");
}

// The length a walk read of a file comes back beside its allocated size,
// whether it lies a little below it, far below it or above it; an item the
// walk read no length or no identity of, or a folder, has none to give.
TEST(InventoryItemsTest, TheLengthAWalkReadComesBack) {
    struct Case {
        const char* label;
        std::int64_t bytes;
        std::optional<std::int64_t> length;
        bool identity;
        bool folder;
        std::optional<std::int64_t> expected;
    };
    // Two rows stand on either side of a limit: 65,543 bytes with length 10 is a gap of 65,533,
    // and one byte more makes it 65,534. The length must come back the same from both.
    const Case cases[] = {
        {"a short file in a block", 4096, 100, true, false, 100},
        {"a file filling its block", 4096, 4096, true, false, 4096},
        {"one byte", 4096, 1, true, false, 1},
        {"the farthest below that fits", 65'533 + 10, 10, true, false, 10},
        {"just too far below", 65'534 + 10, 10, true, false, 10},
        {"preallocated far beyond", 1'073'741'824, 10, true, false, 10},
        {"sparse, above its blocks", 4096, 1'048'576, true, false, 1'048'576},
        {"no length read", 4096, std::nullopt, true, false, std::nullopt},
        {"no identity read", 4096, 100, false, false, std::nullopt},
        {"a folder", 4096, 100, true, true, std::nullopt},
    };
    InventoryItems items;
    // The first 3 characters, /w/, are the folder, and name follows at offset 0 with length 4.
    // Every case adds that same name, so the items are told apart by position alone.
    const auto folder = items.addFolder("/w/name", 3);
    for (const auto& c : cases) {
        std::optional<FileIdentity> identity;
        // The size is read before the item is added, so the first case gets inode 1 and case index
        // gets index + 1, which the loop below relies on.
        if (c.identity) identity = FileIdentity{42, static_cast<std::uint64_t>(items.size() + 1), std::nullopt, c.folder};
        items.add(folder, 0, 4, c.bytes, std::nullopt, LastOpened::never(), DiskCategoryID::documents, false,
                  identity, c.length);
    }
    // It lands right after the cases, at position std::size(cases), and has no walk behind it that
    // could have read a length.
    items.push_back(item("/w/given", "given", 4096));
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const Case& c = cases[index];
        const auto seen = items.seenFile(index);
        ASSERT_EQ(seen.has_value(), c.expected.has_value()) << c.label;
        // The size is checked for the rows without a length as well: keeping a length beside it
        // must not alter it.
        EXPECT_EQ(items.bytes(index), c.bytes) << c.label;
        if (!seen) continue;
        EXPECT_EQ(seen->length, *c.expected) << c.label;
        EXPECT_EQ(seen->device, 42u) << c.label;
        EXPECT_EQ(seen->inode, index + 1) << c.label;
    }
    EXPECT_FALSE(items.seenFile(std::size(cases))) << "an item given whole";
}

}  // namespace
}  // namespace inventoryItemsTest
}  // namespace vantry
