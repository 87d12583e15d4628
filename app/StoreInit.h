#pragma once

// Brings the store up to date at launch and loads the stored profile, audio and ad state into
// the globals. Runs once per launch, after the display is set up and before audio starts.
void initialiseStore();
