#include "KitTesting.h"

#include "ui/AppIconSource.h"
#include "ui/views/AppIcons.h"
#include "ui/views/ArtworkLookups.h"
#include "ui/views/DiskArtwork.h"
#include "ui/views/MacArtwork.h"
#include "ui/views/VolumeIcon.h"

#include <QAccessible>
#include <QImageWriter>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace vantry {
namespace artworkAndAppIconsTest {
namespace {

InstalledApp bundledApp(const std::string& name, const std::string& bundlePath) {
    return InstalledApp(bundlePath, name, bundlePath, std::nullopt, "1", 0, 0, {}, std::nullopt, std::nullopt, false,
                        false, "", false, std::nullopt);
}

QColor centre(const QIcon& icon, int edge) {
    const QImage image = icon.pixmap(QSize(edge, edge), 1.0).toImage();
    return QColor::fromRgba(image.pixel(image.width() / 2, image.height() / 2));
}

void writeSquare(const std::string& path, QColor color, const char* format) {
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(color);
    QImageWriter writer(QString::fromStdString(path), format);
    ASSERT_TRUE(writer.write(image)) << writer.errorString().toStdString();
}

class Artwork : public ::testing::Test {
protected:
    void SetUp() override { test::ensureApp(); }
};

TEST_F(Artwork, TheComputerIsOurOwnDrawingSharedPerEdge) {
    MacArtwork one(48);
    MacArtwork two(48);
    EXPECT_EQ(one.size(), QSize(48, 48));
    ASSERT_FALSE(one.shown().isNull());
    EXPECT_EQ(one.shown().cacheKey(), two.shown().cacheKey());
    EXPECT_NE(MacArtwork(64).shown().cacheKey(), one.shown().cacheKey());
    // The middle of the screen of our drawing is blue.
    const QColor screen = centre(one.shown(), 128);
    EXPECT_GT(screen.blue(), screen.red() + 40);

    one.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&one));
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(&one)->state().invisible);
    test::snapshot(&one, "mac-artwork");

    MacArtwork none(std::nan(""));
    EXPECT_TRUE(none.shown().isNull());
    EXPECT_EQ(none.size(), QSize(0, 0));
}

TEST_F(Artwork, TheDriveIsTheStorageDriversPictureElseTheDesktopsDisk) {
    test::TempFolder root;
    const test::ScopedSystemRoot system(root.path());
    // Without the driver's picture: the desktop's disk, still the full square.
    const QIcon fallback = VolumeIcon::internalDriveImage(37.6);
    EXPECT_FALSE(fallback.isNull());
    EXPECT_EQ(VolumeIcon::internalDriveImage(37.2).cacheKey(), fallback.cacheKey());  // one per whole point
    DiskArtwork disk(37);
    EXPECT_EQ(disk.size(), QSize(37, 37));
    EXPECT_FALSE(disk.shown().isNull());

    root.mkdir(std::string(VolumeIcon::kDriveArtFolder).substr(1));
    writeSquare(root / (std::string(VolumeIcon::kDriveArtFolder).substr(1) + "/Internal.icns"), Qt::magenta, "icns");
    EXPECT_EQ(centre(VolumeIcon::internalDriveImage(41), 41), QColor(Qt::magenta));
}

TEST_F(Artwork, AppIconsComeFromBundlesDesktopEntriesOrTheGenericIcon) {
    test::TempFolder folder;
    // A bundle with its own icon file.
    folder.write("Foo.app/Contents/Info.plist",
                 "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CFBundleIconFile</key>"
                 "<string>Foo.png</string></dict></plist>");
    folder.mkdir("Foo.app/Contents/Resources");
    writeSquare(folder / "Foo.app/Contents/Resources/Foo.png", Qt::red, "png");
    EXPECT_EQ(centre(AppIcons::resolveAppIcon("x", folder / "Foo.app/Contents/MacOS/Foo", {}), 32), QColor(Qt::red));
    EXPECT_EQ(centre(AppIcons::resolveAppIcon("Foo", std::nullopt, {bundledApp("Foo", folder / "Foo.app")}), 32),
              QColor(Qt::red));

    // A desktop entry found by its id stands for the bundle.
    writeSquare(folder / "viewer.png", Qt::green, "png");
    folder.write("data/applications/org.example.Viewer.desktop",
                 "[Desktop Entry]\nType=Application\nName=Viewer\nExec=viewer\nIcon=" + folder / "viewer.png" + "\n");
    DesktopApplications::Folders folders;
    folders.configHome = folder / "config";
    folders.dataHome = folder / "data";
    const DesktopApplications applications(folders);
    EXPECT_EQ(centre(AppIcons::iconForBundle("x", "7.org.example.Viewer", std::nullopt, {}, &applications), 32),
              QColor(Qt::green));

    // Nothing known: the generic application icon.
    const test::ScopedSystemRoot system(folder / "empty-root");
    const QIcon generic = AppIcons::iconForBundle("Nothing", "org.example.None", std::nullopt, {}, &applications);
    EXPECT_FALSE(generic.isNull());
    EXPECT_EQ(generic.cacheKey(), iconForContentType("application/x-executable").cacheKey());
}

}  // namespace
}  // namespace artworkAndAppIconsTest
}  // namespace vantry
