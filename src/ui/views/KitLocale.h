#pragma once

#include "base/SentenceLanguage.h"

#include <QLocale>
#include <QString>

namespace vantry {

// The Qt locales for what a view formats itself, from the one choice in
// base/SentenceLanguage.h: dates, month names and capitals in the sentence's
// locale, digits in the digits' (C's is Qt's own C locale, a decimal point
// and no grouping).
inline QLocale sentenceQLocale() { return QLocale(QString::fromStdString(sentenceLocale())); }

inline QLocale digitQLocale() {
    const std::string name = digitLocale();
    return name == "en_US_POSIX" ? QLocale::c() : QLocale(QString::fromStdString(name));
}

}  // namespace vantry
