#pragma once

#include <string>
#include <string_view>

namespace engine {

// Moves in coordinate text: a file letter a..i from red's left and a rank digit 0..9 from red's
// back rank, for the source and then the destination ("h2e2").
std::string MoveToIccs(int mv);
// 0 when the text is not four such characters.
int IccsToMove(std::string_view text);

}  // namespace engine
