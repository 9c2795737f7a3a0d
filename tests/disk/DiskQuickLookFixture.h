#pragma once

// What the quick look's tests share: the names they use, a day, and the
// paths of a list of files.
#include "disk/DiskServiceFixture.h"
#include "support/ArchiveFixtures.h"
#include "support/UntouchedFile.h"

#include "base/PathText.h"
#include "disk/QuickLookWording.h"
#include "disk/views/DiskCategoryBrowser.h"
#include "disk/views/DiskFileBrowser.h"
#include "disk/views/DiskFileList.h"
#include "disk/views/DiskQuickLookInside.h"
#include "disk/views/DiskQuickLookModal.h"
#include "disk/views/DiskQuickLookOverlay.h"
#include "disk/views/DiskQuickLookPlate.h"
#include "disk/views/DiskQuickLookTray.h"
#include "disk/views/QuickLookParts.h"
#include "files/views/FinderPathBar.h"
#include "model/services/AppServices.h"
#include "ui/views/KeyCapButton.h"
#include "ui/views/KeyCommandMonitor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/PrimaryPillButton.h"
#include "ui/views/WindowUndo.h"

#include <QAction>
#include <QProcess>
#include <QUndoGroup>
#include <QUndoStack>

#include <sys/stat.h>

#include <filesystem>
#include <mutex>

namespace vantry::quicklooktest {

using Verdict = FileReviewWalk::Verdict;
using Direction = DiskQuickLookMoves::ExitDirection;
using test::candidate;
namespace W = QuickLookWording;

constexpr auto kDay = std::chrono::hours(24);

inline std::vector<std::string> paths(const std::vector<FileCandidate>& files) {
    std::vector<std::string> out;
    for (const auto& file : files) out.push_back(file.path);
    return out;
}

}  // namespace vantry::quicklooktest
