#pragma once

#include <string>
#include <vector>

namespace endgame {

// Checks a folder of puzzle files: the index names every chapter; each chapter holds its levels,
// each starting with red to move, its line legal move by move and black mated at its end, no
// position twice. `provePerChapter` levels of each chapter, spread over it, are proved again to
// be exact mates of their line's length. Gives one line per problem, naming chapter and level.
std::vector<std::string> CheckPuzzleFolder(const std::string& folder, int provePerChapter);

}  // namespace endgame
