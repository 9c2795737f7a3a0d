/*
 * Shows dot-files, login shell variables and cron jobs as three sub-tabs under one header, with a
 * profile sheet laid over them on demand. DiskState holds the data: its two change signals refresh
 * the header and rebuild the body if the visible sub-tab draws on what changed. A body is never
 * patched in place; rebuild retires the old one and makes another, so whatever must survive, such
 * as the filter text and the revealed keys, lives in the view. Actions from rows and the sheet
 * come back to methods here, which look up the services at that moment and do nothing if they are
 * absent.
 */
#include "developer/views/DesktopConfigView.h"

#include "base/CountWording.h"
#include "developer/views/DeveloperTabParts.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/HairlinedRows.h"
#include "developer/LoginShellEnvironment.h"
#include "developer/services/ToolsServicing.h"
#include "developer/views/ConfigRows.h"
#include "developer/views/SheetScrim.h"
#include "disk/services/DiskServicing.h"
#include "disk/services/DiskState.h"
#include "model/DotfolderGuide.h"
#include "model/services/AppServices.h"
#include "model/services/SettingsState.h"
#include "ui/DesignTokens.h"
#include "ui/ValueFormatting.h"
#include "ui/views/CardSurface.h"
#include "ui/views/ClearScrollArea.h"
#include "ui/views/ConfirmationDialog.h"
#include "ui/views/EscapeShortcut.h"
#include "ui/views/GroupCard.h"
#include "ui/views/Hairline.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/ProfileSheet.h"
#include "ui/views/SectionLabel.h"
#include "ui/views/ViewText.h"
#include "ui/views/VitalEyebrow.h"
#include "ui/views/RevealOffer.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QShortcut>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <cstdlib>

namespace vantry {

namespace {

// AlignTop is added to whatever alignment is asked for, so spare height falls below the wrapped
// text and not around it.
QWidget* caption(const QString& text, Qt::Alignment alignment = Qt::AlignLeft) {
    auto* label = new KitText(text, FontSpec{11}, Color(tokens::inkMuted));
    label->setWraps(true);
    label->setAlignment(alignment | Qt::AlignTop);
    return label;
}

}  // namespace

// These strings do two jobs: they are the source text of the segment labels and the names
// configSubTabFromRaw accepts, so changing one changes both. They must stay plain literals,
// because buildHeader passes data() to tr(), which needs a terminating null.
std::string_view rawValue(ConfigSubTab tab) {
    switch (tab) {
        case ConfigSubTab::dotfiles: return "Dotfiles";
        case ConfigSubTab::env: return "Env vars";
        case ConfigSubTab::cron: return "Cron";
    }
    return {};
}

// The inverse of rawValue, by exact match: "Cron" gives the cron tab, while "cron" or an unknown
// name gives nothing.
std::optional<ConfigSubTab> configSubTabFromRaw(std::string_view raw) {
    for (ConfigSubTab tab : kAllConfigSubTabs) {
        if (rawValue(tab) == raw) return tab;
    }
    return std::nullopt;
}

// The header goes into the layout before the first rebuild, which appends the body below it. Both
// state objects are held by reference and must outlive the view.
DesktopConfigView::DesktopConfigView(DiskState& disk, SettingsState& settings, std::string home, QWidget* parent)
    : QWidget(parent), disk_(disk), settings_(settings), home_(std::move(home)) {
    page_ = new QVBoxLayout(this);
    page_->setContentsMargins(0, 0, 0, 0);
    page_->setSpacing(0);
    buildHeader(page_);
    // The header is refreshed whichever tab is open, since its scanning mark covers both scans.
    // The body is rebuilt only if it shows this data, which spares the other tabs a needless loss
    // of scroll position.
    connect(&disk_, &DiskState::configChanged, this, [this] {
        refreshHeader();
        if (tab_ == ConfigSubTab::dotfiles) rebuild();
    });
    connect(&disk_, &DiskState::environmentChanged, this, [this] {
        refreshHeader();
        // Variables and cron jobs both follow this signal, so the test is for not being on the
        // dot-files tab.
        if (tab_ != ConfigSubTab::dotfiles) rebuild();
    });
    rebuild();
}

void DesktopConfigView::buildHeader(QVBoxLayout* page) {
    header_ = new QWidget;
    auto* row = new QHBoxLayout(header_);
    row->setContentsMargins(24, 8, 24, 12);
    row->setSpacing(8);
    std::vector<SegmentBar<ConfigSubTab>::Item> items;
    for (ConfigSubTab tab : kAllConfigSubTabs) items.push_back({tr(rawValue(tab).data()), tab});
    subTabs_ = new SegmentBar<ConfigSubTab>(
        tr("Configuration area"), std::move(items),
        Binding<ConfigSubTab>{[this] { return tab_; }, [this](ConfigSubTab tab) { setTab(tab); }});
    row->addWidget(subTabs_);
    row->addStretch(1);
    rescan_ = new RescanButton(disk_.envScanning() || disk_.configScanning(), tr("Rescan config"), std::nullopt,
                               "arrow.clockwise", [this] { loadIfNeeded(); });
    row->addWidget(rescan_);
    page->addWidget(header_);
}

// Brings the header in line with tab_ and the scan flags. It can be called at any time: the filter
// field is added only if missing and removed only if present.
void DesktopConfigView::refreshHeader() {
    if (rescan_) rescan_->setScanning(disk_.envScanning() || disk_.configScanning());
    auto* row = static_cast<QHBoxLayout*>(header_->layout());
    if (tab_ == ConfigSubTab::env && !filter_) {
        // Made anew on each visit of the tab, closed, over the same text.
        filter_ = new ExpandingSearchField(tr("Filter vars"), 160);
        // The text is restored before the signal is connected, so putting it back doesn't run
        // setEnvQuery.
        filter_->setText(envQuery_);
        connect(filter_, &ExpandingSearchField::textChanged, this, &DesktopConfigView::setEnvQuery);
        // Taking the position from the rescan button keeps the field just left of it, after the
        // stretch.
        row->insertWidget(row->indexOf(rescan_), filter_);
        filter_->show();
    } else if (tab_ != ConfigSubTab::env && filter_) {
        // Hiding takes effect at once, while deleteLater waits for the event loop. Clearing the
        // pointer lets the next visit make a new field.
        filter_->hide();
        filter_->deleteLater();
        filter_ = nullptr;
    }
}

// tab_ has to change first, because the segment bar's binding, refreshHeader and rebuild all read
// it.
void DesktopConfigView::setTab(ConfigSubTab tab) {
    if (tab == tab_) return;
    tab_ = tab;
    if (subTabs_) subTabs_->refresh();
    refreshHeader();
    rebuild();
}

// Serves both typing and calls from code. Setting the field's text can signal back into this
// method, and the equality test at the top ends that round trip. Only the body is rebuilt, so the
// field in the header stays in place while the user types.
void DesktopConfigView::setEnvQuery(const QString& query) {
    if (query == envQuery_) return;
    envQuery_ = query;
    if (filter_ && filter_->text() != query) filter_->setText(query);
    if (tab_ == ConfigSubTab::env) rebuild();
}

void DesktopConfigView::reveal(const std::string& key) {
    // insert reports false for a key already revealed, and then there is nothing to redraw. Keys
    // are only added here, so a revealed value stays so across rebuilds and tab changes.
    if (!revealed_.insert(key).second) return;
    if (tab_ == ConfigSubTab::env) rebuild();
}

// Each list is judged on its own, so a filled one is not scanned again because the other is empty.
// Cron jobs have no test of their own here.
void DesktopConfigView::loadIfNeeded() {
    AppServices* services = KitEnvironment::servicesOf(this);
    if (!services || !services->disk) return;
    if (disk_.dotfiles().empty()) services->disk->scanConfig();
    if (disk_.envVars().empty()) services->disk->scanEnvironment();
}

void DesktopConfigView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored, and needs no loading.
    if (!event->spontaneous()) loadIfNeeded();
}

void DesktopConfigView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeProfile();
}

// The old body is retired before content_ is overwritten, as its pointer would otherwise be lost.
// The dot-files body is not wrapped in scrolled() because its two columns scroll by themselves.
void DesktopConfigView::rebuild() {
    ChildSwap::retire(content_);
    switch (tab_) {
        case ConfigSubTab::dotfiles: content_ = dotfilesBody(); break;
        case ConfigSubTab::env: content_ = scrolled(environmentBody()); break;
        case ConfigSubTab::cron: content_ = scrolled(cronBody()); break;
    }
    page_->addWidget(content_, 1);
    // A child added to a parent that is already on screen starts out hidden, so it is shown
    // explicitly.
    content_->show();
}

std::vector<DotfileEntry> DesktopConfigView::dotFolders() const {
    std::vector<DotfileEntry> folders;
    std::copy_if(disk_.dotfiles().begin(), disk_.dotfiles().end(), std::back_inserter(folders),
                 [](const DotfileEntry& entry) { return entry.isDir; });
    return folders;
}

std::vector<DotfileEntry> DesktopConfigView::dotFiles() const {
    std::vector<DotfileEntry> files;
    std::copy_if(disk_.dotfiles().begin(), disk_.dotfiles().end(), std::back_inserter(files),
                 [](const DotfileEntry& entry) { return !entry.isDir; });
    return files;
}

// The slash in the test keeps a sibling folder from matching. With home "/home/ann",
// "/home/ann/.npm" becomes "~/.npm" and the home itself "~", but "/home/anna/.npm" is left whole.
// An empty home turns the shortening off.
std::string DesktopConfigView::abbreviated(const std::string& path) const {
    if (!home_.empty() && (path == home_ || path.starts_with(home_ + "/"))) return "~" + path.substr(home_.size());
    return path;
}

// Gathers the sheet's rows and actions from the entry, its guide and its clear plan, each of the
// last two optional. The order of the pushes is the order of the lists, and rows without data are
// left out, apart from the size.
ProfileData DesktopConfigView::profileData(const DotfileEntry& entry) const {
    const auto guide = DotfolderGuide::lookup(entry.name);
    const auto clear = entry.clearPlan();
    ProfileData data;
    data.symbol = entry.isDir ? "folder" : "doc.text";
    data.symbolTint = Color(tokens::inkBody);
    data.title = entry.name;
    data.subtitle = guide && guide->managedBy ? *guide->managedBy : entry.owner;
    if (guide) data.rows.push_back({"What it is", guide->whatItIs});
    data.rows.push_back({"Owner", entry.owner});
    // Below 0.001 GB a dash is shown: 0.0004 gives the dash, 0.002 a formatted size.
    data.rows.push_back({"Size", entry.sizeGB >= 0.001 ? formatSizeGB(entry.sizeGB) : std::string("\u2014"), true});
    data.rows.push_back({"Kind", entry.isDir ? "Folder" : "File"});
    if (auto label = DotfileRow::lastActiveLabel(entry, std::chrono::system_clock::now())) data.rows.push_back({"Last active", *label});
    if (clear) data.rows.push_back({"Safe to clear", clear->label});
    if (guide) {
        // The credentials warning takes precedence, so an entry marked neverDelete doesn't also
        // list what breaks without it.
        if (guide->neverDelete) {
            data.rows.push_back({"Keep", "Credentials \u2014 never delete. Back these up."});
        } else if (guide->breaksIfRemoved) {
            data.rows.push_back({"If you delete it", *guide->breaksIfRemoved});
        }
        if (guide->correctPath) data.rows.push_back({"Correct way", *guide->correctPath});
    }
    data.rows.push_back({"Path", abbreviated(entry.path), true});
    auto* page = const_cast<DesktopConfigView*>(this);
    // The actions run later, when the view may be gone, so they test this pointer first. Each also
    // captures its own copy of the entry, since a rescan may have replaced the list it came from.
    QPointer<DesktopConfigView> target(page);
    if (clear) {
        // Deleting for good is destructive; the Trash way is not.
        data.actions.push_back({"Clear " + clear->label, settings_.values().cacheRemovalPermanent, [target, entry] {
                                    if (target) target->clearCache(entry);
                                }});
    }
    if (!entry.isDir && entry.isConfig) {
        data.actions.push_back({"Open in editor", false, [target, entry] {
                                    if (target) target->openInEditor(entry);
                                }});
    }
    data.actions.push_back({"Show in Files", false, [target, entry] {
                                if (target) target->reveal(entry);
                            }});
    // This has to follow the push directly, because it works on whichever action is last.
    offerReveal(data.actions.back());
    return data;
}

// Closing first keeps at most one sheet open. The overlay is placed before it is shown, so it
// doesn't appear at a wrong position and then jump.
void DesktopConfigView::showProfile(const DotfileEntry& entry) {
    closeProfile();
    QPointer<DesktopConfigView> self(this);
    auto* sheet = new ProfileSheet(profileData(entry), [self] {
        if (self) self->closeProfile();
    });
    sheet->setFixedSize(ProfileSheet::kSize);
    auto* overlay = new SheetScrim(sheet, [self] {
        if (self) self->closeProfile();
    }, this);
    profileOverlay_ = overlay;
    placeProfile();
    overlay->show();
    overlay->raise();
}

// The sheet's own callback can lead here, so the overlay is hidden now but destroyed only after
// that call has returned. With no sheet open this does nothing.
void DesktopConfigView::closeProfile() {
    if (!profileOverlay_) return;
    profileOverlay_->hide();
    profileOverlay_->deleteLater();
    profileOverlay_ = nullptr;
}

void DesktopConfigView::placeProfile() {
    // The cast relies on showProfile being the place that fills profileOverlay_, with a
    // SheetScrim.
    if (auto* overlay = static_cast<SheetScrim*>(profileOverlay_.data())) overlay->place();
}

// The setting picks the path: a move to the Trash runs at once, while permanent removal waits for
// the confirmation. An entry without a clear plan is ignored.
void DesktopConfigView::clearCache(const DotfileEntry& entry) {
    AppServices* services = KitEnvironment::servicesOf(this);
    if (!services || !services->disk) return;
    const auto plan = entry.clearPlan();
    if (!plan) return;
    QPointer<DesktopConfigView> self(this);
    // The dialog may be answered much later, so run holds copies of the entry and paths, checks
    // that the view still exists and looks the services up again.
    auto run = [self, entry, paths = plan->paths] {
        if (!self) return;
        if (AppServices* services = KitEnvironment::servicesOf(self); services && services->disk)
            services->disk->clearDotfileCache(entry, paths);
    };
    if (!settings_.values().cacheRemovalPermanent) {
        run();
        return;
    }
    new ConfirmationDialog(this, tr("Delete %1 for good?").arg(viewText(plan->label)),
                           tr("%1 of %2 will be deleted permanently, not moved to the Trash. It regrows when the tool "
                              "needs it, but this can't be undone.")
                               .arg(viewText(plan->label), viewText(entry.name)),
                           tr("Delete"), run, [] {});
}

void DesktopConfigView::reveal(const DotfileEntry& entry) {
    if (AppServices* services = KitEnvironment::servicesOf(this); services && services->disk) services->disk->revealInFinder({entry.path});
}

void DesktopConfigView::openInEditor(const DotfileEntry& entry) {
    if (AppServices* services = KitEnvironment::servicesOf(this); services && services->tools) services->tools->openInEditor(entry.path);
}

// The caller decides what counts as secret; this only picks the matching clipboard call of the
// disk service.
void DesktopConfigView::copy(const std::string& text, bool secret) {
    AppServices* services = KitEnvironment::servicesOf(this);
    if (!services || !services->disk) return;
    if (secret) {
        services->disk->copySecretToPasteboard(text);
    } else {
        services->disk->copyToPasteboard(text);
    }
}

void DesktopConfigView::openOrigin(const EnvOrigin& origin) {
    if (AppServices* services = KitEnvironment::servicesOf(this); services && services->tools)
        services->tools->openInEditorAtLine(origin.file, origin.line);
}

QWidget* DesktopConfigView::dotfilesBody() {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    if (disk_.dotfiles().empty()) {
        column->setContentsMargins(24, 4, 24, 0);
        column->addWidget(tabNote(disk_.configScanning() ? tr("Scanning dotfiles\u2026") : tr("No dotfiles found.")));
        column->addStretch(1);
        return body;
    }
    column->setContentsMargins(24, 2, 24, 16);
    column->setSpacing(8);
    auto* columns = new QHBoxLayout;
    columns->setSpacing(16);
    // Equal stretch factors give folders and files the same share of the width, whatever their
    // counts.
    columns->addWidget(dotfileColumn(this, "folder", tr("Folders"), dotFolders(), tr("No dot-folders.")), 1);
    columns->addWidget(dotfileColumn(this, "doc.text", tr("Files"), dotFiles(), tr("No dot-files.")), 1);
    column->addLayout(columns, 1);
    column->addWidget(caption(tr("Folders hold the gigabytes \u2014 open one to clear its cache safely (deleted or "
                                 "moved to the Trash, per your preference). Files are configs Vantry never edits."),
                              Qt::AlignHCenter));
    return body;
}

QWidget* DesktopConfigView::environmentBody() {
    auto* body = new QWidget;
    auto* column = tabColumn(body);
    const auto& variables = disk_.envVars();
    // The title counts all loaded variables, while the section labels below count those left by
    // the filter. With 40 loaded and 3 matching, the title still says 40.
    column->addWidget(tabTitle(tr("Environment"), QString::fromStdString(formatCountMessage(
                                                      tr("{count, plural, one {# variable loaded by your login shell} "
                                                         "other {# variables loaded by your login shell}}")
                                                          .toStdString(),
                                                      static_cast<std::int64_t>(variables.size())))));
    if (variables.empty()) {
        column->addWidget(tabNote(disk_.envScanning() ? tr("Loading shell environment\u2026")
                                                         : tr("Couldn't read the shell environment.")));
        column->addStretch(1);
        return body;
    }
    const auto groups = groupedEnv(filteredEnv(variables, envQuery_));
    // The map yields sections in the order of the EnvCategory values. If the filter matches
    // nothing there are no groups, and only the title and the caption remain.
    for (const auto& [category, members] : groups) {
        if (members.empty()) continue;
        auto* section = new QWidget;
        auto* stack = new QVBoxLayout(section);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(8);
        stack->addWidget(new SectionLabel(tr(rawValue(category).data()) + " \u00B7 " + QString::number(members.size())));
        stack->addWidget(hairlinedCard(true, members, [this](const auto& variable) {
            return new EnvVarRow(this, variable, disk_.envOrigins());
        }));
        column->addWidget(section);
    }
    const std::string shell = LoginShellEnvironment::loginShell();
    // Keeps the last part of the path, so "/usr/bin/zsh" reads as "zsh". An unknown shell gets a
    // general wording.
    const QString shellName = shell.empty() ? tr("your shell") : viewText(shell).section('/', -1);
    column->addWidget(caption(
        tr("Loaded by %1 as a login shell, including exports from your dotfiles. \"Set in \u2026\" shows where a variable "
           "comes from \u2014 open that file to change it (Vantry never edits it for you). Secret-looking values stay "
           "hidden until you reveal them.")
            .arg(shellName)));
    column->addStretch(1);
    return body;
}

QWidget* DesktopConfigView::cronBody() {
    auto* body = new QWidget;
    auto* column = tabColumn(body);
    const auto& jobs = disk_.cronJobs();
    column->addWidget(tabTitle(tr("Cron"), tr("%1 scheduled jobs").arg(jobs.size())));
    if (jobs.empty()) {
        // The jobs share the environment's scanning flag, which decides between a list still being
        // read and one that is really empty.
        column->addWidget(tabNote(disk_.envScanning() ? tr("Reading crontab\u2026")
                                                         : tr("No cron jobs (crontab -l is empty).")));
        column->addStretch(1);
        return body;
    }
    column->addWidget(hairlinedCard(true, jobs, [this](const auto& job) { return new CronJobRow(this, job); }));
    column->addWidget(
        caption(tr("Your user crontab. Edit with crontab -e in a terminal \u2014 Vantry shows but doesn't modify it.")));
    column->addStretch(1);
    return body;
}

// Trims and lower-cases the query, then looks for it anywhere in the key or the value: " Path "
// becomes "path" and keeps both PATH and MANPATH. A blank query returns the whole list, and the
// original order is kept.
std::vector<EnvVar> DesktopConfigView::filteredEnv(const std::vector<EnvVar>& variables, const QString& query) {
    const QString needle = query.trimmed().toLower();
    if (needle.isEmpty()) return variables;
    std::vector<EnvVar> kept;
    for (const auto& variable : variables) {
        if (viewText(variable.key).toLower().contains(needle) || viewText(variable.value).toLower().contains(needle))
            kept.push_back(variable);
    }
    return kept;
}

// Only categories that receive a variable get an entry. Keys are compared by character code, so
// upper case sorts before lower case ("ZDOTDIR" before "editor"), and the stable sort leaves equal
// keys in their incoming order.
std::map<EnvCategory, std::vector<EnvVar>> DesktopConfigView::groupedEnv(const std::vector<EnvVar>& variables) {
    std::map<EnvCategory, std::vector<EnvVar>> groups;
    for (const auto& variable : variables) groups[classifyEnvVariable(variable.key, variable.value)].push_back(variable);
    for (auto& [category, members] : groups) {
        std::stable_sort(members.begin(), members.end(), [](const EnvVar& a, const EnvVar& b) { return a.key < b.key; });
    }
    return groups;
}

}  // namespace vantry
