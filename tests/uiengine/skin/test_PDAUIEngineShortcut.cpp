/*
 * Checks how a text such as "ctrl+shift+a" becomes modifier flags and one key code, what a second
 * parse leaves standing on the same object, and that a binary file gives all of it back. The
 * pieces are split at "+", and empty pieces set nothing. The text itself is kept as it was given.
 */
#include "skin/PDAUIEngineShortcut.h"

#include <gtest/gtest.h>

#include "FicheroITV.h"
#include "TempFolder.h"

namespace {

TEST(PDAUIEngineShortcut, ParsesModifiersAndKeys) {
  struct Case {
    const char* text;
    bool ctrl, alt, shift;
    int key;
  };
  // A number is the key code itself, so "7" gives 7, yet "0" gives 48, the character code of the
  // digit. Letters give their upper-case code, and the later of two keys stays: "vk_return+x" ends
  // as 88.
  const Case kCases[] = {
      {"ctrl+shift+a", true, false, true, 65}, {"alt+vk_f5", false, true, false, 116},
      {"7", false, false, false, 7},           {"0", false, false, false, 48},
      {"200", false, false, false, 200},       {"VK_CANCEL", false, false, false, 27},
      {"vk_return+x", false, false, false, 88}, {"ctrl++", true, false, false, 0},
      {"+shift+", false, false, true, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    TPDAUIEngineShortcut s;
    s.Parse(DString(c.text));
    EXPECT_EQ(s.ctrl, c.ctrl);
    EXPECT_EQ(s.alt, c.alt);
    EXPECT_EQ(s.shift, c.shift);
    EXPECT_EQ(s.key, c.key);
    EXPECT_STREQ(s.text.Get_str(), c.text);
  }
}

TEST(PDAUIEngineShortcut, EmptyTextKeepsFlagsAndFlagsAreNeverCleared) {
  TPDAUIEngineShortcut s;
  s.Parse(DString("ctrl+VK_UP"));
  s.Parse(DString(""));
  EXPECT_TRUE(s.ctrl);
  EXPECT_EQ(s.key, 38);
  EXPECT_TRUE(s.text.IsEmpty());
  s.Parse(DString("alt+b"));
  EXPECT_TRUE(s.ctrl);
  EXPECT_TRUE(s.alt);
  EXPECT_EQ(s.key, 66);
}

TEST(PDAUIEngineShortcut, SurvivesTheCompiledCache) {
  TempFolder folder;
  const DString path(folder.Path(u"s.bin").c_str());
  TPDAUIEngineShortcut written;
  written.Parse(DString("ctrl+alt+VK_F11"));
  TFicheroITV out;
  ASSERT_TRUE(out.Abre(path, kFitxWrite | kFitxBinary));
  written.Write(out);
  // The writer is closed before the same path is opened for reading, so that everything written is
  // in the file.
  ASSERT_TRUE(out.CierraEx());
  TFicheroITV in;
  ASSERT_TRUE(in.Abre(path, kFitxRead | kFitxBinary));
  TPDAUIEngineShortcut read;
  read.Read(in);
  EXPECT_TRUE(read.ctrl);
  EXPECT_TRUE(read.alt);
  EXPECT_FALSE(read.shift);
  EXPECT_EQ(read.key, 122);
  EXPECT_STREQ(read.text.Get_str(), "ctrl+alt+VK_F11");
}

}  // namespace
