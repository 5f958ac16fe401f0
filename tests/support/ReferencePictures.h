// Frames compared with reference pictures kept beside the tests. The
// references are PNG files; a frame that differs is saved beside the test
// program as <name>.actual.png to look at.
//
// After a deliberate change of the look, write the references again by
// running the tests with ZW_UPDATE_REFERENCES=1, look at the pictures, and
// commit them.
#pragma once

#include <cstddef>
#include <string>

#include "windows.h"
#include "zw_display.h"

namespace zw_pictures {

// Per channel: text edges may differ by a few steps between renderer builds.
constexpr int kChannelTolerance = 6;

// True when ZW_UPDATE_REFERENCES=1: references are written, not compared.
bool UpdatingReferences();

// How many pixels differ by more than the tolerance in some channel; frames
// of different sizes differ everywhere.
size_t DifferingPixels(const zw_display::Frame& a, const zw_display::Frame& b, int tolerance = kChannelTolerance);

// A PNG file as a frame (empty when it does not load).
zw_display::Frame LoadPng(const std::string& path);

// Compares the frame (read from the window) with <folder>/<name>.png, or
// writes the window's frame buffer there when the references are updated.
void ExpectReference(HWND window, const zw_display::Frame& frame, const std::string& folder, const std::string& name);

}  // namespace zw_pictures
