// The show-in-map, friends, chat and banner controls in the running
// application: the factory builds them by name, a page of the test lays
// them out full screen, and their frames on the test clock are compared
// with the pictures under tests/app/references/. The banners come from a
// list in a folder or from a server on the loopback interface.
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <utility>

#include "AppTesting.h"
#include "ComandasZuntemap.h"
#include "ConfigEngine.h"
#include "DatosZuntemap.h"
#include "ElementosGPS.h"
#include "InAppAds.h"
#include "LoopbackHttpServer.h"
#include "VisorPocket.h"
#include "elements/PDAUIEngineElementImageList.h"
#include "elements/PDAUIEngineElementRepeater.h"
#include "elements/PDAUIEngineElementSliderBox.h"
#include "widgets/UserControlFriendChat.h"
#include "widgets/UserControlFriends.h"
#include "widgets/UserControlShowInMap.h"
#include "widgets/UserControlWayfenAds.h"

namespace {

// A page built in code: the widgets the test adds, one below the other,
// each as wide as the screen.
class SocialPage : public TPDAUIEngineElementPage {
 public:
  SocialPage(TPDAUIEngine* owner, std::function<void(SocialPage&)> build)
      : TPDAUIEngineElementPage(owner, DString("pageSocialTest")), m_build(std::move(build)) {}
  void OnLoad(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* pageIn, TPDAUIEngineElement* parentIn,
              TPDAUIEngineXml* node, TFicheroITV* stream) override {
    TPDAUIEngineElementPage::OnLoad(engineIn, pageIn, parentIn, node, stream);
    style.backgrounds[kStateNormal].kind = TPDAUIEngineBackground::kColor;
    style.backgrounds[kStateNormal].color = TColorIG(0x2C2620u);
    layoutKind = kVertical;
    if (m_build) m_build(*this);
    // As a page loaded from the skin does.
    TranslateTexts();
  }
  template <class T>
  T* Place(T* element, int flexShare = 1) {
    element->align = kStretch;
    element->flex = flexShare;
    AddChild(element);
    return element;
  }

 private:
  std::function<void(SocialPage&)> m_build;
};

class SocialPictures : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(StartToMainPage());
    visor = app->engineInterface.visor;
    ASSERT_NE(visor, nullptr);
  }

  SocialPage& OpenSocial(std::function<void(SocialPage&)> build) {
    auto ownedPage = std::make_unique<SocialPage>(&Engine(), std::move(build));
    SocialPage* page = ownedPage.get();
    Engine().OpenPage(std::move(ownedPage));
    Advance(100);
    return *page;
  }
  TPDAUIEngineElement* Make(const char* name) { return Engine().CreateElementByTag(DString(name)); }
  void Repaint() {
    Engine().Invalidate(1);
    zw_display::RunPending();
  }
  void TapAt(int x, int y) {
    zw_display::PointerDown(app->mainWindow, x, y);
    PassTime(50);
    zw_display::PointerUp(app->mainWindow, x, y);
    PassTime(300);
  }
  int CommandRuns(int id) const {
    int n = 0;
    for (const auto& run : visor->RegistroComandas()) n += run.id == id ? 1 : 0;
    return n;
  }
  // Moves the test clock on in small steps until done says so or real
  // seconds passed (downloads run on real threads): at most
  // kMaxWaitMs of the test clock go by.
  static constexpr uint32_t kMaxWaitMs = 40000;
  static bool WaitUntil(const std::function<bool()>& done, int seconds = 20) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (uint32_t waited = 0; !done(); waited += kStepMs) {
      if (std::chrono::steady_clock::now() > end || waited >= kMaxWaitMs) return false;
      Advance(kStepMs);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
  // Moves the test clock on until done says so, at most maxMs.
  static bool AdvanceUntil(const std::function<bool()>& done, uint32_t maxMs) {
    for (uint32_t spent = 0; !done(); spent += kStepMs) {
      if (spent >= maxMs) return false;
      Advance(kStepMs);
    }
    return true;
  }

  TVisor_ZuntemapPocket* visor = nullptr;
};

template <class T>
bool IsA(TPDAUIEngineElement* element) {
  return dynamic_cast<T*>(element) != nullptr;
}

}  // namespace

// --- The factory -----------------------------------------------------------------

TEST_F(SocialPictures, TheFactoryBuildsTheSocialAndMapControlsByTheirExactNames) {
  struct Case {
    const char* name;
    bool (*isRight)(TPDAUIEngineElement*);
  };
  const Case cases[] = {
      {"usercontrol/usercontrolFriends", &IsA<TUserControlFriends>},
      {"usercontrol/usercontrolFriendChat", &IsA<TUserControlFriendChat>},
      {"usercontrol/usercontrolShowInMap", &IsA<TUserControlShowInMap>},
      {"usercontrol/usercontrolWayfenAds", &IsA<TUserControlWayfenAds>},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<TPDAUIEngineElement> element(Make(c.name));
    EXPECT_TRUE(c.isRight(element.get()));
  }
  for (const char* name : {"usercontrol/usercontrolfriends", "usercontrol/UserControlShowInMap",
                           "usercontrol/usercontrolWayfenAds ", "usercontrolWayfenAds"}) {
    SCOPED_TRACE(name);
    std::unique_ptr<TPDAUIEngineElement> element(Make(name));
    EXPECT_EQ(element, nullptr);
  }
}

// --- Show in map -----------------------------------------------------------------

TEST_F(SocialPictures, ShowInMapCentresOnItsObjectAndZooms) {
  TBaliza mill("Old mill", TPuntoCoord(1.0040, 40.0030));
  TUserControlShowInMap* control = nullptr;
  OpenSocial([&](SocialPage& page) { control = page.Place(new TUserControlShowInMap(app.get(), &mill)); });
  ASSERT_NE(control->map, nullptr);
  ASSERT_NE(control->btnZoomIn, nullptr);
  Repaint();
  EXPECT_TRUE(visor->GetModoVisualizacion(20));
  EXPECT_TRUE(visor->isObjectCentered(&mill));
  EXPECT_EQ(control->centrePending, 0);
  ExpectPicture("show-in-map");

  // The zoom buttons run the map's zoom; the wheel zooms the map too.
  const double scale = visor->GetEscala();
  Tap(*control->btnZoomIn);
  EXPECT_DOUBLE_EQ(visor->GetEscala(), scale / 2);
  Tap(*control->btnZoomOut);
  Tap(*control->btnZoomOut);
  EXPECT_DOUBLE_EQ(visor->GetEscala(), scale * 2);

  // Moved away, "refresh" brings the object back at the next paint, once.
  visor->SetCentro(1.02, 40.02);
  TPDAUIEngineCommand refresh(nullptr, "refresh");
  control->OnCommand(refresh);
  Repaint();
  EXPECT_TRUE(visor->isObjectCentered(&mill));
  const int centred = CommandRuns(kCmdShowOnMap);
  Repaint();
  EXPECT_EQ(CommandRuns(kCmdShowOnMap), centred);
}

// The centring button shows while the place is in the map's centre; the
// user's centring moves the map back with an animation, once.
TEST_F(SocialPictures, ShowInMapsCentringButtonCentresThePlaceAgainWithAnAnimation) {
  TBaliza mill("Old mill", TPuntoCoord(1.0040, 40.0030));
  TUserControlShowInMap* control = nullptr;
  OpenSocial([&](SocialPage& page) { control = page.Place(new TUserControlShowInMap(app.get(), &mill)); });
  ASSERT_NE(control->btnAutoCenter, nullptr);
  Repaint();
  Repaint();
  EXPECT_TRUE(control->btnAutoCenter->visible);
  visor->SetCentro(1.02, 40.02);
  Repaint();
  EXPECT_FALSE(control->btnAutoCenter->visible) << "moved away";
  const int runs = CommandRuns(kCmdShowOnMap);
  TPDAUIEngineCommand centre(nullptr, "changeAutoCenter");
  control->OnCommand(centre);
  Repaint();
  ASSERT_EQ(CommandRuns(kCmdShowOnMap), runs + 1);
  EXPECT_EQ(visor->RegistroComandas().back().argumento, "forceAnimation");
  EXPECT_TRUE(visor->isObjectCentered(&mill));
  Repaint();
  EXPECT_EQ(CommandRuns(kCmdShowOnMap), runs + 1);
  // Hidden with the zoom buttons.
  app->engineInterface.Config().hideZoomButtons.SetValor(true);
  Repaint();
  EXPECT_FALSE(control->btnAutoCenter->visible);
}

TEST_F(SocialPictures, ShowInMapCancelLeavesTheFollowModeFirstThenTheMap) {
  TBaliza mill("Old mill", TPuntoCoord(1.0040, 40.0030));
  app->engineInterface.Config().showInMapCancel.SetValor(1);
  TUserControlShowInMap* control = nullptr;
  OpenSocial([&](SocialPage& page) { control = page.Place(new TUserControlShowInMap(app.get(), &mill)); });
  // Enter (cursor mode off) turns the cursor mode on.
  bool handled = false, noCharacters = false;
  control->OnKeyDown(13, handled, noCharacters);
  EXPECT_TRUE(handled);
  EXPECT_TRUE(control->IsCommand130Checked());
  // The first cancel only runs 130 again, which leaves the mode.
  const int runs = CommandRuns(kCmdMapMode);
  TPDAUIEngineCommand cancel(nullptr, "cancel");
  control->OnCommand(cancel);
  EXPECT_EQ(CommandRuns(kCmdMapMode), runs + 1);
  EXPECT_FALSE(control->IsCommand130Checked());
  EXPECT_TRUE(visor->GetModoVisualizacion(20));
  // The second leaves the map and, as configured, ends the interaction.
  TPDAUIEngineCommand again(nullptr, "cancel");
  control->OnCommand(again);
  EXPECT_EQ(CommandRuns(kCmdMapMode), runs + 1);
  EXPECT_FALSE(visor->GetModoVisualizacion(20));
  TEngineAnswer answer;
  ASSERT_TRUE(TEngineAnswers::Global().Last("EndProperties", answer));
  EXPECT_EQ(answer.result, 0);
  EXPECT_EQ(TEngineAnswers::Global().Count("EndProperties"), 1);
  // Unknown events are left unhandled.
  TPDAUIEngineCommand other(nullptr, "noSuchEvent");
  control->OnCommand(other);
  EXPECT_EQ(other.handled, 0);
  // Once ended, neither another cancel nor the way back to the map answers again.
  for (const char* name : {"cancel", "gotoMap"}) {
    TPDAUIEngineCommand late(nullptr, name);
    control->OnCommand(late);
    EXPECT_EQ(TEngineAnswers::Global().Count("EndProperties"), 1) << name;
  }
}

// --- Friends and chat ------------------------------------------------------------

TEST_F(SocialPictures, FriendsAndAChatWithBubblesAndAnAttachmentTap) {
  TFriend ana("Ana", TPuntoCoord(1.001, 40.001));
  TFriendChat* chat = ana.GetChat();
  ASSERT_NE(chat, nullptr);
  chat->AnyadeMensaje("Hi! Are you on the way?", false, 1718442000, 2);
  chat->AnyadeMensaje("Yes, ten minutes to the old mill.", true, 1718442060, 2);
  chat->AnyadeMensaje("Here is the map of the path", false, 1718442120);
  chat->GetMsgAt(2)->adjuntos[0] = "path.gpx";
  chat->AnyadeMensaje("Thanks, see you there", true, 1718442180, 1);

  TUserControlFriends* friends = nullptr;
  TUserControlFriendChat* control = nullptr;
  OpenSocial([&](SocialPage& page) {
    friends = page.Place(static_cast<TUserControlFriends*>(Make("usercontrol/usercontrolFriends")), 0);
    control = page.Place(static_cast<TUserControlFriendChat*>(Make("usercontrol/usercontrolFriendChat")));
  });
  ASSERT_NE(friends->friendsImage, nullptr);
  ASSERT_NE(control->repeater, nullptr);
  TTablaCampos::Global().FijaNumero(kCampoFriendsActivos, 2);
  TTablaCampos::Global().FijaNumero(kCampoFriendsNuevos, 5);
  control->SetChat(chat);
  EXPECT_EQ(control->repeater->ChildCount(), 5);  // and the hidden template
  Engine().TopPage()->Relayout();
  Advance(100);
  ExpectPicture("friends-and-chat");
  EXPECT_EQ(friends->friendsImage->selectedIndex, 2);
  // More friends than the strip has pictures show its last one, not nothing.
  TTablaCampos::Global().FijaNumero(kCampoFriendsActivos, 12);
  Repaint();
  EXPECT_EQ(friends->friendsImage->selectedIndex, 3);
  TTablaCampos::Global().FijaNumero(kCampoFriendsActivos, 2);

  // A tap on the attachment of the third bubble asks for its download; a
  // tap on the bubble's text does not.
  const TRectIG area = chat->GetMsgAt(2)->rectAdjunto[0];
  ASSERT_GT(area.left, 0);
  TapAt((area.left + area.right) / 2, (area.top + area.bottom) / 2);
  ASSERT_EQ(visor->AdjuntosPedidos().size(), 1u);
  EXPECT_EQ(visor->AdjuntosPedidos()[0], "path.gpx");
  TRectIG bubble;
  control->repeater->ChildAt(1)->GetAbsoluteRect(bubble);
  TapAt((bubble.left + bubble.right) / 2, (bubble.top + bubble.bottom) / 2);
  EXPECT_EQ(visor->AdjuntosPedidos().size(), 1u);
  control->ClickMessage(4, area.left + 1, area.top + 1);
  control->ClickMessage(-1, area.left + 1, area.top + 1);
  EXPECT_EQ(visor->AdjuntosPedidos().size(), 1u);

  // A tap on the friends button opens the friends (command 3203). The
  // demo world's friends go first: the engine would answer with a page of
  // their conversation over this one.
  TElementoGPS* demoFriends = app->engineInterface.Datos().GetCarpetaAmigos();
  ASSERT_NE(demoFriends, nullptr);
  while (demoFriends->NumHijos() > 0) delete demoFriends->Hijo(0);
  const int friendsRuns = CommandRuns(kCmdFriends);
  Tap(*friends);
  EXPECT_EQ(CommandRuns(kCmdFriends), friendsRuns + 1);
  EXPECT_EQ(app->chatPage, nullptr);

  // An empty chat empties the repeater; without friends nothing shows.
  TFriendChat empty;
  control->SetChat(&empty);
  EXPECT_EQ(control->repeater->ChildCount(), 1);
  TTablaCampos::Global().FijaNumero(kCampoFriendsActivos, 0);
  Repaint();
  EXPECT_FALSE(friends->friendsImage->visible);
  Tap(*friends);
  EXPECT_EQ(CommandRuns(kCmdFriends), friendsRuns + 1);
  TTablaCampos::Global().SueltaTodos();
}

TEST_F(SocialPictures, HostileChatTextsAndADeletedChatAreShownSafely) {
  auto* chat = new TFriendChat();
  chat->AnyadeMensaje(std::string(200000, 'W').c_str(), false, 1718442000);
  chat->AnyadeMensaje("\xC3\x28 \xFF\xFE broken \xE2\x82 bytes \xF0\x9F", true, 1718442060);
  chat->AnyadeMensaje("<b>bold</b> &amp; <script>alert(1)</script> {H1304} %s%n", false, 1718442120);
  std::string words;
  for (int i = 0; i < 2000; ++i) words += "word ";
  chat->AnyadeMensaje(words.c_str(), true, 1718442180);
  TUserControlFriendChat* control = nullptr;
  OpenSocial([&](SocialPage& page) {
    control = page.Place(static_cast<TUserControlFriendChat*>(Make("usercontrol/usercontrolFriendChat")));
  });
  control->SetChat(chat);
  Engine().TopPage()->Relayout();
  Repaint();
  ASSERT_EQ(control->repeater->ChildCount(), 5);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const int h = control->repeater->ChildAt(i)->GetPreferredHeight(460);
    EXPECT_GT(h, 0);
    EXPECT_LT(h, 1 << 24);
  }
  // The markup is text, not markup: the bubble shows it as it stands.
  EXPECT_EQ(control->repeater->ChildAt(2)->label.Strcmp(chat->GetMsgAt(2)->text.Get_str()), 0);
  // The engine deletes the conversation: the bubbles stay blank, taps do nothing.
  delete chat;
  Repaint();
  control->ClickMessage(0, 10, 10);
  control->SetChat(nullptr);
  EXPECT_EQ(control->repeater->ChildCount(), 1);
}

// --- Banners ---------------------------------------------------------------------

namespace {

const std::string kSkin = std::string(ZW_SKINS) + "/default/";

class BannerPictures : public SocialPictures {
 protected:
  void TearDown() override {
    if (app != nullptr && visor != nullptr && visor->GetInAppAdsController() != nullptr)
      visor->GetInAppAdsController()->CancelDownload();
    SocialPictures::TearDown();
  }
  void ServeFrom(const std::string& address) { app->engineInterface.Config().adsServer.SetValor(address.c_str()); }
  TUserControlWayfenAds* OpenAds() {
    TUserControlWayfenAds* ads = nullptr;
    OpenSocial([&](SocialPage& page) {
      page.Place(new TPDAUIEngineElementBox(), 1);
      ads = page.Place(static_cast<TUserControlWayfenAds*>(Make("usercontrol/usercontrolWayfenAds")), 0);
    });
    return ads;
  }
  bool ImagesArrived(TUserControlWayfenAds& ads) {
    if (ads.slider == nullptr || ads.slider->ChildCount() == 0 || ads.showingDefault != 0) return false;
    for (int i = 0; i < ads.slider->ChildCount(); ++i) {
      if (ads.slider->ChildAt(i)->imageBitmap == nullptr) return false;
    }
    return true;
  }
  TempFolder served;
};

}  // namespace

TEST_F(BannerPictures, BannersFromAFolderRotateAndATapRunsTheirLink) {
  const std::string list = served.native() + "/banners.txt";
  // The first banner stays longer than the wait for the images may take.
  std::ofstream(list) << "# two banners\n"
                      << kSkin << "userControlFriends.png\t60\thttp://example.org/first\tfirst\n"
                      << "\n"
                      << kSkin << "defaultBanner.png\t5\thttp://example.org/second\tsecond\n";
  ServeFrom(list);
  TUserControlWayfenAds* ads = OpenAds();
  ASSERT_NE(ads->slider, nullptr);
  ASSERT_NE(ads->controller, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return ImagesArrived(*ads); }));
  EXPECT_EQ(ads->banners.Count(), 2);
  EXPECT_EQ(ads->current, 0);
  EXPECT_EQ(ads->currentLink.Strcmp("http://example.org/first"), 0);
  EXPECT_EQ(ads->slider->cardIndex, 0);
  ExpectPicture("banner-first");

  // The next banner slides in, stays its own five seconds, then the first
  // comes round again.
  ASSERT_TRUE(AdvanceUntil([&] { return ads->current == 1; }, 60000));
  EXPECT_EQ(ads->slider->cardIndex, 1);
  EXPECT_EQ(ads->currentLink.Strcmp("http://example.org/second"), 0);
  Advance(4900);
  EXPECT_EQ(ads->current, 1);
  Advance(200);
  EXPECT_EQ(ads->current, 0);
  EXPECT_EQ(ads->slider->cardIndex, 0);
  EXPECT_EQ(ads->currentLink.Strcmp("http://example.org/first"), 0);

  // A tap runs the shown banner's link.
  Tap(*ads);
  ASSERT_GE(CommandRuns(kCmdOpenWebAddress), 1);
  EXPECT_EQ(visor->RegistroComandas().back().argumento, "http://example.org/first");

  // An hour of the engine clock on, the list is fetched again and shown anew.
  const int downloads = ads->controller->Descargas();
  const uint32_t setStart = ads->setStart;
  zw_clock::Advance(TUserControlWayfenAds::kRefreshPeriodMs);
  ASSERT_TRUE(WaitUntil([&] { return ads->setStart != setStart; }));
  EXPECT_EQ(ads->controller->Descargas(), downloads + 1);
  EXPECT_EQ(ads->current, 0);
  EXPECT_EQ(ads->banners.Count(), 2);
  ASSERT_TRUE(WaitUntil([&] { return ImagesArrived(*ads); }));
}

TEST_F(BannerPictures, ABannerServerOnTheNetworkServesListAndImages) {
  std::ifstream file(kSkin + "defaultBanner.png", std::ios::binary);
  const std::string png((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(png.empty());
  LoopbackHttpServer server([&](int connection, const std::string& target) {
    if (target == "/ads/list") {
      const std::string body = "banner.png\t4\tzw://offer\toffer\n";
      LoopbackHttpServer::SendAll(connection, LoopbackHttpServer::Head("200 OK", "text/plain", body.size()) + body);
    } else {
      LoopbackHttpServer::SendAll(connection, LoopbackHttpServer::Head("200 OK", "image/png", png.size()) + png);
    }
  });
  ServeFrom("http://127.0.0.1:" + std::to_string(server.Port()) + "/ads/list");
  TUserControlWayfenAds* ads = OpenAds();
  ASSERT_TRUE(WaitUntil([&] { return ImagesArrived(*ads); }));
  ASSERT_EQ(ads->banners.Count(), 1);
  EXPECT_EQ(ads->banners.At(0)->imagen.strstr("/ads/banner.png"), ads->banners.At(0)->imagen.Length() - 15);
  EXPECT_EQ(ads->currentLink.Strcmp("zw://offer"), 0);
}

TEST_F(BannerPictures, AGarbageOrSilentOrSlowServerLeavesTheDefaultBanner) {
  enum Kind { kGarbage, kNothing, kSlow };
  for (Kind kind : {kGarbage, kNothing, kSlow}) {
    SCOPED_TRACE(kind);
    std::atomic<int> asked{0};
    // The handler reaches its server through this pointer, not through the
    // owner the test resets while a hanging answer still waits.
    std::atomic<LoopbackHttpServer*> self{nullptr};
    std::unique_ptr<LoopbackHttpServer> server;
    server = std::make_unique<LoopbackHttpServer>([&](int connection, const std::string&) {
      ++asked;
      if (kind == kGarbage) {
        const std::string body("\x89\x01\x00\xFFnot a list\t\t\x07", 17);
        LoopbackHttpServer::SendAll(connection, LoopbackHttpServer::Head("200 OK", "text/plain", body.size()) + body);
      } else if (kind == kSlow) {
        self.load()->WaitForPeerOrStop(connection);
      }
    });
    self = server.get();
    ServeFrom("http://127.0.0.1:" + std::to_string(server->Port()) + "/ads");
    TUserControlWayfenAds* ads = OpenAds();
    ASSERT_TRUE(WaitUntil([&] { return asked.load() > 0; }));
    // A failed list puts the default banner up again in a copy of the
    // template; a hanging one leaves the first default banner.
    auto fromTemplate = [&] {
      return ads->slider->ChildCount() == 1 && ads->slider->ChildAt(0)->id.Strcmp("imgbTemplate") == 0;
    };
    if (kind != kSlow) {
      ASSERT_TRUE(WaitUntil(fromTemplate));
    } else {
      EXPECT_FALSE(fromTemplate());
    }
    // The UI thread goes on: ticks, paints and a tap, while the default shows.
    const uint32_t tick = TTestPeer::LastTick(Engine());
    Advance(500);
    EXPECT_NE(TTestPeer::LastTick(Engine()), tick);
    EXPECT_EQ(ads->showingDefault, 1);
    ASSERT_EQ(ads->slider->ChildCount(), 1);
    EXPECT_NE(ads->slider->ChildAt(0)->imageBitmap, nullptr);
    const int links = CommandRuns(kCmdOpenWebAddress);
    Tap(*ads);
    EXPECT_EQ(CommandRuns(kCmdOpenWebAddress), links);
    if (kind == kGarbage) ExpectPicture("banner-default");
    // Closing the page cancels the download at once, even a hanging one.
    const auto start = std::chrono::steady_clock::now();
    Engine().TopPage()->Close(0);
    Advance(100);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    server.reset();
  }
}

TEST(BannerList, ReadsTheLinesItCanAndRefusesTheRest) {
  struct Case {
    std::string text;
    int banners;
  };
  const Case cases[] = {
      {"a.png\t5\tlink\tkey\n", 1},
      {"a.png\n# note\n\r\n  \n/abs/b.png\t99999\n", 2},
      {"", 0},
      {"\t5\tlink\n", 0},
      {std::string("a.png\0\n", 7), 0},
      {"a.png\x01\tlink\n", 0},
      {std::string(5000, 'x') + "\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    VectorS<AdsData> out;
    const bool ok = InAppAdsController::LeeLista(c.text.data(), c.text.size(), DString("http://host/ads/list"), out);
    EXPECT_EQ(ok, c.banners > 0);
    EXPECT_EQ(out.Count(), c.banners);
  }
  VectorS<AdsData> out;
  const std::string text = "a.png\tnope\n/x/b.png\t0\tzw://b\n" + std::string(100, '\n');
  ASSERT_TRUE(InAppAdsController::LeeLista(text.data(), text.size(), DString("http://host/ads/list"), out));
  EXPECT_EQ(out.At(0)->imagen.Strcmp("http://host/ads/a.png"), 0);
  EXPECT_EQ(out.At(0)->segundos, InAppAdsController::kSegundosDefecto);
  EXPECT_EQ(out.At(1)->imagen.Strcmp("/x/b.png"), 0);
  EXPECT_EQ(out.At(1)->segundos, 1);
  // Relative images of a list at a host's root, or in a local folder.
  const std::pair<const char*, const char*> bases[] = {{"http://host", "http://host/a.png"},
                                                       {"https://host/", "https://host/a.png"},
                                                       {"file:///ads/list", "file:///ads/a.png"},
                                                       {"/ads/list", "/ads/a.png"},
                                                       {"list", "a.png"}};
  for (const auto& base : bases) {
    SCOPED_TRACE(base.first);
    ASSERT_TRUE(InAppAdsController::LeeLista("a.png\n", 6, DString(base.first), out));
    EXPECT_STREQ(out.At(0)->imagen.Get_str(), base.second);
  }
  std::string many;
  for (int i = 0; i < 100; ++i) many += "p" + std::to_string(i) + ".png\n";
  ASSERT_TRUE(InAppAdsController::LeeLista(many.data(), many.size(), DString("list"), out));
  EXPECT_EQ(out.Count(), InAppAdsController::kMaxBanners);
}
