#pragma once

#include "disk/Criterion.h"
#include "model/DiskCategoryID.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace vantry {

// Kind titles by kind identifier ("application/pdf" → "PDF document").
using KindTitles = std::unordered_map<std::string, std::string>;

// The phrase that stands in a question's row before its value menu ("Bigger
// than"); none when the rule's value cannot be dialled there.
std::optional<std::string> adjustLabel(const Criterion& criterion);

// A short plain name of what the rule asks ("Big files", "Named “x”").
std::optional<std::string> shortName(const Criterion& criterion, const KindTitles& kindTitles);

// The name the new-scan sheet proposes: up to two short names joined by a
// middle dot (an ellipsis when more), else the first rule spelled out, with
// " in <place>" for a single place; with no rules the place or everything.
std::string suggestedName(const std::vector<Criterion>& criteria, const std::vector<DiskCategoryID>& places,
                          const KindTitles& kindTitles);

}  // namespace vantry
