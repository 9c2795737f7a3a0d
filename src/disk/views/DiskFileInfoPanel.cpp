#include "disk/views/DiskFileInfoPanel.h"

#include "base/services/BackgroundLane.h"
#include "files/DiskFormat.h"
#include "files/FinderDateForms.h"
#include "files/OpenSafety.h"
#include "platform/qt/FileManagerReveal.h"
#include "platform/qt/QtFileTypes.h"
#include "platform/qt/WorkspaceApplications.h"
#include "quicktools/views/QuickActionsButton.h"
#include "ui/DesignTokens.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/FileThumbnail.h"
#include "ui/views/KitText.h"
#include "ui/views/OutlineButton.h"
#include "ui/views/TextScaledBox.h"

#include <QDesktopServices>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMimeDatabase>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>
#include <QtConcurrent>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>

namespace vantry {

FilePanelFacts FilePanelFacts::load(const std::string& path, const LastOpened& lastOpened) {
    FilePanelFacts facts;
    try {
        const FileTypes& types = QtFileTypes::shared();
        facts.general = FileGeneral::read(path, types);
        facts.details = FileDetails::read(path, facts.general.typeIdentifier, types);
        const FinderDateForms forms({}, std::chrono::system_clock::now());
        facts.rows = FileGeneral::rows(facts.general, lastOpened, facts.details, forms);
        facts.more = FileGeneral::moreRows(facts.general, facts.details, forms);
        const WorkspaceApplications workspace;
        facts.opener = DefaultOpener::resolve(path, workspace);
        struct stat info {};
        const bool executable = ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 0111);
        const std::string name = path.substr(path.find_last_of('/') + 1);
        facts.opensAsDocument = vantry::opensAsDocument(facts.general.typeIdentifier.value_or(""), executable, name);
    } catch (...) {
        // A file that cannot be read keeps only its path and opens nothing.
        facts = FilePanelFacts{};
        facts.general.path = path;
    }
    return facts;
}

DiskFileInfoPanel::DiskFileInfoPanel(std::string path, std::string name, std::optional<std::string> kind,
                                     LastOpened lastOpened, std::function<void()> onQuickLook, QWidget* parent)
    : QWidget(parent),
      path_(std::move(path)),
      name_(std::move(name)),
      kind_(std::move(kind)),
      lastOpened_(lastOpened),
      onQuickLook_(std::move(onQuickLook)),
      thumbnail_(new FileThumbnail(path_, 148, FileThumbnail::ContentMode::fit, tokens::clear)),
      subtitle_(new KitText({}, FontSpec{11}, tokens::inkBody)),
      header_(new QVBoxLayout),
      card_(new QVBoxLayout),
      cardHolder_(new QWidget) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    thumbnail_->setFixedHeight(148);
    thumbnail_->setToolTip(onQuickLook_ ? tr("Look at this file") : QString());
    thumbnail_->setOnResolved([this](bool isIcon) {
        pictured_ = !isIcon;
        thumbnail_->setPoints(pictured_ ? 148 : 38);
        thumbnail_->setFixedSize(pictured_ ? QSize(QWIDGETSIZE_MAX, 148) : QSize(38, 38));
        if (pictured_) thumbnail_->setMinimumWidth(0);
    });
    header_->setSpacing(8);
    header_->addWidget(thumbnail_);
    auto* title = new KitText(QString::fromStdString(name_), FontSpec{15, FontWeight::semibold}, tokens::inkLabel);
    title->setWraps(true);
    header_->addWidget(title);
    header_->addWidget(subtitle_);
    column->addLayout(header_);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    if (onQuickLook_) {
        quickLook_ = new OutlineButton(tr("Quick Look"), tokens::inkLabel, [this] { onQuickLook_(); });
        quickLook_->setToolTip(tr("Look at this file without opening it"));
        actions->addWidget(quickLook_);
    }
    open_ = new OutlineButton({}, tokens::inkLabel, [this] { openFile(); });
    open_->hide();
    actions->addWidget(open_);
    more_ = new QuickActionsButton(path_, tr("More…"));
    more_->setToolTip(tr("Show this in Files"));
    actions->addWidget(more_);
    actions->addStretch(1);
    column->addLayout(actions);
    card_->setContentsMargins(0, 0, 0, 0);
    card_->setSpacing(8);
    cardHolder_->setLayout(card_);
    cardHolder_->hide();
    column->addWidget(cardHolder_);
    rebuild();
    load();
}

const FilePanelFacts* DiskFileInfoPanel::currentFacts() const {
    return facts_ && facts_->general.path == path_ ? &*facts_ : nullptr;
}

QString DiskFileInfoPanel::subtitle() const {
    const FilePanelFacts* facts = currentFacts();
    std::string text = facts && facts->general.kind ? *facts->general.kind : kind_.value_or("");
    if (facts && facts->general.allocatedBytes)
        text += " \u00b7 " + diskByteFormatter().string(std::max<std::int64_t>(*facts->general.allocatedBytes, 0));
    return QString::fromStdString(text);
}

void DiskFileInfoPanel::setFacts(FilePanelFacts facts) {
    facts_ = std::move(facts);
    rebuild();
}

void DiskFileInfoPanel::load() {
    auto* watcher = new QFutureWatcher<FilePanelFacts>(this);
    const std::string path = path_;
    connect(watcher, &QFutureWatcher<FilePanelFacts>::finished, this, [this, watcher] {
        watcher->deleteLater();
        FilePanelFacts facts = watcher->result();
        if (facts.general.path != path_) return;  // a late answer for another file
        setFacts(std::move(facts));
        emit factsLoaded();
    });
    watcher->setFuture(QtConcurrent::run(&BackgroundLane::shared().userInitiatedPool(),
                                         [path, opened = lastOpened_] { return FilePanelFacts::load(path, opened); }));
}

void DiskFileInfoPanel::toggleMore() {
    showingMore_ = !showingMore_;
    rebuild();
}

QStringList DiskFileInfoPanel::cardRows() const {
    QStringList rows;
    const FilePanelFacts* facts = currentFacts();
    if (!facts) return rows;
    for (const auto& row : facts->rows) rows << QString::fromStdString(row.label + ": " + row.value);
    if (showingMore_)
        for (const auto& row : facts->more) rows << QString::fromStdString(row.label + ": " + row.value);
    return rows;
}

QStringList DiskFileInfoPanel::tags() const {
    QStringList tags;
    if (const FilePanelFacts* facts = currentFacts())
        for (const auto& tag : facts->general.tags) tags << QString::fromStdString(tag);
    return tags;
}

void DiskFileInfoPanel::rebuild() {
    subtitle_->setText(subtitle());
    const FilePanelFacts* facts = currentFacts();
    if (facts && facts->opener) {
        open_->setCaption(tr("Open in %1").arg(QString::fromStdString(facts->opener->name)));
        open_->setToolTip(tr("Open this file in %1").arg(QString::fromStdString(facts->opener->name)));
        open_->show();
    } else {
        open_->hide();
    }
    ChildSwap::clear(card_);
    if (!facts || facts->rows.empty()) {
        cardHolder_->hide();
        return;
    }
    auto addRow = [this](const FileGeneralRow& row) {
        auto* line = new QWidget;
        auto* grid = new QHBoxLayout(line);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(8);
        auto* label = new KitText(QString::fromStdString(row.label), FontSpec{11, FontWeight::semibold}, tokens::inkBody);
        TextScaledBox::fixWidth(label, 84);
        grid->addWidget(label, 0, Qt::AlignTop);
        auto* value = new KitText(QString::fromStdString(row.value), FontSpec{12}, tokens::inkLabel);
        value->setWraps(true);
        value->setElideMode(Qt::ElideMiddle);
        if (row.detail) value->setToolTip(QString::fromStdString(*row.detail));
        grid->addWidget(value, 1);
        line->setAccessibleName(QString::fromStdString(row.label + ", " + row.value));
        card_->addWidget(line);
    };
    for (const auto& row : facts->rows) addRow(row);
    if (showingMore_)
        for (const auto& row : facts->more) addRow(row);
    if (!facts->more.empty()) {
        auto* more = new OutlineButton(showingMore_ ? tr("Show less") : tr("Show more"), tokens::inkBody,
                                       [this] { QMetaObject::invokeMethod(this, [this] { toggleMore(); }, Qt::QueuedConnection); });
        card_->addWidget(more, 0, Qt::AlignLeft);
    }
    if (!facts->general.tags.empty()) {
        auto* strip = new KitText(tags().join(QStringLiteral(" \u00b7 ")), FontSpec{11}, tokens::inkBody);
        strip->setWraps(true);
        strip->setAccessibleName(tr("Tags: %1").arg(tags().join(QStringLiteral(", "))));
        card_->addWidget(strip);
    }
    cardHolder_->show();
}

void DiskFileInfoPanel::openFile() {
    const FilePanelFacts* facts = currentFacts();
    if (!facts) return;
    if (!facts->opensAsDocument) {
        revealInFileManager(path_);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path_)));
}

}  // namespace vantry
