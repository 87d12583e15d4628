#pragma once

// Where plays start: the per-level play counts that decide the "new" tags of level tiles and
// cards, and the entry into a new play.

// LevelValue[N] := stored "LevelPlay%d" of N, for N = 1..MaxLevel. Every screen that shows
// level tiles or cards calls it before building them.
void loadLevelValues();

// Counts one start of `level`: "LevelPlay%d" := stored value + 1 (not flushed; the caller
// flushes with the rest of its writes), and LevelValue[level] := the value read back.
void countLevelStart(int level);

// Leaves every scene for a new play of `level`, marked as started from a tile or card: level 2
// is a battle, through the matchmaking screen; level 1 is a single play, whatever the last play
// was. Every scene goes, so that a popup pushed over a play leaves nothing covered behind.
// Other levels start nothing. The caller makes its own ad calls and counts first.
void enterPlay(int level);
