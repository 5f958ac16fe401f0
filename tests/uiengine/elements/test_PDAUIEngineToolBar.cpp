/*
 * Checks how a toolbar shares its buttons between itself and an overflow menu as its width
 * changes. OpenBar loads the page, Layout sets a new width, and Ids then lists the children of the
 * bar or of the menu in order. The buttons are moved between the two, not copied, so their parent
 * and display flags must change with them.
 */
#include <string>
#include <vector>

#include "ElementTesting.h"
#include "elements/PDAUIEngineElementMenuItem.h"
#include "elements/PDAUIEngineElementToolBar.h"

namespace {

using zw_elementtest::ElementFixture;
using zw_elementtest::SkinPage;

class ToolBar : public ElementFixture {
 protected:
  void OpenBar() {
    page = Open("toolbars");
    bar = dynamic_cast<TPDAUIEngineElementToolBar*>(page->Find("bar"));
    ASSERT_NE(bar, nullptr);
  }
  // Ids of the children, in order.
  static std::string Ids(TPDAUIEngineElementBox* box) {
    std::string ids;
    for (int i = 0; i < box->ChildCount(); ++i) {
      // The overflow button is told by its label and written as "more", to set it apart from the
      // skin's own buttons.
      if (box->ChildAt(i)->label.Strcmp("AAA") == 0) ids += "more ";
      else ids += std::string(box->ChildAt(i)->id.Get_str()) + " ";
    }
    return ids;
  }
  // The right edge stays at 480, so a width of 250 starts at x = 230.
  void Layout(int width) { bar->SetBounds(480 - width, 600, width, 40); }

  SkinPage* page = nullptr;
  TPDAUIEngineElementToolBar* bar = nullptr;
};

TEST_F(ToolBar, AWideBarShowsEveryButtonAndHidesTheOverflowButton) {
  OpenBar();
  ASSERT_NE(bar->moreButton, nullptr);
  EXPECT_FALSE(bar->moreButton->visible);
  EXPECT_EQ(Ids(bar), "more one two three four five ");
  EXPECT_EQ(bar->MoreMenu()->ChildCount(), 0);
  auto* one = dynamic_cast<TPDAUIEngineElementMenuItem*>(bar->ChildAt(1));
  EXPECT_TRUE(one->inToolBar);
  EXPECT_FALSE(one->showLabel);
  // Padding and borders count twice.
  EXPECT_EQ(bar->GetPreferredWidth(-1), 5 * 60 + 2 * (bar->style.padding.GetLeft() + bar->style.padding.GetRight()));
}

TEST_F(ToolBar, WhatDoesNotFitGoesIntoMoreAndComesBackWhenThereIsRoom) {
  OpenBar();
  Layout(250);
  EXPECT_TRUE(bar->moreButton->visible);
  EXPECT_EQ(Ids(bar), "more three four five ");
  // Five buttons of 60 need 300 and do not fit in 250. They leave from the front, and the menu
  // holds them in reverse order.
  EXPECT_EQ(Ids(bar->MoreMenu()), "two one ");
  auto* two = dynamic_cast<TPDAUIEngineElementMenuItem*>(bar->MoreMenu()->ChildAt(0));
  EXPECT_TRUE(two->showLabel);
  EXPECT_FALSE(two->inToolBar);
  EXPECT_EQ(two->parent, bar->MoreMenu());
  // Even one button too wide: the overflow button and one button stay.
  Layout(70);
  EXPECT_EQ(Ids(bar), "more five ");
  Layout(480);
  EXPECT_EQ(Ids(bar), "more one two three four five ");
  EXPECT_FALSE(bar->moreButton->visible);
}

TEST_F(ToolBar, TheMoreMenuOpensRaisesItsCommandsAndSurvivesALayout) {
  OpenBar();
  Layout(250);
  TRectIG rect;
  bar->moreButton->GetAbsoluteRect(rect);
  engine.OnPointerDown(rect.left + 5, rect.top + 5, 0);
  engine.OnPointerUp(rect.left + 5, rect.top + 5, 0);
  ASSERT_TRUE(bar->IsMoreMenuShown());
  // Low on the screen the menu opens upwards.
  EXPECT_LE(bar->MoreMenu()->y + bar->MoreMenu()->height, rect.top + 1);
  // The same width again must not close a menu that is open.
  Layout(250);
  EXPECT_TRUE(bar->IsMoreMenuShown());
  engine.PaintNow();
  // Still found by its id, although it now sits in the menu.
  TPDAUIEngineElement* one = page->Find("one");
  one->GetAbsoluteRect(rect);
  engine.OnPointerDown(rect.left + 5, rect.top + 5, 0);
  engine.OnPointerUp(rect.left + 5, rect.top + 5, 0);
  // The whole list is compared: the tap that opened the menu must not have raised a command.
  EXPECT_EQ(page->received, std::vector<std::string>{"one"});
  EXPECT_FALSE(bar->IsMoreMenuShown());
}

TEST_F(ToolBar, ANonButtonChildNeverLoopsAndAnEmptyBarMakesNothing) {
  OpenBar();
  auto* odd = new TPDAUIEngineElementBox;
  // Wider than the whole bar and not a menu item, so the layout must finish with it still in
  // place.
  odd->minimumWidth = 500;
  bar->InsertChild(odd, 1);
  Layout(250);
  EXPECT_EQ(bar->ChildAt(1), odd);
  bar->Clear();
  EXPECT_EQ(bar->moreButton, nullptr);
  Layout(250);
  EXPECT_EQ(bar->moreButton, nullptr);
  EXPECT_EQ(bar->ChildCount(), 0);
}

TEST_F(ToolBar, CompiledBarsLoadLikeXmlBars) {
  OpenBar();
  // Compiled while two buttons are in the menu; the reopened bar must still have all five in their
  // first order.
  Layout(250);
  Compile(*page, "toolbars");
  engine.ClosePage(page, true);
  OpenBar();
  EXPECT_EQ(std::string(page->loadedFileName.Get_str()), "toolbars");
  EXPECT_EQ(Ids(bar), "more one two three four five ");
  EXPECT_EQ(bar->paddingSubMenu, 2);
  Layout(250);
  EXPECT_EQ(Ids(bar->MoreMenu()), "two one ");
}

}  // namespace
