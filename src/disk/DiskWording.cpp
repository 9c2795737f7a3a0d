#include "disk/DiskWording.h"

namespace vantry {

#define VANTRY_WORDING(name, text)            \
    const std::string& DiskWording::name() {  \
        static const std::string value{text}; \
        return value;                         \
    }

VANTRY_WORDING(rebuiltFoldersReason, "Working files, rebuilt when needed")
VANTRY_WORDING(rebuiltFoldersExplanation,
               "Files an app made for itself. The app or the system makes them again the next time they are needed \u2014 "
               "so removing them frees space now and costs a little waiting later, not any of your own files. "
               "Vantry only offers them when it can tell which app made them and that they have been unused for a "
               "while.")
VANTRY_WORDING(systemCachesTitle, "Working files the system rebuilds")
VANTRY_WORDING(quietCachesTitle, "Working files for apps you haven't opened")
VANTRY_WORDING(liveCachesTitle, "Working files for apps you use regularly")
VANTRY_WORDING(cacheQuietDaysLabel, "Count working files as removable when their app hasn't been opened for")
VANTRY_WORDING(neverOpenedReason, "Never opened")
VANTRY_WORDING(neverOpenedExplanation,
               "Your computer keeps a record of what you open, and this file has never been on it. It has sat here since "
               "the day it arrived.")
VANTRY_WORDING(noOpeningRecorded, "No opening recorded")

#undef VANTRY_WORDING

}  // namespace vantry
