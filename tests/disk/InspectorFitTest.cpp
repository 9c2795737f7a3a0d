// The selection inspector's texts and buttons fit at every width its column
// takes, with English and with German names: the info panel's buttons show
// whole (the open button moves below Quick Look and "More…" when the three
// do not fit on one line, and only it may be cut, at its tail), and no
// wrapped text is cut at its foot. The buttons once shared one line and read
// "Mo…".
#include "DiskBrowserFixture.h"

#include "disk/OwnFileInfo.h"
#include "disk/SelectionFacts.h"
#include "disk/views/DiskFileInfoPanel.h"
#include "disk/views/DiskSelectionInspector.h"
#include "ui/KitTesting.h"
#include "ui/views/TextFit.h"

#include <QApplication>
#include <QImage>
#include <QLocale>
#include <QTest>

#include <gtest/gtest.h>

namespace vantry {
namespace inspectorFitTest {
namespace {

using namespace diskbrowsertest;

constexpr const char* kPath = "/home/someone/Pictures/Screenshot from 2026-12-29 10-00-00.png";

struct Language {
    const char* name;
    QLocale locale;
    // What the desktop calls the opener and the kind in that language.
    const char* opener;
    const char* kind;
};

SelectionFacts oneFile() {
    SelectionFacts facts;
    facts.count = 1;
    facts.bytes = 412'000;
    facts.single = categoryFile(kPath, 412'000);
    facts.kinds = {FileKind{"image", "Image"}};
    return facts;
}

OwnFileInfo ownDocument() {
    OwnFileInfo info;
    info.path = kPath;
    info.name = "Screenshot from 2026-12-29 10-00-00.png";
    info.folder = "Pictures, 4.1 MB in 12 files";
    info.relatives = OwnFileRelatives{"1 other copy, the same file", {"/home/someone/Desktop/copy.png"}};
    info.finding = {"The same file as Screenshot from 2026-12-29 10-00-00 (copy).png, byte for byte",
                    "Vantry read both of these all the way through and every byte matched. Keeping one of them "
                    "loses nothing."};
    return info;
}

FilePanelFacts panelFacts(const Language& language) {
    FilePanelFacts facts;
    facts.general.path = kPath;
    facts.general.kind = language.kind;
    facts.general.allocatedBytes = 413'696;
    facts.rows = {FileGeneralRow{"Kind", language.kind, std::nullopt},
                  FileGeneralRow{"Where", "/home/someone/Pictures", std::nullopt}};
    facts.opener = DefaultOpener{"/usr/share/applications/org.gnome.eog.desktop", language.opener};
    return facts;
}

QRect boxIn(const QWidget* widget, const QWidget* in) { return QRect(widget->mapTo(in, QPoint(0, 0)), widget->size()); }

TEST(InspectorFit, TheOneFileFaceFitsAtTheColumnsWidthsInEnglishAndGerman) {
    test::ensureApp();
    const QLocale before;
    const Language languages[] = {
        {"English", QLocale(QLocale::English, QLocale::UnitedStates), "Image Viewer", "PNG image"},
        {"German", QLocale(QLocale::German, QLocale::Germany), "Bildbetrachter und Dokumentenbetrachter",
         "PNG-Bild (Portable Network Graphics)"},
    };
    // The inspector column's least, preferred and greatest widths; a short
    // window scrolls the face, so its scroll bar takes some of the width.
    const QSize sizes[] = {{260, 900}, {260, 520}, {300, 900}, {300, 520}, {480, 900}, {480, 520}};
    for (const QSize size : sizes) {
        const int width = size.width();
        const int height = size.height();
        for (const Language& language : languages) {
            for (const bool own : {false, true}) {
                SCOPED_TRACE(std::string(language.name) + " at " + std::to_string(width) + " by " +
                             std::to_string(height) + " px" + (own ? ", one of the user's documents" : ""));
                QLocale::setDefault(language.locale);
                DiskSelectionInspector inspector(oneFile(), [] {}, [] {}, [] {},
                                                 own ? std::optional(ownDocument()) : std::nullopt,
                                                 [](const std::vector<std::string>&) {});
                auto* panel = qobject_cast<DiskFileInfoPanel*>(inspector.infoPanel());
                ASSERT_NE(panel, nullptr);
                // The panel's own load (of a file that is not there) first, so it cannot replace these facts.
                bool loaded = false;
                QObject::connect(panel, &DiskFileInfoPanel::factsLoaded, panel, [&loaded] { loaded = true; });
                ASSERT_TRUE(QTest::qWaitFor([&loaded] { return loaded; }, 10'000));
                panel->setFacts(panelFacts(language));
                inspector.resize(width, height);
                inspector.show();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(&inspector));
                QApplication::processEvents();
                TextFit::clearMisfits();
                test::snapshot(&inspector, QStringLiteral("inspector-%1-%2x%3%4")
                                               .arg(QString::fromLatin1(language.name).toLower())
                                               .arg(width)
                                               .arg(height)
                                               .arg(own ? QStringLiteral("-own") : QString()));
                for (const TextMisfit& misfit : TextFit::misfits())
                    EXPECT_FALSE(misfit.isFault()) << misfit.text.toStdString() << " drawn as \""
                                                   << misfit.shown.toStdString() << "\" in "
                                                   << misfit.where.toStdString();

                QWidget* open = panel->openButton();
                ASSERT_TRUE(open->isVisible()) << "the loaded opener shows no open button";
                const QWidget* buttons[] = {panel->quickLookButton(), open, panel->moreButton()};
                for (const QWidget* button : buttons) {
                    ASSERT_NE(button, nullptr);
                    const QRect box = boxIn(button, panel);
                    EXPECT_GE(box.left(), 0) << button->metaObject()->className();
                    EXPECT_LE(box.right(), panel->width() - 1) << button->metaObject()->className();
                    // Only the open button may be narrower than its caption: it alone is cut, at its tail.
                    if (button != open) {
                        EXPECT_GE(box.width(), button->sizeHint().width()) << "a button cut";
                    }
                    for (const QWidget* other : buttons) {
                        if (other != button) {
                            EXPECT_FALSE(box.intersects(boxIn(other, panel))) << "buttons overlap";
                        }
                    }
                }
                const bool fitsOneLine = panel->quickLookButton()->sizeHint().width() + open->sizeHint().width() +
                                             panel->moreButton()->sizeHint().width() + 16 <=
                                         panel->width();
                EXPECT_EQ(boxIn(open, panel).top() > boxIn(panel->moreButton(), panel).bottom(), !fitsOneLine)
                    << "the open button stays beside the others only while the three fit";
                if (open->width() < open->sizeHint().width()) {
                    EXPECT_EQ(open->width(), panel->width()) << "the open button cut with room beside it";
                }
                // Everything the inspector shows lies within its width.
                for (const QWidget* shown : inspector.findChildren<QWidget*>()) {
                    if (!shown->isVisible() || shown->width() == 0) continue;
                    EXPECT_LE(boxIn(shown, &inspector).right(), width - 1) << shown->metaObject()->className();
                }
                inspector.hide();
            }
        }
    }
    QLocale::setDefault(before);
}

// A real picture's panel: the resolution its header records (a 1200 by 800
// PNG at 144 dpi) is a row of the card, in both schemes and at the column's
// widths.
TEST(InspectorFit, APictureShowsTheResolutionItsHeaderRecords) {
    test::ensureApp();
    test::TempFolder folder;
    const std::string path = folder / "wide.png";
    QImage picture(1200, 800, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    picture.setDotsPerMeterX(5669);
    picture.setDotsPerMeterY(5669);
    ASSERT_TRUE(picture.save(QString::fromStdString(path), "PNG"));
    DiskFileInfoPanel panel(path, "wide.png", std::string("PNG image"), LastOpened::unmeasured(), [] {});
    bool loaded = false;
    QObject::connect(&panel, &DiskFileInfoPanel::factsLoaded, &panel, [&loaded] { loaded = true; });
    ASSERT_TRUE(QTest::qWaitFor([&loaded] { return loaded; }, 10'000));
    const QStringList rows = panel.cardRows();
    EXPECT_TRUE(rows.contains(QStringLiteral("Dimensions: 1200 \u00d7 800"))) << rows.join(" | ").toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("Resolution: 144 \u00d7 144"))) << rows.join(" | ").toStdString();
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        KitEnvironment::setOverrides(&panel, {.colorScheme = scheme, .reduceMotion = true});
        for (const int width : {260, 300, 480}) {
            panel.resize(width, panel.sizeHint().height());
            panel.show();
            QApplication::processEvents();
            const QString name = scheme == ColorScheme::light ? QStringLiteral("light") : QStringLiteral("dark");
            test::snapshot(&panel, QStringLiteral("inspector-resolution-%1-%2").arg(name).arg(width));
        }
    }
}

}  // namespace
}  // namespace inspectorFitTest
}  // namespace vantry
