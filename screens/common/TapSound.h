#pragma once

// The shared tap sound: one of three effects, drawn at random.
void tapSound();
