/*
 * Builds the container tab from ToolsState as it stands at the call; nothing here connects to
 * later changes, so new state appears only when make runs again. make first settles which runtime
 * state holds and shows either a note or the image and container cards. Each card row is handed
 * the busy text found under its id, and a busy row is built without its controls. Clicks travel
 * the other way: each handler holds a PageHandle and its own copy of the data, tests the handle,
 * then calls the page, which does the actual work.
 */
#include "developer/views/ContainersTab.h"

#include "developer/views/DeveloperTabParts.h"
#include "ui/views/ViewText.h"
#include "ui/views/HairlinedRows.h"
#include "developer/services/ToolsState.h"
#include "developer/views/PageHandle.h"
#include "developer/views/ToolsPageActions.h"
#include "developer/views/ToolsRows.h"
#include "ui/DesignTokens.h"
#include "ui/views/GroupCard.h"
#include "ui/views/Hairline.h"
#include "ui/views/IconTile.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/LinkButton.h"
#include "ui/views/MiniChip.h"
#include "ui/views/RowMenu.h"
#include "ui/views/SecondaryNoteText.h"
#include "ui/views/SectionLabel.h"
#include "ui/views/VantryButton.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace vantry {

namespace {

// Everything other than exactly "podman" reads as Docker, an empty name included, so the summary
// has a name to show even before a command line tool is known.
QString cliName(const ToolsState& tools) { return tools.containerCli() == "podman" ? QStringLiteral("Podman") : QStringLiteral("Docker"); }

// The state is fixed at construction, so a container that starts or stops shows it only through a
// newly built row. The colour is looked up at each paint instead of being stored, so a repaint
// picks up the environment then in force.
class StatusDot : public QWidget {
public:
    explicit StatusDot(bool running) : running_(running) { setFixedSize(9, 9); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const auto environment = KitEnvironment::of(this);
        painter.setBrush(toQColor(environment.color(running_ ? tokens::greenAccent : tokens::inkMuted)));
        painter.drawEllipse(rect());
    }

private:
    bool running_;
};

// Null means idle. Otherwise the pointer leads into the busy map's own text and lasts only as long
// as that entry, so the rows use it inside their constructors and never store it. Images and
// containers are looked up in the same map by id.
const std::string* busyOf(const ToolsState& tools, const std::string& id) {
    auto found = tools.busy().find(id);
    return found == tools.busy().end() ? nullptr : &found->second;
}

}  // namespace

// Running is tested before available, as the stronger state. With podman installed but not
// answering, the first test fails, the second holds, and the result is "Podman stopped".
QString ContainersTab::runtimeSummary(const ToolsState& tools) {
    if (tools.dockerRunning()) return QObject::tr("%1 running").arg(cliName(tools));
    if (tools.dockerAvailable()) return QObject::tr("%1 stopped").arg(cliName(tools));
    return QObject::tr("no runtime");
}

// The returned widget has no parent yet, so the caller has to place or own it. The body has three
// exclusive cases, tested from weakest to strongest: no runtime, runtime not running, runtime
// running. The header and footer appear in all three.
QWidget* ContainersTab::make(ToolsPageActions* page, const ToolsState& tools) {
    auto* body = new QWidget;
    auto* column = tabColumn(body);
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(new KitText(QObject::tr("Containers"), FontSpec{22, FontWeight::bold}, Color(tokens::inkLabel)));
    header->addWidget(new KitText(runtimeSummary(tools), FontSpec{12}, Color(tokens::inkMuted)));
    header->addStretch(1);
    // Containers alone don't bring the link: with no images listed it is left out, even if the
    // engine runs.
    if (tools.dockerRunning() && !tools.containerImages().empty()) {
        PageHandle<ToolsPageActions> target(page);
        auto* prune = new LinkButton(QObject::tr("Prune unused"), 12, FontWeight::semibold);
        QObject::connect(prune, &QAbstractButton::clicked, prune, [target] {
            if (target) target->askPrune();
        });
        // A fixed name lets the link be found as a child object whatever language its text is in.
        prune->setObjectName(QStringLiteral("prune"));
        header->addWidget(prune);
    }
    column->addLayout(header);

    // While a scan is under way, a runtime not found yet is reported as being checked, so the "not
    // found" text appears only once no scan is running.
    if (!tools.dockerAvailable()) {
        column->addWidget(tabNote(tools.dockerScanning()
                                   ? QObject::tr("Checking containers\u2026")
                                   : QObject::tr("No container runtime found. Vantry supports Docker and Podman.")));
    } else if (!tools.dockerRunning()) {
        column->addWidget(tabNote(tools.containerCli() == "podman"
                                   ? QObject::tr("Podman is installed but didn't answer \u2014 run `podman info` to see "
                                                 "why, then rescan.")
                                   : QObject::tr("Docker is installed but its daemon isn't running \u2014 start it "
                                                 "(`systemctl start docker`), then rescan.")));
    } else {
        const auto& images = tools.containerImages();
        const auto& containers = tools.containers();
        if (!images.empty()) {
            column->addWidget(new SectionLabel(QObject::tr("IMAGES \u00B7 %1").arg(images.size())));
            // The builder captures page and tools by reference, so it is only good for use during
            // this call. The rows keep neither the tools state nor the list element, only a copy
            // of the image.
            column->addWidget(hairlinedCard(true, images, [&](const ContainerImage& image) {
                return new ImageRow(page, image, busyOf(tools, image.id));
            }));
        }
        if (!containers.empty()) {
            column->addWidget(new SectionLabel(QObject::tr("CONTAINERS \u00B7 %1").arg(containers.size())));
            column->addWidget(hairlinedCard(true, containers, [&](const ContainerInstance& container) {
                return new ContainerRow(page, container, busyOf(tools, container.id));
            }));
        }
        // Empty lists get no label and no card, so this note keeps the tab from being blank. A
        // rescan with entries already listed leaves the cards up and shows no note.
        if (images.empty() && containers.empty()) {
            column->addWidget(tabNote(tools.dockerScanning() ? QObject::tr("Reading images & containers\u2026")
                                                          : QObject::tr("No images or containers.")));
        }
    }
    auto* footer = new KitText(QObject::tr("Docker or Podman images and containers. Prune removes unused images & build "
                                           "cache \u2014 they re-pull when needed."),
                               FontSpec{11}, Color(tokens::inkMuted));
    footer->setWraps(true);
    column->addWidget(footer);
    column->addStretch(1);
    return body;
}

// The parameter is moved into image_ before the body runs, so everything below must read image_,
// not image.
ImageRow::ImageRow(ToolsPageActions* page, ContainerImage image, const std::string* busy, QWidget* parent)
    : QWidget(parent), image_(std::move(image)) {
    auto* row = tabRowLayout(this);
    row->addWidget(new IconTile("shippingbox.fill", Color(tokens::inkBody),
                                Color(tokens::surfaceTile), 28),
                   0, Qt::AlignVCenter);
    auto* text = new QVBoxLayout;
    text->setSpacing(1);
    auto* title = new QHBoxLayout;
    title->setSpacing(8);
    title->addWidget(new KitText(viewText(image_.repoTag), FontSpec{13, FontWeight::semibold, FontDesign::monospaced},
                                 Color(tokens::inkLabel)));
    title->addStretch(1);
    text->addLayout(title);
    if (!image_.created.empty()) text->addWidget(new KitText(viewText(image_.created), FontSpec{10}, Color(tokens::inkMuted)));
    row->addLayout(text, 1);
    row->addSpacing(8);
    row->addWidget(new KitText(viewText(image_.size), FontSpec{13, FontWeight::bold}.monospacedDigits(), Color(tokens::inkLabel)),
                   0, Qt::AlignVCenter);
    // A busy image gets its label in place of the menu, so no second action can be started from
    // this row. menu_ stays null in that case, and callers of menu() have to allow for it.
    if (busy) {
        row->addWidget(busyRowLabel(*busy), 0, Qt::AlignVCenter);
        return;
    }
    PageHandle<ToolsPageActions> target(page);
    // The actions capture this copy and the page handle, not the row, so they don't depend on the
    // row's fields when they run.
    const ContainerImage shown = image_;
    menu_ = new RowMenu;
    menu_->rowMenu()->addAction(tr("Remove"), [target, shown] {
        if (target) target->askRemoveImage(shown);
    });
    menu_->rowMenu()->addAction(tr("Copy ID"), [target, shown] {
        if (target) target->copyText(shown.id);
    });
    row->addWidget(menu_, 0, Qt::AlignVCenter);
}

// As in ImageRow, the argument has been moved from by the time the body runs, so only container_
// may be read.
ContainerRow::ContainerRow(ToolsPageActions* page, ContainerInstance container, const std::string* busy, QWidget* parent)
    : QWidget(parent), container_(std::move(container)) {
    auto* row = tabRowLayout(this);
    row->addWidget(new StatusDot(container_.running), 0, Qt::AlignVCenter);
    auto* text = new QVBoxLayout;
    text->setSpacing(1);
    text->addWidget(new KitText(viewText(container_.name), FontSpec{13, FontWeight::semibold}, Color(tokens::inkLabel)));
    auto* detail = new KitText(viewText(container_.image + " \u00B7 " + container_.status),
                               FontSpec{10, FontWeight::regular, FontDesign::monospaced}, Color(tokens::inkMuted));
    // The image comes first and the status last, so in a narrow window the end of the status is
    // cut before the image name.
    detail->setElideMode(Qt::ElideRight);
    text->addWidget(detail);
    // When this returns true the row is already complete, and both toggle_ and menu_ stay null.
    if (closeRowText(row, text, busy)) return;
    PageHandle<ToolsPageActions> target(page);
    const ContainerInstance shown = container_;
    // Stop and Start share one handler. The copy it passes carries the same running flag the label
    // and colour were chosen from, so the page receives the state the user saw when clicking.
    toggle_ = filledPill(container_.running ? tr("Stop") : tr("Start"),
                         container_.running ? Color(tokens::amber) : Color(tokens::greenSolid), 4, [target, shown] {
                             if (target) target->toggleContainer(shown);
                         });
    row->addWidget(toggle_, 0, Qt::AlignVCenter);
    menu_ = new RowMenu;
    menu_->rowMenu()->addAction(tr("Remove"), [target, shown] {
        if (target) target->askRemoveContainer(shown);
    });
    menu_->rowMenu()->addAction(tr("Copy ID"), [target, shown] {
        if (target) target->copyText(shown.id);
    });
    row->addWidget(menu_, 0, Qt::AlignVCenter);
}

}  // namespace vantry
