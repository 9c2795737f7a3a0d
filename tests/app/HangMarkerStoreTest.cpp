/*
 * Exercises the file that remembers a main-thread hang across launches: a fixed 384-byte record
 * that one run writes and the next run reads back. Most tests plant bytes or odd entries on disk,
 * open the store on that folder, then look at the report it hands over and at what is left in the
 * folder. Hand-built records check the reader apart from the writer, while a round trip through
 * two stores checks both together. The last test needs no file and checks the rule deciding when
 * system pressure accounts for a stall.
 */
#include "app/HangMarkerStore.h"
#include "platform/Log.h"
#include "platform/StoreFile.h"
#include "support/FolderEntries.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

namespace vantry {
namespace hangMarkerStoreTest {
namespace {

using Kind = Breadcrumb::Kind;
using Subject = Breadcrumb::Subject;

// Builds a marker record byte by byte, independently of the store's writer.
struct RecordBuilder {
    // 64 header bytes plus 32 breadcrumb slots of 10 bytes give 384. Starting from zeros means a
    // field no test sets reads as zero, and an untouched slot has kind 0, which the decoder skips.
    std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(384, 0);

    // The defaults already decode as a fatal report, so a test changes only the bytes it cares
    // about. Byte 4 is the format version and byte 5 the state: 1 reads as recovered, 2 as fatal.
    RecordBuilder() {
        std::memcpy(bytes.data(), "GNHV", 4);
        bytes[4] = 1;
        bytes[5] = 2;
    }
    // Lowest byte first, whatever the host's byte order: 3'000'000'000 is 0xB2D05E00 and is stored
    // as 00 5E D0 B2 followed by four zeros. Nothing checks the offset, so at + 7 must stay inside
    // the record.
    RecordBuilder& u64(std::size_t at, std::uint64_t value) {
        for (int i = 0; i < 8; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
        return *this;
    }
    // Copies the bit pattern rather than converting the number, so NaN and infinity reach the
    // decoder intact. 0.5f is 0x3F000000 and becomes 00 00 00 3F.
    RecordBuilder& f32(std::size_t at, float value) {
        auto bits = std::bit_cast<std::uint32_t>(value);
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(bits >> (8 * i));
        return *this;
    }
    // The field spans bytes 32 to 63. Longer text is cut at 32 bytes, even inside a character;
    // shorter text leaves the bytes after it as they were, zero in a new record.
    RecordBuilder& version(std::string_view text) {
        std::memcpy(bytes.data() + 32, text.data(), std::min<std::size_t>(text.size(), 32));
        return *this;
    }
    // Slot 31 starts at 374 and its uptime ends at 383, the record's last byte, so i must stay
    // below 32. The count in byte 7 is not updated here; the caller sets it.
    RecordBuilder& slot(std::size_t i, std::uint8_t kind, std::uint8_t subject, std::uint64_t uptime) {
        bytes[64 + 10 * i] = kind;
        bytes[64 + 10 * i + 1] = subject;
        return u64(64 + 10 * i + 2, uptime);
    }
    std::string text() const { return std::string(bytes.begin(), bytes.end()); }
};

// A file that cannot be opened reads as an empty string, so a comparison with expected bytes fails
// instead of throwing.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

using test::entriesStartingWith;

bool logged(std::string_view text) {
    for (const auto& record : Log::recent()) {
        if (record.category == "diagnostics" && record.message.find(text) != std::string::npos) return true;
    }
    return false;
}

TEST(HangMarkerStoreTest, ARecordLeftByADeadRunIsReadOnceAsFatalAndTheFileEmptied) {
    test::TempFolder folder;
    RecordBuilder record;
    record.bytes[6] = 3;  // critical
    // Two breadcrumbs, matching the two slots filled below.
    record.bytes[7] = 2;
    record.u64(8, 12'000'000'000ULL).f32(16, 0.5f).f32(20, 0.25f).f32(24, 1.75f).version("2.4.1");
    record.slot(0, 3, 25, 111).slot(1, 1, 21, 222);
    folder.write("Vantry/hang-marker.bin", record.text());

    Log::clearRecent();
    auto store = HangMarkerStore::open(folder / "Vantry", "2.5.0");
    ASSERT_TRUE(store.has_value());
    EXPECT_TRUE(logged("previous run ended during a 12000ms main-thread hang"));
    // The file is already empty before the report is taken, so from here on the store itself holds
    // the pending report.
    EXPECT_EQ(std::filesystem::file_size(folder / "Vantry/hang-marker.bin"), 0u);

    auto report = (*store)->takePendingFatal();
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->outcome, HangReport::Outcome::fatal);
    EXPECT_EQ(report->stallNanos, 12'000'000'000ULL);
    // The version comes from the record, naming the run that hung, not the "2.5.0" passed to open.
    EXPECT_EQ(report->appVersion, "2.4.1");
    EXPECT_EQ(report->pressure.memory, SystemPressure::MemoryLevel::critical);
    // 0.5, 0.25 and 1.75 are exact in 32-bit floats, so widening them to double loses nothing and
    // the comparisons can be strict.
    EXPECT_DOUBLE_EQ(report->pressure.busyFraction, 0.5);
    EXPECT_DOUBLE_EQ(report->pressure.ownBusyFraction, 0.25);
    EXPECT_DOUBLE_EQ(report->pressure.runQueuePerCore, 1.75);
    // The record has no field for the watchdog's lateness, so it reads back as 0.
    EXPECT_EQ(report->pressure.watchdogLatenessRatio, 0.0);
    EXPECT_EQ(report->breadcrumbs, (std::vector<Breadcrumb>{{Kind::workBegan, Subject::launch, 111},
                                                            {Kind::route, Subject::menuBar, 222}}));
    EXPECT_FALSE((*store)->takePendingFatal().has_value());
}

TEST(HangMarkerStoreTest, ShortOrEmptyMarkersYieldNothingAndOnlyTheFirstRecordIsRead) {
    test::TempFolder folder;
    RecordBuilder record;
    record.u64(8, 3'000'000'000ULL);

    // A torn record is no report; its bytes are kept aside, not emptied.
    const std::string torn = record.text().substr(0, 383);
    folder.write("short/hang-marker.bin", torn);
    auto shortStore = HangMarkerStore::open(folder / "short", "1");
    ASSERT_TRUE(shortStore.has_value());
    EXPECT_FALSE((*shortStore)->takePendingFatal().has_value());
    EXPECT_EQ(std::filesystem::file_size(folder / "short/hang-marker.bin"), 0u);
    auto kept = entriesStartingWith(folder / "short", "hang-marker.bin.corrupt-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(readFile(kept[0]), torn);

    auto emptyStore = HangMarkerStore::open(folder / "missing", "1");
    ASSERT_TRUE(emptyStore.has_value());
    EXPECT_FALSE((*emptyStore)->takePendingFatal().has_value());
    // With no earlier marker, open creates the folder and an empty file. The mask drops the file
    // type bits, leaving permissions for the owner alone.
    struct stat info {};
    ASSERT_EQ(::stat((folder / "missing/hang-marker.bin").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    folder.write("long/hang-marker.bin", record.text() + std::string(100, 'x'));
    auto longStore = HangMarkerStore::open(folder / "long", "1");
    ASSERT_TRUE(longStore.has_value());
    auto report = (*longStore)->takePendingFatal();
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->stallNanos, 3'000'000'000ULL);
    EXPECT_EQ(std::filesystem::file_size(folder / "long/hang-marker.bin"), 0u);
}

TEST(HangMarkerStoreTest, DecodingChecksTagVersionAndState) {
    struct Case {
        std::size_t at;
        std::uint8_t value;
        std::optional<HangReport::Outcome> outcome;
    } cases[] = {
        {5, 1, HangReport::Outcome::recovered},
        {5, 2, HangReport::Outcome::fatal},
        {5, 0, std::nullopt},
        {5, 3, std::nullopt},
        {4, 2, std::nullopt},    // version 2
        {0, 'X', std::nullopt},  // another tag
    };
    for (const auto& c : cases) {
        RecordBuilder record;
        // One byte differs from a record that decodes, so the outcome can only come from that
        // byte.
        record.bytes[c.at] = c.value;
        auto report = HangMarkerStore::decodeRecord(record.bytes);
        EXPECT_EQ(report ? std::optional(report->outcome) : std::nullopt, c.outcome) << c.at << "=" << int(c.value);
    }
    RecordBuilder shortRecord;
    shortRecord.bytes.pop_back();
    EXPECT_FALSE(HangMarkerStore::decodeRecord(shortRecord.bytes).has_value());
}

TEST(HangMarkerStoreTest, OddFieldsAreReadForgivingly) {
    RecordBuilder record;
    record.bytes[6] = 9;
    record.f32(16, std::numeric_limits<float>::quiet_NaN()).f32(20, std::numeric_limits<float>::infinity());
    // A version cut inside "é" (0xC3 0xA9): 31 ASCII bytes and the first byte.
    std::string version(31, 'v');
    version += '\xC3';
    record.version(version);
    // A count above the 32 slots must be capped: slot 32 would begin at byte 384, just past the
    // end.
    record.bytes[7] = 40;
    for (std::size_t i = 0; i < 32; ++i) record.slot(i, 2, 7, i);
    record.slot(3, 0, 7, 3);    // never used slot
    record.slot(4, 8, 7, 4);    // no such kind
    record.slot(5, 2, 17, 5);   // no such subject
    auto report = HangMarkerStore::decodeRecord(record.bytes);
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->pressure.memory, SystemPressure::MemoryLevel::unknown);
    EXPECT_EQ(report->pressure.busyFraction, 0.0);
    EXPECT_EQ(report->pressure.ownBusyFraction, 0.0);
    // The lone 0xC3 sits in the field's last byte, 63, and comes back as U+FFFD, so the report's
    // version is valid UTF-8.
    EXPECT_EQ(report->appVersion, std::string(31, 'v') + "\xEF\xBF\xBD");
    // 32 slots less the three spoiled ones. Skipped slots leave no gap, so index 3 holds what was
    // slot 6.
    ASSERT_EQ(report->breadcrumbs.size(), 29u);
    EXPECT_EQ(report->breadcrumbs[3].uptimeNanos, 6u);
}

TEST(HangMarkerStoreTest, WrittenStallsReadBackAtTheNextLaunch) {
    test::TempFolder folder;
    const std::string longVersion = std::string(30, '1') + "\xC3\xA9\xC3\xA9";  // 34 bytes
    {
        auto store = HangMarkerStore::open(folder.path(), longVersion);
        ASSERT_TRUE(store.has_value());
        std::vector<Breadcrumb> crumbs;
        for (std::uint64_t i = 0; i < 40; ++i) crumbs.push_back({Kind::route, Subject::disk, i});
        SystemPressure pressure{SystemPressure::MemoryLevel::warn, 0.75, 0.125, 2.5, 7.0};
        (*store)->writeStall(2'000'000'000ULL, pressure, crumbs.data(), 5);
        (*store)->writeStall(2'250'000'000ULL, pressure, crumbs.data(), crumbs.size());
        auto bytes = readFile(folder / "hang-marker.bin");
        // The second write replaced the first; appending would have given 768 bytes.
        ASSERT_EQ(bytes.size(), 384u);
        EXPECT_EQ(bytes.substr(0, 4), "GNHV");
        EXPECT_EQ(bytes[4], 1);
        EXPECT_EQ(bytes[5], 2);
        EXPECT_EQ(bytes[6], 2);
        EXPECT_EQ(static_cast<unsigned char>(bytes[7]), 32u);
        EXPECT_EQ(bytes.substr(28, 4), std::string(4, '\0'));
        // The store is released without clearing: the record survives.
    }
    auto next = HangMarkerStore::open(folder.path(), "next");
    ASSERT_TRUE(next.has_value());
    auto report = (*next)->takePendingFatal();
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->outcome, HangReport::Outcome::fatal);
    EXPECT_EQ(report->stallNanos, 2'250'000'000ULL);
    EXPECT_EQ(report->pressure, (SystemPressure{SystemPressure::MemoryLevel::warn, 0.75, 0.125, 2.5, 0.0}));
    // The 32-byte limit falls right after the first é (30 + 2), so that character survives whole
    // and the second is dropped.
    EXPECT_EQ(report->appVersion, std::string(30, '1') + "\xC3\xA9");
    ASSERT_EQ(report->breadcrumbs.size(), 32u);
    // Of 40 breadcrumbs the first 32 handed over are kept, uptimes 0 to 31, so the order the
    // caller passes them in decides which are lost.
    EXPECT_EQ(report->breadcrumbs.back().uptimeNanos, 31u);
}

TEST(HangMarkerStoreTest, ClearingEmptiesTheFile) {
    test::TempFolder folder;
    auto store = HangMarkerStore::open(folder.path(), "1.0");
    ASSERT_TRUE(store.has_value());
    (*store)->writeStall(5, SystemPressure{}, nullptr, 0);
    EXPECT_EQ(std::filesystem::file_size(folder / "hang-marker.bin"), 384u);
    (*store)->clear();
    EXPECT_EQ(std::filesystem::file_size(folder / "hang-marker.bin"), 0u);
}

TEST(HangMarkerStoreTest, WhatStandsInTheMarkersPlaceIsKeptAside) {
    test::TempFolder folder;
    // The child makes the directory non-empty, so a plain rmdir could not clear the way for the
    // marker.
    folder.mkdir("dir/hang-marker.bin/inside");
    folder.mkdir("pipe");
    // A plain blocking open of a pipe with no peer waits forever, so a store that opened it that
    // way would hang here.
    ASSERT_EQ(::mkfifo((folder / "pipe/hang-marker.bin").c_str(), 0600), 0);
    folder.write("link/target", "not mine");
    folder.symlink("link/hang-marker.bin", folder / "link/target");
    for (const char* place : {"dir", "pipe", "link"}) {
        auto store = HangMarkerStore::open(folder / place, "1.0");
        ASSERT_TRUE(store.has_value()) << place;
        (*store)->writeStall(5, SystemPressure{}, nullptr, 0);
        EXPECT_EQ(std::filesystem::file_size(folder / (std::string(place) + "/hang-marker.bin")), 384u) << place;
        EXPECT_EQ(entriesStartingWith(folder / place, "hang-marker.bin.unreadable-").size(), 1u) << place;
    }
    // Writing through the symlink would have overwritten this file.
    EXPECT_EQ(readFile(folder / "link/target"), "not mine");
}

TEST(HangMarkerStoreTest, AMarkerThatCannotBeOpenedOrKeptAsideIsAnError) {
    test::TempFolder folder;
    folder.write("not-a-folder", "x");
    auto store = HangMarkerStore::open(folder / "not-a-folder", "1.0");
    ASSERT_FALSE(store.has_value());
    EXPECT_EQ(store.error().code, HangMarkerError::Code::couldNotOpen);
    EXPECT_EQ(store.error().errorNumber, ENOTDIR);
    EXPECT_FALSE(store.error().userMessage().empty());

    const std::string damaged = "GNHV half a record";
    folder.write("stuck/hang-marker.bin", damaged);
    failKeepAsideForTesting(std::make_error_code(std::errc::read_only_file_system));
    auto stuck = HangMarkerStore::open(folder / "stuck", "1.0");
    // Reset before the assertions, because a failing ASSERT leaves the test at once and the forced
    // error would carry over into later tests.
    failKeepAsideForTesting({});
    ASSERT_FALSE(stuck.has_value());
    EXPECT_EQ(stuck.error().code, HangMarkerError::Code::keptOff);
    EXPECT_EQ(stuck.error().errorNumber, EROFS);
    // When the damaged bytes cannot be moved, open gives up rather than emptying the file, so they
    // stay where they were.
    EXPECT_EQ(readFile(folder / "stuck/hang-marker.bin"), damaged);
    EXPECT_TRUE(logged("hang-marker.bin holds no record that can be read and could not be kept aside"));
}

TEST(HangMarkerStoreTest, PressureExplainsOnlyStallsTheMachineCouldCause) {
    using Level = SystemPressure::MemoryLevel;
    using std::chrono::seconds;
    // Critical memory explains even 60 s, but a busy machine only explains stalls below this
    // limit: the same readings pass at 5 s and fail at exactly 9 s. At the warn level the run
    // queue decides, with 1.5 per core enough and 1.49 not.
    constexpr std::uint64_t severe = 9'000'000'000ULL;
    struct Case {
        SystemPressure pressure;
        seconds stall;
        bool explained;
    } cases[] = {
        {{Level::critical, 0, 0, 0, 0}, seconds(60), true},
        {{Level::normal, 0.98, 0.02, 2.5, 0}, seconds(5), true},
        {{Level::normal, 0.98, 0.02, 2.5, 0}, seconds(9), false},
        {{Level::warn, 0.1, 0.0, 1.5, 0}, seconds(8), true},
        {{Level::warn, 0.1, 0.0, 1.49, 0}, seconds(8), false},
        {{Level::normal, 0.5, 0.2, 0.5, 1.0}, seconds(5), true},   // late watchdog, others busier
        {{Level::normal, 0.5, 0.3, 0.5, 1.0}, seconds(5), false},  // the app is the busy one
        {{Level::normal, 0.05, 0.01, 0.2, 0}, seconds(6), false},
        {{Level::normal, 0.98, 0.02, 2.5, 0}, seconds(-3), true},  // negative counts as 0
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.pressure.explainsStall(c.stall, severe), c.explained) << c.stall.count();
    }
}

}  // namespace
}  // namespace hangMarkerStoreTest
}  // namespace vantry
