#include "apps/views/UpdatesListView.h"

#include "apps/AppBrowse.h"
#include "apps/services/AppsServicing.h"
#include "apps/services/AppsState.h"
#include "apps/views/AppCells.h"
#include "apps/views/AppsPageParts.h"
#include "apps/views/UninstallListView.h"
#include "model/AppDefaults.h"
#include "model/services/AppServices.h"
#include "model/services/FileActionsServicing.h"
#include "platform/PreferenceDomain.h"
#include "ui/DesignTokens.h"
#include "ui/ValueFormatting.h"
#include "ui/views/AppIcons.h"
#include "ui/views/ClearScrollArea.h"
#include "ui/views/CollectionBrowser.h"
#include "ui/views/CollectionOptions.h"
#include "ui/views/CollectionTile.h"
#include "ui/views/KitText.h"
#include "ui/views/MiniChip.h"
#include "ui/views/PageChrome.h"
#include "ui/views/RescanButton.h"
#include "ui/views/SecondaryNoteText.h"
#include "ui/views/Spinner.h"
#include "ui/views/SystemArtwork.h"
#include "ui/views/VersionBump.h"
#include "ui/views/RevealOffer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>

namespace vantry {

using namespace AppsPageParts;

namespace {

// A package's or a firmware upgrade's symbol tile.
QIcon packageIcon(const PendingUpdate& package) {
    const auto source = SystemArtwork::Source::symbol(package.isSystemUpdate ? "shippingbox" : "cpu", TileTint::grey);
    return SystemArtwork::image(source).value_or(QIcon());
}

QIcon entryIcon(const UpdateEntry& entry, const std::vector<InstalledApp>& installed) {
    if (entry.package && entry.app) return SystemArtwork::iconForFile(entry.app->bundlePath);
    if (entry.package) return packageIcon(*entry.package);
    if (!entry.update && entry.app) return SystemArtwork::iconForFile(entry.app->bundlePath);
    return AppIcons::resolveAppIcon(entry.name, std::nullopt, installed);
}

QLabel* iconLabel(const QIcon& icon, int side) {
    auto* label = new QLabel;
    label->setPixmap(icon.pixmap(side, side));
    label->setFixedSize(side, side);
    return label;
}

}  // namespace

UpdatesListView::UpdatesListView(AppsState& apps, QWidget* parent)
    : CollectionPage(parent), apps_(apps), layout_(UninstallListView::storedLayout(kLayoutKey)) {
    browser()->setAccessibleName(tr("Updates"));
    connect(&apps_, &AppsState::updatesChanged, this, [this] {
        applyChrome();
        rebuild();
    });
    connect(&apps_, &AppsState::updatesCheckingChanged, this, [this] {
        if (check_) check_->setScanning(apps_.updatesChecking());
        rebuild();
    });
    connect(&apps_, &AppsState::installedChanged, this, &UpdatesListView::rebuild);
    connect(&apps_.updatesWaiting().reading(), &FactReadingSignals::changed, this, [this] {
        applyChrome();
        rebuild();
    });
    connect(&apps_, &AppsState::busyChanged, this, &UpdatesListView::rebuild);
    applyChrome();
    rebuild();
}

QString UpdatesListView::updateHelp(const AppUpdate& update) {
    if (update.inPlace) return tr("Update in place");
    return tr("Opens %1's own updater").arg(QString::fromStdString(update.name));
}

QString UpdatesListView::tileLabel(const UpdateEntry& entry) {
    if (entry.package) {
        return tr("%1, update %2 to %3")
            .arg(QString::fromStdString(entry.name),
                 QString::fromStdString(entry.package->installedVersion.value_or("\u2014")),
                 QString::fromStdString(entry.package->version.value_or("\u2014")));
    }
    if (entry.update) {
        return tr("%1, update %2 to %3, via %4")
            .arg(QString::fromStdString(entry.name), QString::fromStdString(entry.update->current),
                 QString::fromStdString(entry.update->latest), QString::fromStdString(entry.update->source));
    }
    return tr("%1, %2, up to date")
        .arg(QString::fromStdString(entry.name), QString::fromStdString(entry.app ? entry.app->version : ""));
}

void UpdatesListView::setQuery(const QString& query) {
    if (query == query_) return;
    query_ = query;
    rebuild();
}

void UpdatesListView::setLayout(CollectionLayout layout) {
    if (layout == layout_) return;
    layout_ = layout;
    AppDefaults::store().set(kLayoutKey, PropertyValue(std::string(rawValue(layout))));
    rebuild();
}

void UpdatesListView::update(const AppUpdate& update) {
    if (AppServices* services = AppsPageParts::services(this); services && services->apps)
        services->apps->updateApp(update);
}

void UpdatesListView::ignore(const AppUpdate& update) {
    if (AppServices* services = AppsPageParts::services(this); services && services->apps)
        services->apps->ignoreUpdate(update);
}

std::optional<std::string> UpdatesListView::updaterName() const {
    AppServices* services = AppsPageParts::services(this);
    return services && services->apps ? services->apps->systemUpdaterName() : std::nullopt;
}

std::optional<std::string> UpdatesListView::wantedUpdater() const {
    const WaitingUpdates& waiting = apps_.updatesWaiting().value();
    return waiting.packages.empty() && waiting.firmware.empty() ? std::nullopt : updaterName();
}

void UpdatesListView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (wantedUpdater() != shownUpdater_) applyChrome();
}

void UpdatesListView::applyChrome() {
    PageChromeSlots toolbar;
    const bool anyInPlace =
        std::ranges::any_of(apps_.updates(), [](const AppUpdate& update) { return update.inPlace; });
    hadInPlace_ = anyInPlace;
    const WaitingUpdates& waiting = apps_.updatesWaiting().value();
    const std::optional<std::string> updater = wantedUpdater();
    shownUpdater_ = updater;
    toolbar.actions = [this, anyInPlace, updater]() -> QWidget* {
        auto* group = new QWidget;
        auto* line = row(group, 6);
        if (updater) {
            updater_ = new CapsuleTextButton(
                tr("Open %1").arg(QString::fromStdString(*updater)),
                styleFont(TextStyle::subheadline, FontWeight::semibold), {12, 4}, Color(tokens::brand2), tokens::white,
                [this] {
                    if (AppServices* services = AppsPageParts::services(this); services && services->apps)
                        services->apps->openSystemUpdater();
                });
            updater_->setObjectName(QStringLiteral("openSystemUpdater"));
            line->addWidget(updater_);
        }
        if (anyInPlace) {
            updateAll_ = new CapsuleTextButton(
                tr("Update All"), styleFont(TextStyle::subheadline, FontWeight::semibold), {12, 4},
                Color(tokens::greenSolid), tokens::white, [this] {
                    if (AppServices* services = AppsPageParts::services(this); services && services->apps)
                        services->apps->updateAll();
                });
            line->addWidget(updateAll_);
        }
        line->addWidget(new CollectionLayoutPicker(
            Binding<CollectionLayout>{[this] { return layout_; }, [this](CollectionLayout layout) { setLayout(layout); }}));
        check_ = new RescanButton(apps_.updatesChecking(), tr("Check updates"), tr("Check updates"),
                                  "arrow.triangle.2.circlepath", [this] {
                                      if (AppServices* services = AppsPageParts::services(this); services && services->apps)
                                          services->apps->checkForUpdates();
                                  });
        line->addWidget(check_);
        return group;
    };
    // No count before the one reading answered: half of it would read as all.
    // Nor while the reading is outdated: the package state changed since.
    const bool collecting = apps_.updatesWaiting().reading().isCollecting() || waiting.outdated;
    pageChrome(this,
               updatesSubtitle(collecting ? std::nullopt : std::optional(waiting.all.size()), apps_.updateSources()),
               Binding<QString>{[this] { return query_; }, [this](QString query) { setQuery(query); }},
               "Search updates", toolbar);
}

QWidget* UpdatesListView::updateAction(const AppUpdate& update, bool compact) {
    const auto& busy = apps_.busy();
    if (auto found = busy.find(update.id); found != busy.end()) {
        auto* holder = new QWidget;
        auto* line = row(holder, 8);
        line->addWidget(new Spinner(Spinner::Size::mini));
        if (!compact) {
            line->addWidget(new KitText(AppCellText::busy(found->second),
                                        styleFont(TextStyle::subheadline, FontWeight::semibold), tokens::inkMuted));
        }
        return holder;
    }
    QPointer<UpdatesListView> self(this);
    auto* button = new CapsuleTextButton(
        tr("Update"), styleFont(compact ? TextStyle::caption : TextStyle::subheadline, FontWeight::semibold),
        compact ? QSize(8, 2) : QSize(12, 4), Color(update.inPlace ? tokens::greenSolid : tokens::brand2),
        tokens::white, [self, update] {
            if (self) self->update(update);
        });
    button->setToolTip(updateHelp(update));
    return button;
}

QWidget* UpdatesListView::packageRow(const UpdateEntry& entry) {
    const PendingUpdate& package = *entry.package;
    auto* line = new QWidget;
    auto* layout = row(line, 12, {0, 6, 0, 6});
    layout->addWidget(iconLabel(entryIcon(entry, apps_.installed()), 26));
    auto* texts = new QWidget;
    auto* stack = column(texts, 1);
    // An app's package is named by its app, its package's name beside it.
    auto* top = new QWidget;
    auto* names = row(top, 8);
    auto* name = new KitText(QString::fromStdString(entry.name), FontSpec{13, FontWeight::semibold, FontDesign::monospaced},
                             tokens::inkLabel);
    name->setCut(TextCut::tail);
    names->addWidget(name);
    if (entry.app)
        names->addWidget(new MiniChip(QString::fromStdString(package.name), std::nullopt, tokens::inkMuted,
                                      tokens::surfaceFill));
    names->addStretch();
    stack->addWidget(top);
    stack->addWidget(new VersionBump(QString::fromStdString(package.installedVersion.value_or("\u2014")),
                                     QString::fromStdString(package.version.value_or("\u2014"))));
    layout->addWidget(texts, 1);
    layout->addSpacing(8);
    if (package.sizeBytes && *package.sizeBytes > 0) {
        layout->addWidget(new KitText(QString::fromStdString(formatByteCount(*package.sizeBytes)),
                                      FontSpec{11, FontWeight::regular, FontDesign::monospaced}, tokens::inkMuted));
    }
    return line;
}

QWidget* UpdatesListView::makeRow(const UpdateEntry& entry) {
    if (entry.package) return packageRow(entry);
    auto* line = new QWidget;
    const QIcon icon = entryIcon(entry, apps_.installed());
    if (entry.update) {
        const AppUpdate& update = *entry.update;
        auto* layout = row(line, 12, {0, 8, 0, 8});
        layout->addWidget(iconLabel(icon, 30));
        auto* texts = new QWidget;
        auto* stack = column(texts, 1);
        auto* top = new QWidget;
        auto* names = row(top, 8);
        // One line: a name longer than the row ends in an ellipsis, its source chip still beside it.
        auto* name = new KitText(QString::fromStdString(update.name),
                                 FontSpec{13, FontWeight::semibold, FontDesign::monospaced}, tokens::inkLabel);
        name->setCut(TextCut::tail);
        names->addWidget(name);
        names->addWidget(new MiniChip(QString::fromStdString(update.source), std::nullopt, tokens::inkMuted,
                                      tokens::surfaceFill));
        names->addStretch();
        stack->addWidget(top);
        stack->addWidget(new VersionBump(QString::fromStdString(update.current), QString::fromStdString(update.latest)));
        layout->addWidget(texts, 1);
        layout->addSpacing(8);
        QPointer<UpdatesListView> self(this);
        layout->addWidget(new CapsuleTextButton(tr("Ignore Updates"), styleFont(TextStyle::subheadline), {6, 4},
                                                std::nullopt, tokens::inkMuted, [self, update] {
                                                    if (self) self->ignore(update);
                                                }));
        layout->addWidget(updateAction(update, false));
        return line;
    }
    auto* layout = row(line, 12, {0, 4, 0, 4});
    layout->addWidget(iconLabel(icon, 26));
    auto* name = new KitText(QString::fromStdString(entry.name), styleFont(TextStyle::callout, FontWeight::medium),
                             tokens::inkLabel);
    name->setCut(TextCut::tail);  // one line
    layout->addWidget(name, 1);
    layout->addSpacing(8);
    // The footprint as Installed says it: a package's second entry is
    // "counted with" the first and adds no size of its own.
    const QString facts = QString::fromStdString(entry.app->version) + QStringLiteral(" \u00B7 ") +
                          AppCellText::footprint(*entry.app);
    layout->addWidget(new KitText(facts, FontSpec{11, FontWeight::regular, FontDesign::monospaced}, tokens::inkMuted));
    return line;
}

QWidget* UpdatesListView::makeTile(const UpdateEntry& entry) {
    const QIcon icon = entryIcon(entry, apps_.installed());
    auto* footer = new QWidget;
    auto* stack = column(footer, 4);
    QString help;
    if (entry.package) {
        const PendingUpdate& package = *entry.package;
        const std::string from = package.installedVersion.value_or("\u2014");
        const std::string to = package.version.value_or("\u2014");
        stack->addWidget(new VersionBump(QString::fromStdString(from), QString::fromStdString(to)), 0, Qt::AlignHCenter);
        help = QString::fromStdString(package.name + " \u00B7 " + from + " \u2192 " + to);
        if (package.sizeBytes && *package.sizeBytes > 0) {
            const std::string size = formatByteCount(*package.sizeBytes);
            stack->addWidget(new KitText(QString::fromStdString(size), styleFont(TextStyle::caption).monospacedDigits(),
                                         tokens::inkMuted),
                             0, Qt::AlignHCenter);
            help += QString::fromStdString(" \u00B7 " + size);
        }
    } else if (entry.update) {
        const AppUpdate& update = *entry.update;
        stack->addWidget(new VersionBump(QString::fromStdString(update.current), QString::fromStdString(update.latest)),
                         0, Qt::AlignHCenter);
        stack->addWidget(updateAction(update, true), 0, Qt::AlignHCenter);
        help = QString::fromStdString(update.name + " \u00B7 " + update.current + " \u2192 " + update.latest + " \u00B7 " +
                                      update.source);
    } else {
        // A package's version runs past a tile's width: whole, on more lines, centred.
        auto* version = new KitText(QString::fromStdString(entry.app->version),
                                    styleFont(TextStyle::caption).monospacedDigits(), tokens::inkMuted);
        version->setObjectName(QStringLiteral("tileVersion"));
        version->setWraps(true);
        version->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        stack->addWidget(version);
        stack->addWidget(new MiniChip(tr("up to date"), std::nullopt, tokens::inkMuted, tokens::surfaceFill), 0,
                         Qt::AlignHCenter);
        help = QString::fromStdString(entry.name + " " + entry.app->version) + tr(", up to date");
    }
    auto* tile = new CollectionTile(icon, QString::fromStdString(entry.name), false, true, help, nullptr, footer);
    tile->setAccessibleName(tileLabel(entry));
    return tile;
}

void UpdatesListView::fillMenu(const UpdateEntry& entry, QMenu& menu) {
    if (entry.package && !entry.app) {
        const std::string name = entry.package->name;
        menu.addAction(tr("Copy Name"), this, [this, name] {
            if (AppServices* services = AppsPageParts::services(this); services && services->fileActions)
                services->fileActions->copyToPasteboard(name);
        });
        return;
    }
    if (entry.update) {
        const AppUpdate update = *entry.update;
        menu.addAction(tr("Update"), this, [this, update] { this->update(update); });
        menu.addAction(tr("Ignore Updates"), this, [this, update] { ignore(update); });
    }
    if (entry.app) {
        const InstalledApp app = *entry.app;
        menu.addSeparator();
        addRevealAction(menu, [this, app] {
            if (AppServices* services = AppsPageParts::services(this); services && services->fileActions)
                services->fileActions->revealInFinder({app.bundlePath});
        });
        menu.addAction(tr("Copy Name"), this, [this, app] {
            if (AppServices* services = AppsPageParts::services(this); services && services->fileActions)
                services->fileActions->copyToPasteboard(app.name);
        });
    }
}

void UpdatesListView::rebuild() {
    if (wantedUpdater() != shownUpdater_) applyChrome();
    const auto& reading = apps_.updatesWaiting().reading();
    const WaitingUpdates& waiting = reading.value();
    // Until the reading answered nothing is listed, so no app reads as up to
    // date before its check did.
    sections_ = reading.isCollecting()
                    ? std::vector<UpdateSection>{}
                    : updateSections(apps_.updates(), apps_.installed(), query_.toStdString(), waiting, updaterName());
    const bool nothingListed = apps_.updates().empty() && waiting.all.empty();
    const bool checking = reading.isCollecting() || (apps_.updatesChecking() && nothingListed) ||
                          (waiting.outdated && sections_.empty());
    QString text;
    if (checking) text = tr(updatesCheckingText(apps_.updateSources()).c_str());
    else if (sections_.empty() && reading.state().isFailed() && searchNeedle(query_.toStdString()).empty())
        text = QString::fromStdString(readingSentence(reading.state().outcome()));
    else if (sections_.empty()) text = QString::fromStdString(updatesEmptyText(query_.toStdString()));
    if (text.isEmpty()) {
        showBrowser();
        std::vector<CollectionSection<UpdateEntry>> sections;
        for (const UpdateSection& section : sections_) {
            std::optional<QString> subtitle;
            if (section.subtitle) subtitle = tr(section.subtitle->c_str());
            sections.push_back({QString::fromStdString(section.id), QString::fromStdString(section.title), subtitle,
                                section.entries});
        }
        CollectionItemViews<UpdateEntry, int> views;
        views.id = [](const UpdateEntry& entry) { return QString::fromStdString(entry.id); };
        views.rowLabel = [](const UpdateEntry& entry) { return QString::fromStdString(entry.name); };
        views.row = [this](const UpdateEntry& entry) { return makeRow(entry); };
        views.cell = [this](const UpdateEntry& entry) { return makeTile(entry); };
        views.rowMenu = [this](const UpdateEntry& entry, QMenu& menu) { fillMenu(entry, menu); };
        browser()->setContent(std::move(sections), layout_, false, Binding<std::set<QString>>{}, std::move(views));
        browser()->setBottomMargin(24);
        return;
    }
    showMessage(text, [this, &text, checking] { return messagePage(text, checking); });
}

QWidget* UpdatesListView::messagePage(const QString& text, bool checking) {
    auto* scroll = new ClearScrollArea;
    auto* content = new QWidget;
    auto* layout = column(content, 4, {24, 8, 24, 8});
    auto* line = new QWidget;
    auto* lineLayout = row(line, 8, {0, 8, 0, 8});
    if (checking) lineLayout->addWidget(new Spinner(Spinner::Size::small));
    for (KitText* part : SecondaryNoteText::make(text)) lineLayout->addWidget(part);
    lineLayout->addStretch();
    layout->addWidget(line);
    layout->addStretch();
    scroll->setWidget(content);
    return scroll;
}

}  // namespace vantry
