#pragma once

#include "base/SchedulerTimers.h"

#include <QImage>
#include <QIcon>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

class QPlainTextEdit;

namespace vantry {

class ThumbnailStore;

// One file previewed in place: a picture (an image or a PDF's first page,
// decoded by the thumbnail store at the preview's size and fitted), the
// first 64 KiB of a text file in the fixed-pitch font, or else the file's
// icon over its name. Decoding runs off the main thread; until it is done
// nothing is drawn, and a file that will not decode, or is gone, or is no
// regular file, shows its icon and name, never what was shown before.
//
// `onReady`, when given, hears false at once each time a file starts, then
// exactly one true: when the preview first paints that file's content, or
// 1.5 s after the start, whichever comes first. A file replaced before then
// hears nothing more.
class QuickLookPreview : public QWidget {
    Q_OBJECT
public:
    enum class Shown { nothing, picture, text, icon };

    QuickLookPreview(std::string path, std::function<void(bool)> onReady, QWidget* parent = nullptr,
                     ThumbnailStore* store = nullptr);
    ~QuickLookPreview() override;

    // Another file; the file already shown does nothing.
    void setPath(std::string path);
    const std::string& path() const { return path_; }

    Shown shown() const { return shown_; }
    const QImage& picture() const { return picture_; }
    QPlainTextEdit* textView() const { return text_; }
    // The pixel edge the picture was asked for.
    int requestedPixels() const { return requested_; }

    static constexpr std::chrono::milliseconds kReadyWait{1500};
    // Asked for before the preview has a size of its own.
    static constexpr int kDefaultPixels = 1024;
    static constexpr int kIconSide = 128;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Source { picture, text };

    void start();
    void requestPicture(bool quietly);
    void readText();
    void showPicture(QImage picture);
    void showText(const QString& text);
    void showIcon();
    // The one true of the current file: on its first paint, or at the end of the wait.
    void ready(bool painted);
    int wantedPixels() const;

    std::string path_;
    std::function<void(bool)> onReady_;
    ThumbnailStore& store_;
    std::uint64_t generation_ = 0;
    Source source_ = Source::text;
    Shown shown_ = Shown::nothing;
    QImage picture_;
    QIcon icon_;
    int requested_ = 0;
    QPlainTextEdit* text_;
    bool readyPending_ = false;
    SchedulerTimers::Handle readyWait_ = 0;
};

}  // namespace vantry
