// The image viewer, the attachment viewer and the chat page in the running
// application on the headless display: each opened by the engine library's
// request, its main path, its cancel, and the pictures and conversations
// that are not what they should be.
#include <fstream>
#include <string>

#include "AppTesting.h"
#include "DatosZuntemap.h"
#include "DibIGformat.h"
#include "ElementosGPS.h"
#include "EngineRegistrations.h"
#include "EngineRequests.h"
#include "LoopbackHttpServer.h"
#include "VisorPocket.h"
#include "elements/PDAUIEngineElementImageZoomeableBox.h"
#include "elements/PDAUIEngineElementListBox.h"
#include "elements/PDAUIEngineElementRepeater.h"
#include "pages/dialogs/PageContextMenu.h"
#include "pages/dialogs/PageMessageBox.h"
#include "pages/viewers/PageAttachmentViewer.h"
#include "pages/viewers/PageChat.h"
#include "pages/viewers/PageImageViewer.h"
#include "pages/viewers/ViewerSupport.h"
#include "widgets/UserControlFriendChat.h"

namespace {

// Copies the characters into a std::string, so that the expectations compare contents and print
// both texts when they differ.
std::string Text(const DString& s) { return s.Get_str(); }

// Takes ints so that values above 127, such as 0x89, can be listed in braces without a narrowing
// error. Each value is appended as one char, so zeros stay in the result instead of ending it.
std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += static_cast<char>(v);
  return out;
}

// Most significant byte first, the order PNG uses for its numbers: 20000 is 0x4E20 and becomes 00
// 00 4E 20.
std::string Big32(uint32_t v) { return Bytes({int(v >> 24), int((v >> 16) & 255), int((v >> 8) & 255), int(v & 255)}); }

class ViewerPagesTest : public AppTest {
 protected:
  // The base class prepares first. A test that restarts the application calls this again by hand,
  // so the clock flag has to be set here and not once per test body.
  void SetUp() override {
    AppTest::SetUp();
    testClock = true;
  }

  // A picture of the user: a gradient, so that it is no flat colour.
  std::string Picture(const char* name, int width, int height) {
    TDibIGformat picture;
    // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that returns
    // void.
    EXPECT_TRUE(picture.Crea(width, height, 32));
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // The integer division keeps both ramps inside a byte: at width 3000 the last column gives
        // 2999 * 255 / 3000 = 254.
        picture.SetPixel(x, y, TColorIG(uint8_t(x * 255 / width), uint8_t(y * 255 / height), 160));
      }
    }
    const std::string path = data.Native(name);
    EXPECT_TRUE(picture.Guarda(DString(path.c_str())));
    return path;
  }

  // Binary mode keeps a 0x0A byte from being widened to two bytes on Windows. The stream is a
  // temporary that closes at the end of its statement, so the file is complete before its path is
  // handed out.
  std::string File(const char* name, const std::string& bytes) {
    const std::string path = data.Native(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  // A PNG that says it is 20,000 x 20,000 pixels and holds a few bytes.
  std::string HugePicture() {
    // Signature, then one IHDR chunk: its length 13 covers two 4-byte sizes and five bytes of
    // format, and its checksum field is filled with 0. The test that uses it expects the refusal
    // to name the size, so the reader has to judge the dimensions from the header and not fail
    // first on what follows.
    return File("huge.png", Bytes({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}) + Big32(13) + "IHDR" +
                                Big32(20000) + Big32(20000) + Bytes({8, 6, 0, 0, 0}) + Big32(0) +
                                std::string(64, '\x55'));
  }

  // A JPEG whose frame header promises a picture and whose data is noise.
  std::string DamagedJpeg() {
    // Start marker and a frame header of length 11: 8 bits per sample, 100 x 100 pixels, one
    // component. The lengths are consistent, so a reader gets past the headers before it meets
    // trouble.
    std::string bytes = Bytes({0xFF, 0xD8, 0xFF, 0xC0, 0, 11, 8, 0, 100, 0, 100, 1, 1, 0x11, 0});
    // A scan header for that one component, though no quantisation or Huffman tables were given
    // before it.
    bytes += Bytes({0xFF, 0xDA, 0, 8, 1, 1, 0, 0, 63, 0});
    // The mask keeps each byte below 0x80, so no 0xFF can turn up in the noise and be taken for a
    // marker. The sequence starts 0, 37, 74, 111, 20 and is the same on each run.
    for (int i = 0; i < 300; ++i) bytes += static_cast<char>((i * 37) & 0x7F);
    return File("broken.jpg", bytes);
  }

  // Fires the request as the engine would and then pumps; callers look for the page only after
  // that, through Top.
  void ShowImage(const std::string& file, const char* title, int kind = 1) {
    EngineCallbacks().fotoViews.Fire(file.c_str(), title, kind);
    Pump(100);
  }

  // Uses the fixture's single owner, so everything attached through here belongs to one group.
  // Tests that need a second owner fire the callback themselves.
  void Attach(const std::string& file, const char* text, int kind) {
    EngineCallbacks().equeueAttachment.Fire(owner, file.c_str(), text, kind);
    Pump(100);
  }

  void Escape() {
    // Code 27 is the Escape key. Press and release are both sent, so that no key stays down for
    // the next step.
    zw_display::KeyDown(app->mainWindow, 27);
    zw_display::KeyUp(app->mainWindow, 27);
    Pump(100);
  }

  template <typename Page>
  Page* Top() {
    // The cast gives null when the top page is of another type, so a check against null also
    // proves which page is on top. The pointer is good only while that page stays open.
    return dynamic_cast<Page*>(Engine().TopPage());
  }

  TPDAUIEngineElement* Element(TPDAUIEngineElementPage& page, const char* id) {
    // Callers dereference the result without a check, so an id that the page's layout lacks would
    // crash the test instead of failing it.
    return page.FindElementById(DString(id));
  }

  // Ana's conversation in the demo world.
  TFriendChat* AnasChat() {
    // Looks exactly two levels down: the root's children are taken as folders and their children
    // as candidates. Elements that are not a TFriend fall out through the cast. The result is null
    // when no friend has that name, and it belongs to the friend, not to the caller.
    TElementoGPS* root = app->engineInterface.Datos().GetRaiz();
    for (int i = 0; root != nullptr && i < root->NumHijos(); ++i) {
      TElementoGPS* folder = root->Hijo(i);
      for (int j = 0; j < folder->NumHijos(); ++j) {
        auto* person = dynamic_cast<TFriend*>(folder->Hijo(j));
        DString name;
        if (person != nullptr) person->GetName(name);
        if (person != nullptr && name.Strcmp("Ana") == 0) return person->GetChat();
      }
    }
    return nullptr;
  }

  // The context menu of the message shown at that index, pressed in the
  // middle of its bubble; null when none opened.
  TPageContextMenu* PressMessage(TPageChat& page, int index) {
    TPDAUIEngineElementRepeater* bubbles = page.Bubbles()->repeater;
    for (int i = 0; bubbles != nullptr && i < bubbles->ChildCount(); ++i) {
      // The bubble is found by its tag and not by its position among the children, so the index
      // means the message even if the repeater holds other children.
      if (bubbles->ChildAt(i)->numericTag != index) continue;
      TRectIG r;
      bubbles->ChildAt(i)->GetAbsoluteRect(r);
      // The command carries absolute coordinates, here the centre of the bubble, and goes straight
      // to the page's handler. The page has to work out from the point which message was meant.
      TPDAUIEngineCommand press(&page, DString("showContextMenu"), (r.left + r.right) / 2, (r.top + r.bottom) / 2);
      page.OnCommand(press);
      Pump(100);
      return Top<TPageContextMenu>();
    }
    return nullptr;
  }

  // Runs the menu's row of that label as the user's choice of it.
  void ChooseRow(TPageContextMenu& menu, const char* label) {
    // The assertions here only leave this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE
    // to stop the test as well.
    auto* list = dynamic_cast<TPDAUIEngineElementListBox*>(menu.FindElementById(DString("lstItems")));
    ASSERT_NE(list, nullptr);
    int row = -1;
    // Stops at the first row whose label matches, because the loop runs only while row is
    // negative; a row left at -1 means the menu has no such label.
    for (int i = 0; i < list->items.Count() && row < 0; ++i) row = list->items.At(i)->label.Strcmp(label) == 0 ? i : -1;
    ASSERT_GE(row, 0) << label;
    // The selection must be set before the command is sent: the command names only the list and
    // the event, so the row can only be learnt from the list.
    list->selectedIndex = row;
    TPDAUIEngineCommand choose(list, "menuItemClicked");
    menu.OnCommand(choose);
    Pump(100);
  }

  int ownerWord = 0;
  // Only a key: the address of an int dressed up as an element, unique while the fixture lives.
  // Nothing may call a method through it, because there is no TElementoGPS behind it.
  TElementoGPS* owner = reinterpret_cast<TElementoGPS*>(&ownerWord);
};

TEST_F(ViewerPagesTest, TheImageViewerFitsZoomsShowsTheOriginalAndCloses) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  const std::string photo = Picture("photo.png", 3000, 1500);
  // The second round also proves that nothing survives the first: it starts after a viewer left at
  // zoom 1.0 with the marker on, yet must find the fitted zoom again.
  for (const bool byButton : {true, false}) {
    SCOPED_TRACE(byButton ? "closed by its button" : "closed by Escape");
    ShowImage(photo, "");
    auto* viewer = Top<TPageImageViewer>();
    ASSERT_NE(viewer, nullptr);
    ASSERT_NE(viewer->Image(), nullptr);
    // Reduced to 2048 pixels on the longer side, fitted to the screen.
    EXPECT_EQ(viewer->Image()->Width(), 2048);
    // The proportions are kept: 1500 * 2048 / 3000 = 1024.
    EXPECT_EQ(viewer->Image()->AbsHeight(), 1024);
    EXPECT_EQ(Text(Element(*viewer, "lblTitle")->label), "photo.png");
    TPDAUIEngineElementImageZoomeableBox* zoomable = viewer->Zoomable();
    ASSERT_NE(zoomable, nullptr);
    // At 0.25 the reduced picture would be 512 pixels wide, so the fit has to make it narrower
    // than that.
    EXPECT_LT(zoomable->zoom, 0.25);
    EXPECT_EQ(Text(Element(*viewer, "lblZoom")->label), Text(viewers::ZoomText(zoomable->zoom)));
    const double fitted = zoomable->zoom;
    Tap(*Element(*viewer, "btnZoomIn"), 100);
    // One tap adds a fixed 0.05 and does not multiply the factor. The tolerance absorbs
    // floating-point rounding; the original size below is compared exactly because it is set, not
    // summed up.
    EXPECT_NEAR(zoomable->zoom, fitted + 0.05, 1e-9);
    Tap(*Element(*viewer, "btnOriginal"), 100);
    EXPECT_EQ(zoomable->zoom, 1.0);
    EXPECT_EQ(Text(Element(*viewer, "lblZoom")->label), "100 %");
    Tap(*Element(*viewer, "btnMarker"), 100);
    EXPECT_TRUE(zoomable->markMode);
    EXPECT_EQ(Element(*viewer, "btnMarker")->checked, 1);
    if (byButton) {
      Tap(*Element(*viewer, "btnCancel"), 100);
    } else {
      Escape();
    }
    EXPECT_EQ(Engine().TopPage(), app->MainPage());
  }
}

TEST_F(ViewerPagesTest, ZoomLabelsTruncateTheFactor) {
  const struct {
    double zoom;
    const char* text;
  } cases[] = {{1.0, "100 %"}, {1.05, "105 %"}, {0.999, "99 %"}, {0.1, "10 %"}};
  for (const auto& c : cases) EXPECT_EQ(Text(viewers::ZoomText(c.zoom)), c.text) << c.zoom;
}

TEST_F(ViewerPagesTest, PicturesThatCannotBeShownAreRefusedWithTheirReason) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  const struct {
    const char* name;
    std::string file;
    const char* reason;
  } cases[] = {
      {"20,000 x 20,000 pixels", HugePicture(), "too large (20000 x 20000 pixels)"},
      {"a damaged JPEG", DamagedJpeg(), "JPEG"},
      {"no picture at all", File("notes.png", "these are notes, no picture"), ""},
      {"a file that is gone", data.Native("gone.jpg"), "Cannot open"},
  };
  // Each round has to end on the main page, because the next one expects its own notice on top of
  // a fresh viewer.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EngineCallbacks().fotoViews.Fire(c.file.c_str(), "Holiday", 3);
    Pump(100);
    // The reason comes first, over the viewer.
    auto* notice = Top<TPageMessageBox>();
    ASSERT_NE(notice, nullptr);
    EXPECT_NE(Text(notice->text).find("The image cannot be shown: "), std::string::npos);
    EXPECT_NE(Text(notice->text).find(c.reason), std::string::npos) << Text(notice->text);
    // This Escape closes only the notice. The viewer underneath stays open with its title and
    // needs the second Escape below.
    Escape();
    auto* viewer = Top<TPageImageViewer>();
    ASSERT_NE(viewer, nullptr);
    // The viewer holds no picture of its own, while its box still has one to draw: the bitmap
    // compared below is the very object the page's resources hand out, not a copy.
    EXPECT_EQ(viewer->Image(), nullptr);
    EXPECT_EQ(Text(Element(*viewer, "lblTitle")->label), "Holiday");
    // The zoomable box shows the skin's error picture.
    ASSERT_NE(viewer->Zoomable(), nullptr);
    EXPECT_EQ(viewer->Zoomable()->imageBitmap, viewer->resources.GetBitmap("commonError"));
    Escape();
    EXPECT_EQ(Engine().TopPage(), app->MainPage());
  }
}

TEST_F(ViewerPagesTest, IconSizedPicturesGoToTheMapAndKindZeroClosesTheViewers) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  // The same 48 x 32 size is used with kind 2 here and kind 3 below, so the kind alone decides
  // between the map and the viewer.
  ShowImage(Picture("icon.png", 48, 32), "A flag", 2);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  EXPECT_EQ(app->MainPage()->fotoShown, 1);
  // Kind 3 always opens the viewer; kind 0 closes every viewer and the strip.
  ShowImage(Picture("icon2.png", 48, 32), "", 3);
  // Requested while the viewer from the line above may still be open, so that kind 0 has more than
  // a single request to clear. The strip's picture from the first step is also still counted then.
  ShowImage(Picture("big.png", 300, 200), "");
  EXPECT_NE(Top<TPageImageViewer>(), nullptr);
  ShowImage("", "", 0);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  EXPECT_EQ(app->MainPage()->fotoShown, 0);
}

TEST_F(ViewerPagesTest, TheAttachmentViewerStepsThroughItsQueueAndClosesWhenItEmpties) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  const std::string note = File("note.txt", "Meet at the gate.\nBring water.");
  const std::string photo = Picture("photo.png", 300, 200);
  Attach(note, "Note", TPageAttachmentViewer::kText);
  auto* viewer = Top<TPageAttachmentViewer>();
  ASSERT_NE(viewer, nullptr);
  // One attachment: no way forward or back.
  EXPECT_FALSE(Element(*viewer, "btnNext")->visible);
  EXPECT_FALSE(Element(*viewer, "btnPrevious")->visible);
  Attach(photo, "Photo", TPageAttachmentViewer::kImage);
  // Just enough text to have a file. The test looks at the box and the play button and never
  // starts the sound.
  Attach(File("beep.wav", "RIFF....WAVE"), "Beep", TPageAttachmentViewer::kSound);
  // Later attachments join the queue of the open viewer: the pointer taken after the first one is
  // still the page that counts three.
  ASSERT_EQ(viewer->Count(), 3);
  const struct {
    const char* step;  // the button tapped, "" for none
    const char* title;
    // The walk covers both wraps: next from 3/3 leads to 1/3, and previous from 1/3 leads to 3/3.
    // The first row taps nothing and checks that queueing two more did not move the viewer off the
    // first.
    const char* box;
  } steps[] = {{"", "1/3 Note", "boxText"},        {"btnNext", "2/3 Photo", "boxImage"},
               {"btnNext", "3/3 Beep", "boxAudio"}, {"btnNext", "1/3 Note", "boxText"},
               {"btnPrevious", "3/3 Beep", "boxAudio"}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.title);
    // The rows depend on each other, since each tap starts from where the row before left the
    // queue.
    if (*s.step != 0) Tap(*Element(*viewer, s.step), 100);
    EXPECT_EQ(Text(Element(*viewer, "lblTitle")->label), s.title);
    // Checks all four boxes each time, so a box left visible from the previous attachment fails as
    // surely as a missing one.
    for (const char* box : {"boxText", "boxImage", "boxAudio", "boxAttachment"})
      EXPECT_EQ(Element(*viewer, box)->visible, std::string(box) == s.box) << box;
  }
  EXPECT_TRUE(Element(*viewer, "btnPlay")->visible);
  // The steps ended on 3/3, so this tap wraps round to the note and the next one reaches the
  // photo.
  Tap(*Element(*viewer, "btnNext"), 100);
  // The phrase is from the note's second line, which shows that the reading does not stop at the
  // line break.
  EXPECT_NE(Text(Element(*viewer, "lblText")->label).find("Bring water."), std::string::npos);
  Tap(*Element(*viewer, "btnNext"), 100);
  ASSERT_NE(viewer->Image(), nullptr);
  ASSERT_NE(viewer->Image()->imageBitmap, nullptr);
  EXPECT_EQ(viewer->Image()->imageBitmap->Width(), 300);
  // Taking every attachment away (key 0) closes the page.
  EngineCallbacks().equeueAttachment.Fire(nullptr, "", "", TPageAttachmentViewer::kRemove);
  Pump(100);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  // Its cancel: Escape.
  Attach(note, "Note", TPageAttachmentViewer::kText);
  ASSERT_NE(Top<TPageAttachmentViewer>(), nullptr);
  Escape();
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
}

// The engine groups attachments by their owner's address: owners whose
// addresses share their low 32 bits are still told apart, and an owner
// whose low 32 bits are 0 is not "every owner".
TEST_F(ViewerPagesTest, AttachmentsOfOwnersWithSimilarAddressesStayApart) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  // With 32-bit pointers the casts below would drop the high half: twin would equal owner and
  // lowZero would be null.
  if (sizeof(void*) < 8) GTEST_SKIP() << "addresses are 32 bits wide";
  const std::string note = File("note.txt", "Meet at the gate.");
  const auto address = static_cast<uintptr_t>(reinterpret_cast<uintptr_t>(owner));
  const uint64_t high = uint64_t{1} << 32;
  // Flipping bit 32 gives a different address with the same low half as owner.
  auto* twin = reinterpret_cast<TElementoGPS*>(static_cast<uintptr_t>(address ^ high));
  // Three times 2^32 is 0x300000000, whose low 32 bits are 0. Like owner, both made-up pointers
  // serve only as keys and must not be dereferenced.
  auto* lowZero = reinterpret_cast<TElementoGPS*>(static_cast<uintptr_t>(high * 3));
  Attach(note, "Mine", TPageAttachmentViewer::kText);
  EngineCallbacks().equeueAttachment.Fire(twin, note.c_str(), "Twin", TPageAttachmentViewer::kText);
  EngineCallbacks().equeueAttachment.Fire(lowZero, note.c_str(), "Other", TPageAttachmentViewer::kText);
  Pump(100);
  auto* viewer = Top<TPageAttachmentViewer>();
  ASSERT_NE(viewer, nullptr);
  ASSERT_EQ(viewer->Count(), 3);
  // Were the key cut to 32 bits, this would be a removal with key 0 and would empty the queue;
  // only one of the three may go.
  EngineCallbacks().equeueAttachment.Fire(lowZero, "", "", TPageAttachmentViewer::kRemove);
  Pump(100);
  ASSERT_EQ(Top<TPageAttachmentViewer>(), viewer);
  EXPECT_EQ(viewer->Count(), 2);
  // A cut key would also take owner's attachment here, since the two low halves are equal. The
  // text checked at the end shows that the right one stayed.
  EngineCallbacks().equeueAttachment.Fire(twin, "", "", TPageAttachmentViewer::kRemove);
  Pump(100);
  ASSERT_EQ(Top<TPageAttachmentViewer>(), viewer);
  ASSERT_EQ(viewer->Count(), 1);
  EXPECT_EQ(Text(viewer->Current()->text), "Mine");
}

TEST_F(ViewerPagesTest, AnAttachedPictureThatCannotBeReadShowsTheErrorPicture) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  // Both files are written before the first round. Each round closes the viewer again, so the
  // second picture is not just queued behind the first.
  for (const std::string& file : {HugePicture(), DamagedJpeg()}) {
    SCOPED_TRACE(file);
    Attach(file, "Photo", TPageAttachmentViewer::kImage);
    auto* viewer = Top<TPageAttachmentViewer>();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->Image()->imageBitmap, viewer->resources.GetBitmap("commonError"));
    Escape();
    EXPECT_EQ(Engine().TopPage(), app->MainPage());
  }
}

TEST_F(ViewerPagesTest, AWebPictureShowsTheLoadingPictureUntilItArrives) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  TDibIGformat picture;
  ASSERT_TRUE(picture.Crea(120, 80, 32));
  std::string png;
  ASSERT_TRUE(picture.GuardaMemoria(png, "png"));
  // Atomic because the server's handler reads it while the test sets it. It is declared before the
  // server, as is the PNG, so both outlive the handler that refers to them.
  std::atomic<bool> release{false};
  LoopbackHttpServer server([&](int connection, const std::string&) {
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Sent only once the flag is set, so the checks on the loading picture cannot be overtaken by
    // a fast download.
    LoopbackHttpServer::SendAll(connection, LoopbackHttpServer::Head("200 OK", "image/png", png.size()) + png);
  });
  const std::string address = "http://127.0.0.1:" + std::to_string(server.Port()) + "/photo.png";
  Attach(address, "From the web", TPageAttachmentViewer::kImage);
  auto* viewer = Top<TPageAttachmentViewer>();
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(Element(*viewer, "imgLoading")->visible);
  EXPECT_FALSE(viewer->Image()->visible);
  release = true;
  // The arrival depends on the network code, so this polls for it, ending as soon as the picture
  // is visible and giving up after 200 rounds; the expectations below then report the failure.
  for (int i = 0; i < 200 && !viewer->Image()->visible; ++i) {
    PumpFor(std::chrono::milliseconds(10));
    Pump(20);
  }
  EXPECT_FALSE(Element(*viewer, "imgLoading")->visible);
  EXPECT_TRUE(viewer->Image()->visible);
  ASSERT_NE(viewer->Image()->imageBitmap, nullptr);
  // The width is that of the served picture, so it was decoded and not merely replaced by
  // something visible.
  EXPECT_EQ(viewer->Image()->imageBitmap->Width(), 120);
  Escape();
}

// A web picture that cannot be had ends the loading picture too: a server
// that answers "not found", one that sends no picture, and no server at all
// each end in the error picture.
TEST_F(ViewerPagesTest, AWebPictureThatCannotBeHadShowsTheErrorPicture) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  LoopbackHttpServer server([&](int connection, const std::string& target) {
    // Status and content type both promise a PNG here, so the failure can only be noticed when the
    // body is decoded. Other paths get a 404 and fail earlier.
    if (target == "/text.png") {
      const std::string body = "not a picture";
      const std::string head = LoopbackHttpServer::Head("200 OK", "image/png", body.size());
      LoopbackHttpServer::SendAll(connection, head + body);
    } else {
      LoopbackHttpServer::SendAll(connection, LoopbackHttpServer::Head("404 Not Found", "", 0));
    }
  });
  const std::string local = "http://127.0.0.1:" + std::to_string(server.Port());
  // The last address goes past the test's server to a port where nothing is expected to listen, so
  // that the connection itself fails.
  const std::string addresses[] = {local + "/missing.png", local + "/text.png", "http://127.0.0.1:9/x.png"};
  for (const std::string& address : addresses) {
    SCOPED_TRACE(address);
    Attach(address, "From the web", TPageAttachmentViewer::kImage);
    auto* viewer = Top<TPageAttachmentViewer>();
    ASSERT_NE(viewer, nullptr);
    // Waits for the image box to become visible, which happens on failure too, since the error
    // picture is shown in the same box.
    for (int i = 0; i < 200 && !viewer->Image()->visible; ++i) {
      PumpFor(std::chrono::milliseconds(10));
      Pump(20);
    }
    EXPECT_FALSE(Element(*viewer, "imgLoading")->visible);
    EXPECT_TRUE(viewer->Image()->visible);
    EXPECT_EQ(viewer->Image()->imageBitmap, viewer->resources.GetBitmap("commonError"));
    Escape();
    EXPECT_EQ(Engine().TopPage(), app->MainPage());
  }
}

TEST_F(ViewerPagesTest, TheChatPageSendsKeepsTheUnsentTextAndAnswersOnce) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  TFriendChat* chat = AnasChat();
  ASSERT_NE(chat, nullptr);
  // Doubles as the index of the next message: the existing ones occupy 0 to before - 1, so the
  // sent one is found at before.
  const int before = chat->getNumMessages();
  // Forgets earlier answers, so that the count of "EndLists" further down covers only this page's
  // closing.
  TEngineAnswers::Global().Reset();
  PideListas(chat, 0x40, 0, 0, "Ana");
  Pump(100);
  auto* page = Top<TPageChat>();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(app->chatPage, page);
  EXPECT_EQ(Text(Element(*page, "lblTitle")->label), "Ana");
  page->TextBox()->SetAttribute("value", "Hello");
  Tap(*Element(*page, "btnSend"), 100);
  EXPECT_EQ(app->engineInterface.MensajesEnviados(), 1);
  ASSERT_EQ(chat->getNumMessages(), before + 1);
  EXPECT_EQ(Text(chat->GetMsgAt(before)->text), "Hello");
  EXPECT_TRUE(chat->GetMsgAt(before)->mio);
  // The box is emptied by the sending; otherwise a second tap would repeat the message.
  EXPECT_TRUE(page->TextBox()->GetAttribute("value").IsEmpty());
  // An empty box still sends.
  Tap(*Element(*page, "btnSend"), 100);
  EXPECT_EQ(app->engineInterface.MensajesEnviados(), 2);
  // Closing keeps the unsent text; the engine hears once.
  page->TextBox()->SetAttribute("value", "see you");
  Escape();
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  EXPECT_EQ(app->chatPage, nullptr);
  EXPECT_EQ(TEngineAnswers::Global().Count("EndLists"), 1);
  DString unsent;
  // The text is read from the conversation, not from the page, which is already gone. That is how
  // a newly opened page can show it again.
  chat->GetEditTextNotSent(unsent);
  EXPECT_EQ(Text(unsent), "see you");
  PideListas(chat, 0x40, 0, 0, "Ana");
  Pump(100);
  // The old pointer refers to the closed page, so it has to be looked up again before use.
  page = Top<TPageChat>();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Text(page->TextBox()->GetAttribute("value")), "see you");
  // A second request replaces the page.
  PideListas(chat, 0x40, 0, 0, "Ana again");
  Pump(100);
  // Two pages are the main page and one chat page; a request that stacked a second chat would make
  // three.
  EXPECT_EQ(Engine().PageCount(), 2);
  ASSERT_NE(Top<TPageChat>(), nullptr);
  Tap(*Element(*Top<TPageChat>(), "btnCancel"), 100);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
}

TEST_F(ViewerPagesTest, AMessagesContextMenuOpensOnABubbleOnly) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  PideListas(AnasChat(), 0x40, 0, 0, "Ana");
  Pump(100);
  auto* page = Top<TPageChat>();
  ASSERT_NE(page, nullptr);
  TPDAUIEngineElementRepeater* bubbles = page->Bubbles()->repeater;
  ASSERT_NE(bubbles, nullptr);
  TRectIG first;
  bubbles->ChildAt(0)->GetAbsoluteRect(first);
  TRectIG list;
  bubbles->GetAbsoluteRect(list);
  // Below the last bubble: no menu.
  TPDAUIEngineCommand below(page, DString("showContextMenu"), (list.left + list.right) / 2, list.bottom - 2);
  page->OnCommand(below);
  Pump(100);
  EXPECT_EQ(Engine().TopPage(), page);
  // The x is the middle of a bubble, so only the height misses. This relies on the conversation
  // being short enough to leave room at the foot of the list.
  EXPECT_EQ(page->MessageAt((first.left + first.right) / 2, list.bottom - 2), -1);
  TPDAUIEngineCommand on(page, DString("showContextMenu"), (first.left + first.right) / 2,
                         (first.top + first.bottom) / 2);
  page->OnCommand(on);
  Pump(100);
  auto* menu = Top<TPageContextMenu>();
  ASSERT_NE(menu, nullptr);
  // Its end comes back as the event the chat page handles.
  EXPECT_STREQ(menu->returnEvent.name.Get_str(), "showContextMenuEnd");
  Escape();
  EXPECT_EQ(Engine().TopPage(), page);
  // Closing the menu does not clear the selection; it lasts until the chat page itself closes, as
  // the end of the test checks.
  EXPECT_NE(app->engineInterface.visor->GetObjetoSeleccionado(), nullptr) << "the pressed message";
  Escape();
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  // With the page gone, the map's own menus are about the map again.
  EXPECT_EQ(app->engineInterface.visor->GetObjetoSeleccionado(), nullptr);
}

// The message menu's command runs on the pressed message: its delete asks
// about that message and removes it, and no other.
TEST_F(ViewerPagesTest, TheMessageMenusCommandRunsOnThePressedMessage) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  TFriendChat* chat = AnasChat();
  ASSERT_NE(chat, nullptr);
  PideListas(chat, 0x40, 0, 0, "Ana");
  Pump(100);
  auto* page = Top<TPageChat>();
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(chat->getNumMessages(), 3);
  TFrMessage* pressed = chat->GetMsgAt(1);
  // A copy, because the message and its text are gone by the time the remaining messages are
  // compared with it.
  const std::string text = Text(pressed->text);
  const int bubbles = page->Bubbles()->repeater->ChildCount();
  // "No" has to come first: it must leave the message in place, so that the second round can press
  // the same index and delete it.
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    TPageContextMenu* menu = PressMessage(*page, 1);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(app->engineInterface.visor->GetObjetoSeleccionado(), pressed);
    ASSERT_NO_FATAL_FAILURE(ChooseRow(*menu, "Delete"));
    auto* question = Top<TPageMessageBox>();
    ASSERT_NE(question, nullptr);
    EXPECT_NE(std::string(question->text.Get_str()).find(text), std::string::npos);
    Tap(*(yes ? TTestPeer::BtnYes(*question) : TTestPeer::BtnNo(*question)), 100);
    EXPECT_EQ(Engine().TopPage(), page);
  }
  ASSERT_EQ(chat->getNumMessages(), 2);
  // Only the address is looked up. From here on the message is deleted and the pointer must not be
  // dereferenced.
  EXPECT_FALSE(ElementoGPS_EsValido(pressed));
  for (int i = 0; i < chat->getNumMessages(); ++i) EXPECT_NE(Text(chat->GetMsgAt(i)->text), text);
  EXPECT_EQ(page->Bubbles()->repeater->ChildCount(), bubbles - 1);
  // The conversation of the next start is the demo world's, less the
  // deleted message.
  TearDown();
  // A restart within one test. The framework's own TearDown at the end then pairs with this second
  // SetUp, and pointers from the first run, such as chat and page, are no longer valid.
  SetUp();
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  chat = AnasChat();
  ASSERT_NE(chat, nullptr);
  ASSERT_EQ(chat->getNumMessages(), 2);
  for (int i = 0; i < chat->getNumMessages(); ++i) EXPECT_NE(Text(chat->GetMsgAt(i)->text), text);
}

// A conversation deleted while its message's menu is open takes the
// command with it: nothing runs on the freed message.
TEST_F(ViewerPagesTest, AMessageMenusCommandForAGoneConversationRunsNothing) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  TFriendChat* chat = AnasChat();
  PideListas(chat, 0x40, 0, 0, "Ana");
  Pump(100);
  auto* page = Top<TPageChat>();
  ASSERT_NE(page, nullptr);
  TPageContextMenu* menu = PressMessage(*page, 0);
  ASSERT_NE(menu, nullptr);
  // Taken after the menu has opened and before the choice, so that a command recorded by the
  // choice would show as a higher count.
  const size_t commands = app->engineInterface.visor->RegistroComandas().size();
  // The page and the menu are both still open and the pressed message goes with its conversation,
  // so the command has to notice that its target no longer exists.
  delete chat;
  ASSERT_NO_FATAL_FAILURE(ChooseRow(*menu, "Delete"));
  EXPECT_EQ(Top<TPageMessageBox>(), nullptr);
  EXPECT_EQ(app->engineInterface.visor->RegistroComandas().size(), commands);
}

TEST_F(ViewerPagesTest, AConversationTheEngineDeletedClosesThePageWithoutTouchingIt) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  TFriendChat* chat = AnasChat();
  PideListas(chat, 0x40, 0, 0, "Ana");
  Pump(100);
  auto* page = Top<TPageChat>();
  ASSERT_NE(page, nullptr);
  // No announcement is made yet, so the page stays open for a while with a conversation that is
  // gone.
  delete chat;
  // Painting and sending before the engine's announcement leave it alone.
  Engine().Invalidate(1);
  Pump(100);
  // The button still works, but nothing may reach the engine: the count of sent messages must stay
  // at 0.
  Tap(*Element(*page, "btnSend"), 100);
  EXPECT_EQ(app->engineInterface.MensajesEnviados(), 0);
  // Only this announcement leads to the page closing; until then it just has to leave the deleted
  // conversation alone.
  app->BroadcastDataModified(nullptr, 0);
  Pump(100);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
}

// The viewers and the chat page as the user sees them.
class ViewerPictures : public PictureTest {
 protected:
  std::string Picture(const char* name, int width, int height) {
    TDibIGformat picture;
    EXPECT_TRUE(picture.Crea(width, height, 32));
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // Squares of 40 pixels: at (0, 0) the sum is 0 and green is 150, at (40, 0) it is 1 and
        // green is 110. Hard edges make a shift or a wrong scale show in the compared picture.
        const bool stripe = ((x / 40) + (y / 40)) % 2 == 0;
        // The channels stay within a byte: for 900 x 600, red runs from 60 to 239 and blue from
        // 200 down to 81.
        picture.SetPixel(x, y, TColorIG(uint8_t(60 + x * 180 / width), uint8_t(stripe ? 150 : 110),
                                        uint8_t(200 - y * 120 / height)));
      }
    }
    const std::string path = data.Native(name);
    EXPECT_TRUE(picture.Guarda(DString(path.c_str())));
    return path;
  }
  // Lets time pass after a request or a closing, so that the page is in its final state when its
  // picture is compared.
  void Settle() { Advance(300); }
  void CloseTop() {
    // Closes whatever page is on top, so it may only be called while a viewer is open; otherwise
    // it would close the main page.
    Engine().TopPage()->Close(0);
    Settle();
  }
};

TEST_F(ViewerPictures, TheViewersAndTheChat) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  const std::string photo = Picture("harbour.png", 900, 600);
  EngineCallbacks().fotoViews.Fire(photo.c_str(), "The harbour", 1);
  Settle();
  ASSERT_NE(dynamic_cast<TPageImageViewer*>(Engine().TopPage()), nullptr);
  ExpectPicture("image-viewer");
  CloseTop();
  int ownerWord = 0;
  auto* owner = reinterpret_cast<TElementoGPS*>(&ownerWord);
  EngineCallbacks().equeueAttachment.Fire(owner, photo.c_str(), "Harbour", TPageAttachmentViewer::kImage);
  const std::string note = data.Native("note.txt");
  std::ofstream(note) << "Meet at the harbour gate at ten.\nBring water and a hat.";
  // Queued second, so the compared picture shows the image with a further attachment waiting
  // behind it.
  EngineCallbacks().equeueAttachment.Fire(owner, note.c_str(), "Note", TPageAttachmentViewer::kText);
  Settle();
  ASSERT_NE(dynamic_cast<TPageAttachmentViewer*>(Engine().TopPage()), nullptr);
  ExpectPicture("attachment-viewer");
  CloseTop();
  TElementoGPS* root = app->engineInterface.Datos().GetRaiz();
  TFriendChat* chat = nullptr;
  for (int i = 0; root != nullptr && i < root->NumHijos() && chat == nullptr; ++i) {
    for (int j = 0; j < root->Hijo(i)->NumHijos() && chat == nullptr; ++j) {
      // Takes the first friend that has a conversation, whatever the name; the title "Ana" in the
      // picture comes from the request below.
      if (auto* person = dynamic_cast<TFriend*>(root->Hijo(i)->Hijo(j))) chat = person->GetChat();
    }
  }
  ASSERT_NE(chat, nullptr);
  PideListas(chat, 0x40, 0, 0, "Ana");
  Settle();
  auto* page = dynamic_cast<TPageChat*>(Engine().TopPage());
  ASSERT_NE(page, nullptr);
  // Puts text in the box without sending it, so the picture covers the input line as well as the
  // bubbles.
  page->TextBox()->SetAttribute("value", "Coming!");
  ExpectPicture("chat");
}

}  // namespace

