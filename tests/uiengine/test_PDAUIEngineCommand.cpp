#include "PDAUIEngineCommand.h"

#include <gtest/gtest.h>

#include <string>

#include "PDAUIEngineEventName.h"
#include "Vectors.h"

// Events cross the engine's queue as copies: what the raiser gave arrives
// whole after the raiser's own texts are gone, x before y as raised, and an
// event nobody answered reads as handled with result 0.
TEST(PDAUIEngineCommand, EventsArriveWholeThroughTheQueue) {
  int payload = 0;
  VectorS<TPDAUIEngineCommand> queue(10, 10);
  {
    DString name("showContextMenu");
    queue.Insert(TPDAUIEngineCommand(nullptr, name, 10, 20));
    queue.Insert(TPDAUIEngineCommand(nullptr, "imageAsyncEnd", &payload));
    queue.Insert(TPDAUIEngineCommand(nullptr, "load"));
    name = "gone";
  }
  const TPDAUIEngineCommand& point = *queue.At(0);
  EXPECT_STREQ(point.name.Get_str(), "showContextMenu");
  EXPECT_EQ(point.x, 10);
  EXPECT_EQ(point.y, 20);
  EXPECT_EQ(queue.At(1)->data, &payload);
  EXPECT_STREQ(queue.At(1)->name.Get_str(), "imageAsyncEnd");
  const TPDAUIEngineCommand& load = *queue.At(2);
  EXPECT_STREQ(load.name.Get_str(), "load");
  EXPECT_TRUE(load.argument.IsEmpty());
  EXPECT_EQ(load.handled, 1) << "unanswered reads as handled";
  EXPECT_EQ(load.result, 0);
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

namespace {

// A page-like owner that records which member took an event and with what
// rest of its name.
struct EventTaker {
  static const TPDAUIEngineEventRow<EventTaker> kEvents[];
  static const TPDAUIEngineEventPrefixRow<EventTaker> kFamilies[];
  void Next(TPDAUIEngineCommand&) { taken = "next"; }
  void GoTo(TPDAUIEngineCommand&, const DString& rest) { taken = std::string("goto:") + rest.Get_str(); }
  void Recent(TPDAUIEngineCommand&, const DString& rest) { taken = std::string("recent:") + rest.Get_str(); }
  bool Dispatch(TPDAUIEngineCommand& event);
  std::string taken;
};

const TPDAUIEngineEventRow<EventTaker> EventTaker::kEvents[] = {{"nextStep", &EventTaker::Next}};
const TPDAUIEngineEventPrefixRow<EventTaker> EventTaker::kFamilies[] = {
    {"gotoStep:", &EventTaker::GoTo},
    {"openRecentFile", &EventTaker::Recent},
};

bool EventTaker::Dispatch(TPDAUIEngineCommand& event) {
  return DispatchEvent(*this, kEvents, event) || DispatchEventFamily(*this, kFamilies, event);
}

}  // namespace

// An event runs the row that names it whole, else the first family whose
// prefix begins its name, given the rest; names match with case and whole,
// so that a longer or shorter name is nobody's.
TEST(PDAUIEngineCommand, EventTablesRunTheRowThatNamesTheEvent) {
  struct Case {
    const char* name;
    bool taken;
    const char* by;
  };
  const Case cases[] = {
      {"nextStep", true, "next"},
      {"nextStepEnd", false, ""},
      {"nextstep", false, ""},
      {"next", false, ""},
      {"gotoStep:stepNavigateTo:previous", true, "goto:stepNavigateTo:previous"},
      {"gotoStep:", true, "goto:"},
      {"gotoStep", false, ""},
      {"openRecentFile3", true, "recent:3"},
      {"openRecentFile", true, "recent:"},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EventTaker taker;
    TPDAUIEngineCommand event(nullptr, c.name);
    EXPECT_EQ(taker.Dispatch(event), c.taken);
    EXPECT_EQ(taker.taken, c.by);
  }
}
