#include "disk/views/DiskFileColumns.h"

#include "disk/DiskFileListPreparation.h"
#include "disk/DiskFileRowText.h"
#include "disk/views/DiskRowCells.h"
#include "platform/SystemRoot.h"
#include "ui/DesignTokens.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/ClearScrollArea.h"
#include "ui/views/FileThumbnail.h"
#include "ui/views/Hairline.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitFonts.h"
#include "ui/views/KitText.h"
#include "ui/views/LinkButton.h"
#include "ui/views/SymbolImage.h"
#include "ui/views/TextFit.h"
#include "ui/views/WrappedText.h"
#include "ui/views/RevealOffer.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace vantry {

namespace {

constexpr int kPathRole = Qt::UserRole;
constexpr int kDetailRole = Qt::UserRole + 1;
constexpr int kMutedRole = Qt::UserRole + 2;
constexpr int kFolderRole = Qt::UserRole + 3;

// A row of either pane: icon, name (cut in the middle) and, for a folder,
// its count line under the name and a chevron; for a file its size.
class PaneDelegate : public QStyledItemDelegate {
public:
    PaneDelegate(QWidget* owner, const DiskFileColumns* columns, bool folders)
        : QStyledItemDelegate(owner), owner_(owner), columns_(columns), folders_(folders) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const ViewEnvironment environment = KitEnvironment::of(owner_);
        QStyleOptionViewItem base = option;
        initStyleOption(&base, index);
        base.text.clear();
        base.icon = QIcon();
        option.widget->style()->drawPrimitive(QStyle::PE_PanelItemViewItem, &base, painter, option.widget);
        painter->save();
        const QRect box = option.rect.adjusted(8, 0, -8, 0);
        const QRect iconBox(box.left(), box.center().y() - 9, 18, 18);
        SymbolImage::paintIcon(*painter, iconBox, index.data(Qt::DecorationRole).value<QIcon>(),
                               DiskRowCells::ink(tokens::inkBody, option, environment));
        QRect text = box.adjusted(26, 0, 0, 0);
        const QString detail = index.data(kDetailRole).toString();
        const QFont nameFont = kitFont(FontSpec{13});
        if (folders_) {
            const QRect chevron(box.right() - 10, box.center().y() - 5, 10, 10);
            SymbolImage::paint(*painter, chevron, "chevron.right", DiskRowCells::ink(tokens::inkMuted, option, environment));
            text.setRight(chevron.left() - 6);
            const QFont small = kitFont(FontSpec{10, FontWeight::regular, FontDesign::monospaced});
            const int nameHeight = QFontMetrics(nameFont).height();
            const int top = text.center().y() - (nameHeight + 1 + QFontMetrics(small).height()) / 2;
            painter->setFont(nameFont);
            painter->setPen(DiskRowCells::ink(tokens::inkLabel, option, environment));
            painter->drawText(QRect(text.left(), top, text.width(), nameHeight), Qt::AlignLeft | Qt::AlignVCenter,
                              TextFit::line(index.data().toString(), nameFont, text.width(), TextCut::middle, option.widget));
            painter->setFont(small);
            painter->setPen(DiskRowCells::ink(tokens::inkMuted, option, environment));
            painter->drawText(QRect(text.left(), top + nameHeight + 1, text.width(), QFontMetrics(small).height()),
                              Qt::AlignLeft | Qt::AlignVCenter, detail);
        } else {
            const QFont sizeFont = kitFont(FontSpec{11, FontWeight::regular, FontDesign::monospaced});
            const int sizeWidth = QFontMetrics(sizeFont).horizontalAdvance(detail);
            painter->setFont(sizeFont);
            painter->setPen(DiskRowCells::ink(tokens::inkMuted, option, environment));
            painter->drawText(text, Qt::AlignRight | Qt::AlignVCenter, detail);
            text.setRight(text.right() - sizeWidth - 8);
            painter->setFont(nameFont);
            painter->setPen(DiskRowCells::ink(tokens::inkLabel, option, environment));
            painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                              TextFit::line(index.data().toString(), nameFont, text.width(), TextCut::middle, option.widget));
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {200, folders_ ? 40 : 28}; }

private:
    QWidget* owner_;
    const DiskFileColumns* columns_;
    bool folders_;
};

class FileList : public QListWidget {
public:
    explicit FileList(DiskFileColumns* owner) : owner_(owner) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (owner_->handleKey(event->key(), event->modifiers())) {
            event->accept();
            return;
        }
        QListWidget::keyPressEvent(event);
    }

private:
    DiskFileColumns* owner_;
};

}  // namespace

DiskFilePreviewPane::DiskFilePreviewPane(const DiskFileRow& row, std::function<void(const std::string&)> reveal,
                                         QWidget* parent)
    : QWidget(parent),
      summary_(new KitText(QString::fromStdString(DiskFileRowText::previewSummary(row, homeFolder())),
                           FontSpec{11, FontWeight::regular, FontDesign::monospaced}, tokens::inkMuted)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(12);
    auto* picture = new FileThumbnail(row.path(), 256, FileThumbnail::ContentMode::fit, tokens::surfaceWell);
    picture->setFolder(row.isFolder());
    picture->setMinimumHeight(120);
    column->addWidget(picture, 1);
    auto* text = new QVBoxLayout;
    text->setSpacing(4);
    // A long name takes a second line before its middle gives way.
    name_ = wrappedText(QString::fromStdString(row.name()), FontSpec{13, FontWeight::semibold}, tokens::inkLabel);
    name_->setMaximumLines(2);
    name_->setCut(TextCut::middle);
    name_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    text->addWidget(name_);
    summary_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    summary_->setElideMode(Qt::ElideMiddle);
    text->addWidget(summary_);
    if (row.reason()) {
        reason_ = new KitText(QString::fromStdString(*row.reason()), FontSpec{11},
                              DiskRowCells::reasonColor(row.needsYou()));
        reason_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        text->addWidget(reason_);
    }
    if (reveal) {
        auto* link = new LinkButton(tr("Show in Files"), 11, FontWeight::regular);
        connect(link, &QAbstractButton::clicked, this, [reveal, path = row.path()] { reveal(path); });
        offerReveal(*link);
        text->addWidget(link, 0, Qt::AlignHCenter);
        reveal_ = link;
    }
    column->addLayout(text);
}

DiskFileColumns::DiskFileColumns(Binding<std::set<std::string>> selection, DiskFileListActions actions, QWidget* parent)
    : QWidget(parent),
      selection_(std::move(selection)),
      actions_(std::move(actions)),
      folderPane_(new QListWidget),
      filePane_(new FileList(this)),
      previewHolder_(new QWidget),
      sideways_(new ClearScrollArea) {
    // The panes keep their least widths; a browser narrower than them
    // scrolls sideways rather than laying one pane over the next.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    sideways_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    sideways_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(sideways_);
    auto* panes = new QWidget;
    auto* row = new QHBoxLayout(panes);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The rules between the panes are the page's hairline, not a frame's ink.
    auto divider = [] {
        auto* line = new Hairline;
        line->setMinimumHeight(0);
        line->setMaximumHeight(QWIDGETSIZE_MAX);
        line->setFixedWidth(1);
        line->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        return line;
    };
    folderPane_->setFixedWidth(kFolderWidth);
    folderPane_->setFrameShape(QFrame::NoFrame);
    folderPane_->setItemDelegate(new PaneDelegate(this, this, true));
    folderPane_->setAccessibleName(tr("Folders"));
    filePane_->setMinimumWidth(kFileLeastWidth);
    filePane_->setFrameShape(QFrame::NoFrame);
    filePane_->setItemDelegate(new PaneDelegate(this, this, false));
    filePane_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    filePane_->setContextMenuPolicy(Qt::CustomContextMenu);
    filePane_->setAccessibleName(tr("Files"));
    previewHolder_->setMinimumWidth(kPreviewLeastWidth);
    auto* holder = new QVBoxLayout(previewHolder_);
    holder->setContentsMargins(0, 0, 0, 0);
    row->addWidget(folderPane_);
    row->addWidget(divider());
    row->addWidget(filePane_, 1);
    previewRule_ = divider();
    row->addWidget(previewRule_);
    row->addWidget(previewHolder_, 1);
    sideways_->setWidget(panes);

    connect(folderPane_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (syncing_ || !item) return;
        chooseFolder(item->data(kPathRole).toString().toStdString());
    });
    connect(filePane_, &QListWidget::itemSelectionChanged, this, [this] { fileSelectionChanged(); });
    connect(filePane_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // A click that adds to the choice chooses; a plain one goes into a folder.
        if (QGuiApplication::keyboardModifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) return;
        openFolderAt(item->data(kPathRole).toString().toStdString());
    });
    connect(filePane_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (openFolderAt(item->data(kPathRole).toString().toStdString())) return;
        std::set<std::string> items;
        for (QListWidgetItem* selected : filePane_->selectedItems())
            items.insert(selected->data(kPathRole).toString().toStdString());
        if (items.empty()) items.insert(item->data(kPathRole).toString().toStdString());
        quickLook(items);
    });
    connect(filePane_, &QWidget::customContextMenuRequested, this, [this](const QPoint& point) {
        QListWidgetItem* item = filePane_->itemAt(point);
        if (!item) return;
        std::set<std::string> items;
        if (item->isSelected()) {
            for (QListWidgetItem* selected : filePane_->selectedItems())
                items.insert(selected->data(kPathRole).toString().toStdString());
        } else {
            items.insert(item->data(kPathRole).toString().toStdString());
        }
        QMenu menu(this);
        fillMenu(menu, items);
        menu.exec(filePane_->viewport()->mapToGlobal(point));
    });
    fillPreview();
}

void DiskFileColumns::setContent(const std::vector<DiskFileSection>& sections, std::vector<std::string> paths) {
    paths_ = std::move(paths);
    rows_.clear();
    for (const auto& section : sections) rows_.insert(rows_.end(), section.rows.begin(), section.rows.end());
    rowsByPath_.clear();
    for (std::size_t index = 0; index < rows_.size(); ++index) rowsByPath_.try_emplace(rows_[index].path(), index);
    folders_ = DiskFolderTree::folders(rows_);
    folderIndexByPath_.clear();
    for (std::size_t index = 0; index < folders_.size(); ++index) folderIndexByPath_.try_emplace(folders_[index].path, index);
    fillFolders();
    fillFiles();
    fillPreview();
}

const DiskFolderTree::Folder* DiskFileColumns::currentFolder() const {
    if (folder_) {
        const auto found = folderIndexByPath_.find(*folder_);
        if (found != folderIndexByPath_.end()) return &folders_[found->second];
    }
    return folders_.empty() ? nullptr : &folders_.front();
}

const DiskFileRow* DiskFileColumns::previewRow() const {
    if (focused_) {
        const auto found = rowsByPath_.find(*focused_);
        if (found != rowsByPath_.end()) return &rows_[found->second];
    }
    const DiskFolderTree::Folder* folder = currentFolder();
    return folder && !folder->rows.empty() ? &folder->rows.front() : nullptr;
}

void DiskFileColumns::chooseFolder(const std::string& path) {
    folder_ = path;
    fillFiles();
    fillPreview();
}

void DiskFileColumns::fillFolders() {
    syncing_ = true;
    folderPane_->clear();
    const std::optional<std::string> chosen = folder_ ? folder_ : (folders_.empty() ? std::nullopt : std::optional(folders_.front().path));
    for (const auto& folder : folders_) {
        auto* item = new QListWidgetItem(QString::fromStdString(folder.name));
        item->setData(kPathRole, QString::fromStdString(folder.path));
        item->setData(kFolderRole, true);
        const std::string count = DiskFileRowText::folderCountLine(folder.rows.size(), folder.bytes);
        item->setData(kDetailRole, QString::fromStdString(count));
        item->setData(Qt::DecorationRole, DiskRowCells::artwork(DiskFileRow::Artwork::folder()));
        item->setData(Qt::AccessibleTextRole, QString::fromStdString(folder.name + ", " + count));
        folderPane_->addItem(item);
        if (chosen && folder.path == *chosen) folderPane_->setCurrentItem(item);
    }
    syncing_ = false;
}

void DiskFileColumns::fillFiles() {
    syncing_ = true;
    filePane_->clear();
    if (const DiskFolderTree::Folder* folder = currentFolder()) {
        const std::set<std::string> chosen = selection_.value();
        for (const DiskFileRow& row : folder->rows) {
            auto* item = new QListWidgetItem(QString::fromStdString(row.name()));
            item->setData(kPathRole, QString::fromStdString(row.path()));
            item->setData(kDetailRole, QString::fromStdString(DiskFileRowText::size(row)));
            item->setData(kMutedRole, row.sizeIsUnknown());
            item->setData(Qt::DecorationRole, DiskRowCells::artwork(row.artwork()));
            item->setData(Qt::AccessibleTextRole, QString::fromStdString(row.accessibilityLabel()));
            filePane_->addItem(item);
            item->setSelected(chosen.contains(row.path()));
        }
    }
    syncing_ = false;
}

void DiskFileColumns::fillPreview() {
    ChildSwap::retire(preview_);
    if (const DiskFileRow* row = previewRow()) {
        preview_ = new DiskFilePreviewPane(*row, actions_.reveal);
    } else {
        auto* empty = new KitText(tr("Choose a file"), FontSpec{12}, tokens::inkMuted);
        empty->setAlignment(Qt::AlignCenter);
        preview_ = empty;
    }
    previewHolder_->layout()->addWidget(preview_);
}

void DiskFileColumns::showSelection() {
    const std::set<std::string> chosen = selection_.value();
    syncing_ = true;
    for (int index = 0; index < filePane_->count(); ++index) {
        QListWidgetItem* item = filePane_->item(index);
        item->setSelected(chosen.contains(item->data(kPathRole).toString().toStdString()));
    }
    syncing_ = false;
}

void DiskFileColumns::fileSelectionChanged() {
    if (syncing_) return;
    std::set<std::string> picked;
    for (QListWidgetItem* item : filePane_->selectedItems()) picked.insert(item->data(kPathRole).toString().toStdString());
    // The pane shows one folder: what the other folders hold stays chosen.
    std::set<std::string> next = selection_.value();
    for (int index = 0; index < filePane_->count(); ++index)
        next.erase(filePane_->item(index)->data(kPathRole).toString().toStdString());
    next.insert(picked.begin(), picked.end());
    if (picked.size() == 1) {
        focused_ = *picked.begin();
        fillPreview();
        bringPreviewIntoView();
    }
    selection_.write(std::move(next));
}

void DiskFileColumns::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Too narrow for all three panes, the preview gives way to the files.
    const bool fits = width() >= kIdealWidth;
    if (previewHolder_->isHidden() != !fits) {
        previewHolder_->setVisible(fits);
        previewRule_->setVisible(fits);
    }
}

void DiskFileColumns::bringPreviewIntoView() {
    if (previewHolder_->isHidden()) return;
    // The preview is the last pane, so its trailing edge in view shows it
    // whole, with as much of the file pane as the width leaves.
    QScrollBar* bar = sideways_->horizontalScrollBar();
    const QWidget* panes = sideways_->widget();
    if (panes->layout()) panes->layout()->activate();
    const int trailing = previewHolder_->geometry().right() + 1;
    const int left = std::max(trailing - sideways_->viewport()->width(), 0);
    if (bar->value() < left) bar->setValue(left);
}

void DiskFileColumns::quickLook(const std::set<std::string>& set) const {
    const auto walk = quickLookWalkPaths(paths_, set);
    if (walk && actions_.quickLook) actions_.quickLook(walk->first, walk->second);
}

void DiskFileColumns::fillMenu(QMenu& menu, const std::set<std::string>& items) const {
    fillDiskRowMenu(
        menu, items,
        [this](const std::string& path) -> const DiskFileRow* {
            const auto found = rowsByPath_.find(path);
            return found == rowsByPath_.end() ? nullptr : &rows_[found->second];
        },
        actions_, [this](const std::set<std::string>& set) { quickLook(set); });
}

bool DiskFileColumns::openFolderAt(const std::string& path) {
    const auto found = rowsByPath_.find(path);
    if (found == rowsByPath_.end()) return false;
    // A copy: opening changes the selection, and with it these rows.
    const DiskFileRow row = rows_[found->second];
    return actions_.openIfFolder(&row);
}

bool DiskFileColumns::handleKey(int key, Qt::KeyboardModifiers modifiers) {
    const std::set<std::string> chosen = selection_.value();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Right) &&
        !modifiers.testFlag(Qt::ControlModifier)) {
        const QListWidgetItem* current = filePane_->currentItem();
        return current && openFolderAt(current->data(kPathRole).toString().toStdString());
    }
    if (key == Qt::Key_Space) {
        if (chosen.empty()) return false;
        quickLook(chosen);
        return true;
    }
    if ((key == Qt::Key_Backspace || key == Qt::Key_Delete) && modifiers.testFlag(Qt::ControlModifier)) {
        if (!actions_.review || chosen.empty()) return false;
        actions_.review(chosen);
        return true;
    }
    return false;
}

}  // namespace vantry
