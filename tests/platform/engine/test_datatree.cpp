// The data tree: kinds, deletion and validity, links, and the fetch of
// children, synchronous and pending until a later beat of the main thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "DatosZuntemap.h"
#include "TempFolder.h"
#include "EngineClock.h"
#include "ConfigEngine.h"
#include "GrabadorTrack.h"
#include "VisorPocket.h"
#include "ZuntemapEngineInterface.h"
#include "CamposGlobal.h"
#include <filesystem>

namespace {

std::string NameOf(const TElementoGPS* obj) {
  DString name;
  obj->GetName(name);
  return name.Get_str();
}

// Searches the direct children and returns the first one of that name, or nullptr. The parent is
// dereferenced without a check, so nested calls rely on the outer folder being there.
TElementoGPS* Child(const TElementoGPS* parent, const char* name) {
  for (int i = 0; i < parent->NumHijos(); ++i)
    if (NameOf(parent->Hijo(i)) == name) return parent->Hijo(i);
  return nullptr;
}

// A page of the data tree as the callback sees it.
struct TFakePage {
  std::vector<TElementoGPS*> changed;
  bool deleteOnCallback = false;
  // Static, so that it can be passed as a plain function pointer; the page comes back through the
  // untyped argument that was registered with it.
  static int OnChildrenChanged(void* page, TElementoGPS* obj) {
    TFakePage* self = static_cast<TFakePage*>(page);
    // Noted before the possible deletion below. From then on the tests compare the stored pointer
    // but do not follow it.
    self->changed.push_back(obj);
    if (self->deleteOnCallback) delete obj;
    return 1;
  }
};

class DataTree : public ::testing::Test {
 protected:
  void SetUp() override { TBasePostExecute::BeatTimer(); }  // nothing left from other tests
  TElementoGPS* Group(const char* name) {
    return Child(Child(datos.GetRaiz(), "Demo online"), name);
  }
  TDatos_Zuntemap datos;
  // Declared after the store it points to, so it is constructed later and destroyed earlier than
  // the store.
  TVisor_ZuntemapPocket visor{&datos};
};

}  // namespace

TEST_F(DataTree, HoldsTheKindsThePagesShow) {
  const TElementoGPS* root = visor.GetDataObject();
  ASSERT_NE(root, nullptr);
  struct Case {
    const char* folder;
    TTipoObjetoGPS kind;
    int minChildren;
  };
  // The counts are lower limits, so demo data may grow without touching this table. The kind,
  // however, has to hold for each child of a folder.
  const Case cases[] = {{"Tracks", kTipoTrack, 2},      {"Routes", kTipoRuta, 2},
                        {"Waypoints", kTipoBaliza, 6},  {"Maps", kTipoMapa, 2},
                        {"Demo online", kTipoRemoteGroup, 2}, {"Friends", kTipoAmigo, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    const TElementoGPS* folder = Child(root, c.folder);
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->GetParentObject(), root);
    ASSERT_GE(folder->NumHijos(), c.minChildren);
    for (int i = 0; i < folder->NumHijos(); ++i) EXPECT_EQ(folder->Hijo(i)->GetTipo(), c.kind);
  }
  // A folder has a kind of its own, different from the kind of the objects in it.
  EXPECT_EQ(Child(root, "Maps")->GetTipo(), kTipoManagerFiles);
  EXPECT_EQ(Child(root, "Demo online")->GetTipo(), kTipoRemoteProvider);
  // One waypoint is the engine's own and stays out of the tree's rows.
  EXPECT_TRUE(Child(datos.GetRaizBalizas(), "Last stop")->IsHiddenInTree());
  // A track describes itself and can be switched off and on.
  TElementoGPS* track = datos.GetCarpetaTracks()->Hijo(0);
  DString text;
  EXPECT_TRUE(track->GetDescription(text, false));
  EXPECT_NE(std::string(text.Get_str()).find(" km, "), std::string::npos);
  EXPECT_TRUE(track->IsCheckable());
  EXPECT_TRUE(track->Deactivate());
  EXPECT_FALSE(track->IsActive());
  // The flag bit and IsActive have to agree after each switch, as both are ways to read the same
  // state.
  EXPECT_EQ(track->flags & kFlagElemMarcado, 0);
  EXPECT_TRUE(track->Activate());
  EXPECT_NE(track->flags & kFlagElemMarcado, 0);
  // Folders are not checkable.
  EXPECT_FALSE(datos.GetCarpetaTracks()->Activate());
}

TEST_F(DataTree, DeletingAnObjectInvalidatesItAndItsChildrenAndLinks) {
  TElementoGPS* route = datos.GetCarpetaRutas()->Hijo(0);
  // The demo route and the track are linked as a pair, and the link can be followed from either
  // end.
  TElementoGPS* track = TTablaLinksElemGPS::GetOtro(route);
  ASSERT_NE(track, nullptr);
  EXPECT_EQ(TTablaLinksElemGPS::GetOtro(track), route);
  // Selected on purpose, to show that the deletion below also clears the selection.
  visor.SetObjetoSeleccionado(track);
  ASSERT_EQ(visor.GetObjetoSeleccionado(), track);

  TElementoGPS* tracks = datos.GetCarpetaTracks();
  const int before = tracks->NumHijos();
  // Deleting through the pointer is enough: the object leaves its parent's list, its link and the
  // selection without a call to the store.
  delete track;
  // The pointer is already dangling here, so the validity check has to work from the address
  // without looking into the object.
  EXPECT_FALSE(visor.IsValidObject(track));
  EXPECT_EQ(tracks->NumHijos(), before - 1);
  EXPECT_EQ(TTablaLinksElemGPS::GetOtro(route), nullptr);
  EXPECT_EQ(visor.GetObjetoSeleccionado(), nullptr);

  // A folder takes its children with it; the store notices.
  TElementoGPS* waypoint = datos.GetRaizBalizas()->Hijo(0);
  // The store keeps its own pointer to this folder, which has to become null along with the
  // deletion, while the root stays valid.
  delete datos.GetRaizBalizas();
  EXPECT_FALSE(visor.IsValidObject(waypoint));
  EXPECT_EQ(datos.GetRaizBalizas(), nullptr);
  EXPECT_TRUE(visor.IsValidObject(visor.GetDataObject()));
}

TEST_F(DataTree, NewObjectsBelongToTheCallerOrTheParent) {
  // Without a parent the new object belongs to the caller, who deletes it. With a parent, as
  // further down, the tree owns it and the test leaves it alone.
  TElementoGPS* loose = datos.CreaElementoGPS(kTipoBaliza, nullptr);
  ASSERT_NE(loose, nullptr);
  EXPECT_EQ(loose->GetTipo(), kTipoBaliza);
  EXPECT_EQ(loose->GetParentObject(), nullptr);
  delete loose;
  TElementoGPS* added = datos.CreaElementoGPS(kTipoBaliza, datos.GetRaizBalizas());
  EXPECT_EQ(added->GetParentObject(), datos.GetRaizBalizas());
  // Maps cannot be created this way: the call answers with nullptr, so callers have to check the
  // result.
  EXPECT_EQ(datos.CreaElementoGPS(kTipoMapa, nullptr), nullptr);
  // A node cannot become its own descendant.
  EXPECT_FALSE(datos.GetRaizBalizas()->AnyadeHijo(datos.GetRaiz()));
}

TEST_F(DataTree, SynchronousFetchAnswersAtOnce) {
  // The list is made and cleared with false because the nodes in it still belong to the tree.
  VectorP<TElementoGPS> children(10, 10, false);
  TObtenHijosParams params;
  // False means that nothing is pending and the list is already complete.
  EXPECT_FALSE(visor.Tree_Obten_Hijos(visor.GetDataObject(), &children, params, nullptr, nullptr));
  EXPECT_EQ(children.Count(), visor.GetDataObject()->NumHijos());
  EXPECT_EQ(params.valores[2], -1);
  // A remote group waits for its download when no callback is given.
  children.Clear(false);
  EXPECT_FALSE(visor.Tree_Obten_Hijos(Group("Webcams"), &children, params, nullptr, nullptr));
  EXPECT_EQ(children.Count(), 2);
}

TEST_F(DataTree, PendingFetchAnswersLaterOnTheBeat) {
  TFakePage page;
  TElementoGPS* group = Group("Webcams");
  VectorP<TElementoGPS> children(10, 10, false);
  TObtenHijosParams params;
  // True means that the answer is still to come. The list stays empty and the callback has not
  // run; it runs from the next beat of the timer.
  EXPECT_TRUE(visor.Tree_Obten_Hijos(group, &children, params, TFakePage::OnChildrenChanged, &page));
  EXPECT_EQ(children.Count(), 0);
  EXPECT_TRUE(page.changed.empty());
  TBasePostExecute::BeatTimer();
  // Must stop the test on a mismatch, because the next line reads the first entry.
  ASSERT_EQ(page.changed.size(), 1u);
  EXPECT_EQ(page.changed[0], group);
  // Fetched again, the items are there and nothing is pending.
  EXPECT_FALSE(visor.Tree_Obten_Hijos(group, &children, params, TFakePage::OnChildrenChanged, &page));
  EXPECT_EQ(children.Count(), 2);
}

TEST_F(DataTree, PendingFetchIsDroppedForClosedPagesAndDeletedObjects) {
  TFakePage closed, other;
  TObtenHijosParams params;
  // Two requests are left pending, each to be dropped for another reason: the first because its
  // page is closed, the second because its object is deleted.
  visor.Tree_Obten_Hijos(Group("Webcams"), nullptr, params, TFakePage::OnChildrenChanged, &closed);
  TElementoGPS* stations = Group("Weather stations");
  visor.Tree_Obten_Hijos(stations, nullptr, params, TFakePage::OnChildrenChanged, &other);
  // The page's address identifies the requests to drop, so requests made for other pages stay
  // pending.
  visor.Tree_Obten_Hijos_ClosedView(&closed);
  delete stations;
  TBasePostExecute::BeatTimer();
  EXPECT_TRUE(closed.changed.empty());
  EXPECT_TRUE(other.changed.empty());
}

TEST_F(DataTree, CallbackMayDeleteTheObject) {
  TFakePage page;
  // The callback deletes the very object it is told about, so the code that delivers must not
  // touch that object once the callback has returned.
  page.deleteOnCallback = true;
  TElementoGPS* group = Group("Webcams");
  TObtenHijosParams params;
  visor.Tree_Obten_Hijos(group, nullptr, params, TFakePage::OnChildrenChanged, &page);
  TBasePostExecute::BeatTimer();
  EXPECT_EQ(page.changed.size(), 1u);
  EXPECT_FALSE(visor.IsValidObject(group));
}

TEST_F(DataTree, DeliveryAfterTheStoreIsGoneDoesNothing) {
  TFakePage page;
  {
    // This store is destroyed at the end of the block with a request still pending, while the page
    // lives on. The beat that follows must neither reach into the destroyed store nor call the
    // page.
    TDatos_Zuntemap other;
    TObtenHijosParams params;
    TElementoGPS* group = Child(Child(other.GetRaiz(), "Demo online"), "Webcams");
    other.ObtenHijos(group, nullptr, params, TFakePage::OnChildrenChanged, &page);
  }
  TBasePostExecute::BeatTimer();
  EXPECT_TRUE(page.changed.empty());
}

TEST_F(DataTree, FriendsChat) {
  // The cast relies on the folder of friends holding friend objects, which the test of the kinds
  // checks.
  TFriend* ana = static_cast<TFriend*>(datos.GetCarpetaAmigos()->Hijo(0));
  TFriendChat* chat = ana->GetChat();
  ASSERT_NE(chat, nullptr);
  EXPECT_EQ(chat->GetParentFriend(), ana);
  EXPECT_EQ(chat->getNumMessages(), 3);
  EXPECT_EQ(chat->NoLeidos(), 2);
  // Valid positions are 0 to 2. Both neighbours of that range give nullptr instead of a message.
  EXPECT_EQ(chat->GetMsgAt(3), nullptr);
  EXPECT_EQ(chat->GetMsgAt(-1), nullptr);
  EXPECT_TRUE(chat->GetMsgAt(1)->mio);
  // Marks the messages as read: the count of unread ones drops from 2 to 0.
  chat->Reset_y_Items();
  EXPECT_EQ(chat->NoLeidos(), 0);
  // A half-written text is kept with the chat, so it can be fetched again later.
  chat->SetEditTextNotSent("half a");
  DString text;
  chat->GetEditTextNotSent(text);
  EXPECT_STREQ(text.Get_str(), "half a");
  // The friend has to forget a chat that is deleted directly, otherwise its pointer would dangle.
  delete chat;
  EXPECT_EQ(ana->GetChat(), nullptr);
}

TEST_F(DataTree, ChangedObjectsAreSavedAsGpx) {
  TempFolder folder;
  // The temporary folder gives a UTF-16 path here, which is converted to the engine's string type
  // before it is set.
  datos.SetCarpetaGuardados(DString(reinterpret_cast<const WCHAR*>(folder.Path(u"Saved").c_str())).Get_str());
  // Nothing of the demo world needs saving.
  VectorP<TElementoGPS> ask(10, 10, false);
  datos.GetElemParaGuardar(ask);
  // The demo objects do not count as modified, so neither the list to ask about nor the automatic
  // save finds anything.
  EXPECT_EQ(ask.Count(), 0);
  EXPECT_EQ(datos.Guarda_Elementos_autoguardar(), 0);

  TBaliza* waypoint = static_cast<TBaliza*>(datos.CreaElementoGPS(kTipoBaliza, datos.GetRaizBalizas()));
  waypoint->SetName("Fish & chips/2");
  // Longitude comes first, then latitude and altitude. The saved file shows the same point as lat
  // 40.003100 and lon 1.012500.
  waypoint->coord = TPuntoCoord(1.0125, 40.0031, 114.5);
  TTrackRutaBase* track =
      static_cast<TTrackRutaBase*>(datos.CreaElementoGPS(kTipoTrack, datos.GetCarpetaTracks()));
  track->SetName("Today");
  track->AnyadePunto(TPuntoCoord(1.01, 40.0, 100), 1780299000);
  // The second argument is the time in seconds since 1970 in UTC: 1780299060 is written as
  // 2026-06-01T07:31:00Z, one minute after the first point.
  track->AnyadePunto(TPuntoCoord(1.02, 40.0, 101), 1780299060);

  // Tracks are saved without asking; the waypoint is offered.
  EXPECT_EQ(datos.Guarda_Elementos_autoguardar(), 1);
  EXPECT_FALSE(track->IsModified());
  const std::string trackFile = folder.Read("Saved/Today.gpx");
  // Coordinates are written with six decimals and the altitude with one.
  EXPECT_NE(trackFile.find("<trkpt lat=\"40.000000\" lon=\"1.020000\"><ele>101.0</ele>"), std::string::npos);
  EXPECT_NE(trackFile.find("<time>2026-06-01T07:31:00Z</time>"), std::string::npos);
  datos.GetElemParaGuardar(ask);
  ASSERT_EQ(ask.Count(), 1);
  EXPECT_EQ(ask.At(0), waypoint);
  DString error;
  ASSERT_TRUE(datos.Guarda_Elementos(ask, false, &error)) << error.Get_str();
  // The slash is replaced in the file name alone. Inside the file the name is complete, with its
  // ampersand escaped for XML.
  const std::string waypointFile = folder.Read("Saved/Fish & chips_2.gpx");
  EXPECT_NE(waypointFile.find("<wpt lat=\"40.003100\" lon=\"1.012500\"><ele>114.5</ele><name>Fish &amp; chips/2</name>"),
            std::string::npos);
  ask.Clear(false);
  datos.GetElemParaGuardar(ask);
  // A saved waypoint no longer counts as modified and is not offered a second time.
  EXPECT_EQ(ask.Count(), 0);
}

TEST_F(DataTree, SavingFailsWithAReasonAndKeepsTheChanges) {
  TempFolder folder;
  // An ordinary file stands where a parent folder would be needed, so the saving folder cannot be
  // created whatever the permissions are.
  folder.Write("file", "x");
  datos.SetCarpetaGuardados(DString(reinterpret_cast<const WCHAR*>(folder.Path(u"file\\Saved").c_str())).Get_str());
  TElementoGPS* waypoint = datos.CreaElementoGPS(kTipoBaliza, datos.GetRaizBalizas());
  VectorP<TElementoGPS> list(10, 10, false);
  list.Insert(waypoint);
  DString error;
  EXPECT_FALSE(datos.Guarda_Elementos(list, false, &error));
  EXPECT_FALSE(error.IsEmpty());
  // The object stays modified after the failure, so a later save still includes it.
  EXPECT_TRUE(waypoint->IsModified());
}

TEST_F(DataTree, ReplayedTrackForTheChart) {
  EXPECT_EQ(datos.GetAnimationTrack(), nullptr);
  TElementoGPS* track = datos.GetCarpetaTracks()->Hijo(0);
  datos.SetAnimacion(track, 1780299100);
  EXPECT_EQ(datos.GetAnimationTrack(), track);
  EXPECT_EQ(datos.GetAnimationTime(), 1780299100);
  datos.SetAnimacion(datos.GetRaizBalizas(), 5);  // not a track: no replay
  EXPECT_EQ(datos.GetAnimationTrack(), nullptr);
  datos.SetAnimacion(track, 1780299100);
  // Deleting the replayed track has to end the replay too, or the chart would be given a dangling
  // pointer.
  delete track;
  EXPECT_EQ(datos.GetAnimationTrack(), nullptr);
}

TEST_F(DataTree, SavedGpxOpensAgainAsAFolder) {
  TempFolder folder;
  datos.SetCarpetaGuardados(DString(reinterpret_cast<const WCHAR*>(folder.Path(u"Saved").c_str())).Get_str());
  VectorP<TElementoGPS> list(10, 10, false);
  // One object of each kind that is saved: a track, a route and a waypoint. Each goes into a file
  // named after it.
  list.Insert(datos.GetCarpetaTracks()->Hijo(0));
  list.Insert(datos.GetCarpetaRutas()->Hijo(0));
  list.Insert(datos.GetRaizBalizas()->Hijo(0));
  ASSERT_TRUE(datos.Guarda_Elementos(list, true));
  const TTrackRutaBase* loop = static_cast<TTrackRutaBase*>(list.At(0));
  DString error;
  ASSERT_EQ(datos.AbreArchivo(DString(folder.Native("Saved/Morning loop.gpx").c_str()), error), 1)
      << error.Get_str();
  // An opened file becomes a new folder under the root that bears the file's name. The saved
  // originals stay in their own folders, so both versions can be compared.
  TElementoGPS* opened = Child(datos.GetRaiz(), "Morning loop.gpx");
  ASSERT_NE(opened, nullptr);
  ASSERT_EQ(opened->NumHijos(), 1);
  const TTrackRutaBase* copy = static_cast<TTrackRutaBase*>(opened->Hijo(0));
  EXPECT_EQ(copy->GetTipo(), kTipoTrack);
  EXPECT_EQ(NameOf(copy), "Morning loop");
  EXPECT_TRUE(copy->IsActive());
  ASSERT_EQ(copy->Puntos().size(), loop->Puntos().size());
  for (size_t i = 0; i < loop->Puntos().size(); ++i) {
    // Exact equality is expected, so the decimals written to the file have to suffice to rebuild
    // each point.
    EXPECT_EQ(copy->Puntos()[i].coord, loop->Puntos()[i].coord);
    EXPECT_EQ(copy->Puntos()[i].time, loop->Puntos()[i].time);
  }
  EXPECT_EQ(datos.AbreArchivo(DString(folder.Native("Saved/To the market.gpx").c_str()), error), 1);
  EXPECT_EQ(Child(datos.GetRaiz(), "To the market.gpx")->Hijo(0)->GetTipo(), kTipoRuta);
  EXPECT_EQ(datos.AbreArchivo(DString(folder.Native("Saved/Home.gpx").c_str()), error), 1);
  const TBaliza* home = static_cast<TBaliza*>(Child(datos.GetRaiz(), "Home.gpx")->Hijo(0));
  EXPECT_EQ(home->coord, static_cast<TBaliza*>(list.At(2))->coord);
}

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  // Iteration order is not defined; sorted lists let the folder be compared as a whole before and
  // after a save.
  std::sort(names.begin(), names.end());
  return names;
}

// What the user saved comes back into the folders of its kinds at the next
// start, each object in one file of its own: two of one name do not share
// a file, a renamed one leaves no file under its old name, and a name a
// path cannot hold is stored under a safe file name and read back unchanged.
TEST_F(DataTree, SavedObjectsComeBackAtTheNextStart) {
  TempFolder folder;
  const std::string saved = DString(reinterpret_cast<const WCHAR*>(folder.Path(u"Saved").c_str())).Get_str();
  datos.SetCarpetaGuardados(saved.c_str());
  // Two equal names, both kinds of slash, the name of the parent directory, bytes that are not
  // valid UTF-8, and a name longer than file systems commonly allow.
  const std::vector<std::string> names = {"Office", "Office", "a/b\\c", "..", "\xff\xfe bad", std::string(1000, 'w')};
  VectorP<TElementoGPS> list(10, 10, false);
  for (const std::string& name : names) {
    TBaliza* waypoint = static_cast<TBaliza*>(datos.CreaElementoGPS(kTipoBaliza, datos.GetRaizBalizas()));
    waypoint->SetName(name.c_str());
    waypoint->coord = TPuntoCoord(1.0125, 40.0031);
    list.Insert(waypoint);
  }
  TElementoGPS* demo = datos.GetRaizBalizas()->Hijo(0);
  const std::string demoName = NameOf(demo);
  // A demo waypoint joins the list under a new name, to see whether the next start, which brings
  // the demo data again, recognises it.
  demo->SetName("Renamed demo");
  list.Insert(demo);
  TTrackRutaBase* track = static_cast<TTrackRutaBase*>(datos.CreaElementoGPS(kTipoTrack, datos.GetCarpetaTracks()));
  track->SetName("Recorded track 1");
  track->AnyadePunto(TPuntoCoord(1.01, 40.0, 100), 1780299000);
  // The automatic save takes the track and leaves the waypoints, which are saved by the explicit
  // call below.
  EXPECT_EQ(datos.Guarda_Elementos_autoguardar(), 1);
  DString error;
  ASSERT_TRUE(datos.Guarda_Elementos(list, false, &error)) << error.Get_str();
  // Renamed and saved again: still one file.
  list.At(0)->SetName("Office moved");
  ASSERT_TRUE(datos.Guarda_Elementos(list, false, &error)) << error.Get_str();
  const std::vector<std::string> files = FilesIn(folder.Native("Saved"));
  // Six named waypoints, the renamed demo waypoint and the track make eight files.
  ASSERT_EQ(files.size(), names.size() + 2) << "one file per object";
  EXPECT_EQ(std::count(files.begin(), files.end(), "Office.gpx"), 0) << "the old name's file is gone";
  EXPECT_EQ(std::count(files.begin(), files.end(), "Office moved.gpx"), 1);
  // The second Office keeps the file it was given at first, although the plain name has become
  // free since.
  EXPECT_EQ(std::count(files.begin(), files.end(), "Office (2).gpx"), 1);
  // The name of 1000 letters has to be shortened for its file, though it is read back in full
  // later.
  for (const std::string& file : files) EXPECT_LE(file.size(), 130u) << file;

  // A second store stands for the next start: it brings its own demo data and shares the saving
  // folder with the first.
  TDatos_Zuntemap next;
  next.SetCarpetaGuardados(saved.c_str());
  ASSERT_EQ(next.CargaGuardados(error), int(names.size()) + 2) << error.Get_str();
  EXPECT_TRUE(error.IsEmpty()) << error.Get_str();
  const TElementoGPS* waypoints = next.GetRaizBalizas();
  EXPECT_EQ(Child(waypoints, demoName.c_str()), nullptr) << "the saved copy replaces the demo's waypoint";
  // The saved copy takes the place of the demo waypoint in the list and is not added at the end.
  EXPECT_EQ(NameOf(waypoints->Hijo(0)), "Renamed demo");
  std::vector<std::string> expected = names;
  expected[0] = "Office moved";
  expected.push_back("Renamed demo");
  std::vector<std::string> found;
  for (int i = 0; i < waypoints->NumHijos(); ++i) {
    const TElementoGPS* w = waypoints->Hijo(i);
    // Demo waypoints that were not saved have no file and are left out of the comparison.
    if (w->ArchivoGuardado().IsEmpty()) continue;
    found.push_back(w->Name().Get_str());
    EXPECT_FALSE(w->IsModified());
    EXPECT_TRUE(w->IsActive());
    // An origin marks the copy of a demo object, which has its own position. The others were
    // placed by this test and must be back at that very point.
    if (w->Origen().IsEmpty()) {
      EXPECT_EQ(static_cast<const TBaliza*>(w)->coord, TPuntoCoord(1.0125, 40.0031));
    }
  }
  // The order in which the files are loaded is of no concern here, so both lists are sorted before
  // they are compared.
  std::sort(found.begin(), found.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(found, expected);
  const TElementoGPS* recorded = Child(next.GetCarpetaTracks(), "Recorded track 1");
  ASSERT_NE(recorded, nullptr);
  EXPECT_EQ(static_cast<const TTrackRutaBase*>(recorded)->Puntos().size(), 1u);
  // Saved again from the next start: each into its own file still.
  VectorP<TElementoGPS> again(10, 10, false);
  for (int i = 0; i < waypoints->NumHijos(); ++i)
    if (!waypoints->Hijo(i)->ArchivoGuardado().IsEmpty()) again.Insert(waypoints->Hijo(i));
  ASSERT_TRUE(next.Guarda_Elementos(again, false, &error)) << error.Get_str();
  // The listing is unchanged: after a restart each object still knows its file and writes back
  // into it, without a second numbered copy.
  EXPECT_EQ(FilesIn(folder.Native("Saved")), files);
}

// A saved-data file that is no GPX is named in the error and left alone;
// the others come all the same.
TEST_F(DataTree, AnUnreadableSavedFileIsLeftAlone) {
  TempFolder folder;
  std::filesystem::create_directories(folder.Native("Saved"));
  folder.Write("Saved/Broken.gpx", "\x01\x02 not xml <<<");
  folder.Write("Saved/Good.gpx",
               "<gpx><wpt lat=\"40.0\" lon=\"1.0\"><name>Good</name></wpt></gpx>");
  folder.Write("Saved/notes.txt", "not a GPX file");
  datos.SetCarpetaGuardados(DString(reinterpret_cast<const WCHAR*>(folder.Path(u"Saved").c_str())).Get_str());
  DString error;
  // The count covers the good file alone; the broken file and the text file add no object.
  EXPECT_EQ(datos.CargaGuardados(error), 1);
  EXPECT_NE(error.strstr("Broken.gpx"), -1) << error.Get_str();
  EXPECT_NE(Child(datos.GetRaizBalizas(), "Good"), nullptr);
  // The unreadable file keeps its name and its bytes.
  EXPECT_EQ(folder.Read("Saved/Broken.gpx"), "\x01\x02 not xml <<<");
  // No saved-data folder at all: nothing comes, no error.
  TDatos_Zuntemap fresh;
  // Here the saving folder does not exist, as before a first save.
  fresh.SetCarpetaGuardados(DString(reinterpret_cast<const WCHAR*>(folder.Path(u"none").c_str())).Get_str());
  EXPECT_EQ(fresh.CargaGuardados(error), 0);
  EXPECT_TRUE(error.IsEmpty());
}

TEST_F(DataTree, BrokenGpxAddsNothing) {
  struct Case {
    const char* text;
    int objects;
  };
  // The third text has a latitude beyond 90, a missing longitude and one that is no number; the
  // fourth has a track and a route without points. The last is partly usable: a bad altitude or
  // time does not cost the point it belongs to.
  const Case cases[] = {
      {"not xml at all", 0},
      {"<kml><Placemark/></kml>", 0},
      {"<gpx><wpt lat=\"95\" lon=\"1\"/><wpt lat=\"40\"/><wpt lat=\"x\" lon=\"1\"/></gpx>", 0},
      {"<gpx><trk><trkseg></trkseg></trk><rte/></gpx>", 0},
      {"<gpx><wpt lat=\"40\" lon=\"1\"><ele>1e999</ele></wpt><trk><trkseg><trkpt lat=\"40\" lon=\"1\">"
       "<time>garbage</time></trkpt></trkseg><trkseg><trkpt lat=\"40.1\" lon=\"1\"/></trkseg></trk></gpx>",
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const int before = datos.GetRaiz()->NumHijos();
    DString error;
    EXPECT_EQ(datos.AbreGpx(c.text, std::strlen(c.text), "test.gpx", error), c.objects);
    // A file with usable objects adds exactly one folder, however many objects it holds; a file
    // without any adds none.
    EXPECT_EQ(datos.GetRaiz()->NumHijos(), before + (c.objects > 0 ? 1 : 0));
    EXPECT_EQ(error.IsEmpty(), c.objects > 0) << error.Get_str();
  }
  // The last case: a waypoint with a sane altitude and a track of two segments.
  const TElementoGPS* opened = datos.GetRaiz()->Hijo(datos.GetRaiz()->NumHijos() - 1);
  // 1e999 is too large for a double, so the altitude stays 0 instead of becoming infinite.
  EXPECT_EQ(static_cast<const TBaliza*>(opened->Hijo(0))->coord.Alt(), 0.0);
  // Each segment has a single point, and both points end up in one track.
  EXPECT_EQ(static_cast<const TTrackRutaBase*>(opened->Hijo(1))->Puntos().size(), 2u);
  EXPECT_EQ(NameOf(opened->Hijo(1)), "Track 2");
  DString error;
  EXPECT_EQ(datos.AbreArchivo(DString("/no/such/file.gpx"), error), 0);
  EXPECT_FALSE(error.IsEmpty());
}

TEST_F(DataTree, WaitingForRemoteDataDeliversAtOnceAndOnlyOnce) {
  TFakePage page;
  TObtenHijosParams params;
  visor.Tree_Obten_Hijos(Group("Webcams"), nullptr, params, TFakePage::OnChildrenChanged, &page);
  visor.Tree_Obten_Hijos(Group("Weather stations"), nullptr, params, TFakePage::OnChildrenChanged, &page);
  // Both pending downloads are delivered inside this call, in the order they were asked for and
  // without a beat of the timer.
  visor.WaitForRemoteDataDownloaded();
  ASSERT_EQ(page.changed.size(), 2u);
  EXPECT_EQ(page.changed[0], Group("Webcams"));
  EXPECT_EQ(Group("Weather stations")->NumHijos(), 2);
  TBasePostExecute::BeatTimer();
  // Still two: the beat finds the requests done and does not report them again.
  EXPECT_EQ(page.changed.size(), 2u);
}

// --- What the property editor asks and the edits it ends ---------------------------

TEST_F(DataTree, ObjectsAnswerTheirFieldsKindsAndChoices) {
  auto* waypoint = static_cast<TBaliza*>(datos.GetRaizBalizas()->Hijo(0));
  TCampos fields;
  waypoint->GetFields(fields);
  ASSERT_GE(fields.Count(), 3);
  EXPECT_EQ(fields.At(0).campo, kCampoNombreObjeto);
  EXPECT_EQ(waypoint->GetFieldKind(kCampoNombreObjeto), 0);
  EXPECT_EQ(waypoint->GetFieldKind(kCampoSimbolo), Magnitud_Campo(kCampoSimbolo));
  EXPECT_NE(waypoint->GetFieldEditMode(kCampoNombreObjeto), 0);
  EXPECT_EQ(waypoint->GetFieldEditMode(kCampoCoordenadas), 0);
  EXPECT_TRUE(waypoint->HasFieldOptions(kCampoSimbolo));
  VectorP<TValCampo> options(10, 10, true);
  waypoint->GetFieldOptions(0, kCampoSimbolo, options);
  ASSERT_EQ(options.Count(), TBaliza::kNumSimbolos);
  // A symbol by its text, else by its number; anything else is refused.
  TValCampo value;
  value.hayValor = 1;
  value.texto = "Fuel";
  DString error;
  EXPECT_TRUE(waypoint->SetFieldValue(kCampoSimbolo, value, error));
  EXPECT_STREQ(waypoint->Simbolo().Get_str(), "Fuel");
  value.texto = "";
  // An empty text makes the number count, and 5 selects "Home".
  value.numero = 5;
  EXPECT_TRUE(waypoint->SetFieldValue(kCampoSimbolo, value, error));
  EXPECT_STREQ(waypoint->Simbolo().Get_str(), "Home");
  // One below and one above the range; the symbol has to stay as it was.
  for (double number : {-1.0, 6.0}) {
    value.numero = number;
    EXPECT_FALSE(waypoint->SetFieldValue(kCampoSimbolo, value, error));
  }
  value.texto = "<script>";
  // A text that is no known symbol is refused outright, and the symbol set last remains.
  EXPECT_FALSE(waypoint->SetFieldValue(kCampoSimbolo, value, error));
  EXPECT_STREQ(waypoint->Simbolo().Get_str(), "Home");
  // A track: its name only is editable; length and points are read.
  TElementoGPS* track = datos.GetCarpetaTracks()->Hijo(0);
  track->GetFields(fields);
  EXPECT_EQ(fields.At(0).campo, kCampoNombreObjeto);
  EXPECT_EQ(track->GetFieldEditMode(kCampoLongitudObjeto), 0);
  TValCampo points;
  EXPECT_TRUE(track->GetFieldValue(kCampoPuntosObjeto, points, false, false));
  EXPECT_GT(points.numero, 1);
}

TEST_F(DataTree, AnEditEndsKeptAndSavedOrTakenBack) {
  TempFolder folder;
  TZuntemapEngineInterface engine;
  // EndProperties works on the engine's own store, so this test uses that one and leaves the
  // fixture's store alone.
  TDatos_Zuntemap& store = engine.Datos();
  store.SetCarpetaGuardados(folder.Native("Saved").c_str());
  auto* waypoint = static_cast<TBaliza*>(store.GetRaizBalizas()->Hijo(0));
  const std::string name = NameOf(waypoint);
  TValCampo value;
  value.hayValor = 1;
  value.texto = "Renamed";
  DString error;
  // Not accepted: the name and symbol come back, nothing is saved.
  ASSERT_TRUE(waypoint->SetFieldValue(kCampoNombreObjeto, value, error));
  value.texto = "Star";
  ASSERT_TRUE(waypoint->SetFieldValue(kCampoSimbolo, value, error));
  // Changing a field is what opens the edit. Both changes above belong to the same edit and are
  // ended together.
  EXPECT_TRUE(waypoint->EnEdicion());
  // 0 takes the edit back: name and symbol return to what they were before the first change, and
  // not even the saving folder is created.
  engine.EndProperties(waypoint, 0);
  EXPECT_EQ(NameOf(waypoint), name);
  EXPECT_STREQ(waypoint->Simbolo().Get_str(), "Flag");
  EXPECT_FALSE(waypoint->EnEdicion());
  EXPECT_FALSE(std::filesystem::exists(folder.Native("Saved")));
  // Accepted: kept and saved.
  value.texto = "Renamed";
  ASSERT_TRUE(waypoint->SetFieldValue(kCampoNombreObjeto, value, error));
  engine.EndProperties(waypoint, 1);
  EXPECT_EQ(NameOf(waypoint), "Renamed");
  // Ending with 1 has already written the file, so nothing is left for a later save.
  EXPECT_FALSE(waypoint->IsModified());
  EXPECT_NE(folder.Read("Saved/Renamed.gpx").find("<name>Renamed</name>"), std::string::npos);
  // A new symbol is saved with the waypoint and comes back with the file.
  value.texto = "Fuel";
  ASSERT_TRUE(waypoint->SetFieldValue(kCampoSimbolo, value, error));
  engine.EndProperties(waypoint, 1);
  ASSERT_EQ(store.AbreArchivo(DString(folder.Native("Saved/Renamed.gpx").c_str()), error), 1) << error.Get_str();
  // Reopening creates a separate waypoint in a folder of its own, so its symbol can only come from
  // the file.
  const auto* reopened = static_cast<TBaliza*>(Child(store.GetRaiz(), "Renamed.gpx")->Hijo(0));
  EXPECT_STREQ(reopened->Simbolo().Get_str(), "Fuel");
  // An end for an object the engine deleted touches nothing.
  TElementoGPS* gone = store.GetRaizBalizas()->Hijo(1);
  ASSERT_TRUE(gone->SetFieldValue(kCampoNombreObjeto, value, error));
  delete gone;
  // The pointer is dangling, so the engine has to recognise that the object is gone before it
  // reads anything from it.
  engine.EndProperties(gone, 1);
  EXPECT_FALSE(std::filesystem::exists(folder.Native("Saved/Renamed_2.gpx")));
}

TEST_F(DataTree, NeighboursStepAmongTheParentsChildren) {
  // The engine is asked about objects of another store, so its answers have to come from the
  // object and its parent.
  TZuntemapEngineInterface engine;
  TElementoGPS* folder = datos.GetRaizBalizas();
  ASSERT_GE(folder->NumHijos(), 2);
  TElementoGPS* first = folder->Hijo(0);
  DString text;
  // Both start with the opposite of the expected values, so the checks fail if the call leaves
  // them unset.
  bool previous = true, next = false;
  EXPECT_TRUE(engine.ElementoGPS_Siguientes_Info(first, text, previous, next));
  EXPECT_FALSE(previous);
  EXPECT_TRUE(next);
  // Stepping does not wrap around: before the first and after the last child there is nullptr.
  EXPECT_EQ(engine.ElementoGPS_Siguiente_Elem(first, -1), nullptr);
  EXPECT_EQ(engine.ElementoGPS_Siguiente_Elem(first, 1), folder->Hijo(1));
  TElementoGPS* last = folder->Hijo(folder->NumHijos() - 1);
  EXPECT_EQ(engine.ElementoGPS_Siguiente_Elem(last, 1), nullptr);
  // The root has no parent and therefore no neighbours to step to.
  EXPECT_FALSE(engine.ElementoGPS_Siguientes_Info(datos.GetRaiz(), text, previous, next));
}

// A recorder whose state says recording or paused but that has no track (the
// state kept from an earlier run, or its track deleted meanwhile) records
// into a new track once told to record or to resume.
TEST_F(DataTree, TheRecorderNeverRecordsWithoutATrack) {
  ASSERT_NE(datos.GetCarpetaTracks(), nullptr);
  TConfigStore store;
  TConfig config(&store);
  struct Case {
    const char* what;
    int32_t state;
    bool trackDeleted;  // else the state is kept from an earlier run
    // A pointer to a member function lets each row name the action that is to start the recording
    // again.
    bool (TGrabadorTrack::*action)();
  };
  const Case cases[] = {
      {"recording, earlier run, record", TGrabadorTrack::kGrabando, false, &TGrabadorTrack::Graba},
      {"paused, earlier run, resume", TGrabadorTrack::kPausado, false, &TGrabadorTrack::Pausa},
      {"paused, earlier run, record", TGrabadorTrack::kPausado, false, &TGrabadorTrack::Graba},
      {"recording, track deleted, record", TGrabadorTrack::kGrabando, true, &TGrabadorTrack::Graba},
      {"paused, track deleted, resume", TGrabadorTrack::kPausado, true, &TGrabadorTrack::Pausa},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The settings are shared by all rows, so each one first resets the state that the row before
    // left in them.
    config.recordingState.SetValor(TGrabadorTrack::kParado);
    TGrabadorTrack recorder(datos, config);
    if (c.trackDeleted) {
      ASSERT_TRUE(recorder.Graba());
      if (c.state == TGrabadorTrack::kPausado) {
        ASSERT_TRUE(recorder.Pausa());
      }
      // The track is deleted behind the recorder's back; its pointer has to turn null, although
      // its state still says recording or paused.
      delete recorder.Track();
    } else {
      // The state is set after the recorder was made, so the recorder has to look at the setting
      // itself and cannot rely on a value read earlier.
      config.recordingState.SetValor(c.state);
    }
    ASSERT_EQ(recorder.Track(), nullptr);
    EXPECT_TRUE((recorder.*c.action)());
    EXPECT_EQ(recorder.Estado(), TGrabadorTrack::kGrabando);
    ASSERT_NE(recorder.Track(), nullptr);
    EXPECT_EQ(recorder.Track()->GetParent(), datos.GetCarpetaTracks());
    // A recorder that is recording into a track refuses to start again, which shows that the
    // action above really began a recording.
    EXPECT_FALSE(recorder.Graba()) << "now recording into a track";
    EXPECT_TRUE(recorder.Para());
  }
}

// Each run's recorder counts from the start again: the track it records
// must not take the name of one an earlier run saved, or saving it would
// replace that file.
// A stop before a second point leaves no track: it is taken out of the
// tree, so that nothing saves it.
TEST_F(DataTree, AStopBeforeASecondPointKeepsNoTrack) {
  TConfigStore store;
  TConfig config(&store);
  TGrabadorTrack recorder(datos, config);
  const int before = datos.GetCarpetaTracks()->NumHijos();
  ASSERT_TRUE(recorder.Graba());
  // The track joins the tree as soon as recording starts, before it has a point.
  EXPECT_EQ(datos.GetCarpetaTracks()->NumHijos(), before + 1);
  ASSERT_TRUE(recorder.Para());
  // The recorder gives up its pointer together with the track, which is gone from the folder as
  // the next check shows.
  EXPECT_EQ(recorder.Track(), nullptr);
  EXPECT_EQ(datos.GetCarpetaTracks()->NumHijos(), before);
  EXPECT_EQ(config.recordingState.GetValor(), TGrabadorTrack::kParado);
}

TEST_F(DataTree, ARecordingNeverReplacesTheSavedTrackOfAnEarlierRun) {
  TempFolder folder;
  TConfigStore store;
  TConfig config(&store);
  std::vector<std::string> names;
  // Store and recorder are new in each round, while the settings and the saving folder carry over,
  // as they would between two runs.
  for (int run = 0; run < 2; ++run) {
    TDatos_Zuntemap data;
    data.SetCarpetaGuardados(folder.Native("Saved").c_str());
    TGrabadorTrack recorder(data, config);
    ASSERT_TRUE(recorder.Graba());
    // A drive of two points: a shorter one is not kept.
    auto* track = dynamic_cast<TTrackRutaBase*>(recorder.Track());
    ASSERT_NE(track, nullptr);
    track->AnyadePunto(TPuntoCoord(1.001, 40.0, 100), 1780299000);
    track->AnyadePunto(TPuntoCoord(1.002, 40.0, 100), 1780299010);
    ASSERT_TRUE(recorder.Para());
    ASSERT_NE(recorder.Track(), nullptr);
    names.push_back(NameOf(recorder.Track()));
    // Marks the track as modified, so that the automatic save below takes it.
    recorder.Track()->SetModified(true);
    EXPECT_EQ(data.Guarda_Elementos_autoguardar(), 1);
  }
  EXPECT_NE(names[0], names[1]);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    // Each file holds the name it is stored under, so the second run did not write over the first
    // run's track.
    EXPECT_NE(folder.Read("Saved/" + name + ".gpx").find("<name>" + name + "</name>"), std::string::npos);
  }
}
