#include "disk/FileScanStore.h"
#include "disk/ScanBookWriter.h"

#include "disk/ScanPoolFixture.h"
#include "platform/AtomicFile.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

namespace vantry {
namespace fileScanStoreTest {
namespace {

namespace fs = std::filesystem;
using test::rule;
using test::scanOf;

int linesLogged(std::string_view text) {
    int count = 0;
    for (const auto& record : Log::recent()) {
        if (record.category == "disk" && record.message.find(text) != std::string::npos) ++count;
    }
    return count;
}

std::vector<std::string> asideFiles(const std::string& path) {
    std::vector<std::string> found;
    const fs::path file(path);
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(file.filename().string() + ".corrupt-") ||
            name.starts_with(file.filename().string() + ".unreadable-")) {
            found.push_back(entry.path().string());
        }
    }
    return found;
}

ScanBook sampleBook(const std::string& name = "Mine") {
    ScanBook book;
    Scan scan = scanOf({rule(ScanAttribute::size, ScanComparator::over, ScanValue::bytes(500'000'000))}, ScanMatch::all,
                       {DiskCategoryID::movies});
    scan.id = *UUID::fromText("9B2E4C71-2F3A-4D5B-8C6D-7E8F9A0B1C2D");
    scan.name = name;
    book.save(scan);
    book.adjust(Scan::bigFiles().id, ScanValue::bytes(1'000'000'000), ScanValue::bytes(500'000'000));
    return book;
}

struct KeepAsideFails {
    KeepAsideFails() { failKeepAsideForTesting(std::make_error_code(std::errc::read_only_file_system)); }
    ~KeepAsideFails() { failKeepAsideForTesting({}); }
};

TEST(FileScanStoreTest, FirstLaunchReadsEmptyAndTheFirstSaveMakesFolderAndFile) {
    test::TempFolder temp;
    test::ScopedEnv data("XDG_DATA_HOME", temp / "data");
    FileScanStore store;
    EXPECT_EQ(store.path(), temp / "data/Vantry/scans.json");
    Log::clearRecent();
    EXPECT_EQ(store.load(), ScanBook::empty());
    EXPECT_EQ(linesLogged("scan"), 0) << "a missing file is the normal first launch";

    store.save(sampleBook());
    EXPECT_TRUE(fs::is_regular_file(store.path()));
    EXPECT_EQ((fs::status(store.path()).permissions() & fs::perms::all), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(store.load(), sampleBook());
    EXPECT_EQ(FileScanStore().load(), sampleBook()) << "read back by a store of the next launch";
}

TEST(FileScanStoreTest, SavesOfOneBookAreByteIdenticalIndentedAndSorted) {
    test::TempFolder temp;
    FileScanStore store(temp / "scans.json");
    const ScanBook book = sampleBook();
    store.save(book);
    const std::string first = readWholeFile(store.path()).value();
    store.save(ScanBook::decoded(first).value());
    EXPECT_EQ(readWholeFile(store.path()).value(), first);
    EXPECT_TRUE(first.starts_with("{\n  \"adjustments\": [")) << first;

    store.save(ScanBook::empty());
    EXPECT_EQ(store.load(), ScanBook::empty());
    EXPECT_TRUE(ScanBook::decoded(readWholeFile(store.path()).value()));
}

TEST(FileScanStoreTest, AnUndecodableBookIsKeptAsideWholeBeforeReadingAsEmpty) {
    for (const std::string& bytes : {std::string("{}"), std::string(R"({"yours": []})"),
                                    sampleBook().encoded().value().substr(0, 40), std::string("\x01\x02 not json")}) {
        test::TempFolder temp;
        FileScanStore store(temp / "scans.json");
        temp.write("scans.json", bytes);
        Log::clearRecent();
        EXPECT_EQ(store.load(), ScanBook::empty());
        EXPECT_EQ(linesLogged("scan book at " + store.path() + " could not be decoded — treating it as empty"), 1);

        auto kept = asideFiles(store.path());
        ASSERT_EQ(kept.size(), 1u) << bytes;
        EXPECT_EQ(readWholeFile(kept[0]).value_or(""), bytes) << "the saved scans are kept whole";
        EXPECT_FALSE(fs::exists(store.path()));

        store.save(sampleBook());
        EXPECT_EQ(store.load(), sampleBook());
        EXPECT_EQ(readWholeFile(kept[0]).value_or(""), bytes) << "the next save leaves them alone";
    }
}

TEST(FileScanStoreTest, WhenTheBadFileCannotBeKeptAsideNothingIsWrittenOverIt) {
    test::TempFolder temp;
    const std::string path = temp.write("scans.json", "{damaged");
    {
        KeepAsideFails fails;
        FileScanStore store(path);
        EXPECT_EQ(store.load(), ScanBook::empty());
        Log::clearRecent();
        store.save(sampleBook());
        EXPECT_EQ(linesLogged("scan book could not be written to " + path), 1);
    }
    EXPECT_EQ(readWholeFile(path).value_or(""), "{damaged");
}

TEST(FileScanStoreTest, SomethingElseInThePlaceOfTheFileIsKeptAsideToo) {
    test::TempFolder temp;
    temp.mkdir("scans.json");
    temp.write("scans.json/inside", "x");
    FileScanStore store(temp / "scans.json");
    EXPECT_EQ(store.load(), ScanBook::empty());
    ASSERT_EQ(asideFiles(store.path()).size(), 1u);
    EXPECT_TRUE(fs::exists(asideFiles(store.path())[0] + "/inside"));
    store.save(sampleBook());
    EXPECT_EQ(store.load(), sampleBook());
}

TEST(FileScanStoreTest, AFolderThatCannotBeMadeIsLoggedAndTheCallReturns) {
    test::TempFolder temp;
    temp.write("blocker", "a plain file");
    FileScanStore store(temp / "blocker/Vantry/scans.json");
    Log::clearRecent();
    store.save(sampleBook());
    EXPECT_EQ(linesLogged("scan book could not be written to " + store.path() + ": "), 1);
    EXPECT_FALSE(fs::exists(store.path()));
    EXPECT_EQ(readWholeFile(temp / "blocker").value_or(""), "a plain file");
}

TEST(FileScanStoreTest, AGivenPathIsTheOnlyOneTouched) {
    test::TempFolder temp;
    test::ScopedEnv data("XDG_DATA_HOME", temp / "data");
    FileScanStore store(temp / "elsewhere/book.json");
    store.save(sampleBook());
    EXPECT_EQ(store.load(), sampleBook());
    EXPECT_FALSE(fs::exists(temp / "data"));
}

// Runs each handed job when asked, on the asking thread.
struct ManualExecutor {
    std::deque<std::function<void()>> jobs;
    ScanBookWriter::Executor executor() {
        return [this](std::function<void()> job) { jobs.push_back(std::move(job)); };
    }
    void runAll() {
        while (!jobs.empty()) {
            auto job = std::move(jobs.front());
            jobs.pop_front();
            job();
        }
    }
};

// Records the names of the books it saves; can hold a save until released.
struct RecordingStore : ScanStoring {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> saved;
    bool holding = false;
    bool held = false;

    ScanBook load() override { return {}; }
    void save(const ScanBook& book) override {
        std::unique_lock lock(mutex);
        held = true;
        changed.notify_all();
        changed.wait(lock, [this] { return !holding; });
        saved.push_back(book.yours.empty() ? "" : book.yours[0].name);
        changed.notify_all();
    }
};

TEST(ScanBookWriterTest, RequestsWaitingTogetherCollapseToTheLast) {
    auto store = std::make_shared<RecordingStore>();
    ManualExecutor manual;
    ScanBookWriter writer(store, manual.executor());
    writer.request(sampleBook("A"));
    writer.request(sampleBook("B"));
    writer.request(sampleBook("C"));
    EXPECT_EQ(manual.jobs.size(), 1u) << "one writer";
    manual.runAll();
    EXPECT_EQ(store->saved, std::vector<std::string>{"C"});

    writer.request(sampleBook("D"));
    manual.runAll();
    EXPECT_EQ(store->saved, (std::vector<std::string>{"C", "D"}));
}

TEST(ScanBookWriterTest, ABookRequestedDuringAWriteIsWrittenAfterIt) {
    auto store = std::make_shared<RecordingStore>();
    store->holding = true;
    std::vector<std::thread> threads;
    {
        ScanBookWriter writer(store, [&threads](std::function<void()> job) { threads.emplace_back(std::move(job)); });
        writer.request(sampleBook("A"));
        {
            std::unique_lock lock(store->mutex);
            store->changed.wait(lock, [&] { return store->held; });
        }
        writer.request(sampleBook("B"));
        writer.request(sampleBook("C"));
        {
            std::lock_guard lock(store->mutex);
            store->holding = false;
            store->changed.notify_all();
        }
        writer.waitUntilIdle();
        EXPECT_EQ(threads.size(), 1u) << "the running write took the later books over";
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(store->saved, (std::vector<std::string>{"A", "C"}));
}

TEST(ScanBookWriterTest, TheFileEndsWithTheLastBookRequested) {
    test::TempFolder temp;
    auto store = std::make_shared<FileScanStore>(temp / "scans.json");
    std::vector<std::thread> threads;
    std::mutex threadsMutex;
    {
        ScanBookWriter writer(store, [&](std::function<void()> job) {
            std::lock_guard lock(threadsMutex);
            threads.emplace_back(std::move(job));
        });
        for (int change = 0; change < 40; ++change) writer.request(sampleBook("change " + std::to_string(change)));
        writer.waitUntilIdle();
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(store->load(), sampleBook("change 39"));
}

}  // namespace
}  // namespace fileScanStoreTest
}  // namespace vantry
