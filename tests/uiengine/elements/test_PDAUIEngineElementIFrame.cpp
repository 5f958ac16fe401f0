/*
 * Checks a frame element that holds a second page inside an outer one: an opened frame starts
 * empty, a hosted page is drawn and animated through its host, a newly hosted page displaces the
 * one before, and plain children can be added and cleared. OpenFrame has to run before Host, which
 * lays out through the stored host pointer. The engine takes pages by unique_ptr, so the tests
 * keep raw pointers fetched before the move.
 */
#include "ElementKindTesting.h"
#include "elements/PDAUIEngineElementIFrame.h"
#include "elements/PDAUIEngineElementImageAnimatedBox.h"
#include "elements/PDAUIEngineElementLabel.h"

namespace {

using zw_elementtest::KindFixture;
using zw_elementtest::SkinPage;

using IFrameBox = TPDAUIEngineElementIFrame;

// The containing page: records the results of the commands it gets.
class HostPage : public SkinPage {
 public:
  using SkinPage::SkinPage;
  void OnCommand(TPDAUIEngineCommand& event) override {
    results.push_back(event.result);
    SkinPage::OnCommand(event);
  }
  std::vector<int> results;
};

class IFrame : public KindFixture {
 protected:
  // Clears received and results after the first layout, so a test counts just the commands it
  // causes itself.
  IFrameBox* OpenFrame() {
    auto opened = std::make_unique<HostPage>(&engine, "frame");
    host = opened.get();
    engine.OpenPage(std::move(opened));
    host->UpdateLayout();
    host->received.clear();
    host->results.clear();
    return Get<IFrameBox>(host, "f");
  }
  SkinPage* Host(IFrameBox* frame, const char* name) {
    auto ownedInner = std::make_unique<SkinPage>(&engine, name);
    SkinPage* inner = ownedInner.get();
    // Passing the frame as second argument puts the page inside it, where it becomes
    // frame->hostedPage.
    engine.OpenPage(std::move(ownedInner), frame);
    host->UpdateLayout();
    return inner;
  }
  HostPage* host = nullptr;
};

TEST_F(IFrame, XmlAndCompiledPagesAgree) {
  SkinPage* page = ExpectCompiledLikeXml("frame");
  auto* frame = Get<IFrameBox>(page, "f");
  EXPECT_STREQ(frame->GetAttribute("innerPageName").Get_str(), "inner");
  EXPECT_EQ(frame->ChildCount(), 0);
  // An empty frame draws no border: the page's black shows through.
  EXPECT_EQ(engine.Pixel(10, 10), TColorIG(0, 0, 0));
}

TEST_F(IFrame, TheCompiledPageLeavesTheHostedPageOut) {
  IFrameBox* frame = OpenFrame();
  SkinPage* inner = Host(frame, "inner");
  Compile(*host, "frame");
  EXPECT_EQ(frame->hostedPage, inner) << "writing keeps the hosted page";
  EXPECT_EQ(frame->ChildCount(), 1);
  // The first host has to be closed before reopening, so that the page is loaded again and the
  // compiled record is read.
  engine.ClosePage(host, true);
  IFrameBox* again = OpenFrame();
  EXPECT_STREQ(host->loadedFileName.Get_str(), "frame") << "the compiled page is taken";
  EXPECT_EQ(again->ChildCount(), 0);
  EXPECT_EQ(again->hostedPage, nullptr);
  EXPECT_STREQ(again->innerPageName.Get_str(), "inner");
}

TEST_F(IFrame, AHostedPageIsDrawnAndItsTimersRunWhileTheHostIsOpen) {
  IFrameBox* frame = OpenFrame();
  SkinPage* inner = Host(frame, "inner");
  EXPECT_EQ(frame->hostedPage, inner);
  EXPECT_EQ(inner->GetPage(), host);
  engine.PaintNow();
  EXPECT_EQ(engine.Pixel(60, 50), TColorIG(0, 0, 255));
  auto* anim = dynamic_cast<TPDAUIEngineElementImageAnimatedBox*>(inner->Find("anim"));
  ASSERT_NE(anim, nullptr);
  EXPECT_TRUE(anim->timerRunning);
  // The hosted page answers GetPage with the host, so its animated element is found in the host's
  // refresh list.
  EXPECT_GE(host->RefreshIndexOf(anim), 0);
  zw_clock::Advance(1501);
  engine.OnTimerTick();
  EXPECT_EQ(anim->currentFrame, 1);
}

TEST_F(IFrame, ASecondPageReplacesTheFirstAndItsCloseCommandClimbs) {
  IFrameBox* frame = OpenFrame();
  SkinPage* first = Host(frame, "inner");
  // Set before the replacement: opening the second page must end the first, sending this command
  // with result 7 to the host.
  first->closeCommand.name = "innerClosed";
  first->result = 7;
  SkinPage* second = Host(frame, "inner");
  EXPECT_EQ(frame->ChildCount(), 1);
  EXPECT_EQ(frame->hostedPage, second);
  ASSERT_EQ(host->received, std::vector<std::string>{"innerClosed"});
  EXPECT_EQ(host->results, std::vector<int>{7});
  EXPECT_EQ(host->senders.back(), static_cast<TPDAUIEngineElement*>(first));
  // A closed hosted page leaves at the frame's next paint, not at once.
  second->Close(3);
  EXPECT_EQ(frame->hostedPage, second);
  engine.PaintNow();
  EXPECT_EQ(frame->hostedPage, nullptr);
  EXPECT_EQ(frame->ChildCount(), 0);
  EXPECT_EQ(host->focusedElement, nullptr);
}

TEST_F(IFrame, SeveralChildrenAreClearedWithoutLooping) {
  IFrameBox* frame = OpenFrame();
  frame->AddChild(new TPDAUIEngineElementLabel);
  frame->AddChild(new TPDAUIEngineElementLabel);
  // AddChild replaces what the frame holds, so two calls leave one child. InsertChild adds, so two
  // more make three.
  EXPECT_EQ(frame->ChildCount(), 1);
  frame->InsertChild(new TPDAUIEngineElementLabel, 0);
  frame->InsertChild(new TPDAUIEngineElementLabel, 0);
  EXPECT_EQ(frame->ChildCount(), 3);
  EXPECT_EQ(frame->hostedPage, nullptr);
  // This label was never added, so RemoveChild must leave the three children alone.
  TPDAUIEngineElementLabel stranger;
  frame->RemoveChild(&stranger);
  EXPECT_EQ(frame->ChildCount(), 3);
  frame->Clear();
  EXPECT_EQ(frame->ChildCount(), 0);
  engine.PaintNow();
}

}  // namespace
