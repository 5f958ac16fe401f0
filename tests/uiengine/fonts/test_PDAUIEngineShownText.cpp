// The shown part of a text: cut between characters with an ellipsis, the
// text itself when it fits, and kept until the text or the room changes.
#include <gtest/gtest.h>

#include <string>

#include "fonts/PDAUIEngineShownText.h"

namespace {

constexpr const char* kEllipsis = "\xE2\x80\xA6";

}  // namespace

TEST(ShownText, CutsBetweenCharactersWithAnEllipsis) {
  const struct Case {
    const char* name;
    std::string text;
    size_t room;
    std::string shown;
  } cases[] = {
      {"fits", "harbour", 7, "harbour"},
      {"empty", "", 4, ""},
      {"one past", "harbour!", 7, std::string("harbour") + kEllipsis},
      {"two-byte character cut", "ab\xC3\xA9\xC3\xA9", 3, std::string("ab") + kEllipsis},
      {"two-byte character whole", "ab\xC3\xA9\xC3\xA9", 4, std::string("ab\xC3\xA9") + kEllipsis},
      {"four-byte character", "\xF0\x9F\x9A\x97\xF0\x9F\x9A\x97", 6, std::string("\xF0\x9F\x9A\x97") + kEllipsis},
      {"nothing whole fits", "\xF0\x9F\x9A\x97x", 2, kEllipsis},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(std::string(zw_shown_text::Cut(DString(c.text.c_str()), c.room).Get_str()), c.shown);
    EXPECT_EQ(zw_shown_text::Longer(DString(c.text.c_str()), c.room), c.text.size() > c.room);
  }
}

TEST(ShownText, TheRoomOfLinesHoldsEveryCharacterTheyCanShow) {
  EXPECT_EQ(zw_shown_text::MostBytes(480, 1), 480u * zw_shown_text::kMostBytesPerCharacter);
  EXPECT_EQ(zw_shown_text::MostBytes(480, 3), 3u * 480u * zw_shown_text::kMostBytesPerCharacter);
  EXPECT_GT(zw_shown_text::MostBytes(0, 0), 0u) << "a room not laid out yet still shows a character";
  EXPECT_EQ(zw_shown_text::MostBytes(-5, -1), zw_shown_text::MostBytes(1, 1));
}

// The kept cut serves while the bytes it depends on stay; any change among
// them, or a new room, makes it anew; a text that fits is handed back as is.
TEST(ShownText, KeepsTheCutUntilTheTextOrTheRoomChanges) {
  TPDAUIEngineShownText shown;
  DString text(std::string(100000, 'A').c_str());
  const DString& first = shown.Of(text, 40);
  EXPECT_EQ(std::string(first.Get_str()), std::string(40, 'A') + kEllipsis);
  const char* kept = first.Get_str();
  EXPECT_EQ(shown.Of(text, 40).Get_str(), kept) << "the same cut, not made again";
  text << "B";
  EXPECT_EQ(shown.Of(text, 40).Get_str(), kept) << "a change past the room changes nothing shown";
  text.A_Minusculas();
  EXPECT_EQ(std::string(shown.Of(text, 40).Get_str()), std::string(40, 'a') + kEllipsis);
  EXPECT_EQ(std::string(shown.Of(text, 8).Get_str()), std::string(8, 'a') + kEllipsis) << "a new room";
  const DString fits("short");
  EXPECT_EQ(&shown.Of(fits, 8), &fits);
}
