#pragma once

#include "disk/Criterion.h"
#include "disk/Scan.h"
#include "model/DiskCategoryID.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace vantry {

// Kind titles by kind id ("application/pdf" → "PDF document").
using KindTitles = std::unordered_map<std::string, std::string>;

// The phrase that stands in a question's row before its value menu ("Bigger
// than"); none when the rule's value cannot be dialled there.
std::optional<std::string> adjustLabel(const Criterion& criterion);

// The words the new-scan sheet names a scan with, from what the user picked.
namespace ScanNaming {

// A plain name for one rule ("Big files", "Named “tax”", the kind's title),
// or none for a pairing that has no short name.
std::optional<std::string> shortName(const Criterion& criterion, const KindTitles& kindTitles);

// The name the sheet proposes: the first two short names joined by " · "
// (" · …" when more follow), else the first rule spelt out; without rules the
// one place's title or "Everything on this computer". One place adds
// " in <place>".
std::string suggestedName(const std::vector<Criterion>& criteria, const std::vector<DiskCategoryID>& places,
                          const KindTitles& kindTitles);

// The titles of the kinds a pool knows; of two kinds with one id, the first
// met is kept.
KindTitles kindTitles(const FileKinds& kinds);

}  // namespace ScanNaming

}  // namespace vantry
