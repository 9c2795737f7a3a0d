#include "model/DiskCategoryID.h"

namespace vantry {

std::string title(DiskCategoryID category) {
    switch (category) {
        case DiskCategoryID::photos: return "Photos & Videos";
        case DiskCategoryID::apps: return "Apps";
        case DiskCategoryID::systemData: return "System Data";
        case DiskCategoryID::documents: return "Documents";
        case DiskCategoryID::desktop: return "Desktop";
        case DiskCategoryID::downloads: return "Downloads";
        case DiskCategoryID::movies: return "Movies";
        case DiskCategoryID::music: return "Music & Audio";
        case DiskCategoryID::mailAttachments: return "Mail Attachments";
        case DiskCategoryID::screenshots: return "Screenshots & Recordings";
        case DiskCategoryID::messages: return "Messages";
        case DiskCategoryID::archives: return "Archives & Installers";
        case DiskCategoryID::trash: return "Trash";
        case DiskCategoryID::other: return "Everything Else";
    }
    return "Everything Else";
}

}  // namespace vantry
