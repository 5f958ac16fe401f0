/*
 * Checks a window's picture against a PNG on disk, or rewrites that PNG when the environment asks
 * for it. ExpectReference chooses between the two; for a check it loads the reference into the
 * same pixel layout as the frame and counts the pixels that differ.
 */
#include "ReferencePictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "DibIGformat.h"

namespace zw_pictures {

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int Channel(uint32_t pixel, int shift) {
  return static_cast<int>((pixel >> shift) & 0xFF);
}

}  // namespace

bool UpdatingReferences() {
  const char* update = std::getenv("ZW_UPDATE_REFERENCES");
  return update != nullptr && std::string(update) == "1";
}

size_t DifferingPixels(const zw_display::Frame& a, const zw_display::Frame& b, int tolerance) {
  if (a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size()) {
    // One more than the larger pixel count, so the result is above zero even when both frames hold
    // no pixels.
    return std::max(a.pixels.size(), b.pixels.size()) + 1;
  }
  size_t n = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) {
    // Blue, green and red; the top byte is not compared. A pixel counts once however many channels
    // differ.
    for (int shift : {0, 8, 16}) {
      if (std::abs(Channel(a.pixels[i], shift) - Channel(b.pixels[i], shift)) > tolerance) {
        ++n;
        break;
      }
    }
  }
  return n;
}

zw_display::Frame LoadPng(const std::string& path) {
  zw_display::Frame frame;
  const std::string bytes = ReadFile(path);
  TDibIGformat picture;
  if (bytes.empty() || !picture.LeeMemoria(bytes.data(), bytes.size(), "png")) return frame;
  frame.width = picture.Width();
  frame.height = picture.AbsHeight();
  frame.pixels.reserve(static_cast<size_t>(frame.width) * frame.height);
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      const TColorIG c = picture.GetPixel(x, y);
      // The top byte is set to full, so red 40, green 90, blue 160 becomes 0xFF285AA0.
      frame.pixels.push_back(0xFF000000u | static_cast<uint32_t>(c.red) << 16 |
                             static_cast<uint32_t>(c.green) << 8 | c.blue);
    }
  }
  return frame;
}

void ExpectReference(HWND window, const zw_display::Frame& frame, const std::string& folder, const std::string& name) {
  const std::string reference = folder + "/" + name + ".png";
  if (UpdatingReferences()) {
    // Saved from the window and not from the frame passed in, so the window must still show what
    // the frame was read from.
    ASSERT_TRUE(zw_display::SaveFramePng(window, reference)) << reference;
    return;
  }
  const zw_display::Frame expected = LoadPng(reference);
  // LoadPng reports a missing or unreadable file as an empty frame, which stops the check here.
  ASSERT_GT(expected.width, 0) << "no reference picture " << reference
                               << " (write it with ZW_UPDATE_REFERENCES=1)";
  const size_t differing = DifferingPixels(frame, expected);
  EXPECT_EQ(differing, 0u) << name << ": see " << name << ".actual.png beside the test program";
  if (differing != 0) zw_display::SaveFramePng(window, name + ".actual.png");
}

}  // namespace zw_pictures
