#pragma once

// The per-level play counts that decide the "new" tags of level tiles and cards.

// LevelValue[N] := stored "LevelPlay%d" of N, for N = 1..MaxLevel. Every screen that shows
// level tiles or cards calls it before building them.
void loadLevelValues();

// Counts one start of `level`: "LevelPlay%d" := stored value + 1 (not flushed; the caller
// flushes with the rest of its writes), and LevelValue[level] := the value read back.
void countLevelStart(int level);
