// Two real Debian packages removed in a sandbox of the package system's own:
// one keeps its settings (its conffile), one keeps nothing. The inspector's
// proof for each is what dpkg says of it now, and names the app as the
// ledger does. The machine's own package database is never touched.
#include "disk/services/DiskLeftovers.h"
#include "leftovers/views/LeftoversInspector.h"
#include "platform/CommandRunner.h"
#include "platform/Places.h"
#include "support/FixturePrefix.h"
#include "support/MountSandbox.h"
#include "support/PrivatePackageSystem.h"
#include "support/TestEnvironment.h"
#include "ui/views/KitText.h"

#include <gtest/gtest.h>

namespace vantry {
namespace leftoverReceiptSandboxTest {

TEST(LeftoverReceiptSandboxTest, TheInspectorSaysWhatThePackageSystemKeptOfEachRemovedPackage) {
    test::ensureApp();
    test::TempFolder outside;
    const std::string scratch = outside.mkdir("sandbox");
    VANTRY_IN_PRIVATE_MOUNTS([&] {
        test::requirePrograms({"/usr/bin/dpkg-deb", "/usr/bin/dpkg", "/usr/bin/dpkg-query"});
        test::layerPackageSystem(scratch);
        struct Row {
            std::string package;
            std::string app;  // as the ledger names it
            bool keepsSettings;
            DebianPackageState after;
            std::string proof;
        };
        const std::vector<Row> rows = {
            {test::fixtureName("keeps"), "Keeper", true, DebianPackageState::configFiles,
             "The package system still keeps Keeper's settings after its removal"},
            {test::fixtureName("drops"), "Dropper", false, DebianPackageState::notInstalled,
             "The package system removed Dropper and keeps none of its settings"},
        };
        test::SandboxChecks check;
        for (const auto& row : rows) {
            const std::string conffile = "/etc/" + row.package + "/settings.conf";
            test::FixturePackage fixture{row.package, {{"/opt/" + row.package + "/tool", std::string(4'000, 't')}}, {}};
            if (row.keepsSettings) {
                fixture.files.push_back({conffile, "setting=1\n"});
                fixture.conffiles.push_back(conffile);
            }
            std::string error;
            const std::string deb = test::buildPackage(fixture, scratch, error);
            if (deb.empty()) throw test::SandboxSkip{"dpkg-deb could not build the fixture: " + error};
            test::installPackage(deb);
            const ShellResult removed = runCommand("/usr/bin/dpkg", {"-r", row.package}, 120.0);
            check(removed.succeeded(), row.package + ": dpkg -r: " + removed.err);
        }

        // The look's own reader of dpkg, over what the judge found.
        DiskLeftoverParts parts;
        fillLeftoverParts(parts, Places::current(), std::make_shared<SystemCommandRunner>());
        const std::string home = Places::current().home();
        LeftoverScan scan;
        for (const auto& row : rows) {
            LeftoverItem item;
            item.id = home + "/.config/" + row.package;
            item.name = row.package;
            item.root = LeftoverRoot::preferences;
            item.paths = {item.id};
            item.sizeBytes = 4096;
            item.newestContentWrite = std::chrono::system_clock::now() - std::chrono::days(60);
            item.verdict = {LeftoverVerdict::Attributed{{row.app, row.package, "/usr/share/applications/" + row.package + ".desktop",
                                                         std::nullopt},
                                                        {LeftoverProof::Receipt{row.package}}}};
            scan.items.push_back(std::move(item));
        }
        LeftoverSurvey::readReceiptStates(scan, parts.packageState);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto& receipt = std::get<LeftoverProof::Receipt>(scan.items[i].verdict.attributed()->proof.value);
            check(receipt.package == rows[i].after, rows[i].package + ": dpkg's state is read");
            LeftoversInspectorPanel panel(scan.items[i], std::vector<CleanInsideEntry>{}, 0, std::chrono::system_clock::now(),
                                          DisposalPreference::trash, home, {});
            const std::string shown = panel.proof() ? panel.proof()->text().toStdString() : std::string("(none)");
            check(shown == rows[i].proof, rows[i].package + ": the proof reads " + shown);
            check(panel.title()->text().toStdString() == rows[i].app, rows[i].package + ": named as the ledger names it");
        }
        return check.failures();
    });
}

}  // namespace leftoverReceiptSandboxTest
}  // namespace vantry
