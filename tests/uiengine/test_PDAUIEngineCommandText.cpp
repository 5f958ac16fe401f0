#include "PDAUIEngineCommandText.h"

#include <gtest/gtest.h>

// What a page writes is what the application reads back: the id, and the
// argument whole however many commas it holds; stored key files keep the
// same bytes.
TEST(PDAUIEngineCommandText, WrittenTextsReadBackWhole) {
  struct Case {
    int id;
    const char* argument;
    const char* text;
  };
  const Case cases[] = {{101, "", "ZunteEngCommand:101"},
                        {3067, "svc", "ZunteEngCommand:3067,svc"},
                        {545, "a,b,,c", "ZunteEngCommand:545,a,b,,c"},
                        {675, " /userCancelled ", "ZunteEngCommand:675, /userCancelled "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const DString text = EngineCommandText(c.id, DString(c.argument));
    EXPECT_STREQ(text.Get_str(), c.text);
    TEngineCommandText parsed;
    ASSERT_TRUE(ParseEngineCommandText(text, parsed));
    EXPECT_EQ(parsed.Id(), c.id);
    EXPECT_TRUE(parsed.IsDecimalId());
    EXPECT_STREQ(parsed.argument.Get_str(), c.argument);
    EXPECT_EQ(parsed.hasArgument, c.argument[0] != '\0');
  }
}

// Texts that are not commands, or commands of no id, are told apart from a
// command's id; the road-mode question is a question, not command 0.
TEST(PDAUIEngineCommandText, OtherTextsAreNoCommandIds) {
  struct Case {
    const char* text;
    bool parsed;
    bool decimal;
    int id;
  };
  const Case cases[] = {{"551", false, false, 0},
                        {"zunteEngCommand:551", false, false, 0},
                        {"ZunteEngCommand:", false, false, 0},
                        {"ZunteEngCommand:551x", true, false, 551},
                        {"ZunteEngCommand:,12", true, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TEngineCommandText parsed;
    ASSERT_EQ(ParseEngineCommandText(DString(c.text), parsed), c.parsed);
    if (!c.parsed) continue;
    EXPECT_EQ(parsed.IsDecimalId(), c.decimal);
    EXPECT_EQ(parsed.Id(), c.id);
    EXPECT_FALSE(parsed.IsRoadModeQuestion());
  }
  TEngineCommandText question;
  ASSERT_TRUE(ParseEngineCommandText(RoadModeQuestionText(), question));
  EXPECT_TRUE(question.IsRoadModeQuestion());
  EXPECT_FALSE(question.IsDecimalId());
}
