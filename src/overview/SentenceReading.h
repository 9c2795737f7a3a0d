#pragma once

#include "ui/ValueFormatting.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// How a card's sentence reads with its pictures: which subjects stand at
// each placeholder (U+FFFC), and what assistive technology hears.
namespace SentenceReading {

// The positions in `subjects` pictured at placeholder `placeholder` (1 for
// the first) of a sentence with `placeholders` of them: the one subject of
// that place when there are two or more places and it has one, else every
// subject.
std::vector<std::size_t> subjectsAt(std::size_t placeholder, std::size_t placeholders, std::size_t subjects);

// The sentence as heard: each placeholder replaced by its subject's name
// when every place of two or more has one, else by all the names as one
// conjunction list of the locale ("Mail, Notes and Music"). A sentence that
// already names its subject right after the place ("U+FFFC Mail is idle")
// drops the place and its space instead, so no name is read twice.
std::string spoken(std::string_view plain, const std::vector<std::string>& names,
                   const std::string& locale = currentLocale());

// A card's marked sentence as read: its emphasis marks gone, then spoken
// as above. What a card too small for the pictures and the inks shows.
std::string heard(std::string_view sentence, const std::vector<std::string>& names,
                  const std::string& locale = currentLocale());

}  // namespace SentenceReading

}  // namespace vantry
