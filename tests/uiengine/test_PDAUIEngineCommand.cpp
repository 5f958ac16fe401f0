#include "PDAUIEngineCommand.h"

#include <gtest/gtest.h>

TEST(PDAUIEngineCommand, ConstructorsTakeXBeforeYAndStartHandled) {
  int payload = 0;
  const TPDAUIEngineCommand byName(nullptr, "load");
  const TPDAUIEngineCommand atPoint(nullptr, DString("showContextMenu"), 10, 20);
  const TPDAUIEngineCommand withData(nullptr, "imageAsyncEnd", &payload);

  EXPECT_STREQ(byName.name.Get_str(), "load");
  EXPECT_TRUE(byName.argument.IsEmpty());
  EXPECT_EQ(byName.result, 0);
  EXPECT_EQ(byName.handled, 1);
  EXPECT_EQ(byName.elapsed, 0u);
  EXPECT_EQ(atPoint.x, 10);
  EXPECT_EQ(atPoint.y, 20);
  EXPECT_EQ(withData.data, &payload);
  EXPECT_EQ(withData.x, 0);
}

TEST(PDAUIEngineCommand, CopiesOwnTheirStrings) {
  TPDAUIEngineCommand source(nullptr, "cancel");
  source.argument = "arg";
  source.result = 3;
  TPDAUIEngineCommand copy(source);
  copy.name = "changed";
  copy.argument << "more";
  EXPECT_STREQ(source.name.Get_str(), "cancel");
  EXPECT_STREQ(source.argument.Get_str(), "arg");
  EXPECT_EQ(copy.result, 3);

  TPDAUIEngineCommand assigned;
  assigned = source;
  source.name = "gone";
  EXPECT_STREQ(assigned.name.Get_str(), "cancel");
}
