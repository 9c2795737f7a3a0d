#pragma once

// A desktop icon theme of the test's own under $XDG_DATA_DIRS, made the
// desktop's theme for the scope (breeze stays the fallback theme), with
// pictures in greys: light on the left half, dark on the right (or the other
// way), as a text editor's page or a terminal looks to a test of "one
// colour". A surface that fills such a picture with its ink draws one shade.
#include "support/FixturePrefix.h"
#include "support/TestEnvironment.h"
#include "ui/views/SymbolImage.h"

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vantry::test {

struct IconHalves {
    QColor left, right;
};

// Whether the icon drawn in `box` of `image` is the picture: its two halves
// in their own shades.
inline ::testing::AssertionResult showsHalves(const QImage& image, QRect box, IconHalves halves) {
    const QColor left = image.pixelColor(box.left() + box.width() / 4, box.center().y());
    const QColor right = image.pixelColor(box.left() + box.width() * 3 / 4, box.center().y());
    auto near = [](QColor drawn, QColor wanted) {
        return std::abs(drawn.red() - wanted.red()) <= 24 && std::abs(drawn.green() - wanted.green()) <= 24 &&
               std::abs(drawn.blue() - wanted.blue()) <= 24;
    };
    if (near(left, halves.left) && near(right, halves.right)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "drew " << left.name().toStdString() << " | " << right.name().toStdString()
                                         << ", the picture is " << halves.left.name().toStdString() << " | "
                                         << halves.right.name().toStdString();
}

class IconThemeFixture {
public:
    // One Icon= value and the picture it names.
    struct Icon {
        const char* what;
        std::string value;
        IconHalves halves;
    };

    IconThemeFixture() {
        const std::string share = folder_ / "share";
        const std::string icons = share + "/icons/" + theme_ + "/";
        folder_.write("share/icons/" + theme_ + "/index.theme",
                      "[Icon Theme]\nName=Fixture\nInherits=hicolor\nDirectories=48x48/apps\n\n"
                      "[48x48/apps]\nSize=48\nContext=Applications\nType=Fixed\n");
        write(icons + "48x48/apps/accessories-text-editor.png", kEditor);
        write(icons + "48x48/apps/utilities-terminal.png", kTerminal);
        write(icons + "48x48/apps/tint2.png", kTint2);
        write(share + "/pixmaps/ImageMagick.png", kImageMagick);
        write(folder_ / "own/picture.png", kOwnFile);
        dataDirs_.emplace("XDG_DATA_DIRS", share + ":/usr/share");
        savedTheme_ = QIcon::themeName();
        SymbolImage::installIconTheme();
        QIcon::setThemeName(QString::fromStdString(theme_));
    }
    ~IconThemeFixture() {
        QIcon::setThemeName(savedTheme_);
        dataDirs_.reset();
        SymbolImage::installIconTheme();
    }
    IconThemeFixture(const IconThemeFixture&) = delete;
    IconThemeFixture& operator=(const IconThemeFixture&) = delete;

    // Every way an entry names a picture the fixture holds.
    std::vector<Icon> icons() const {
        return {{"a name of the desktop's theme", "accessories-text-editor", kEditor},
                {"another, dark with a light half", "utilities-terminal", kTerminal},
                {"a theme name written with its suffix", "tint2.png", kTint2},
                {"a name only the pixmaps folder holds", "ImageMagick", kImageMagick},
                {"a picture by its path", folder_ / "own/picture.png", kOwnFile}};
    }

    // A desktop entry with this Icon=; its path.
    std::string entry(const std::string& name, const std::string& icon) {
        return folder_.write("apps/" + fixtureName(name) + ".desktop", "[Desktop Entry]\nType=Application\nName=" + name +
                                                                           "\nExec=" + name + "\nIcon=" + icon + "\n");
    }

    const TempFolder& folder() const { return folder_; }

private:
    static inline const IconHalves kEditor{QColor(0xf4, 0xf4, 0xf4), QColor(0x50, 0x50, 0x50)};
    static inline const IconHalves kTerminal{QColor(0x20, 0x20, 0x20), QColor(0xc8, 0xc8, 0xc8)};
    static inline const IconHalves kTint2{QColor(0xb0, 0xb0, 0xb0), QColor(0x10, 0x10, 0x10)};
    static inline const IconHalves kImageMagick{QColor(0xe0, 0xe0, 0xe0), QColor(0x70, 0x70, 0x70)};
    static inline const IconHalves kOwnFile{QColor(0x90, 0x90, 0x90), QColor(0xfa, 0xfa, 0xfa)};

    static void write(const std::string& path, IconHalves halves) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        QImage image(48, 48, QImage::Format_ARGB32);
        image.fill(halves.left);
        QPainter(&image).fillRect(QRect(24, 0, 24, 48), halves.right);
        EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG")) << path;
    }

    TempFolder folder_;
    const std::string theme_ = fixtureName("icon-theme");
    std::optional<ScopedEnv> dataDirs_;
    QString savedTheme_;
};

}  // namespace vantry::test
