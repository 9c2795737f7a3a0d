#pragma once

#include "base/Dates.h"
#include "base/RawEnum.h"
#include "disk/CategoryFile.h"
#include "disk/DiskAllGrouping.h"
#include "disk/DiskFileRow.h"
#include "disk/DiskFileSection.h"
#include "disk/DiskRecovery.h"
#include "disk/DiskRoute.h"
#include "disk/ScanEngine.h"
#include "model/FileKind.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace vantry {

// Every file of the last scan once per path and category, categories in
// declaration order, apps left out; each carries the evidence and concern
// the scan recorded for its path.
std::vector<CategoryFile> allFilesPoolFiles(const CandidateList& everything, const std::vector<EvidencedFile>& safe,
                                            const std::vector<ReviewFile>& needsYou);

// A folder of the system's working files: a directory under System Data.
bool isSystemWorkingFolder(const CategoryFile& file);

// How removed space comes back: a concern first, then the evidence, then a
// working-files folder; nothing known is "only you know".
DiskRecovery recoveryOf(const CategoryFile& file);
// "Comes back on its own", "Vantry needs you to decide", …
std::string recoveryTitle(DiskRecovery recovery);

// A file as an all-files row: its folder (home as "~") under its name, and
// the reason of its evidence, else its concern, else a working-files
// folder's, else the lens's ("Never opened", "Not opened in over a year").
DiskFileRow allFilesRow(const CategoryFile& file, DiskAllLens lens, const std::string& home);
// The same with the name folded for search already.
DiskFileRow allFilesRow(const CategoryFile& file, DiskAllLens lens, const std::string& home, std::string foldedName);

// "1.2 GB · 40% of this list · 12 items"; the share only when the list has
// bytes and the band holds at least 1 % of them.
std::string bandStat(const std::vector<CategoryFile>& files, std::int64_t listBytes);
// "1 needs you", "1,204 need you"; nothing for 0.
std::optional<std::string> needsYouNote(std::size_t count);

// The facts the questions and bands read of each file: its kind (a slot of
// `kinds` per file), its path's first file and, with `foldNames`, its name
// folded for search.
PoolFacts allFilesFacts(const std::vector<CategoryFile>& files, std::vector<FileKind> kinds,
                                    std::vector<std::uint32_t> kindSlots, bool foldNames);
// For each file the index of the first file with its path.
std::vector<std::uint32_t> firstOfPaths(const std::vector<CategoryFile>& files);
// Each file's name folded for search, in file order.
PackedTexts foldedNames(const std::vector<CategoryFile>& files);
// The kind of a folder in every list.
const FileKind& folderKind();

// The files in bands of the grouping (recovery cases, age bands, kinds or
// places by size), working-files folders in one band of their own at the
// end whatever the grouping; `kinds` by path, `now` the pool's moment.
std::vector<DiskFileSection> allFilesSections(const std::vector<CategoryFile>& files, DiskAllGrouping grouping,
                                              DiskAllLens lens,
                                              const std::unordered_map<std::string, FileKind>& kinds, Date now,
                                              const std::string& home);
// The rows of the pool files at `files` (pool indices in list order);
// `foldedNames`, when not empty, holds every pool name folded already.
std::vector<DiskFileRow> allFilesRows(const std::vector<CategoryFile>& pool, const std::vector<std::size_t>& files,
                                      DiskAllLens lens, const std::string& home,
                                      const PackedTexts& foldedNames = {});
// The same bands for the pool files at `files` with their rows made already
// (`rows` by position in `files`), their kinds read from the pool's facts.
std::vector<DiskFileSection> allFilesSections(const std::vector<CategoryFile>& pool,
                                              const std::vector<std::size_t>& files,
                                              const std::vector<DiskFileRow>& rows, const PoolFacts& facts,
                                              DiskAllGrouping grouping, Date now);

}  // namespace vantry
