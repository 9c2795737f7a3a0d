#include "ui/services/ThumbnailStore.h"

#include "support/TestEnvironment.h"
#include "ui/services/ThumbnailSources.h"
#include "ui/views/AccessibilityHidden.h"
#include "ui/views/FileThumbnail.h"

#include <QCryptographicHash>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>

namespace vantry {
namespace thumbnailStoreTest {
namespace {

using namespace std::chrono_literals;
using test::TempFolder;
using Thumbnail = ThumbnailStore::Thumbnail;

// A picture of one colour, saved at `path` in the format its suffix names.
std::string writeImage(const std::string& path, QColor color, QSize size = QSize(400, 300)) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    EXPECT_TRUE(image.save(QString::fromStdString(path)));
    return path;
}

// A one-page PDF whose page is red all over.
std::string writePdf(const std::string& path) {
    QPdfWriter writer(QString::fromStdString(path));
    writer.setPageSize(QPageSize(QPageSize::A6));
    QPainter painter(&writer);
    painter.fillRect(QRect(QPoint(0, 0), QSize(writer.width(), writer.height())), Qt::red);
    painter.end();
    return path;
}

QColor centre(const QImage& image) {
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

bool reddish(QColor c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; }

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

timespec accessTime(const std::string& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_atim;
}

class ThumbnailSourcesTest : public ::testing::Test {
protected:
    void SetUp() override { test::ensureApp(); }
    TempFolder folder;
    ThumbnailSources::Limits limits;
};

TEST(ThumbnailStoreLadderTest, RequestedEdgesFallIntoBuckets) {
    const std::pair<double, int> cases[] = {{0, 64},       {1, 64},       {64, 64},      {65, 96},
                                            {96, 96},      {200, 256},    {2048, 2048},  {2048.5, 3072},
                                            {2049, 3072},  {90000, 3072}, {-5, 64}};
    for (auto [pixels, bucket] : cases) EXPECT_EQ(pixelBucket(pixels), bucket) << pixels;
}

TEST_F(ThumbnailSourcesTest, AnImageIsDecodedAtTheSizeAskedForWithoutMovingItsAccessTime) {
    const std::string photo = writeImage(folder / "photo.png", Qt::red);
    // An access time before the modification: a plain read would move it.
    struct stat info {};
    ::stat(photo.c_str(), &info);
    timespec times[2] = {{info.st_mtim.tv_sec - 1000, 0}, info.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, photo.c_str(), times, 0), 0);

    auto image = ThumbnailSources::generate(photo, 128, limits);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(128, 96));
    EXPECT_TRUE(reddish(centre(*image)));
    EXPECT_EQ(accessTime(photo).tv_sec, times[0].tv_sec);

    // Small pictures are not blown up.
    const std::string icon = writeImage(folder / "small.png", Qt::blue, QSize(40, 20));
    EXPECT_EQ(ThumbnailSources::generate(icon, 512, limits)->size(), QSize(40, 20));
}

TEST_F(ThumbnailSourcesTest, APdfShowsItsFirstPage) {
    const std::string pdf = writePdf(folder / "invoice.pdf");
    auto image = ThumbnailSources::generate(pdf, 256, limits);
    ASSERT_TRUE(image);
    EXPECT_EQ(std::max(image->width(), image->height()), 256);
    EXPECT_TRUE(reddish(centre(*image)));
    // The same content without the extension is still read as a PDF.
    std::filesystem::copy_file(pdf, folder / "invoice");
    EXPECT_TRUE(ThumbnailSources::generate(folder / "invoice", 128, limits));
    // Above the size limit: the type icon instead.
    limits.maxPdfBytes = 100;
    EXPECT_EQ(ThumbnailSources::generate(pdf, 256, limits), std::nullopt);
}

TEST_F(ThumbnailSourcesTest, WhatIsNoPlainReadableFileGivesNoPicture) {
    // A named pipe called like an image: never waited on.
    ASSERT_EQ(::mkfifo((folder / "photo.jpg").c_str(), 0600), 0);
    EXPECT_EQ(ThumbnailSources::generate(folder / "photo.jpg", 128, limits), std::nullopt);
    // A link is not followed.
    const std::string real = writeImage(folder / "real.png", Qt::red);
    folder.symlink("link.png", real);
    EXPECT_EQ(ThumbnailSources::generate(folder / "link.png", 128, limits), std::nullopt);
    EXPECT_EQ(ThumbnailSources::generate(folder / "missing.png", 128, limits), std::nullopt);
    EXPECT_EQ(ThumbnailSources::generate(folder.path(), 128, limits), std::nullopt);
    folder.write("empty.png", "");
    EXPECT_EQ(ThumbnailSources::generate(folder / "empty.png", 128, limits), std::nullopt);
    folder.write("notes.txt", "plain text");
    EXPECT_EQ(ThumbnailSources::generate(folder / "notes.txt", 128, limits), std::nullopt);
    folder.write("fake.png", "not a png");
    EXPECT_EQ(ThumbnailSources::generate(folder / "fake.png", 128, limits), std::nullopt);

    // Truncated PDFs: whatever of them can be read, never a crash.
    const std::string whole = readFile(writePdf(folder / "whole.pdf"));
    for (std::size_t keep : {std::size_t{40}, whole.size() / 2, whole.size() - 30}) {
        std::ofstream(folder / "cut.pdf", std::ios::binary | std::ios::trunc) << whole.substr(0, keep);
        auto image = ThumbnailSources::generate(folder / "cut.pdf", 128, limits);
        if (image) {
            EXPECT_LE(std::max(image->width(), image->height()), 128) << keep;
        }
        if (keep == 40) {
            EXPECT_EQ(image, std::nullopt);
        }
    }

    // Too large to decode within the allocation limit.
    const std::string large = writeImage(folder / "large.png", Qt::red, QSize(1200, 1200));
    EXPECT_TRUE(ThumbnailSources::generate(large, 2048, limits));
    limits.allocationLimitMB = 1;
    EXPECT_EQ(ThumbnailSources::generate(large, 2048, limits), std::nullopt);
}

TEST_F(ThumbnailSourcesTest, TheDesktopsThumbnailIsUsedWhileItDescribesTheFile) {
    const std::string photo = writeImage(folder / "holiday.png", Qt::red);
    struct stat info {};
    ::stat(photo.c_str(), &info);
    const QByteArray uri = QUrl::fromLocalFile(QString::fromStdString(photo)).toEncoded();
    const std::string cached = std::string(std::getenv("XDG_CACHE_HOME")) + "/thumbnails/large/" +
                               QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex().toStdString() + ".png";
    std::filesystem::create_directories(std::filesystem::path(cached).parent_path());
    QImage thumbnail(256, 192, QImage::Format_RGB32);
    thumbnail.fill(Qt::green);
    thumbnail.setText(QStringLiteral("Thumb::URI"), QString::fromUtf8(uri));
    thumbnail.setText(QStringLiteral("Thumb::MTime"), QString::number(info.st_mtim.tv_sec));
    ASSERT_TRUE(thumbnail.save(QString::fromStdString(cached), "PNG"));

    EXPECT_EQ(centre(*ThumbnailSources::generate(photo, 200, limits)), QColor(Qt::green));
    // Larger than the cache holds: the file itself.
    EXPECT_TRUE(reddish(centre(*ThumbnailSources::generate(photo, 600, limits))));
    // The file changed since: the cached picture describes it no longer.
    timespec times[2] = {info.st_atim, {info.st_mtim.tv_sec + 60, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, photo.c_str(), times, 0), 0);
    EXPECT_TRUE(reddish(centre(*ThumbnailSources::generate(photo, 200, limits))));
}

// A generator the test drives: each path waits until the test lets it go.
class Gate {
public:
    std::optional<QImage> generate(const std::string& path, int pixels) {
        std::unique_lock lock(mutex_);
        started_.push_back(path);
        changed_.notify_all();
        changed_.wait(lock, [&] { return open_.contains(path) || openAll_; });
        if (path.ends_with(".fail")) return std::nullopt;
        QImage image(pixels, pixels, QImage::Format_RGB32);
        image.fill(Qt::red);
        return image;
    }
    void open(const std::string& path) {
        std::lock_guard lock(mutex_);
        open_.insert(path);
        changed_.notify_all();
    }
    void openAll() {
        std::lock_guard lock(mutex_);
        openAll_ = true;
        changed_.notify_all();
    }
    std::vector<std::string> started() {
        std::lock_guard lock(mutex_);
        return started_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::set<std::string> open_;
    bool openAll_ = false;
    std::vector<std::string> started_;
};

class ThumbnailStoreTest : public ::testing::Test {
protected:
    void SetUp() override { test::ensureApp(); }
    // A store waits for its generations as it goes: the gate opens first,
    // so a failed step never leaves one waiting on a generation held here.
    void TearDown() override {
        gate.openAll();
        stores.clear();
    }

    ThumbnailStore::Options gated(std::chrono::milliseconds budget = 60s) {
        ThumbnailStore::Options options;
        options.generationBudget = budget;
        options.generator = [this](const std::string& path, int pixels) { return gate.generate(path, pixels); };
        return options;
    }
    ThumbnailStore& made(ThumbnailStore::Options options) {
        return *stores.emplace_back(std::make_unique<ThumbnailStore>(std::move(options)));
    }

    Gate gate;
    std::vector<std::unique_ptr<ThumbnailStore>> stores;
};

TEST_F(ThumbnailStoreTest, SixRunAtOnceAndWaitingViewsGoBeforeWarming) {
    ThumbnailStore& store = made(gated());
    std::vector<std::string> answered;
    auto ask = [&](const std::string& path, bool warming) {
        store.thumbnail(path, 100, warming, nullptr, [&, path](const Thumbnail&) { answered.push_back(path); });
    };
    for (int i = 0; i < 6; ++i) ask("/f" + std::to_string(i), false);
    ask("/warm1", true);
    ask("/demand1", false);
    ask("/warm2", true);
    ask("/demand2", false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate.started().size() == 6; }));
    EXPECT_EQ(store.running(), 6);

    gate.open("/f3");
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate.started().size() == 7; }));
    EXPECT_EQ(answered, std::vector<std::string>{"/f3"});
    EXPECT_EQ(gate.started().back(), "/demand1");
    gate.open("/f0");
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate.started().size() == 8; }));
    EXPECT_EQ(gate.started().back(), "/demand2");
    gate.open("/f1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate.started().size() == 9; }));
    EXPECT_EQ(gate.started().back(), "/warm1");
    gate.openAll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered.size() == 10; }));
    EXPECT_EQ(store.running(), 0);
}

TEST_F(ThumbnailStoreTest, RequestsInOneBucketShareOneGeneration) {
    ThumbnailStore& store = made(gated());
    int answers = 0;
    store.thumbnail("/a.png", 130, false, nullptr, [&](const Thumbnail& t) { answers += t.isIcon ? 0 : 1; });
    store.thumbnail("/a.png", 190, false, nullptr, [&](const Thumbnail& t) { answers += t.isIcon ? 0 : 1; });
    gate.openAll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers == 2; }));
    EXPECT_EQ(gate.started().size(), 1u);
    // Served from the cache afterwards, at once.
    store.thumbnail("/a.png", 150, false, nullptr, [&](const Thumbnail&) { ++answers; });
    EXPECT_EQ(answers, 3);
    EXPECT_EQ(gate.started().size(), 1u);
    EXPECT_EQ(store.bytes(), 192 * 192 * 4);
}

TEST_F(ThumbnailStoreTest, TheNearestHeldSizeStandsInAndTiesGoToTheFirstStored) {
    ThumbnailStore& store = made(gated());
    gate.openAll();
    auto load = [&](double pixels) {
        bool done = false;
        store.thumbnail("/p.png", pixels, false, nullptr, [&](const Thumbnail&) { done = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }));
    };
    load(64);
    load(256);
    EXPECT_EQ(store.cachedThumbnail("/p.png", 128)->image.width(), 64);
    EXPECT_EQ(store.cachedThumbnail("/p.png", 192)->image.width(), 256);
    EXPECT_EQ(store.cachedThumbnail("/other.png", 128), std::nullopt);

    ThumbnailStore second(gated());
    auto loadInto = [&](ThumbnailStore& into, double pixels) {
        bool done = false;
        into.thumbnail("/q.png", pixels, false, nullptr, [&](const Thumbnail&) { done = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }));
    };
    loadInto(second, 128);
    loadInto(second, 256);
    EXPECT_EQ(second.cachedThumbnail("/q.png", 192)->image.width(), 128);
    EXPECT_EQ(second.heldBuckets("/q.png"), (std::vector<int>{128, 256}));
}

TEST_F(ThumbnailStoreTest, TheBudgetEvictsTheLeastRecentlyUsedButNeverTheLastEntry) {
    gate.openAll();
    auto load = [&](ThumbnailStore& store, const std::string& path, double pixels) {
        bool done = false;
        store.thumbnail(path, pixels, false, nullptr, [&](const Thumbnail&) { done = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }));
    };
    auto options = gated();
    options.budgetBytes = 100'000;
    ThumbnailStore small(options);
    load(small, "/big.png", 256);  // 262,144 bytes: over the budget, but alone
    EXPECT_EQ(small.entryCount(), 1u);
    EXPECT_EQ(small.bytes(), 256 * 256 * 4);
    load(small, "/tiny.png", 64);  // the big one goes, even though the newcomer is smaller
    EXPECT_EQ(small.entryCount(), 1u);
    EXPECT_EQ(small.bytes(), 64 * 64 * 4);

    options.budgetBytes = 280'000;
    ThumbnailStore store(options);
    load(store, "/icon.fail", 64);  // the type icon: 0 bytes
    load(store, "/a.png", 64);      // 16,384
    load(store, "/b.png", 64);      // 16,384
    // Warming what is held starts nothing and is no use of it.
    store.warm({"/icon.fail", "/a.png"}, 64);
    EXPECT_EQ(gate.started().size(), 5u);
    load(store, "/c.png", 256);  // 262,144: the icon goes first and frees nothing, then a
    EXPECT_EQ(store.cachedThumbnail("/icon.fail", 64), std::nullopt);
    EXPECT_EQ(store.cachedThumbnail("/a.png", 64), std::nullopt);
    EXPECT_TRUE(store.cachedThumbnail("/b.png", 64));
    EXPECT_EQ(store.bytes(), 16'384 + 262'144);
}

TEST_F(ThumbnailStoreTest, AStuckGenerationGivesUpItsSlotAndItsLatePictureIsDropped) {
    auto options = gated(200ms);
    options.maxConcurrent = 1;
    ThumbnailStore& store = made(options);
    std::vector<bool> stuckAnswers;
    store.thumbnail("/stuck.png", 100, false, nullptr, [&](const Thumbnail& t) { stuckAnswers.push_back(t.isIcon); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return stuckAnswers.size() == 1; }, 30'000));
    EXPECT_TRUE(stuckAnswers[0]);  // the type icon stood in
    EXPECT_EQ(store.running(), 0);

    // The next one runs although the stuck one still holds its thread.
    gate.open("/next.png");
    bool nextDone = false;
    store.thumbnail("/next.png", 100, false, nullptr, [&](const Thumbnail& t) { nextDone = !t.isIcon; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return nextDone; }, 30'000));

    // The late picture changes nothing.
    gate.open("/stuck.png");
    QTest::qWait(100);
    EXPECT_EQ(stuckAnswers.size(), 1u);
    EXPECT_TRUE(store.cachedThumbnail("/stuck.png", 100)->isIcon);
}

TEST_F(ThumbnailStoreTest, ALoadThatEndsAfterItsCallerIsGoneAnswersNoOne) {
    ThumbnailStore& store = made(gated());
    auto* context = new QObject;
    int answered = 0;
    store.thumbnail("/gone.png", 100, false, context, [&](const Thumbnail&) { ++answered; });
    store.thumbnail("/gone.png", 100, false, nullptr, [&](const Thumbnail&) { answered += 10; });
    delete context;
    gate.openAll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered != 0; }));
    EXPECT_EQ(answered, 10);
}

TEST_F(ThumbnailStoreTest, AFileReplacedInPlaceNeverShowsItsOldPicture) {
    TempFolder folder;
    ThumbnailStore store;
    // BMP: pictures of one size are files of one size.
    const std::string path = writeImage(folder / "swap.bmp", Qt::red);
    struct stat before {};
    ::stat(path.c_str(), &before);
    auto load = [&] {
        std::optional<Thumbnail> got;
        store.thumbnail(path, 128, false, nullptr, [&](const Thumbnail& t) { got = t; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return got.has_value(); }));
        return got.value_or(Thumbnail{});
    };
    EXPECT_TRUE(reddish(centre(load().image)));

    // Same path, same inode, same size and even the same modification time.
    const std::string blue = readFile(writeImage(folder / "blue.bmp", Qt::blue));
    const std::string red = readFile(path);
    ASSERT_EQ(blue.size(), red.size());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << blue;
    timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);

    EXPECT_EQ(store.cachedThumbnail(path, 128), std::nullopt);
    EXPECT_EQ(centre(load().image), QColor(Qt::blue));

    // Replaced by a named pipe: the type icon, promptly.
    std::filesystem::remove(path);
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    EXPECT_TRUE(load().isIcon);
}

TEST_F(ThumbnailStoreTest, TheViewShowsTheIconFirstThenThePicture) {
    ThumbnailStore& store = made(gated());
    std::vector<bool> resolved;
    auto* view = new FileThumbnail("/shot.png", 100, std::nullopt, Color("surface-well"), nullptr, &store);
    view->setOnResolved([&](bool isIcon) { resolved.push_back(isIcon); });
    view->resize(100, 100);
    EXPECT_TRUE(isHiddenFromAccessibility(view));
    ASSERT_TRUE(view->shown());
    EXPECT_TRUE(view->shown()->isIcon);  // the placeholder, before anything resolves
    EXPECT_TRUE(resolved.empty());
    gate.openAll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return resolved.size() == 1; }));
    EXPECT_FALSE(resolved[0]);
    EXPECT_FALSE(view->shown()->isIcon);

    // Held at the exact bucket: resolved once from the cache, once from the request.
    resolved.clear();
    view->setPoints(99);
    view->setPath("/other.png");
    view->setPath("/shot.png");
    EXPECT_EQ(resolved, (std::vector<bool>{false, false}));

    // A view that goes while its load runs is not touched.
    gate.open("/none");
    auto* leaving = new FileThumbnail("/late.png", 100, std::nullopt, Color("surface-well"), nullptr, &store);
    bool touched = false;
    leaving->setOnResolved([&](bool) { touched = true; });
    delete leaving;
    delete view;
    QTest::qWait(50);
    EXPECT_FALSE(touched);
}

}  // namespace
}  // namespace thumbnailStoreTest
}  // namespace vantry
