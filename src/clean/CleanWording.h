#pragma once

#include "clean/CleanEvidence.h"
#include "clean/CleanFinding.h"
#include "files/CleanFileKind.h"
#include "platform/PlaceFitness.h"
#include "removal/CleanTarget.h"

#include <cstddef>
#include <string>
#include <vector>

namespace vantry {

// The clean feature's plain words: what each target, group, disposal,
// evidence and file kind is, told without file-system terms. The English
// text is also the key a translation looks up.

std::string plainTitle(CleanTarget target);
std::string plainExplanation(CleanTarget target);
std::string plainConsequence(CleanTarget target);
// A card's title over what it found: for the Chromium browsers, the
// browsers whose folders were found ("Google Chrome and Brave's cache", in
// the order found); for any other target, or with none found, its plain title.
std::string browserCacheTitle(CleanTarget target, const std::vector<CleanFinding>& findings);

std::string title(CleanGroup group);
std::string detail(CleanGroup group);

std::string title(CleanDisposal disposal);
std::string explanation(CleanDisposal disposal);
std::string putBackNote(CleanDisposal disposal);
// A symbol name, not translated.
std::string symbolName(CleanDisposal disposal);

std::string plainReason(const CleanEvidence& evidence);
// A row's reason: its evidence's, or, for a folder holding files the user
// wrote, that it holds them and goes to the Trash.
std::string findingReason(const CleanFinding& finding);

std::string plainTitle(CleanFileKind kind);
std::string plainExplanation(CleanFileKind kind);

namespace CleanPhrases {
// Under a result that could be read only in part.
std::string partlyRead();
// The review band of the user's own files.
std::string userReviewTitle();
// What the look set aside of one base folder, and what it cleaned instead:
// "XDG_CACHE_HOME points at ~/Projects, a folder of your own, so Vantry
// cleaned ~/.cache instead." Paths below the home begin with "~".
std::string setAsideSentence(const SetAsideBase& base);
// The band of the user's own files, said as its ticks stand: "None of it is
// ticked" only while none is.
std::string userReviewDetail(std::size_t ticked = 0, std::size_t total = 0);
}  // namespace CleanPhrases

}  // namespace vantry
