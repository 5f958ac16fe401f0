/*
 * Exercises the engine's command lists and command catalogue through their public calls. The
 * fixture tests redirect the application-data folder to a temporary one, then save, load and
 * damage list files and compare the outcome item by item with ExpectSame. The remaining tests work
 * in memory: insertion order, names and ids, catalogue answers, default menus and the table of
 * command states. The simulated write failure is set through a free function and outlives a test,
 * so the fixture switches it off in TearDown.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "Comandas.h"
#include "ComandasCatalogo.h"
#include "ComandasXml.h"
#include "ComandasZuntemap.h"
#include "SafeSave.h"
#include "TempFolder.h"

namespace {

// Builds a list whose texts strain the file format: markup characters, quotes, runs of blanks, a
// line break, a tab and a two-byte UTF-8 letter. Items nest three levels deep, so a round trip has
// to carry sub-lists of sub-lists too.
void FillSample(TVectorComandas& list) {
  list.Anyade_Comanda(kCmdMenu);
  list.Anyade_Comanda(kCmdSeparator);
  TItemComanda* tools = list.Anyade_Comanda(kCmdTools, true, "a<b&\"c\"", "tools/icon", "hidden", -1,
                                            "{H163} & more");
  tools->SubLista().nombre = "Sub  menu";
  tools->SubLista().Anyade_Comanda(kCmdSatellites, false, "  two  blanks  ")->texto = "line\nbreak\ttab";
  tools->SubLista().Anyade_Comanda(kCmdScreenshot)->SubLista().Anyade_Comanda(-1, false, "\xC3\xB1");
}

// Lists are equal item by item, sub-lists included.
void ExpectSame(const TVectorComandas& a, const TVectorComandas& b) {
  EXPECT_STREQ(a.nombre.Get_str(), b.nombre.Get_str());
  // The loop below indexes both lists with one counter, so unequal counts must end this call
  // first. ASSERT returns from this function alone; the caller carries on.
  ASSERT_EQ(a.Count(), b.Count());
  for (int i = 0; i < a.Count(); ++i) {
    const TItemComanda& x = *a.At(i);
    const TItemComanda& y = *b.At(i);
    // Traces stack up through the recursion, so a difference inside a sub-list is reported with
    // the ids of the items leading to it.
    SCOPED_TRACE(x.idComanda);
    EXPECT_EQ(x.idComanda, y.idComanda);
    EXPECT_STREQ(x.parametro.Get_str(), y.parametro.Get_str());
    EXPECT_STREQ(x.icono.Get_str(), y.icono.Get_str());
    EXPECT_STREQ(x.modo.Get_str(), y.modo.Get_str());
    EXPECT_STREQ(x.texto.Get_str(), y.texto.Get_str());
    EXPECT_EQ(x.invierteCheck, y.invierteCheck);
    // Has to be an ASSERT, because the next line dereferences both subMenu pointers.
    ASSERT_EQ(x.HasSubLista(), y.HasSubLista());
    if (x.HasSubLista()) ExpectSame(*x.subMenu, *y.subMenu);
  }
}

class CommandListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("XDG_DATA_HOME", folder.native().c_str(), 1);
    std::filesystem::create_directories(folder.Native("ZunteWayfen"));
  }
  void TearDown() override { SetSaveFailureAfterBytes(-1); }

  TempFolder folder;
};

TEST_F(CommandListTest, ListsRoundTripThroughTheirFile) {
  TVectorComandas saved("Tools", "Tools.xml", nullptr);
  FillSample(saved);
  ASSERT_TRUE(saved.GuardaXML()) << saved.LastError().Get_str();

  // The reader starts without a name and with a default filler, so the name must come from the
  // file, and a silent fallback to the defaults would show up as a difference.
  TVectorComandas read("", "Tools.xml", FillToolBar);
  EXPECT_TRUE(read.Lee()) << read.LastError().Get_str();
  ExpectSame(saved, read);
}

TEST_F(CommandListTest, AMissingFileGivesTheDefaults) {
  TVectorComandas list("Bar", "Missing.xml", FillToolBar);
  EXPECT_TRUE(list.Lee());
  TVectorComandas defaults;
  FillToolBar(defaults);
  // ExpectSame compares list names as well, and the list under test keeps the name from its
  // constructor when it falls back.
  defaults.nombre = "Bar";
  ExpectSame(defaults, list);
}

TEST_F(CommandListTest, ADamagedFileGivesAnErrorAndTheDefaults) {
  std::string deep = "<list>";
  // Counts from 0 to kMaxCommandDepth + 1 inclusive, which opens kMaxCommandDepth + 2 nested
  // items.
  for (int i = 0; i <= kMaxCommandDepth + 1; ++i) deep += "<item><id>1</id><list>";
  // In order: an empty file, no XML, a wrong root element, an item without an id, an id with a
  // trailing letter, an id beyond the 32-bit range, a file cut off before its end, and nesting
  // that is too deep.
  const std::string damaged[] = {
      "",
      "not xml at all",
      "<other><item><id>12</id></item></other>",
      "<list><item><arg>x</arg></item></list>",
      "<list><item><id>12x</id></item></list>",
      "<list><item><id>99999999999</id></item></list>",
      "<list><item><id>12</id></item>",
      deep,
  };
  for (const std::string& text : damaged) {
    SCOPED_TRACE(text);
    folder.Write("ZunteWayfen/Bar.xml", text);
    // Without the copy from the round before, the read below can only find the copy made in this
    // round.
    std::filesystem::remove(folder.Native("ZunteWayfen/Bar.xml.damaged"));
    TVectorComandas list("Bar", "Bar.xml", FillToolBar);
    // An item that is in the list before the load: it must be gone afterwards, since the defaults
    // replace the contents and are not appended to them.
    list.Anyade_Comanda(777);
    EXPECT_FALSE(list.Lee());
    EXPECT_NE(list.LastError().strstr("is damaged"), -1) << list.LastError().Get_str();
    EXPECT_EQ(folder.Read("ZunteWayfen/Bar.xml.damaged"), text) << "kept for the user";
    TVectorComandas defaults;
    FillToolBar(defaults);
    defaults.nombre = "Bar";
    ExpectSame(defaults, list);
  }
}

TEST_F(CommandListTest, AFailedSaveKeepsThePreviousFile) {
  TVectorComandas list("Bar", "Bar.xml", FillToolBar);
  list.RellenaDefecto();
  ASSERT_TRUE(list.GuardaXML());
  const std::string before = folder.Read("ZunteWayfen/Bar.xml");
  list.Vacia();
  // The contents now differ from the saved file, so a write that got through would change the
  // bytes compared below.
  list.Anyade_Comanda(kCmdScreenshot);
  SetSaveFailureAfterBytes(5);
  EXPECT_FALSE(list.GuardaXML());
  EXPECT_FALSE(list.LastError().IsEmpty());
  EXPECT_EQ(folder.Read("ZunteWayfen/Bar.xml"), before);
  TVectorComandas without("Bar", "", nullptr);
  EXPECT_FALSE(without.GuardaXML()) << "a list without a file has nowhere to go";
}

TEST(CommandListItemsTest, InsertNameAndId) {
  TVectorComandas list;
  list.Anyade_Comanda(kCmdMenu);
  // Position 0 inserts in front and a position past the end appends: Menu, then Back and Menu,
  // then Back, Menu and 13.
  list.Anyade_Comanda(kCmdBack, false, nullptr, nullptr, nullptr, 0);
  list.Anyade_Comanda(13, false, nullptr, nullptr, nullptr, 99);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.At(0)->idComanda, kCmdBack);
  EXPECT_EQ(list.At(2)->idComanda, 13);
  EXPECT_STREQ(list.At(1)->Nombre().Get_str(), "Menu");
  TItemComanda item(240);
  item.parametro = "21, x";
  // The id and the argument are joined by an underscore, and the comma and the blank of the
  // argument become underscores as well: "21, x" turns into "21__x".
  EXPECT_STREQ(item.GetId2().Get_str(), "240_21__x");
  item.texto = "{H163}";
  EXPECT_STREQ(item.Nombre().Get_str(), "{H163}");
}

TEST(CommandCatalogueTest, NamesIconsRepeatsAndMenus) {
  DString name;
  EXPECT_TRUE(NomComanda(kCmdQuit, name));
  EXPECT_STREQ(name.Get_str(), "Quit");
  EXPECT_FALSE(NomComanda(123456, name));
  // The name is filled in even when the call returns false, so a caller that ignores the result
  // still has a text to show.
  EXPECT_STREQ(name.Get_str(), "?123456");
  EXPECT_EQ(IDiconComanda(123456, false, false), -1);
  EXPECT_GE(IDiconComanda(kCmdMenu, false, false), 0);
  EXPECT_TRUE(ComandaRepetitiva(kCmdZoomIn));
  EXPECT_FALSE(ComandaRepetitiva(kCmdMenu));
  EXPECT_TRUE(ComandaCierraMenu(kCmdMenu));
  EXPECT_FALSE(ComandaCierraMenu(kCmdView3D));

  VectorS<int> keys;
  Set_Comandas_Disponibles_ToolBar_Wayfen_1(keys);
  // The first entry of the key list is -1 and no catalogue command, which is why the loop over the
  // keys starts at 1.
  EXPECT_EQ(*keys.At(0), -1);
  VectorS<int> bar;
  Set_Comandas_Disponibles_ToolBar_Wayfen_2(bar);
  for (int i = 0; i < bar.Count(); ++i) EXPECT_TRUE(ComandaExiste(*bar.At(i))) << *bar.At(i);
  for (int i = 1; i < keys.Count(); ++i) EXPECT_TRUE(ComandaExiste(*keys.At(i))) << *keys.At(i);
}

// Every command the engine puts in its own lists is in the catalogue, so
// menus never show a "?id" name (this also keeps the catalogue searchable).
void ExpectAllNamed(const TVectorComandas& list) {
  for (int i = 0; i < list.Count(); ++i) {
    const TItemComanda& item = *list.At(list.BaseIndex() + i);
    DString name;
    EXPECT_TRUE(NomComanda(item.idComanda, name)) << item.idComanda;
    if (item.HasSubLista()) ExpectAllNamed(*item.subMenu);
  }
}

TEST(CommandCatalogueTest, EveryDefaultListCommandHasAName) {
  for (TVectorComandas::TDefaultFill fill : {FillMenuOnRoad, FillMenuGeneral, FillMenuPedestrian, FillToolBar,
                                             FillToolsMap, FillContextMap, FillToolsObject}) {
    TVectorComandas list;
    fill(list);
    EXPECT_GT(list.Count(), 0);
    ExpectAllNamed(list);
  }
}

// The main menus are shown as grids, where a separator would be an empty cell.
TEST(CommandCatalogueTest, TheMainMenusHoldNoSeparators) {
  for (TVectorComandas::TDefaultFill fill : {FillMenuOnRoad, FillMenuGeneral, FillMenuPedestrian}) {
    TVectorComandas list;
    fill(list);
    for (int i = 0; i < list.Count(); ++i) EXPECT_NE(list.At(list.BaseIndex() + i)->idComanda, 10) << i;
  }
}

TEST(CommandCatalogueTest, StatesByIdAndArgument) {
  TCommandStates states;
  EXPECT_EQ(states.Get(290, "0").visible, 1);
  TEstadoComanda checked;
  checked.tipo = 1;
  checked.marcado = 1;
  states.Set(290, "", checked);
  TEstadoComanda hidden;
  hidden.visible = 0;
  states.Set(290, "1", hidden);
  // A state set with an empty argument answers for the whole id. Argument "0" has no entry of its
  // own and gets it, "1" has one and is hidden, and a null argument also gets the id's state.
  EXPECT_EQ(states.Get(290, "0").marcado, 1) << "the id's own state holds for other arguments";
  EXPECT_EQ(states.Get(290, "1").visible, 0);
  EXPECT_EQ(states.Get(290, nullptr).tipo, 1);
}

}  // namespace
