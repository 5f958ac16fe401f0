// The off-road menus' Tools as a user meets them in the running
// application: the menu of the demo world's lists, its Tools group, each
// command of it opening its page, which Escape leaves for the map; the
// friends' command leading to a conversation, the login without a server.
#include <algorithm>
#include <string>

#include "AppTesting.h"
#include "Comandas.h"
#include "ComandasZuntemap.h"
#include "ConfigEngine.h"
#include "DatosZuntemap.h"
#include "ElementosGPS.h"
#include "EngineRequests.h"
#include "VisorPocket.h"
#include "elements/PDAUIEngineElementBox.h"
#include "elements/PDAUIEngineElementListBox.h"
#include "pages/account/PageLoginPasswordInputBox.h"
#include "pages/dialogs/PageMenuSkinManager.h"
#include "pages/dialogs/PageMessageBox.h"
#include "pages/map/PageMap.h"
#include "pages/menu/PageMenu.h"
#include "pages/menu/PageMenuRaw.h"
#include "pages/trip/PageWeather.h"
#include "pages/viewers/PageChat.h"

namespace {

std::string Text(const DString& s) { return s.Get_str(); }

class OffRoadToolsTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    testClock = true;
    ASSERT_NO_FATAL_FAILURE(StartToMainPage());
    ASSERT_NE(app->engineInterface.visor, nullptr);
  }

  TConfig& Config() { return app->engineInterface.Config(); }

  // The menu of the road mode and routing mode given.
  TPageMenu* OpenMenu(int roadMode, int routingMode) {
    Config().roadMode.SetValor(roadMode);
    Config().routingMode.SetValor(routingMode);
    app->ExecuteAppCommand(kCmdMenu, nullptr, -1, "");
    Pump(100);
    return dynamic_cast<TPageMenu*>(Engine().TopPage());
  }

  // The cell of the menu's level on screen that runs the command, paging
  // through the level's screens until it shows; null when none does.
  TPDAUIEngineElement* Cell(TPageMenu& menu, int command) {
    for (int screen = 0; screen < TPageMenu::kMaxScreens; ++screen) {
      auto* cells = dynamic_cast<TPDAUIEngineElementBox*>(menu.Element(TPageMenu::kBoxMenuItems));
      if (cells == nullptr) return nullptr;
      for (int i = 0; i < cells->ChildCount(); ++i) {
        const auto* item = static_cast<const TItemComanda*>(cells->ChildAt(i)->userData);
        if (item != nullptr && item->idComanda == command && cells->ChildAt(i)->visible) return cells->ChildAt(i);
      }
      TPDAUIEngineCommand next(nullptr, "showNextPage");
      menu.OnCommand(next);
      Pump(50);
    }
    return nullptr;
  }

  // Tools, then the command, as a user taps them.
  void RunFromTools(TPageMenu& menu, int command) {
    TPDAUIEngineElement* tools = Cell(menu, kCmdTools);
    ASSERT_NE(tools, nullptr) << "no Tools in the menu";
    Tap(*tools, 100);
    ASSERT_EQ(menu.MenuDepth(), 2);
    TPDAUIEngineElement* cell = Cell(menu, command);
    ASSERT_NE(cell, nullptr) << "no cell of command " << command << " in Tools";
    Tap(*cell, 300);
  }

  void Escape() {
    zw_display::KeyDown(app->mainWindow, VK_ESCAPE);
    zw_display::KeyUp(app->mainWindow, VK_ESCAPE);
    Pump(300);
  }

  // Escape, as often as a user presses it to get back to the map (the page,
  // the sub-menu, the menu).
  void EscapeToMap() {
    for (int i = 0; i < 4 && Engine().TopPage() != app->MainPage(); ++i) Escape();
    EXPECT_EQ(Engine().TopPage(), app->MainPage());
  }

  // The skin, chosen in the skin manager as a user does.
  void UseSkin(const char* name) {
    app->ExecuteAppCommand(kCmdSkins, nullptr, -1, "");
    Pump(100);
    auto* manager = dynamic_cast<TPageMenuSkinManager*>(Engine().TopPage());
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(manager->List(), nullptr);
    const auto& names = manager->SkinNames();
    const auto found =
        std::find_if(names.begin(), names.end(), [name](const DString& n) { return n.Strcmp(name) == 0; });
    ASSERT_NE(found, names.end()) << name;
    TPDAUIEngineElementListBox& list = *manager->List();
    Engine().Invalidate(1);
    Pump(50);
    TRectIG r;
    list.GetAbsoluteRect(r);
    const TRectIG& row = list.items.At(static_cast<int>(found - names.begin()))->itemRect;
    ASSERT_GT(row.Height(), 0);
    const int x = r.left + (row.left + row.right) / 2, y = r.top + (row.top + row.bottom) / 2;
    zw_display::PointerDown(app->mainWindow, x, y);
    PassTime(50);
    zw_display::PointerUp(app->mainWindow, x, y);
    PassTime(300);
    ASSERT_STREQ(Engine().skinSettings.skinName.Get_str(), name);
    EscapeToMap();
  }

  // The element of a menu page that raises the item event of the command,
  // searched through the boxes below root.
  static TPDAUIEngineElement* ItemElement(TPDAUIEngineElement& root, int command) {
    const auto* item = static_cast<const TItemComanda*>(root.userData);
    if (item != nullptr && item->idComanda == command && root.visible &&
        (root.onCommand.Strcmp("menuItemClicked") == 0 || root.onCommand.Strcmp("menuItemBottomClicked") == 0))
      return &root;
    auto* box = dynamic_cast<TPDAUIEngineElementBox*>(&root);
    for (int i = 0; box != nullptr && i < box->ChildCount(); ++i) {
      if (TPDAUIEngineElement* found = ItemElement(*box->ChildAt(i), command)) return found;
    }
    return nullptr;
  }

  // Chooses the command in the menu page of any menu skin: the list's row,
  // or the item's box, paging through the screens until it shows.
  void Choose(TPDAUIEngineElementPage& page, int command) {
    if (auto* list = dynamic_cast<TPageMenuRaw*>(&page)) {
      ASSERT_NE(list->List(), nullptr);
      TPDAUIEngineElementListBox& rows = *list->List();
      for (int i = 0; i < rows.items.Count(); ++i) {
        const auto* item = static_cast<const TItemComanda*>(rows.items.At(i)->data);
        if (item == nullptr || item->idComanda != command) continue;
        rows.selectedIndex = i;
        TPDAUIEngineCommand ok(nullptr, "ok");
        page.OnCommand(ok);
        Pump(100);
        return;
      }
      FAIL() << "no row of command " << command;
    }
    for (int screen = 0; screen <= TPageMenu::kMaxScreens; ++screen) {
      if (TPDAUIEngineElement* element = ItemElement(page, command)) {
        TPDAUIEngineCommand click(element, element->onCommand.Get_str());
        page.OnCommand(click);
        Pump(100);
        return;
      }
      TPDAUIEngineCommand next(nullptr, "showNextPage");
      page.OnCommand(next);
      Pump(50);
    }
    FAIL() << "no item of command " << command;
  }

  TFriend* Friend(const char* name) {
    TElementoGPS* folder = app->engineInterface.Datos().GetCarpetaAmigos();
    for (int i = 0; folder != nullptr && i < folder->NumHijos(); ++i) {
      auto* person = dynamic_cast<TFriend*>(folder->Hijo(i));
      if (person != nullptr && person->Name().Strcmp(name) == 0) return person;
    }
    return nullptr;
  }
};

// The on-road menu's top level is the bottom-bar skin's bar: the pages
// reached from Tools live in the off-road and walking menus only.
TEST_F(OffRoadToolsTest, EachToolOfTheOffRoadMenusOpensItsPageWhichEscapeLeaves) {
  // Each page is left by Escape, or by its own button where it has no
  // cancel.
  const struct {
    int command;
    const char* page;
    const char* leave;
  } tools[] = {{kCmdWhereAmI, "pagewhereiam", nullptr},
               {kCmdWeather, "pageweather", nullptr},
               {kCmdRadars, "pageradars", nullptr},
               {kCmdFriends, "pagechat", nullptr},
               {kCmdLogIn, "pageloginpasswordinputbox", nullptr},
               {kCmdAccounts, "pagecredentials", "btnOk"}};
  const struct {
    const char* menu;
    int routingMode;
  } menus[] = {{"off road", 0}, {"walking", 3}};
  for (const auto& m : menus) {
    for (const auto& t : tools) {
      SCOPED_TRACE(std::string(m.menu) + " " + t.page);
      TPageMenu* menu = OpenMenu(0, m.routingMode);
      ASSERT_NE(menu, nullptr);
      ASSERT_NO_FATAL_FAILURE(RunFromTools(*menu, t.command));
      TPDAUIEngineElementPage* page = Engine().TopPage();
      ASSERT_NE(page, nullptr);
      EXPECT_EQ(Text(page->pageName), t.page);
      if (t.leave != nullptr) {
        ASSERT_NE(page->FindElementById(DString(t.leave)), nullptr);
        Tap(*page->FindElementById(DString(t.leave)), 300);
      } else if (t.command == kCmdWeather) {
        // The weather's report is drawn on the map: the menus went so that
        // the map shows, and Escape leads back to it.
        Escape();
        EXPECT_EQ(Engine().TopPage(), app->MainPage()) << "Escape leads from the weather back to the map";
      } else {
        Escape();
        EXPECT_EQ(Engine().TopPage(), menu) << "Escape leads from " << t.page << " back to the menu";
      }
      ASSERT_NO_FATAL_FAILURE(EscapeToMap());
    }
  }
  TPageMenu* onRoad = OpenMenu(1, 0);
  ASSERT_NE(onRoad, nullptr);
  for (const auto& t : tools) EXPECT_EQ(Cell(*onRoad, t.command), nullptr) << t.page << " on the on-road bar";
}

// The menus of the dark, bottom-bar and list skins show the off-road Tools
// and run them.
TEST_F(OffRoadToolsTest, EveryMenuSkinShowsTheToolsAndRunsThem) {
  Config().roadMode.SetValor(0);
  for (const char* skin : {"darkness.cskin", "duredi.cskin", "android.cskin"}) {
    SCOPED_TRACE(skin);
    ASSERT_NO_FATAL_FAILURE(UseSkin(skin));
    TPageMap* map = app->MainPage()->MapPage();
    ASSERT_NE(map, nullptr);
    TPDAUIEngineCommand show(nullptr, "showMenu");
    map->OnCommand(show);
    Pump(100);
    // The bottom bar opens on its second group, which may run a page.
    if (ItemElement(*Engine().TopPage(), kCmdTools) == nullptr && Engine().PageCount() > 2) Escape();
    TPDAUIEngineElementPage* menu = Engine().TopPage();
    ASSERT_NE(menu, app->MainPage());
    ASSERT_NO_FATAL_FAILURE(Choose(*menu, kCmdTools));
    ASSERT_NO_FATAL_FAILURE(Choose(*Engine().TopPage(), kCmdWeather));
    EXPECT_NE(dynamic_cast<TPageWeather*>(Engine().TopPage()), nullptr);
    while (Engine().PageCount() > 1) {
      Engine().TopPage()->Close(0);
      Pump(100);
    }
  }
  ASSERT_NO_FATAL_FAILURE(UseSkin("default.cskin"));
}

// Friends opens the conversation of the friend the command names, else of
// the first who wrote; the user writes, sends and leaves.
TEST_F(OffRoadToolsTest, FriendsLeadsToAConversationWhereTheUserWritesAndLeaves) {
  TFriend* ana = Friend("Ana");
  TFriend* marc = Friend("Marc");
  ASSERT_NE(ana, nullptr);
  ASSERT_NE(marc, nullptr);
  TPageMenu* menu = OpenMenu(0, 0);
  ASSERT_NE(menu, nullptr);
  ASSERT_NO_FATAL_FAILURE(RunFromTools(*menu, kCmdFriends));
  auto* chat = dynamic_cast<TPageChat*>(Engine().TopPage());
  ASSERT_NE(chat, nullptr);
  EXPECT_EQ(Text(chat->FindElementById(DString("lblTitle"))->label), "Ana") << "the first friend who wrote";
  const int before = ana->GetChat()->getNumMessages();
  chat->TextBox()->SetAttribute("value", "Coming");
  Tap(*chat->FindElementById(DString("btnSend")), 100);
  ASSERT_EQ(ana->GetChat()->getNumMessages(), before + 1);
  EXPECT_EQ(Text(ana->GetChat()->GetMsgAt(before)->text), "Coming");
  ASSERT_NO_FATAL_FAILURE(EscapeToMap());

  // The command's own object decides: a friend, or their conversation.
  const struct {
    TElementoGPS* object;
    const char* title;
  } named[] = {{marc, "Marc"}, {ana->GetChat(), "Ana"}};
  for (const auto& n : named) {
    SCOPED_TRACE(n.title);
    TCommandZuntemapadv record(kCmdFriends, nullptr, n.object, 0, 0);
    app->ExecuteCommand(record, nullptr, 0, 0, nullptr, 0);
    Pump(100);
    ASSERT_NE(app->chatPage, nullptr);
    EXPECT_EQ(Text(app->chatPage->FindElementById(DString("lblTitle"))->label), n.title);
    ASSERT_NO_FATAL_FAILURE(EscapeToMap());
  }
}

// Without friends the command fails and nothing opens.
TEST_F(OffRoadToolsTest, FriendsWithoutFriendsOpensNothing) {
  TElementoGPS* folder = app->engineInterface.Datos().GetCarpetaAmigos();
  ASSERT_NE(folder, nullptr);
  while (folder->NumHijos() > 0) delete folder->Hijo(0);
  TCommandZuntemapadv record(kCmdFriends, nullptr, nullptr, 0, 0);
  EXPECT_EQ(app->ExecuteCommand(record, nullptr, 0, 0, nullptr, 0), 0);
  Pump(100);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  EXPECT_EQ(app->chatPage, nullptr);
}

// A user's login without a login server: the page says so before anything
// is typed, and confirming tells why nothing happened.
TEST_F(OffRoadToolsTest, TheLoginPageSaysWhenNoServerIsSet) {
  const struct {
    const char* server;
    bool told;
  } cases[] = {{"", true}, {"http://127.0.0.1:9/login", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.server);
    Config().loginServer.SetValor(c.server);
    TPageMenu* menu = OpenMenu(0, 0);
    ASSERT_NE(menu, nullptr);
    ASSERT_NO_FATAL_FAILURE(RunFromTools(*menu, kCmdLogIn));
    auto* login = dynamic_cast<TPageLoginPasswordInputBox*>(Engine().TopPage());
    ASSERT_NE(login, nullptr);
    TPDAUIEngineElement* message = login->FindElementById(DString("lblMessage"));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->visible != 0, c.told);
    if (c.told) {
      EXPECT_NE(Text(message->label).find("No login server"), std::string::npos) << Text(message->label);
      TRectIG shown;
      message->GetAbsoluteRect(shown);
      EXPECT_GT(shown.Height(), 0) << "the start view shows the message too";
    }
    ASSERT_NO_FATAL_FAILURE(EscapeToMap());
  }

  Config().loginServer.SetValor("");
  TPageMenu* menu = OpenMenu(0, 0);
  ASSERT_NE(menu, nullptr);
  ASSERT_NO_FATAL_FAILURE(RunFromTools(*menu, kCmdLogIn));
  auto* login = dynamic_cast<TPageLoginPasswordInputBox*>(Engine().TopPage());
  ASSERT_NE(login, nullptr);
  TPDAUIEngineCommand form(nullptr, "userAlready");
  login->OnCommand(form);
  login->FindElementById(DString("txtLogin"))->SetAttribute("value", "ana@example.org");
  login->FindElementById(DString("txtPassword"))->SetAttribute("value", "secret1");
  TPDAUIEngineCommand refresh(nullptr, "refreshButtons");
  login->OnCommand(refresh);
  Tap(*login->FindElementById(DString("btnOk")), 300);
  auto* box = dynamic_cast<TPageMessageBox*>(Engine().TopPage());
  ASSERT_NE(box, nullptr) << "confirming without a server tells why";
  EXPECT_NE(Text(box->text).find("No login server"), std::string::npos) << Text(box->text);
}

}  // namespace
