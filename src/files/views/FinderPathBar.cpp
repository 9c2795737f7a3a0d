/*
 * Turns a path into named, measured steps and hands them to the walk that draws them. setPath goes
 * through steps, which asks displayName and then nameWidth for each ancestor; both keep their
 * answers in process-wide memos shared by all bars. Two values also flow into the walk: the bar's
 * width, from resizeEvent, and the hovered path, which the walk reports to setHovered and gets
 * back through setPointedAt.
 */
#include "files/views/FinderPathBar.h"

#include "files/EmptyingMemo.h"
#include "files/FinderPathSteps.h"
#include "platform/MountedVolumes.h"
#include "platform/Places.h"
#include "platform/SystemRoot.h"
#include "ui/ConjunctionList.h"
#include "ui/DesignTokens.h"
#include "ui/views/Hairline.h"

#include <QFontMetricsF>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vantry {

namespace {

// Being a function-local static, the memo is built on first use and lives on between bars, so a
// new bar can reuse names worked out for an earlier one.
EmptyingMemo<std::string, std::string>& displayNames() {
    static EmptyingMemo<std::string, std::string> memo(FinderPathBar::kMemoLimit);
    return memo;
}

EmptyingMemo<std::string, double>& nameWidths() {
    static EmptyingMemo<std::string, double> memo(FinderPathBar::kMemoLimit);
    return memo;
}

// The mount points of the user's disks: where a disk's chain starts.
std::vector<std::string> diskRoots() {
    // Read anew on each call. Both ancestorPaths and displayName use this list, so the chain and
    // the labels agree on what the top of a disk is.
    std::vector<std::string> roots = Places::current().mountPoints();
    std::erase_if(roots, [](const std::string& point) { return !MountedVolumes::isUserMountPoint(point); });
    return roots;
}

}  // namespace

FinderPathBar::FinderPathBar(std::string path, QWidget* parent)
    : QWidget(parent),
      walk_(new FinderPathWalk([this](std::optional<std::string> step) { setHovered(std::move(step)); }, this)),
      hairline_(new Hairline(tokens::hairline, this)) {
    AccessibleControl::installFactory();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, kPaddingY, 0, kPaddingY);
    column->setSpacing(0);
    column->addWidget(walk_);
    // The hairline is not in the layout: resizeEvent places it by hand, over the top padding.
    hairline_->setAttribute(Qt::WA_TransparentForMouseEvents);
    hairline_->raise();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Comes last because setPath already needs the walk.
    setPath(std::move(path));
}

void FinderPathBar::setPath(std::string path) {
    path_ = std::move(path);
    walk_->setSteps(steps(path_));
    updateGeometry();
}

void FinderPathBar::setHovered(std::optional<std::string> path) {
    if (path == hovered_) return;
    hovered_ = std::move(path);
    walk_->setPointedAt(hovered_);
}

void FinderPathBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    hairline_->setGeometry(0, 0, width(), 1);
    // A change of height alone leaves the walk's plan as it is.
    if (available_ != width()) {
        available_ = width();
        walk_->setAvailable(available_);
    }
}

QSize FinderPathBar::sizeHint() const {
    return walk_->sizeHint() + QSize(0, 2 * kPaddingY);
}

QSize FinderPathBar::minimumSizeHint() const {
    return walk_->minimumSizeHint() + QSize(0, 2 * kPaddingY);
}

QString FinderPathBar::accessibleLabel() const {
    std::vector<std::string> names;
    for (const FinderPathStep& step : walk_->steps()) names.push_back(step.name);
    return tr("In %1").arg(QString::fromStdString(formatConjunctionList(names)));
}

std::vector<std::string> FinderPathBar::ancestorPaths(const std::string& path) {
    return FinderPathSteps::ancestorPaths(path, homeFolder(), diskRoots());
}

std::vector<FinderPathStep> FinderPathBar::steps(const std::string& path) {
    std::vector<FinderPathStep> result;
    for (std::string& ancestor : ancestorPaths(path)) {
        // The order matters: the name is taken before `ancestor` is moved into the step, and the
        // width before `name` is.
        std::string name = displayName(ancestor);
        const double width = nameWidth(name);
        result.push_back({std::move(ancestor), std::move(name), width});
    }
    return result;
}

std::string FinderPathBar::displayName(const std::string& path) {
    return displayNames().valueOr(path, [&] {
        std::map<std::string, std::string> labels;
        // Only the top of a disk goes by its label; reading the disks is left
        // to the paths that can be one.
        const std::vector<std::string> roots = diskRoots();
        if (path == "/" || std::find(roots.begin(), roots.end(), path) != roots.end()) {
            // A volume without a label adds nothing to `labels`, and FinderPathSteps::displayName
            // then gets an empty map, as it does for an ordinary folder.
            for (const VolumeDescription& volume : MountedVolumes::list()) {
                if (volume.mountPath == path && volume.label) labels[path] = *volume.label;
            }
        }
        return FinderPathSteps::displayName(path, labels);
    });
}

double FinderPathBar::nameWidth(const std::string& name) {
    return nameWidths().valueOr(name, [&] {
        const QFontMetricsF metrics(FinderPathWalk::nameFont());
        // A name that advances 41.3 gives 42 + 1 = 43, so a step given its full width has a little
        // slack and rounding does not cut the name.
        return std::ceil(metrics.horizontalAdvance(QString::fromStdString(name))) + 1;
    });
}

void FinderPathBar::forgetNames() {
    displayNames().clear();
    nameWidths().clear();
}

std::size_t FinderPathBar::rememberedNameCount() {
    return displayNames().count();
}

}  // namespace vantry
