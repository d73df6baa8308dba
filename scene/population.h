// The one-time placement of every figure when the saver window is created,
// from the user's settings, the frame height and the calendar clock.
#pragma once

// Loads the 19 images by name (witch, j0 ... j10, p0 ... p6) into the tables.
void LoadSpriteTables();
// Places every figure and sets the witch band; leaves the generator where
// the frame advance goes on from.
void PopulateScene();
