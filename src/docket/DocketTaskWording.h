#pragma once

#include "docket/DocketTask.h"
#include "base/Dates.h"

#include <cstdint>
#include <initializer_list>
#include <string>

// What every docket task builder words its tasks with.
namespace vantry::DocketReadings {

inline constexpr const char* kNeverOffer = "Never offer this";

// The parts as paragraphs, a blank line between each two.
std::string paragraphs(std::initializer_list<std::string> parts);

// The count's sentence from an ICU pattern over "count" and "word" (the
// count spelled, formatSpelledCountMessage); one that starts with the count
// word begins with a capital.
std::string countSentence(const char* pattern, std::int64_t count);

double secondsBetween(Date from, Date to);

// The month and year of a date in the user's locale and zone ("March 2024").
std::string monthAndYear(Date date);

// A task of the kind that the user can mute for good.
DocketTask standing(DocketTaskKind kind);

}  // namespace vantry::DocketReadings
