#include "files/PdfFixture.h"
#include "platform/SystemRoot.h"
#include "files/QuickLookText.h"
#include "files/views/QuickLookPanel.h"
#include "files/views/QuickLookPreview.h"
#include "support/TestEnvironment.h"
#include "ui/KitClock.h"
#include "ui/services/ThumbnailStore.h"
#include "ui/views/WindowPlacement.h"

#include <QImage>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

namespace vantry {
namespace quickLookPreviewTest {
namespace {

using Shown = QuickLookPreview::Shown;
using namespace std::chrono_literals;

std::uint32_t crc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::string bigEndian(std::uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

std::string chunk(const std::string& type, const std::string& data) {
    return bigEndian(static_cast<std::uint32_t>(data.size())) + type + data + bigEndian(crc32(type + data));
}

// A PNG that claims 60000 × 60000 pixels (3.6 GB to decode) in a few bytes.
std::string oversizedPng() {
    std::string header = bigEndian(60000) + bigEndian(60000) + std::string("\x08\x00\x00\x00\x00", 5);
    const QByteArray rows = qCompress(QByteArray(4096, '\0'));
    const std::string stream(rows.constData() + 4, static_cast<std::size_t>(rows.size() - 4));
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", stream) + chunk("IEND", "");
}

std::string writePicture(const test::TempFolder& folder, const std::string& name, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    const std::string path = folder / name;
    image.save(QString::fromStdString(path));
    return path;
}

class QuickLookPreviewTest : public ::testing::Test {
protected:
    QuickLookPreviewTest() {
        image = writePicture(folder, "photo.png", {800, 600});
        pdf = test::writePdf(folder / "report.pdf", 1);
        text = folder.write("notes.txt", "first line\nsecond line\n");
        binary = folder.write("blob.bin", std::string("\x7f" "ELF\x00\x01\x02", 7));
        fifo = folder / "pipe.txt";
        ::mkfifo(fifo.c_str(), 0600);
        gone = folder / "gone.png";
        link = folder.symlink("link.png", image);
    }

    std::unique_ptr<QuickLookPreview> preview(const std::string& path) {
        auto made = std::make_unique<QuickLookPreview>(path, [this](bool ready) { calls.push_back(ready); }, nullptr,
                                                      &store);
        made->resize(400, 300);
        return made;
    }

    // The decode has answered (off the main thread, in real time).
    static bool settled(QuickLookPreview& preview) {
        return QTest::qWaitFor([&] { return preview.shown() != Shown::nothing; }, 5000);
    }

    QApplication& app = test::ensureApp();
    test::KitClock clock;
    test::TempFolder folder;
    ThumbnailStore store;
    std::string image, pdf, text, binary, fifo, gone, link;
    std::vector<bool> calls;
};

TEST_F(QuickLookPreviewTest, EachKindIsReadyOnItsFirstPaint) {
    const std::vector<std::pair<std::string, Shown>> cases{
        {image, Shown::picture}, {pdf, Shown::picture}, {text, Shown::text}, {binary, Shown::icon}};
    for (const auto& [path, shown] : cases) {
        SCOPED_TRACE(path);
        calls.clear();
        auto view = preview(path);
        EXPECT_EQ(calls, std::vector<bool>{false});
        ASSERT_TRUE(settled(*view));
        EXPECT_EQ(view->shown(), shown);
        // Decoded but not yet drawn: still waiting.
        QCoreApplication::processEvents();
        EXPECT_EQ(calls, std::vector<bool>{false});
        view->show();
        view->grab();
        ASSERT_TRUE(QTest::qWaitFor([&] { return calls.size() == 2; }, 2000));
        EXPECT_TRUE(calls[1]);
        clock.advance(QuickLookPreview::kReadyWait);
        QCoreApplication::processEvents();
        EXPECT_EQ(calls, (std::vector<bool>{false, true}));
    }
}

TEST_F(QuickLookPreviewTest, APreviewNeverDrawnIsReadyAfterTheWait) {
    for (const std::string& path : {image, pdf, text, binary, fifo}) {
        SCOPED_TRACE(path);
        calls.clear();
        auto view = preview(path);  // never shown, so never painted
        ASSERT_TRUE(settled(*view));
        clock.advance(QuickLookPreview::kReadyWait - 1ms);
        EXPECT_EQ(calls, std::vector<bool>{false});
        clock.advance(1ms);
        EXPECT_EQ(calls, (std::vector<bool>{false, true}));
        clock.advance(5s);
        EXPECT_EQ(calls.size(), 2u);
    }
}

TEST_F(QuickLookPreviewTest, AnotherFileEndsTheOldWatchAndTheSameFileDoesNothing) {
    auto view = preview(image);
    clock.advance(700ms);
    view->setPath(text);
    EXPECT_EQ(calls, (std::vector<bool>{false, false}));
    clock.advance(800ms);  // the first file's wait would have ended here
    EXPECT_EQ(calls, (std::vector<bool>{false, false}));
    clock.advance(700ms);
    EXPECT_EQ(calls, (std::vector<bool>{false, false, true}));
    view->setPath(text);
    clock.advance(2s);
    EXPECT_EQ(calls, (std::vector<bool>{false, false, true}));
}

TEST_F(QuickLookPreviewTest, WithoutOnReadyNoWatchRunsAndAGoneViewHearsNothing) {
    QuickLookPreview quiet(image, {}, nullptr, &store);
    EXPECT_EQ(clock.pending(), 0u);

    auto view = preview(image);
    EXPECT_EQ(clock.pending(), 1u);
    view.reset();
    clock.advance(2s);
    EXPECT_EQ(calls, std::vector<bool>{false});
}

TEST_F(QuickLookPreviewTest, WhatCannotBeReadShowsItsIconNeverThePreviousFile) {
    // An empty or blank text file has no page to show either: its icon, never a blank stage.
    std::vector<std::string> refused{fifo,
                                     gone,
                                     link,
                                     folder.mkdir("folder"),
                                     folder.write("empty.png", ""),
                                     folder.write("empty.txt", ""),
                                     folder.write("blank.log", "  \n\n\t\n")};
    {
        const std::string big = folder / "huge.png";
        std::ofstream(big, std::ios::binary) << oversizedPng();
        refused.push_back(big);
    }
    if (::geteuid() != 0) {
        // Root reads a file whatever its mode, so this case needs an ordinary user.
        const std::string locked = folder.write("locked.txt", "secret");
        ::chmod(locked.c_str(), 0);
        refused.push_back(locked);
    }
    auto view = preview(image);
    ASSERT_TRUE(settled(*view));
    ASSERT_EQ(view->shown(), Shown::picture);
    for (const std::string& path : refused) {
        SCOPED_TRACE(path);
        view->setPath(image);
        ASSERT_TRUE(settled(*view));
        view->setPath(path);
        EXPECT_EQ(view->shown(), path.ends_with("folder") ? Shown::icon : Shown::nothing);
        EXPECT_TRUE(view->picture().isNull());
        ASSERT_TRUE(settled(*view));
        EXPECT_EQ(view->shown(), Shown::icon);
        EXPECT_TRUE(view->picture().isNull());
    }
}

TEST_F(QuickLookPreviewTest, PicturesAreDecodedAtThePreviewSizeAndTextInTheFixedFont) {
    const std::string large = writePicture(folder, "large.jpg", {3000, 2000});
    auto view = std::make_unique<QuickLookPreview>(large, nullptr, nullptr, &store);
    view->resize(700, 500);
    view->show();
    view->setPath(text);
    view->setPath(large);  // asked for again at the size it has now
    ASSERT_TRUE(settled(*view));
    EXPECT_EQ(view->requestedPixels(), pixelBucket(700));
    EXPECT_EQ(view->picture().size(), QSize(768, 512));
    // Grown: a sharper picture follows.
    view->resize(1400, 1000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->picture().size() == QSize(1536, 1024); }, 5000));

    view->setPath(text);
    ASSERT_TRUE(settled(*view));
    EXPECT_EQ(view->textView()->toPlainText(), "first line\nsecond line\n");
    EXPECT_TRUE(QFontInfo(view->textView()->font()).fixedPitch());
}

TEST(QuickLookText, ReadsTheStartOfTextFilesOnly) {
    test::TempFolder folder;
    const std::string longText(QuickLookText::kLimit + 10, 'a');
    // "é" is two bytes: the limit falls between them.
    const std::string cut = std::string(QuickLookText::kLimit - 1, 'b') + "\xC3\xA9";
    struct Case {
        std::string name;
        std::string contents;
        std::optional<QuickLookTextError> error;
        std::size_t length = 0;
        bool truncated = false;
    };
    const std::vector<Case> cases{
        {"plain.txt", "hello\n", std::nullopt, 6},
        {"empty.txt", "", std::nullopt, 0},
        {"long.txt", longText, std::nullopt, QuickLookText::kLimit, true},
        {"cut.txt", cut, std::nullopt, QuickLookText::kLimit - 1, true},
        {"nul.txt", std::string("ab\0cd", 5), QuickLookTextError::notText},
        {"latin1.txt", "caf\xE9!", QuickLookTextError::notText},
        {"ends-cut.txt", "caf\xC3", QuickLookTextError::notText},
        {"surrogate.txt", "\xED\xA0\x80", QuickLookTextError::notText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = QuickLookText::read(folder.write(c.name, c.contents));
        if (c.error) {
            ASSERT_FALSE(read);
            EXPECT_EQ(read.error(), *c.error);
        } else {
            ASSERT_TRUE(read);
            EXPECT_EQ(read->text.size(), c.length);
            EXPECT_EQ(read->truncated, c.truncated);
        }
    }
    const std::string pipe = folder / "pipe";
    ::mkfifo(pipe.c_str(), 0600);
    EXPECT_EQ(QuickLookText::read(pipe).error(), QuickLookTextError::notRegularFile);
    EXPECT_EQ(QuickLookText::read(folder.symlink("link.txt", folder / "plain.txt")).error(),
              QuickLookTextError::notRegularFile);
    EXPECT_EQ(QuickLookText::read(folder / "missing.txt").error(), QuickLookTextError::unreadable);
}

TEST(QuickLookPanel, OneWindowShowsTheLastFile) {
    test::ensureApp();
    test::TempFolder folder;
    QWidget owner;
    // The window is the process's one: before any show it holds the home
    // folder, which only a program that has shown nothing yet can tell.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(test::TestEnvironment::exitChild(QuickLookPanel::shownPath() == homeFolder() ? 0 : 1),
                ::testing::ExitedWithCode(0), "");
    const std::string first = folder.write("a.txt", "one");
    const std::string second = folder.write("b.txt", "two");
    QuickLookPanel::show(first, &owner);
    QWidget* window = QuickLookPanel::window();
    ASSERT_TRUE(window);
    QuickLookPanel::show(second, &owner);
    EXPECT_EQ(QuickLookPanel::window(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "b.txt");
    EXPECT_EQ(QuickLookPanel::shownPath(), second);
    EXPECT_EQ(QuickLookPanel::preview()->path(), second);
    ASSERT_TRUE(QTest::qWaitFor([] { return QuickLookPanel::preview()->shown() == Shown::text; }, 5000));
    EXPECT_EQ(QuickLookPanel::preview()->textView()->toPlainText(), "two");
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(QuickLookPanel::window(), window);  // closed only hides it
}

// Asked from a window that stands at the screen's corner (Clean's preview
// near the edge), the panel opens inside the screen's free area, not centred
// over that window and partly off the screen as it once did.
TEST(QuickLookPanel, OpensInsideTheScreenFromAWindowAtItsEdge) {
    test::ensureApp();
    // As the app does at launch: a window is kept inside once it is framed.
    WindowPlacement::keepEveryWindowInside();
    test::TempFolder folder;
    if (QWidget* open = QuickLookPanel::window()) open->close();
    QWidget owner;
    owner.resize(300, 200);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    const QRect available = owner.screen()->availableGeometry();
    for (const QPoint corner : {QPoint(available.right() - 150, available.bottom() - 100),
                                QPoint(available.left() - 100, available.top() - 50)}) {
        owner.move(corner);
        QuickLookPanel::show(folder.write("notes.txt", "one"), &owner);
        QWidget* window = QuickLookPanel::window();
        ASSERT_TRUE(window && window->isVisible());
        const bool inside = QTest::qWaitFor([&] { return available.contains(window->frameGeometry()); }, 1000);
        const QRect placed = window->frameGeometry();
        EXPECT_TRUE(inside)
            << placed.x() << "," << placed.y() << " " << placed.width() << "x" << placed.height() << " on "
            << available.width() << "x" << available.height();
        window->close();
    }
}

}  // namespace
}  // namespace quickLookPreviewTest
}  // namespace vantry
