#pragma once

#include "docket/DocketTask.h"
#include "overview/OverviewVerdict.h"
#include "overview/services/OverviewRefresh.h"

#include <QPointer>
#include <QWidget>

#include <vector>

namespace vantry {

class VantryModel;

// The model's states the overview's readings are built from (the disk,
// digest and permissions are the board's own to add).
OverviewSources overviewModelSources(VantryModel& model);

// Where the overview's board reads from, for every board the app draws (the
// main window's Overview and the status item's popover), so the cards of
// both show the same readings: the model's states, with what lives above
// the overview filled in (the disk and its scan, Full Disk Access, the
// browsers, the digest's tasks, the updater, the clean history). `view` is
// the board's own widget: it is read only while it shows, and its
// environment lends the services.
OverviewSources overviewBoardSources(VantryModel& model, QPointer<QWidget> view);

// The digest's tasks as the verdict weighs them.
std::vector<OverviewVerdict::Task> verdictTasks(const std::vector<DocketTask>& tasks);

}  // namespace vantry
