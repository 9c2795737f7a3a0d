// The documents survey of a real folder with the digest module missing (a
// broken install): the page says it could not compare, in place of any
// verdict on the files that may be copies, and never shows them as unique.
#include "disk/DiskDocumentFinder.h"
#include "disk/DiskScanFixture.h"
#include "disk/services/DiskScanState.h"
#include "disk/views/DiskOwnFilesTable.h"
#include "disk/views/DiskOwnFilesView.h"
#include "support/TestEnvironment.h"
#include "ui/KitTesting.h"
#include "ui/views/KitEnvironment.h"

#include <QAbstractItemModel>
#include <QTreeView>

#include <gtest/gtest.h>

namespace vantry {
namespace documentsWithoutDigestsTest {

// Every display text of the table, rows of closed groups included.
std::vector<std::string> tableTexts(const QAbstractItemModel& model, const QModelIndex& parent = {}) {
    std::vector<std::string> texts;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        for (int column = 0; column < model.columnCount(parent); ++column) {
            for (int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole), int(Qt::AccessibleTextRole)}) {
                const QString text = model.index(row, column, parent).data(role).toString();
                if (!text.isEmpty()) texts.push_back(text.toStdString());
            }
        }
        auto below = tableTexts(model, model.index(row, 0, parent));
        texts.insert(texts.end(), below.begin(), below.end());
    }
    return texts;
}

bool anyContains(const std::vector<std::string>& texts, std::string_view part) {
    return std::any_of(texts.begin(), texts.end(), [&](const std::string& text) { return text.contains(part); });
}

TEST(DocumentsWithoutDigestsTest, TheOwnFilesPageSaysItCouldNotCompareInPlaceOfAnyVerdict) {
    test::ensureApp();
    test::TempFolder home;
    const std::string root = home.mkdir("Documents");
    const std::string receipt = home.write("Documents/receipt.pdf", std::string(9000, 'r'));
    const std::string copy = home.write("Documents/receipt copy.pdf", std::string(9000, 'r'));
    home.write("Documents/notes.txt", "only one of this size");

    struct Case {
        const char* name;
        bool digests;
        std::size_t families;
        std::size_t uncompared;
    };
    for (const Case& c : {Case{"the module loads", true, 1, 0}, Case{"the module is missing", false, 0, 2}}) {
        SCOPED_TRACE(c.name);
        DiskDocumentFinder finder([&] { return c.digests; });
        DocumentSurvey survey = finder.runSurvey(root, FileTypes::absent(), {});
        EXPECT_EQ(survey.duplicates.size(), c.families);
        EXPECT_EQ(survey.uncompared.size(), c.uncompared);

        DiskScanState scan;
        scan.setVolumes({test::DiskScanFixture::startupVolume()});
        scan.setSelectedVolumeID(test::DiskScanFixture::startupVolume().id);
        scan.setDocuments(std::move(survey));
        DiskOwnFilesView view(scan, [] { return static_cast<DiskServicing*>(nullptr); }, {});
        KitEnvironment::setOverrides(&view, EnvironmentOverrides{.reduceMotion = true});
        view.resize(1100, 700);
        view.show();

        const std::string summary = view.summary().value_or("");
        const auto texts = tableTexts(*view.table()->model());
        if (c.digests) {
            EXPECT_FALSE(summary.contains("not compared")) << summary;
            EXPECT_FALSE(anyContains(texts, "Couldn't compare"));
            EXPECT_TRUE(anyContains(texts, "byte for byte"));
            continue;
        }
        // Said on the page itself, and on each file it could not compare.
        EXPECT_TRUE(summary.ends_with(" \u00b7 2 files not compared: the digest module is missing")) << summary;
        for (const auto& group : view.rows()) {
            for (const auto& row : group.files) {
                const bool mayBeCopy = row.id == receipt || row.id == copy;
                EXPECT_EQ(row.finding == "Couldn't compare it with the files of its size", mayBeCopy) << row.id;
            }
        }
        EXPECT_TRUE(anyContains(texts, "Couldn't compare it with the files of its size"));
        EXPECT_FALSE(anyContains(texts, "byte for byte"));
        view.table()->tree()->expandAll();
        for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
            KitEnvironment::setOverrides(&view, EnvironmentOverrides{.colorScheme = scheme, .reduceMotion = true});
            test::snapshot(&view, QStringLiteral("own-files-not-compared-") +
                                      (scheme == ColorScheme::dark ? QStringLiteral("dark") : QStringLiteral("light")));
        }
    }
}

}  // namespace documentsWithoutDigestsTest
}  // namespace vantry
