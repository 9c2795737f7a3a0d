#pragma once

#include "platform/Places.h"
#include "platform/RemovalTarget.h"
#include "removal/ProtectedPlaces.h"

#include <string>
#include <vector>

// The verdicts the funnel's door gives a target that depend on what the user
// keeps: the protected folders, the user folders, and an app's whole sandbox.
namespace vantry::targetVerdicts {

// What is always protected, of a target: the protected folder its standard
// spelling, the place a bind mount shows there, or the place the item leads
// to when it is a link is or lies in (decision 12); and, by identity, a
// protected folder on the way to it or the item itself, whatever link or
// bind mount led there.
// Nothing without a table of protected places.
RemovalTarget::Judgement protectionOf(const RemovalTarget& target, const ProtectedPlaces* protectedPlaces);

// The user folder a target lies in: by its standard spelling, the place a
// bind mount shows there, where a link leads, and by identity every folder
// on the way, so no spelling, link or mount reaches a document unnamed.
RemovalTarget::Judgement personalOf(const RemovalTarget& target, const ProtectedPlaces* protectedPlaces,
                                    const Places* places);

// An app's whole sandbox folder (a flatpak's ~/.var/app/<id>, a snap's
// ~/snap/<name>): its settings and saved data live there, so only that app's
// leftovers, ticked by the user, take it whole, whatever spelling, link or
// bind mount names it. What lies inside it (its caches) is judged as
// anything else. `folders` are those sandboxFolders answers.
RemovalTarget::Judgement sandboxOf(const RemovalTarget& target, const std::vector<std::string>& folders);

// The folders whose entries are whole app sandboxes, resolved: ~/.var/app
// and ~/snap.
std::vector<std::string> sandboxFolders(const Places& places);

// A folder no removal takes that lies inside the target (a browser's
// profiles in ~/snap/firefox, ~/.ssh in a folder that holds it), by where
// the target's spellings lead and as the disk has it now: a removal of a
// folder would take everything in it. `kept` are the folders the guard
// protects as a whole (protectedHomeFolders), resolved.
RemovalTarget::Judgement holdingOf(const RemovalTarget& target, const std::vector<std::string>& kept);

}  // namespace vantry::targetVerdicts
