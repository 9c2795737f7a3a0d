#pragma once

#include "base/Dates.h"

#include <memory>
#include <string>

namespace vantry {

// Words a file's dates the way a file manager's info window does: a date on a
// day with a name ("Today", "Yesterday" in English) reads as that name and
// the time, any other date as its age ("3 days ago"), all measured from one
// `now`. Copies share their formatters; thread-safe.
class FinderDateForms {
public:
    // `locale` is an ICU locale id ("" for the current one); `timeZone` an
    // ICU zone id ("" for the system's).
    FinderDateForms(const std::string& locale, Date now, const std::string& timeZone = {});

    // The short wording of a date.
    std::string wording(Date date) const;

    // The date written in full (full date style, medium time style).
    std::string full(Date date) const;
    // Medium date and short time, without relative names.
    std::string dated(Date date) const;

    Date now() const { return now_; }

private:
    struct Formatters;
    std::shared_ptr<Formatters> formatters_;
    Date now_;
};

}  // namespace vantry
