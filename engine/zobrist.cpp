/*
 * Builds the hash tables at compile time, so they are ready before any dynamic initialisation
 * runs.
 */
#include "engine/zobrist.h"

#include "engine/rc4.h"

namespace engine {

namespace {

constexpr ZobristTables Draw() {
  ZobristTables t;
  RC4 rc4;
  t.keyPlayer = rc4.nextLong();
  // The dropped draw still advances the generator and so shifts every later value.
  rc4.nextLong();
  t.lockPlayer = rc4.nextLong();
  for (int row = 0; row < 14; ++row) {
    for (int sq = 0; sq < 256; ++sq) {
      t.keyTable[row][sq] = rc4.nextLong();
      rc4.nextLong();
      t.lockTable[row][sq] = rc4.nextLong();
    }
  }
  return t;
}

}  // namespace

constexpr ZobristTables kZobrist = Draw();

}  // namespace engine
