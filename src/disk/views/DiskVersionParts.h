#pragma once

#include "disk/VersionComparison.h"
#include "files/FileCandidate.h"
#include "ui/views/CardSurface.h"

#include <QAbstractButton>

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace vantry {

class QuickLookPreview;
class KitText;

// One side of the comparison, on a card: the caption (amber for a file
// marked for deletion) with the host's control at its right, the file's
// icon and name, its facts (folder, size, pages, date) and the file's
// preview (as the preview window draws it) 380 high. It holds nothing and decides nothing.
class DiskVersionPane : public CardSurface {
    Q_OBJECT
public:
    enum class Tone { neutral, amber };

    DiskVersionPane(const FileCandidate& file, std::optional<int> pages, const QString& caption, Tone tone,
                    QWidget* action, QWidget* parent = nullptr);

    KitText* caption() const { return caption_; }
    KitText* facts() const { return facts_; }
    Tone tone() const { return tone_; }
    QuickLookPreview* preview() const { return preview_; }

    static constexpr int kPreviewHeight = 380;

private:
    Tone tone_;
    KitText* caption_;
    KitText* facts_;
    QuickLookPreview* preview_;
};

// The evidence card: the two files' exact sizes, how far each was read,
// their pages when both are known, and what differs, each row marked the
// same or different. Read out as one element.
class DiskVersionEvidence : public CardSurface {
    Q_OBJECT
public:
    struct Row {
        QString label;
        QString left;
        QString right;
        bool same = false;
    };

    DiskVersionEvidence(const FileCandidate& left, const FileCandidate& right, VersionVerdict verdict,
                        const DocumentDigests& digests, const std::map<std::string, int>& pages,
                        QWidget* parent = nullptr);

    // The comparison rows shown, top to bottom (What differs left out).
    static std::vector<Row> rows(const FileCandidate& left, const FileCandidate& right, VersionVerdict verdict,
                                 const DocumentDigests& digests, const std::map<std::string, int>& pages);
    const std::vector<Row>& shownRows() const { return rows_; }
    KitText* whatDiffers() const { return whatDiffers_; }

private:
    std::vector<Row> rows_;
    KitText* whatDiffers_;
};

// One member of the family in the strip: label (with a check when marked),
// pages, date, size and what it is identical to; focused or not. A click
// anywhere calls the action.
class DiskVersionChip : public QAbstractButton {
    Q_OBJECT
public:
    DiskVersionChip(const FileCandidate& file, const std::string& label, const std::optional<std::string>& twin,
                    std::optional<int> pages, bool isFocused, bool isMarked, std::function<void()> action,
                    QWidget* parent = nullptr);

    const FileCandidate& file() const { return file_; }
    bool isFocused() const { return focused_; }
    bool isMarked() const { return marked_; }
    // The texts of the chip's lines, top to bottom.
    QStringList lines() const;

    QSize sizeHint() const override;

    static constexpr int kWidth = 92;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FileCandidate file_;
    std::string label_;
    std::optional<std::string> twin_;
    std::optional<int> pages_;
    bool focused_;
    bool marked_;
};

}  // namespace vantry
