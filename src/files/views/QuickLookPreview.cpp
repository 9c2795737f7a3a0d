/*
 * Shows one file as a picture, as text or as an icon with its name, and tells the owner when that
 * has been painted. Each new path goes through start, which clears the old content, bumps a
 * generation number and then picks a route: the thumbnail store, a background text read, or the
 * icon at once. Answers arriving later carry the generation they were asked under and are dropped
 * when it no longer matches. Pictures and icons are drawn in paintEvent, while text is drawn by a
 * child editor whose paint is watched through an event filter; both end in ready.
 */
#include "files/views/QuickLookPreview.h"

#include "base/services/BackgroundLane.h"
#include "files/QuickLookText.h"
#include "ui/DesignTokens.h"
#include "ui/services/KitTimers.h"
#include "ui/services/ThumbnailStore.h"
#include "ui/views/FileTypeIcon.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/TextFit.h"

#include <QEvent>
#include <QFutureWatcher>
#include <QMimeDatabase>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextDocument>
#include <QtConcurrent>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace vantry {

namespace {

// Pictures come from the thumbnail store; everything else is tried as text.
bool isPictureType(const std::string& path) {
    // Judged by the file name alone, so the file is not opened here.
    const QMimeType type =
        QMimeDatabase().mimeTypeForFile(QString::fromStdString(path), QMimeDatabase::MatchExtension);
    return type.name().startsWith(QLatin1String("image/")) || type.inherits(QStringLiteral("application/pdf"));
}

bool isFolder(const std::string& path) {
    // lstat does not follow links, so a link to a folder does not count as a folder.
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

QString fileName(const std::string& path) {
    return QString::fromStdString(std::filesystem::path(path).filename().string());
}

}  // namespace

QuickLookPreview::QuickLookPreview(std::string path, std::function<void(bool)> onReady, QWidget* parent,
                                   ThumbnailStore* store)
    : QWidget(parent),
      path_(std::move(path)),
      onReady_(std::move(onReady)),
      store_(store ? *store : ThumbnailStore::shared()),
      text_(new QPlainTextEdit(this)) {
    text_->setReadOnly(true);
    // What it shows is the file's own text, not ours (the words check reads past it).
    text_->setProperty("showsFileContents", true);
    text_->setFrameShape(QFrame::NoFrame);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->document()->setDocumentMargin(12);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // The editor's viewport paints the text, so its paint events are where the first paint of a
    // text file is noticed.
    text_->viewport()->installEventFilter(this);
    text_->hide();
    start();
}

QuickLookPreview::~QuickLookPreview() {
    if (readyWait_) KitTimers::cancel(readyWait_);
}

void QuickLookPreview::setPath(std::string path) {
    if (path == path_) return;
    path_ = std::move(path);
    start();
}

void QuickLookPreview::start() {
    // From here on, answers still under way for the previous file no longer match and are ignored.
    ++generation_;
    if (readyWait_) KitTimers::cancel(readyWait_);
    readyWait_ = 0;
    readyPending_ = false;
    // Nothing of the previous file stays on screen while this one decodes.
    shown_ = Shown::nothing;
    picture_ = QImage();
    // Zero keeps resizeEvent from asking for a picture when the new file is shown as an icon, a
    // route that leaves source_ unchanged.
    requested_ = 0;
    text_->hide();
    text_->clear();
    update();

    if (onReady_) {
        onReady_(false);
        readyPending_ = true;
        const std::uint64_t generation = generation_;
        readyWait_ = KitTimers::after(kReadyWait, this, [this, generation] {
            // The timer has fired, so ready must not cancel its handle.
            readyWait_ = 0;
            if (generation == generation_) ready(false);
        });
    }

    if (path_.empty() || isFolder(path_)) {
        showIcon();
    } else if (isPictureType(path_)) {
        source_ = Source::picture;
        requestPicture(false);
    } else {
        source_ = Source::text;
        readText();
    }
}

int QuickLookPreview::wantedPixels() const {
    const int side = std::max(width(), height());
    // A preview not laid out yet gets the default; at 720 by 540 and a pixel ratio of 2 the answer
    // is 1440.
    if (side < 64) return kDefaultPixels;
    return static_cast<int>(std::ceil(side * devicePixelRatioF()));
}

void QuickLookPreview::requestPicture(bool quietly) {
    const int pixels = pixelBucket(wantedPixels());
    // A quiet request follows a resize and goes out only for a larger bucket than the last one, so
    // shrinking asks for nothing.
    if (quietly && pixels <= requested_) return;
    requested_ = pixels;
    const std::uint64_t generation = generation_;
    store_.thumbnail(path_, pixels, false, this, [this, generation, quietly](const ThumbnailStore::Thumbnail& thumbnail) {
        if (generation != generation_) return;
        if (!thumbnail.isIcon) {
            showPicture(thumbnail.image);
        } else if (!quietly) {
            // A failed sharper picture leaves the current one in place; only the request made by
            // start falls back to the icon.
            showIcon();
        }
    });
}

void QuickLookPreview::readText() {
    auto* watcher = new QFutureWatcher<std::expected<QuickLookText::Excerpt, QuickLookTextError>>(this);
    const std::uint64_t generation = generation_;
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        if (generation != generation_) return;  // a late answer for another file
        const auto excerpt = watcher->result();
        if (excerpt) {
            showText(QString::fromStdString(excerpt->text));
        } else {
            showIcon();
        }
    });
    // The task takes its own copy of the path, since path_ may change or the widget may go while
    // it reads.
    watcher->setFuture(QtConcurrent::run(&BackgroundLane::shared().userInitiatedPool(),
                                         [path = path_] { return QuickLookText::read(path); }));
}

void QuickLookPreview::showPicture(QImage picture) {
    shown_ = Shown::picture;
    picture_ = std::move(picture);
    update();
}

void QuickLookPreview::showText(const QString& text) {
    // A file with nothing to read would be a blank page: its icon says more.
    if (text.trimmed().isEmpty()) {
        showIcon();
        return;
    }
    shown_ = Shown::text;
    text_->setFont(KitText::fontFor(FontSpec{12, FontWeight::regular, FontDesign::monospaced}, KitEnvironment::of(this)));
    text_->setPlainText(text);
    text_->setGeometry(rect());
    text_->show();
    update();
}

void QuickLookPreview::showIcon() {
    shown_ = Shown::icon;
    icon_ = FileTypeIcon::image(fileName(path_).toStdString(), isFolder(path_));
    update();
}

void QuickLookPreview::ready(bool painted) {
    // Painting calls this over and over; the flag lets at most one true through per file.
    if (!readyPending_) return;
    readyPending_ = false;
    if (readyWait_) KitTimers::cancel(readyWait_);
    readyWait_ = 0;
    if (!painted) {
        onReady_(true);
        return;
    }
    // Told after the paint, so an owner that reacts cannot paint inside it.
    const std::uint64_t generation = generation_;
    QMetaObject::invokeMethod(
        this,
        [this, generation] {
            // The file may have been replaced between the paint and this queued call.
            if (generation == generation_ && onReady_) onReady_(true);
        },
        Qt::QueuedConnection);
}

void QuickLookPreview::paintEvent(QPaintEvent*) {
    if (shown_ == Shown::nothing || shown_ == Shown::text) return;  // text paints in its own view
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const ViewEnvironment environment = KitEnvironment::of(this);
    if (shown_ == Shown::picture && !picture_.isNull()) {
        QSizeF size = picture_.deviceIndependentSize();
        // Fits the widget but enlarges at most four times: a 100 by 50 picture in 720 by 540 is
        // drawn at 400 by 200.
        size.scale(QSizeF(rect().size()).boundedTo(size * 4), Qt::KeepAspectRatio);
        QRectF target(QPointF(), size);
        target.moveCenter(QRectF(rect()).center());
        painter.drawImage(target, picture_);
    } else {
        // The icon gives way in a low or narrow preview: at a height of 100 its side is at most
        // 60, leaving room for the name.
        const int side = std::min({kIconSide, width(), std::max(0, height() - 40)});
        const QFont font = KitText::fontFor(FontSpec{13, FontWeight::medium}, environment);
        const int lineHeight = QFontMetrics(font).height();
        const int top = (height() - side - 10 - lineHeight) / 2;
        const QRect iconRect((width() - side) / 2, top, side, side);
        icon_.paint(&painter, iconRect);
        painter.setFont(font);
        painter.setPen(qcolor(Color(tokens::inkLabel), environment));
        const QRect nameRect(8, iconRect.bottom() + 10, width() - 16, lineHeight);
        painter.drawText(nameRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                         TextFit::line(fileName(path_), font, nameRect.width(), TextCut::middle, this));
    }
    // A widget of one pixel or less shows nothing yet, so its paint does not count.
    if (width() > 1 && height() > 1) ready(true);
}

void QuickLookPreview::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    text_->setGeometry(rect());
    // Grown past the size asked for: a sharper picture, the current one kept meanwhile.
    if (source_ == Source::picture && requested_ > 0) requestPicture(true);
}

bool QuickLookPreview::eventFilter(QObject* watched, QEvent* event) {
    if (watched == text_->viewport() && event->type() == QEvent::Paint && shown_ == Shown::text) {
        const bool result = QWidget::eventFilter(watched, event);
        // The filter runs before the viewport paints, yet the owner hears afterwards because ready
        // queues its answer.
        if (text_->viewport()->width() > 1 && text_->viewport()->height() > 1) ready(true);
        return result;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace vantry
