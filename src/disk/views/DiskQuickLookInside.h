#pragma once

#include "disk/DiskFileRow.h"
#include "ui/ArchivePeek.h"

#include <QWidget>

#include <expected>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace vantry {

class KitText;

// What lies inside an archive, without unpacking it: "<n> items inside",
// the unpacked size, and the first forty entries (folder or document icon,
// last name, size) in a card, then "and <n> more". A disk image is refused
// with its sentence, a file the tool cannot read says so, a file that is no
// archive shows nothing below the header. The tool runs off the main thread
// (at most 10 s); an answer for a path no longer shown is dropped. Above it,
// when asked, the file's icon, name and detail line; then its reason.
class DiskQuickLookInside : public QWidget {
    Q_OBJECT
public:
    using Answer = std::expected<ArchivePeek::Listing, ArchivePeek::Refusal>;
    // Blocking; run on the background lane. Classifies the path, then lists it.
    using Reader = std::function<Answer(const std::string& path)>;

    DiskQuickLookInside(DiskFileRow file, bool showsIdentity, QWidget* parent = nullptr, Reader reader = {});

    // Shows another file: back to reading, the running read's answer dropped.
    // The file shown already changes nothing.
    void setFile(DiskFileRow file);
    const DiskFileRow& file() const { return file_; }

    bool loading() const { return loading_; }
    const std::optional<ArchivePeek::Listing>& listing() const { return listing_; }
    const std::optional<ArchivePeek::Refusal>& refusal() const { return refusal_; }
    // The entry rows drawn and the "and <n> more" line, for tests.
    int entryRowCount() const { return entryRows_; }
    KitText* moreLine() const { return more_; }
    KitText* refusalText() const { return refusalText_; }

    // The standard reader: the archive tools through the system's runner.
    static Answer read(const std::string& path);

    static constexpr int kMaxWidth = 520;

private:
    void start();
    void apply(std::uint64_t token, const Answer& answer);
    void rebuild();
    QWidget* listingFace(const ArchivePeek::Listing& listing);

    DiskFileRow file_;
    bool showsIdentity_;
    Reader reader_;
    bool loading_ = true;
    std::optional<ArchivePeek::Listing> listing_;
    std::optional<ArchivePeek::Refusal> refusal_;
    std::uint64_t token_ = 0;
    QVBoxLayout* column_;
    QWidget* body_ = nullptr;
    int entryRows_ = 0;
    KitText* more_ = nullptr;
    KitText* refusalText_ = nullptr;
};

}  // namespace vantry
