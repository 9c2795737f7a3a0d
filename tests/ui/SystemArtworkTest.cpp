#include "ui/views/SystemArtwork.h"

#include "platform/OwnFolders.h"
#include "platform/PropertyList.h"
#include "support/TestEnvironment.h"
#include "support/UntouchedFile.h"
#include "ui/views/ArtworkLookups.h"
#include "ui/views/FileTypeIcon.h"
#include "ui/services/IconCaches.h"
#include "ui/views/HogIcon.h"
#include "ui/views/IconValues.h"
#include "ui/views/InlineArtworkImage.h"
#include "ui/views/MonoTile.h"
#include "ui/views/WidgetArtworkIcon.h"

#include <QBuffer>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <sys/time.h>

namespace vantry {
namespace systemArtworkTest {
namespace {

using test::TempFolder;
using Source = SystemArtwork::Source;

std::string writeImage(const std::string& path, QColor color) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(color);
    EXPECT_TRUE(image.save(QString::fromStdString(path)));
    return path;
}

QColor centreOf(const QIcon& icon, int side = 64) {
    const QImage image = icon.pixmap(side, side).toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

class SystemArtworkTest : public ::testing::Test {
protected:
    void SetUp() override { test::ensureApp(); }
    TempFolder folder;
};

TEST_F(SystemArtworkTest, APathResolvesOnceSomethingIsThereAndIsCachedUnderThePath) {
    const std::string path = folder / "report.pdf";
    EXPECT_EQ(SystemArtwork::image(Source::path(path)), std::nullopt);
    EXPECT_EQ(SystemArtwork::rasterImage(Source::path(path), 32), std::nullopt);
    folder.write("report.pdf", "%PDF-1.4");
    auto icon = SystemArtwork::image(Source::path(path));
    ASSERT_TRUE(icon);
    EXPECT_FALSE(icon->isNull());
    ASSERT_TRUE(sharedIconCache().value(path));
    EXPECT_EQ(sharedIconCache().value(path)->cacheKey(), icon->cacheKey());
    // By its name: the content type's icon, and nothing is read from the file.
    EXPECT_EQ(icon->cacheKey(), iconForContentType("application/pdf").cacheKey());
    EXPECT_TRUE(sharedIconCache().value("uttype:application/pdf"));
}

TEST_F(SystemArtworkTest, RastersAreSharedByRoundedEdgeAndTheFolderIsTheLastResort) {
    folder.write("a.txt", "x");
    auto first = SystemArtwork::rasterImage(Source::path(folder / "a.txt"), 31.6);
    auto second = SystemArtwork::rasterImage(Source::path(folder / "a.txt"), 32.4);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->cacheKey(), second->cacheKey());
    EXPECT_NE(SystemArtwork::rasterImage(Source::path(folder / "a.txt"), 33)->cacheKey(), first->cacheKey());
    EXPECT_EQ(first->pixmap(32, 32).size(), QSize(32, 32));
    EXPECT_EQ(SystemArtwork::rasterImage(Source::path(folder / "a.txt"), std::nan("")), std::nullopt);

    const Source nothing = Source::path(folder / "missing");
    const Source unknown = Source::symbol("no.such.symbol", TileTint::grey);
    QIcon one = SystemArtwork::rasterImageOrFolder(nothing, unknown, 40);
    QIcon two = SystemArtwork::rasterImageOrFolder(nothing, unknown, 40);
    EXPECT_FALSE(one.isNull());
    EXPECT_NE(one.cacheKey(), two.cacheKey());  // made anew every time
    // A resolvable fallback wins over the folder.
    auto fallback = SystemArtwork::rasterImageOrFolder(nothing, Source::path(folder / "a.txt"), 31.6);
    EXPECT_EQ(fallback.cacheKey(), first->cacheKey());
}

TEST_F(SystemArtworkTest, SymbolTilesAndNamedImages) {
    EXPECT_EQ(SystemArtwork::image(Source::symbol("no.such.symbol", TileTint::orange)), std::nullopt);
    auto tile = SystemArtwork::image(Source::symbol("archivebox", TileTint::orange));
    ASSERT_TRUE(tile);
    ASSERT_TRUE(sharedIconCache().value("tile:archivebox:orange"));
    EXPECT_EQ(symbolTile("archivebox", TileTint::orange)->cacheKey(), tile->cacheKey());
    EXPECT_NE(symbolTile("archivebox", TileTint::grey)->cacheKey(), tile->cacheKey());
    const QImage drawn = tile->pixmap(72, 72).toImage();
    EXPECT_EQ(drawn.pixelColor(0, 0).alpha(), 0);  // outside the rounded square
    const QColor top = drawn.pixelColor(36, 5);
    const QColor bottom = drawn.pixelColor(36, 66);
    EXPECT_GT(top.red(), 200);
    EXPECT_LT(top.blue(), 40);
    EXPECT_GT(top.red(), bottom.red());  // darker toward the bottom
    const auto [greyTop, greyBottom] = tileGradient(TileTint::grey);
    EXPECT_EQ(greyTop, QColor::fromRgbF(0.55f, 0.55f, 0.55f));
    EXPECT_EQ(greyBottom, QColor::fromRgbF(0.42f, 0.42f, 0.42f));
    const auto [orange, deep] = tileGradient(TileTint::orange);
    EXPECT_EQ(deep.alpha(), 255);
    EXPECT_LT(deep.lightnessF(), orange.lightnessF());
    EXPECT_NEAR(deep.redF(), orange.redF() * 0.78, 0.01);
    const QImage grey = symbolTile("archivebox", TileTint::grey)->pixmap(72, 72).toImage();
    EXPECT_NEAR(grey.pixelColor(36, 5).red(), 0.55 * 255, 6);

    EXPECT_EQ(namedImage("no-such-image-anywhere"), std::nullopt);
    EXPECT_FALSE(sharedIconCache().value("named:no-such-image-anywhere"));
    auto named = SystemArtwork::image(Source::named("folder"));
    ASSERT_TRUE(named);
    EXPECT_TRUE(sharedIconCache().value("named:folder"));
}

TEST_F(SystemArtworkTest, FileTypeIconsComeFromTheNameAlone) {
    EXPECT_EQ(FileTypeIcon::image("Report.pdf", false).cacheKey(), iconForContentType("application/pdf").cacheKey());
    EXPECT_EQ(FileTypeIcon::image("x.pdf", false).cacheKey(), FileTypeIcon::image("y.pdf", false).cacheKey());
    const qint64 generic = FileTypeIcon::image("Makefile", false).cacheKey();
    EXPECT_EQ(FileTypeIcon::image(".bashrc", false).cacheKey(), generic);
    EXPECT_EQ(FileTypeIcon::image("archive.", false).cacheKey(), generic);
    // A dot in a folder of the path is no extension of the file.
    EXPECT_EQ(FileTypeIcon::image("/home/ann/notes.d/Makefile", false).cacheKey(), generic);
    EXPECT_EQ(FileTypeIcon::image("/home/ann/notes.d/Report.pdf", false).cacheKey(),
              iconForContentType("application/pdf").cacheKey());
    EXPECT_EQ(FileTypeIcon::image("Photos", true).cacheKey(), iconForContentType("inode/directory").cacheKey());
    EXPECT_FALSE(FileTypeIcon::image("x.unknownextension42", false).isNull());
}

TEST_F(SystemArtworkTest, AppsShowTheirOwnIcons) {
    // An app bundle names its icon in its Info.plist.
    writeImage(folder / "Paint.app/Contents/Resources/AppIcon.png", Qt::magenta);
    PropertyValue::Dictionary info{{"CFBundleIconFile", std::string("AppIcon.png")}};
    ASSERT_TRUE(writePropertyListFile(folder / "Paint.app/Contents/Info.plist", PropertyValue(info)));
    EXPECT_EQ(centreOf(SystemArtwork::iconForFile(folder / "Paint.app")), QColor(Qt::magenta));
    // One without: the generic application icon.
    folder.mkdir("Bare.app/Contents");
    EXPECT_FALSE(SystemArtwork::iconForFile(folder / "Bare.app").isNull());
    // One that is not on this machine is still drawn as an app, never as an unknown file.
    for (const std::string& gone : {folder / "Gone.app", folder / "Gone.app/", std::string("/Applications/Gone.app")}) {
        EXPECT_EQ(SystemArtwork::iconForFile(gone).name().toStdString(), "application-x-executable") << gone;
    }

    // A desktop application: its entry's Icon=, by file or by theme name.
    const std::string applications = xdgDataHome() + "/applications";
    const std::string iconFile = writeImage(folder / "tool.png", Qt::cyan);
    std::filesystem::create_directories(applications);
    const std::string tool = applications + "/org.example.Tool.desktop";
    const std::string themed = applications + "/org.example.Themed.desktop";
    // The process's icon cache forgets what an earlier run of this test
    // drew for these entries (an icon file gone with its folder).
    for (const std::string& entry : {tool, themed}) sharedIconCache().insert(std::nullopt, entry);
    std::ofstream(tool) << "[Desktop Entry]\nType=Application\nName=Tool\nExec=tool\nIcon=" << iconFile << "\n";
    EXPECT_EQ(centreOf(SystemArtwork::iconForFile(tool)), QColor(Qt::cyan));
    std::ofstream(themed) << "[Desktop Entry]\nType=Application\nName=Themed\nExec=themed\nIcon=folder\n";
    EXPECT_EQ(SystemArtwork::iconForFile(themed).cacheKey(), QIcon::fromTheme("folder").cacheKey());
}

// An icon file is read through a quiet open: drawing it leaves its access
// time as it was. A picture shows as itself, a drawing at every usual edge,
// and what is no picture is no icon.
TEST_F(SystemArtworkTest, IconFilesAreReadQuietlyAndWhatIsNoPictureIsNoIcon) {
    const std::string png = writeImage(folder / "icons/tool.png", Qt::cyan);
    const std::string svg = folder.write("icons/tool.svg",
                                         "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                                         "<rect width='10' height='10' fill='#00ff00'/></svg>");
    const std::string linked = folder.symlink("icons/linked.png", "tool.png");
    const std::string text = folder.write("icons/notes.png", "no picture at all");
    const std::string empty = folder.write("icons/empty.png", "");
    struct Case {
        std::string path;
        std::optional<QColor> centre;
    };
    const std::vector<Case> cases{
        {png, QColor(Qt::cyan)}, {svg, QColor(Qt::green)}, {linked, QColor(Qt::cyan)},
        {text, std::nullopt},    {empty, std::nullopt},    {folder / "icons", std::nullopt},
        {folder / "icons/missing.png", std::nullopt},
    };
    const bool watchable = !test::accessTimesUnwatchable(folder.path());
    for (const auto& c : cases) {
        if (watchable) test::backdateAccess(c.path);
        const long long before = test::accessNanos(c.path);
        const QIcon icon = AppIcons::iconFromFile(c.path);
        EXPECT_EQ(icon.isNull(), !c.centre) << c.path;
        if (c.centre) {
            EXPECT_EQ(centreOf(icon), *c.centre) << c.path;
        }
        if (watchable) {
            EXPECT_EQ(test::accessNanos(c.path), before) << c.path;
        }
    }
    EXPECT_GE(AppIcons::iconFromFile(svg).availableSizes().size(), 5) << "a drawing at the usual edges";
}

TEST_F(SystemArtworkTest, TheHogIconIsTheEnclosingAppsOrTheTerminalTile) {
    const std::string executable = folder.write("Some.app/Contents/MacOS/Some", "#!/bin/sh\n");
    const std::string bare = folder.write("bin/server", "#!/bin/sh\n");
    HogIcon icon(executable);
    EXPECT_EQ(icon.size(), QSize(24, 24));
    EXPECT_EQ(icon.shownPath(), folder / "Some.app");
    auto* tile = icon.findChild<MonoTile*>();
    ASSERT_TRUE(tile);
    EXPECT_TRUE(tile->isHidden());
    icon.setPath(bare);
    EXPECT_EQ(icon.shownPath(), bare);
    for (const std::optional<std::string>& nothing :
         {std::optional<std::string>(), std::optional<std::string>(""), std::optional<std::string>(folder / "gone")}) {
        icon.setPath(nothing);
        EXPECT_EQ(icon.shownPath(), std::nullopt);
        EXPECT_FALSE(tile->isHidden());
    }
    EXPECT_EQ(HogIcon::enclosingBundle("/A/B.app/C.app/x"), "/A/B.app");
    EXPECT_EQ(HogIcon::enclosingBundle("/usr/bin/node"), "/usr/bin/node");
}

TEST_F(SystemArtworkTest, InlineArtworkForAppsFilesAndRememberedApps) {
    for (const auto& ref : {WidgetArtworkRef::symbol("archivebox"), WidgetArtworkRef::volume("/"),
                            WidgetArtworkRef::trash(true), WidgetArtworkRef::thisMac(),
                            WidgetArtworkRef::remembered("/Applications/Nothing.app")}) {
        EXPECT_EQ(InlineArtwork::image(ref, 22), std::nullopt);
    }
    // A path where nothing is still has its name's icon.
    const auto file = WidgetArtworkRef::file(folder / "missing.pdf");
    auto icon = InlineArtwork::image(file, 22);
    ASSERT_TRUE(icon);
    EXPECT_EQ(InlineArtwork::image(file, 22.4)->cacheKey(), icon->cacheKey());
    EXPECT_NE(InlineArtwork::image(file, 30)->cacheKey(), icon->cacheKey());

    // A removed app's icon, decoded once from the data the ledger kept.
    QImage png(16, 16, QImage::Format_ARGB32);
    png.fill(Qt::yellow);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    png.save(&buffer, "PNG");
    rememberedIconDataCache().insert(data, "/Applications/Gone.app");
    rememberedIconDataCache().insert(QByteArray("not a picture"), "/Applications/Broken.app");
    auto remembered = InlineArtwork::image(WidgetArtworkRef::remembered("/Applications/Gone.app"), 30);
    ASSERT_TRUE(remembered);
    EXPECT_EQ(centreOf(*remembered, 30), QColor(Qt::yellow));
    EXPECT_TRUE(rememberedIconImageCache().value("/Applications/Gone.app"));
    EXPECT_EQ(InlineArtwork::image(WidgetArtworkRef::remembered("/Applications/Broken.app"), 30), std::nullopt);

    // Sixty-four rasters are kept; the sixty-fifth pushes out the least recently used.
    const qint64 oldest = icon->cacheKey();
    for (int i = 0; i < 64; ++i) InlineArtwork::image(WidgetArtworkRef::file(folder / std::to_string(i)), 22);
    EXPECT_NE(InlineArtwork::image(file, 22)->cacheKey(), oldest);
}

TEST_F(SystemArtworkTest, ArtworkIconsComeFromTheSharedCachesWithoutOpeningTheFile) {
    // The file looks unread since its last write: reading it would move its access time.
    folder.write("Contract.pdf", "%PDF-1.4 not to be read");
    const std::string path = folder / "Contract.pdf";
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    const timeval times[2] = {{before.st_mtim.tv_sec - 86400, 0}, {before.st_mtim.tv_sec, 0}};
    ASSERT_EQ(::utimes(path.c_str(), times), 0);

    EXPECT_FALSE(sharedIconCache().value(path));
    auto file = widgetArtworkIcon(WidgetArtworkRef::file(path));
    ASSERT_TRUE(file);
    EXPECT_TRUE(sharedIconCache().value(path));
    // An app and a file reference to one path share the entry.
    EXPECT_EQ(widgetArtworkIcon(WidgetArtworkRef::app(path))->cacheKey(), file->cacheKey());
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_atim.tv_sec, before.st_mtim.tv_sec - 86400);

    // Without remembered data: nothing, and nothing kept, so a later call tries again.
    EXPECT_EQ(widgetArtworkIcon(WidgetArtworkRef::remembered("/Applications/NotYet.app")), std::nullopt);
    EXPECT_FALSE(rememberedIconImageCache().value("/Applications/NotYet.app"));
    // The kinds drawn otherwise touch no cache.
    for (const auto& ref : {WidgetArtworkRef::symbol("/tmp/looks-like-a-path"), WidgetArtworkRef::volume("/tmp/v"),
                            WidgetArtworkRef::trash(false), WidgetArtworkRef::thisMac()}) {
        EXPECT_EQ(widgetArtworkIcon(ref), std::nullopt);
        EXPECT_FALSE(sharedIconCache().value(ref.text));
    }
}

}  // namespace
}  // namespace systemArtworkTest
}  // namespace vantry
