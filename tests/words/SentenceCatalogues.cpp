#include "words/SentenceCatalogues.h"

#include "words/AppSentences.h"
#include "words/DiskSentences.h"
#include "words/LinuxFactSentences.h"
#include "words/OverviewSentences.h"
#include "words/ShellSentences.h"

namespace vantry::words {

const std::vector<SentenceCatalogue>& sentenceCatalogues() {
    static const std::vector<SentenceCatalogue> catalogues{
        {"clean wording", cleanWords},
        {"clean failure reasons", cleanFailures},
        {"disk wording", diskWords},
        {"new scan names", scanNamingWords},
        {"disk documents and all files", diskDocumentWords},
        {"disk picker", diskPickerWords},
        {"removal reports and refusals", removalWords},
        {"permission texts", permissionWords},
        {"menus, sections and shortcuts", menuWords},
        {"helper and maintenance", helperWords},
        {"app footprints", appsWords},
        {"process names", processWords},
        {"states read back", readBackWords},
        {"failure messages", failureMessages},
        {"overview readings", overviewWords},
        {"overview board and cards", overviewBoardWords},
        {"checkup page", checkupPageWords},
        {"attention digest", docketWords},
        {"metric sheets", metricSheetWords},
        {"first run", onboardingWords},
        {"running apps", runningWords},
        {"quick tools", quickToolWords},
        {"leftovers", leftoversWords},
        {"system tweaks", systemTweakWords},
        {"screenshots", screenshotWords},
        {"browsers", browserWords},
        {"uninstall review", uninstallReviewWords},
        {"assistant", askWords},
        {"read failures", readFailureWords},
        {"update sources", updateSourceWords},
        {"browser cards", browserCardWords},
    };
    return catalogues;
}

}  // namespace vantry::words
