#include "disk/views/DiskFileInfoPanel.h"

#include "base/services/BackgroundLane.h"
#include "files/DiskFormat.h"
#include "files/FinderDateForms.h"
#include "files/OpenSafety.h"
#include "platform/qt/FileManagerReveal.h"
#include "platform/qt/QtFileTypes.h"
#include "platform/qt/WorkspaceApplications.h"
#include "files/views/QuickActionsButton.h"
#include "ui/DesignTokens.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/FileThumbnail.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/OutlineButton.h"
#include "ui/views/TextFit.h"
#include "ui/views/TextScaledBox.h"

#include "platform/qt/WorkspaceURL.h"
#include <QFutureWatcher>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMimeDatabase>
#include <QPainter>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>
#include <QtConcurrent>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>

namespace vantry {

namespace {

// The panel's action row: Quick Look, the open button and "More…" on one
// line when all three fit at their ideal widths; else Quick Look and
// "More…" on the first line and the open button on its own line below, cut
// at its tail when even that line is too narrow for it. Hidden buttons
// take no room.
class InfoPanelActionRow : public QLayout {
public:
    explicit InfoPanelActionRow(QWidget* open) : open_(open) {}
    ~InfoPanelActionRow() override {
        while (!items_.isEmpty()) delete items_.takeFirst();
    }

    void addItem(QLayoutItem* item) override { items_.append(item); }
    int count() const override { return static_cast<int>(items_.size()); }
    QLayoutItem* itemAt(int index) const override { return items_.value(index); }
    QLayoutItem* takeAt(int index) override {
        return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
    }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return arranged(QRect(0, 0, width, 0), false); }
    QSize sizeHint() const override {
        const Line all = line(false);
        return {all.width, all.height};
    }
    // The first line of the narrow arrangement never gives way.
    QSize minimumSize() const override {
        const Line first = line(true);
        return {first.width, heightForWidth(first.width)};
    }
    void setGeometry(const QRect& rect) override {
        QLayout::setGeometry(rect);
        arranged(rect, true);
    }

private:
    struct Line {
        int width = 0;
        int height = 0;
    };
    static constexpr int kSpacing = 8;
    static constexpr int kLineSpacing = 4;

    bool isOpen(const QLayoutItem* item) const { return item->widget() == open_; }
    // The shown buttons side by side at their ideal widths, the open one left out when `withoutOpen`.
    Line line(bool withoutOpen) const {
        Line made;
        for (const QLayoutItem* item : items_) {
            if (item->isEmpty() || (withoutOpen && isOpen(item))) continue;
            const QSize hint = item->sizeHint();
            made.width += (made.width > 0 ? kSpacing : 0) + hint.width();
            made.height = std::max(made.height, hint.height());
        }
        return made;
    }
    // Lays the buttons out in `rect` when `place`; answers the height used.
    int arranged(const QRect& rect, bool place) const {
        const Line all = line(false);
        const bool wide = all.width <= rect.width();
        const Line first = wide ? all : line(true);
        int x = rect.left();
        QLayoutItem* open = nullptr;
        for (QLayoutItem* item : items_) {
            if (item->isEmpty()) continue;
            if (!wide && isOpen(item)) {
                open = item;
                continue;
            }
            const QSize hint = item->sizeHint();
            if (place) item->setGeometry(QRect(QPoint(x, rect.top() + (first.height - hint.height()) / 2), hint));
            x += hint.width() + kSpacing;
        }
        if (!open) return first.height;
        const QSize hint = open->sizeHint();
        const int top = rect.top() + (first.height > 0 ? first.height + kLineSpacing : 0);
        if (place) open->setGeometry(QRect(rect.left(), top, std::min(hint.width(), rect.width()), hint.height()));
        return top - rect.top() + hint.height();
    }

    QWidget* open_;
    QList<QLayoutItem*> items_;
};

// "Open in <app>": the one caption of the panel that may be cut, at its
// tail, when its line is narrower than the app's name needs.
class InfoPanelOpenButton : public OutlineButton {
public:
    explicit InfoPanelOpenButton(std::function<void()> action)
        : OutlineButton({}, tokens::inkLabel, std::move(action)) {}

protected:
    void paintLabel(QPainter& painter, const QRectF& rect) override {
        const ViewEnvironment environment = KitEnvironment::of(this);
        paintPlate(painter, rect, environment);
        const QFont font = captionFont();
        painter.setFont(font);
        painter.setPen(qcolor(captionColor(), environment));
        const QRectF inner = rect.adjusted(padding().width(), padding().height(), -padding().width(), -padding().height());
        painter.drawText(inner, Qt::AlignCenter, TextFit::line(text(), font, inner.width(), TextCut::tail, this));
    }
};

}  // namespace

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
    // A long kind (the desktop's words, longer in some languages) wraps.
    subtitle_->setWraps(true);
    header_->addWidget(subtitle_);
    column->addLayout(header_);

    open_ = new InfoPanelOpenButton([this] { openFile(); });
    open_->hide();
    auto* actions = new InfoPanelActionRow(open_);
    if (onQuickLook_) {
        quickLook_ = new OutlineButton(tr("Preview"), tokens::inkLabel, [this] { onQuickLook_(); });
        quickLook_->setToolTip(tr("Look at this file without opening it"));
        actions->addWidget(quickLook_);
    }
    actions->addWidget(open_);
    more_ = new QuickActionsButton(path_, tr("More…"));
    more_->setToolTip(tr("Show this in Files"));
    actions->addWidget(more_);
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
    // A folder's picture is the folder icon until something better comes.
    thumbnail_->setFolder(facts_->general.typeIdentifier == "inode/directory");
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
    openWorkspaceURL(QUrl::fromLocalFile(QString::fromStdString(path_)));
}

}  // namespace vantry
