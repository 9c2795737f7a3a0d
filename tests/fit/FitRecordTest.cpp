// The fit record holds what a person sees cut on screen now: a text its
// parent clips, a control pushed out of its toolbar, a window past the
// screen's edge; nothing whole, and nothing of a widget or page gone.
#include "support/TestEnvironment.h"
#include "ui/DesignTokens.h"
#include "ui/TextStyle.h"
#include "ui/views/KitText.h"
#include "ui/views/TextFit.h"

#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace vantry {
namespace fitRecordTest {
namespace {

const QString kVolume = QStringLiteral("Backups of the family photo library");

// A window laid out as `plant` says, shown and painted; its faults as the
// live probe reads them.
struct Shown {
    std::unique_ptr<QWidget> window;
    std::vector<TextMisfit> faults;
};

Shown shownWindow(const std::function<void(QWidget&, bool planted)>& build, bool planted) {
    Shown shown{std::make_unique<QWidget>(), {}};
    shown.window->resize(400, 200);
    build(*shown.window, planted);
    shown.window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(shown.window.get()));
    TextFit::clearMisfits();
    shown.window->grab();
    shown.faults = TextFit::faultsUnder(shown.window.get(), true);
    return shown;
}

QString sentences(const std::vector<TextMisfit>& faults) {
    QString all;
    for (const TextMisfit& fault : faults) all += fault.sentence() + '\n';
    return all;
}

// A name in a box as wide as its text inside a card just wide enough for it.
void volumeInCard(QWidget& window) {
    auto* card = new QWidget(&window);
    auto* name = new QLabel(kVolume, card);
    const int width = name->sizeHint().width();
    card->setGeometry(20, 20, width + 16, 40);
    name->setGeometry(8, 8, width, 24);
}

struct Plant {
    const char* name;
    std::function<void(QWidget&, bool planted)> build;
    TextMisfit::Kind kind;
    QString text;
};

void PrintTo(const Plant& plant, std::ostream* out) { *out << plant.name; }

const Plant kPlants[] = {
    {"LabelClippedByItsParent",
     [](QWidget& window, bool planted) {
         volumeInCard(window);
         // Moved half its width on, the name runs past the card's edge.
         if (planted) {
             auto* name = window.findChild<QLabel*>();
             name->move(name->x() + name->width() / 2, name->y());
         }
     },
     TextMisfit::Kind::clipped, kVolume},
    {"ButtonPushedOutOfItsToolbar",
     [](QWidget& window, bool planted) {
         auto* toolbar = new QWidget(&window);
         toolbar->setGeometry(0, 0, 300, 36);
         auto* rescan = new QPushButton(QStringLiteral("Rescan devices"), toolbar);
         rescan->setGeometry(planted ? 310 : 180, 4, 110, 28);
     },
     TextMisfit::Kind::controlOutside, QStringLiteral("Rescan devices")},
    {"ButtonPastItsWindowsEdge",
     [](QWidget& window, bool planted) {
         auto* eject = new QPushButton(QStringLiteral("Eject"), &window);
         eject->setGeometry(planted ? 360 : 280, 160, 80, 28);
     },
     TextMisfit::Kind::controlOutside, QStringLiteral("Eject")},
    {"WindowPastTheScreensEdge",
     [](QWidget& window, bool planted) {
         window.setWindowTitle(QStringLiteral("Devices"));
         const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
         window.move(planted ? room.right() - 150 : room.left(), room.top());
     },
     TextMisfit::Kind::windowOutside, QStringLiteral("Devices")},
    {"LabelNarrowerThanItsText",
     [](QWidget& window, bool planted) {
         auto* look = new QLabel(QStringLiteral("Look through /"), &window);
         look->move(20, 20);
         look->resize(planted ? look->sizeHint().width() / 2 : look->sizeHint().width(), look->sizeHint().height());
     },
     TextMisfit::Kind::widerThanBox, QStringLiteral("Look through /")},
    {"ScrollAreaWithItsBarOff",
     [](QWidget& window, bool planted) {
         auto* area = new QScrollArea(&window);
         area->setGeometry(10, 10, 300, 120);
         area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
         auto* rows = new QWidget;
         rows->resize(planted ? 420 : 280, 100);
         new QLabel(kVolume, rows);
         area->setWidget(rows);
     },
     TextMisfit::Kind::unscrollable, kVolume},
    // The view is the text itself, named by what it says.
    {"LabelPastAViewportWithItsBarOff",
     [](QWidget& window, bool planted) {
         auto* area = new QScrollArea(&window);
         area->setGeometry(10, 10, 300, 40);
         area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
         area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
         auto* view = new QLabel(kVolume);
         view->setFixedSize(planted ? 420 : 280, 30);
         area->setWidget(view);
     },
     TextMisfit::Kind::unscrollable, kVolume},
};

class FitRecordPlants : public ::testing::TestWithParam<Plant> {};

TEST_P(FitRecordPlants, CatchThePlantAndNothingWithoutIt) {
    test::ensureApp();
    const Plant& plant = GetParam();
    const Shown whole = shownWindow(plant.build, false);
    EXPECT_TRUE(whole.faults.empty()) << sentences(whole.faults).toStdString();
    const Shown planted = shownWindow(plant.build, true);
    const bool caught = std::any_of(planted.faults.begin(), planted.faults.end(), [&](const TextMisfit& fault) {
        return fault.kind == plant.kind && fault.text == plant.text && fault.sentence().contains(plant.text);
    });
    EXPECT_TRUE(caught) << "not caught; the record holds:\n" << sentences(planted.faults).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Record, FitRecordPlants, ::testing::ValuesIn(kPlants),
                         [](const ::testing::TestParamInfo<Plant>& info) { return std::string(info.param.name); });

// A row half scrolled out of a list is a scroll away, not a cut; the same
// row at the foot of a frame that cannot scroll is cut.
TEST(FitRecord, AViewportClipsOnlyWhereItCannotScroll) {
    test::ensureApp();
    for (const bool scrolls : {true, false}) {
        const Shown shown = shownWindow(
            [scrolls](QWidget& window, bool) {
                auto* rows = new QWidget;
                rows->resize(280, 400);
                auto* row = new QLabel(kVolume, rows);
                row->setGeometry(0, 110, 260, 20);
                if (scrolls) {
                    auto* area = new QScrollArea(&window);
                    area->setGeometry(0, 0, 300, 120);
                    area->setWidget(rows);
                } else {
                    auto* frame = new QWidget(&window);
                    frame->setGeometry(0, 0, 300, 120);
                    rows->setParent(frame);
                }
            },
            false);
        if (scrolls)
            EXPECT_TRUE(shown.faults.empty()) << sentences(shown.faults).toStdString();
        else
            EXPECT_TRUE(std::any_of(shown.faults.begin(), shown.faults.end(),
                                    [](const TextMisfit& fault) { return fault.kind == TextMisfit::Kind::clipped; }))
                << sentences(shown.faults).toStdString();
    }
}

// A paragraph painted in a box too short while its page was still being
// laid out, then painted whole: the record keeps nothing of the first.
TEST(FitRecord, ATextPaintedWholeAgainLeavesNoEntry) {
    test::ensureApp();
    QWidget window;
    auto* text = new KitText(kVolume + QStringLiteral(", kept on the disk in the study and copied every night."),
                             styleFont(TextStyle::body), tokens::inkPrimary, &window);
    text->setWraps(true);
    window.resize(400, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    TextFit::clearMisfits();
    text->setGeometry(0, 0, 80, 16);
    window.grab();
    ASSERT_FALSE(TextFit::faultsUnder(&window, false).empty()) << "a paragraph in 80 x 16 px was not recorded";
    text->setGeometry(0, 0, 400, text->heightForWidth(400));
    window.grab();
    const std::vector<TextMisfit> left = TextFit::faultsUnder(&window, false);
    EXPECT_TRUE(left.empty()) << sentences(left).toStdString();
}

// One text cut on each of fourteen pages, visited in turn: the record names
// the page shown and no other, and nothing of a page once it is deleted.
TEST(FitRecord, OnlyThePageShownHasEntries) {
    test::ensureApp();
    QStackedWidget pages;
    pages.resize(300, 80);
    constexpr int kPages = 14;
    std::vector<KitText*> names;
    for (int page = 0; page < kPages; ++page) {
        auto* body = new QWidget;
        // Cut with no cut declared: the record's own entry, drawn by the text.
        auto* name = new KitText(QStringLiteral("Page %1: ").arg(page) + kVolume, styleFont(TextStyle::body),
                                 tokens::inkPrimary, body);
        name->setGeometry(0, 0, 120, 20);
        pages.addWidget(body);
        names.push_back(name);
    }
    pages.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pages));
    TextFit::clearMisfits();
    for (int page = 0; page < kPages; ++page) {
        pages.setCurrentIndex(page);
        pages.grab();
        const std::vector<TextMisfit> faults = TextFit::faultsUnder(&pages, true);
        ASSERT_FALSE(faults.empty()) << "page " << page << " shows a clipped name and the record has none";
        for (const TextMisfit& fault : faults)
            EXPECT_EQ(fault.widget.data(), names[static_cast<std::size_t>(page)])
                << "on page " << page << ": " << fault.sentence().toStdString();
    }
    delete pages.widget(kPages - 1);
    for (const TextMisfit& misfit : TextFit::misfitsOnScreen())
        EXPECT_TRUE(misfit.widget) << "an entry outlived its widget: " << misfit.sentence().toStdString();
}

}  // namespace
}  // namespace fitRecordTest
}  // namespace vantry
