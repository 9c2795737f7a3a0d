#include "disk/views/DiskCategoryIcon.h"

#include "ui/DesignTokens.h"

namespace vantry {

DiskCategoryIcon::DiskCategoryIcon(DiskCategoryID category, double size, QWidget* parent)
    : SymbolGlyph(std::string(symbol(category)), size, tokens::brand2, parent), category_(category) {
    setFixedSize(sizeHint());
}

std::string_view DiskCategoryIcon::symbol(DiskCategoryID category) {
    switch (category) {
        case DiskCategoryID::photos: return "photo";
        case DiskCategoryID::apps: return "app.fill";
        case DiskCategoryID::systemData: return "gearshape.fill";
        case DiskCategoryID::documents: return "doc.text";
        case DiskCategoryID::desktop: return "desktopcomputer";
        case DiskCategoryID::downloads: return "arrow.down.circle";
        case DiskCategoryID::movies: return "tv";
        case DiskCategoryID::music: return "headphones";
        case DiskCategoryID::mailAttachments: return "doc.on.doc";
        case DiskCategoryID::screenshots: return "camera";
        case DiskCategoryID::messages: return "bubble.left.and.text.bubble.right";
        case DiskCategoryID::archives: return "archivebox";
        case DiskCategoryID::trash: return "trash";
        case DiskCategoryID::other: return "folder";
    }
    return "folder";
}

}  // namespace vantry
