#include "disk/views/DiskFileGallery.h"

#include "disk/DiskFileListPreparation.h"
#include "disk/DiskFileRowText.h"
#include "disk/views/DiskFilePreview.h"
#include "disk/views/DiskRowCells.h"
#include "ui/DesignTokens.h"
#include "ui/services/ThumbnailStore.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitFonts.h"
#include "ui/views/ActionRowLayout.h"
#include "ui/views/KitText.h"
#include "ui/views/KitToolButton.h"
#include "ui/views/TextFit.h"

#include <QContextMenuEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace vantry {

DiskGalleryStrip::DiskGalleryStrip(DiskFileGallery* gallery) : QAbstractScrollArea(gallery), gallery_(gallery) {
    setFixedHeight(kHeight);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
    horizontalScrollBar()->setSingleStep(kPitch / 2);
}

void DiskGalleryStrip::refresh() {
    const int content = 48 + static_cast<int>(gallery_->rows().size()) * kPitch - 8;
    horizontalScrollBar()->setRange(0, std::max(0, content - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    viewport()->update();
}

void DiskGalleryStrip::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    refresh();
}

QRect DiskGalleryStrip::thumbRect(int index) const {
    return {24 + index * kPitch - horizontalScrollBar()->value(), 8, kThumb + 8, kHeight - 16};
}

void DiskGalleryStrip::centre(int index) {
    const QRect rect = thumbRect(index);
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + rect.center().x() - viewport()->width() / 2);
}

int DiskGalleryStrip::indexAt(const QPoint& point) const {
    const int x = point.x() + horizontalScrollBar()->value() - 24;
    if (x < 0) return -1;
    const int index = x / kPitch;
    if (index >= static_cast<int>(gallery_->rows().size()) || x % kPitch > kThumb + 8) return -1;
    return index;
}

void DiskGalleryStrip::mousePressEvent(QMouseEvent* event) {
    gallery_->setFocus(Qt::MouseFocusReason);
    const int index = indexAt(event->position().toPoint());
    if (index >= 0) gallery_->focusOn(gallery_->rows()[index].path());
}

void DiskGalleryStrip::mouseDoubleClickEvent(QMouseEvent* event) {
    const int index = indexAt(event->position().toPoint());
    if (index < 0) return;
    gallery_->focusOn(gallery_->rows()[index].path());
    gallery_->openFocusedFolder();
}

void DiskGalleryStrip::contextMenuEvent(QContextMenuEvent* event) {
    const int index = indexAt(event->pos());
    if (index < 0) return;
    QMenu menu(this);
    gallery_->fillMenu(menu, gallery_->menuTargets(gallery_->rows()[index].path()));
    menu.exec(event->globalPos());
}

void DiskGalleryStrip::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const ViewEnvironment environment = KitEnvironment::of(this);
    const auto& rows = gallery_->rows();
    const std::set<std::string> chosen = gallery_->selectionNow();
    const bool paneFocus = gallery_->hasFocus();
    const int first = std::max(0, (horizontalScrollBar()->value() - 24) / kPitch);
    const int last = std::min(static_cast<int>(rows.size()) - 1,
                              (horizontalScrollBar()->value() + viewport()->width()) / kPitch + 1);
    for (int index = first; index <= last; ++index) {
        const DiskFileRow& row = rows[index];
        const QRect cell = thumbRect(index);
        const QRect art(cell.left() + 4, cell.top(), kThumb, kThumb);
        const bool selected = chosen.contains(row.path());
        const bool focused = gallery_->focused() && *gallery_->focused() == row.path();
        QPainterPath shape;
        shape.addRoundedRect(QRectF(art).adjusted(-2, -2, 2, 2), 12, 12);
        if (selected) painter.fillPath(shape, qcolor(tokens::inkLabel.at(0.08), environment));
        const QRect picture = art.adjusted(2, 2, -2, -2);
        bool drawn = false;
        if (row.artwork().kind() == DiskFileRow::Artwork::Kind::fileNamed) {
            const double pixels = picture.width() * devicePixelRatioF();
            ThumbnailStore& store = ThumbnailStore::shared();
            if (const auto held = store.cachedThumbnail(row.path(), pixels); held && !held->isIcon) {
                QPainterPath clip;
                clip.addRoundedRect(QRectF(picture), 10, 10);
                painter.save();
                painter.setClipPath(clip);
                const QSize filled = held->image.size().scaled(picture.size(), Qt::KeepAspectRatioByExpanding);
                painter.drawImage(QRect(picture.center().x() - filled.width() / 2,
                                        picture.center().y() - filled.height() / 2, filled.width(), filled.height()),
                                  held->image);
                painter.restore();
                drawn = true;
            } else if (!held) {
                QPointer<QWidget> view(viewport());
                store.thumbnail(row.path(), pixels, false, this, [view](const ThumbnailStore::Thumbnail&) {
                    if (view) view->update();
                });
            }
        }
        if (!drawn) DiskRowCells::artwork(row.artwork()).paint(&painter, picture.adjusted(14, 14, -14, -14));
        if (focused) {
            painter.setPen(QPen(qcolor(paneFocus ? Color(tokens::brand2) : Color(tokens::inkMuted), environment), 2.5));
            painter.drawRoundedRect(QRectF(art).adjusted(1.25, 1.25, -1.25, -1.25), 12, 12);
        }
        const QFont font = kitFont(FontSpec{10});
        const QString name =
            TextFit::line(QString::fromStdString(row.name()), font, kThumb - 6, TextCut::middle, this);
        const QRect nameBox(art.left(), art.bottom() + 4, kThumb, QFontMetrics(font).height() + 2);
        if (selected) {
            QPainterPath pill;
            const int width = QFontMetrics(font).horizontalAdvance(name) + 6;
            pill.addRoundedRect(QRectF(nameBox.center().x() - width / 2.0, nameBox.top(), width, nameBox.height()), 3, 3);
            painter.fillPath(pill, paneFocus ? qcolor(tokens::brand2, environment)
                                             : qcolor(tokens::inkLabel.at(0.08), environment));
        }
        painter.setFont(font);
        painter.setPen(selected && paneFocus ? qcolor(tokens::white, environment)
                       : selected || focused ? qcolor(tokens::inkLabel, environment)
                                             : qcolor(tokens::inkMuted, environment));
        painter.drawText(nameBox, Qt::AlignHCenter | Qt::AlignVCenter, name);
    }
}

DiskFileGallery::DiskFileGallery(Binding<std::set<std::string>> selection, DiskFileListActions actions, QWidget* parent)
    : QWidget(parent),
      selection_(std::move(selection)),
      actions_(std::move(actions)),
      stage_(new QWidget),
      stageLayout_(new QVBoxLayout(stage_)),
      strip_(new DiskGalleryStrip(this)) {
    setFocusPolicy(Qt::StrongFocus);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    stageLayout_->setContentsMargins(24, 12, 24, 8);
    stageLayout_->setSpacing(8);
    column->addWidget(stage_, 1);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    column->addWidget(divider);
    column->addWidget(strip_);
    rebuildStage();
}

void DiskFileGallery::setContent(const std::vector<DiskFileSection>& sections, std::vector<std::string> paths) {
    paths_ = std::move(paths);
    rows_.clear();
    for (const auto& section : sections) rows_.insert(rows_.end(), section.rows.begin(), section.rows.end());
    rowsByPath_.clear();
    indexByPath_.clear();
    for (std::size_t index = 0; index < rows_.size(); ++index) {
        rowsByPath_.try_emplace(rows_[index].path(), index);
        indexByPath_.try_emplace(rows_[index].path(), index);
    }
    if (!focused_ || !rowsByPath_.contains(*focused_))
        focused_ = paths_.empty() ? std::nullopt : std::optional<std::string>(paths_.front());
    strip_->refresh();
    rebuildStage();
    if (focused_) strip_->centre(static_cast<int>(indexByPath_[*focused_]));
}

const DiskFileRow* DiskFileGallery::focusedRow() const {
    if (focused_) {
        const auto found = rowsByPath_.find(*focused_);
        if (found != rowsByPath_.end()) return &rows_[found->second];
    }
    return rows_.empty() ? nullptr : &rows_.front();
}

void DiskFileGallery::focusOn(const std::string& path) {
    focused_ = path;
    rebuildStage();
    const auto found = indexByPath_.find(path);
    if (found != indexByPath_.end()) strip_->centre(static_cast<int>(found->second));
    strip_->viewport()->update();
}

void DiskFileGallery::showSelection() {
    if (select_) {
        const QSignalBlocker quiet(select_);
        const DiskFileRow* row = focusedRow();
        select_->setChecked(row && selection_.value().contains(row->path()));
    }
    strip_->viewport()->update();
}

void DiskFileGallery::toggleSelected(bool on) {
    const DiskFileRow* row = focusedRow();
    if (!row) return;
    std::set<std::string> next = selection_.value();
    if (on) next.insert(row->path());
    else next.erase(row->path());
    selection_.write(std::move(next));
    showSelection();
}

void DiskFileGallery::rebuildStage() {
    ChildSwap::clear(stageLayout_);
    select_ = nullptr;
    const DiskFileRow* row = focusedRow();
    if (!row) {
        auto* nothing = new KitText(tr("Nothing to preview"), FontSpec{13}, tokens::inkMuted);
        nothing->setAlignment(Qt::AlignCenter);
        stageLayout_->addWidget(nothing, 1);
        return;
    }
    // The gallery names no neighbours: its strip already holds their thumbnails.
    auto* preview = new DiskFilePreview(*row, {}, tokens::surfaceWell);
    preview->setAccessibleName(tr("Preview of %1").arg(QString::fromStdString(row->name())));
    stageLayout_->addWidget(preview, 1);
    auto* name = new KitText(QString::fromStdString(row->name()), FontSpec{13, FontWeight::semibold}, tokens::inkLabel);
    name->setElideMode(Qt::ElideMiddle);
    name->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    stageLayout_->addWidget(name);
    // The size, the reason and Select on one line while they fit whole; a
    // narrow stage stacks them rather than cutting the reason.
    auto* line = new ActionRowLayout(8);
    line->addLeading(new KitText(QString::fromStdString(DiskFileRowText::size(*row)),
                                 FontSpec{11, FontWeight::regular, FontDesign::monospaced}, tokens::inkBody));
    if (row->reason())
        line->addLeading(new KitText(QString::fromStdString(*row->reason()), FontSpec{11},
                                     DiskRowCells::reasonColor(row->needsYou())));
    select_ = new KitToolButton;
    select_->setText(tr("Select"));
    select_->setCheckable(true);
    select_->setChecked(selection_.value().contains(row->path()));
    connect(select_, &QAbstractButton::toggled, this, [this](bool on) { toggleSelected(on); });
    line->addTrailing(select_);
    stageLayout_->addLayout(line);
}

std::set<std::string> DiskFileGallery::menuTargets(const std::string& path) const {
    const std::set<std::string> chosen = selection_.value();
    return chosen.contains(path) ? chosen : std::set<std::string>{path};
}

void DiskFileGallery::fillMenu(QMenu& menu, const std::set<std::string>& items) const {
    fillDiskRowMenu(
        menu, items,
        [this](const std::string& path) -> const DiskFileRow* {
            const auto found = rowsByPath_.find(path);
            return found == rowsByPath_.end() ? nullptr : &rows_[found->second];
        },
        actions_,
        [this](const std::set<std::string>& set) {
            const auto walk = quickLookWalkPaths(paths_, set);
            if (walk && actions_.quickLook) actions_.quickLook(walk->first, walk->second);
        });
}

bool DiskFileGallery::handleKey(int key, Qt::KeyboardModifiers modifiers) {
    if ((key == Qt::Key_Backspace || key == Qt::Key_Delete) && modifiers.testFlag(Qt::ControlModifier)) {
        const std::set<std::string> chosen = selection_.value();
        if (!actions_.review || chosen.empty()) return false;
        actions_.review(chosen);
        return true;
    }
    if (key == Qt::Key_Space) {
        const DiskFileRow* row = focusedRow();
        if (!row || !actions_.quickLook) return false;
        actions_.quickLook(paths_, row->path());
        return true;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !modifiers.testFlag(Qt::ControlModifier)) {
        return openFocusedFolder();
    }
    if (key != Qt::Key_Left && key != Qt::Key_Right) return false;
    const std::optional<std::string> current =
        focused_ ? focused_ : (paths_.empty() ? std::nullopt : std::optional<std::string>(paths_.front()));
    if (!current) return false;
    const auto found = indexByPath_.find(*current);
    if (found == indexByPath_.end()) return false;
    const long target = static_cast<long>(found->second) + (key == Qt::Key_Left ? -1 : 1);
    if (target < 0 || target >= static_cast<long>(paths_.size())) return false;
    focusOn(paths_[target]);
    return true;
}

void DiskFileGallery::keyPressEvent(QKeyEvent* event) {
    if (handleKey(event->key(), event->modifiers())) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace vantry
