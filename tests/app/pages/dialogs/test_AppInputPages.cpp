// The input pages through the running application: the engine library asks
// for a text, a time, one option, the hemisphere and the coordinates are
// edited, a combo's choices shown on their own page, and unsaved data saved
// under its name; the user types on the on-screen keyboard and with keys,
// confirms and cancels, and each answer is checked where it arrives.
#include <fstream>
#include <thread>

#include "AppTesting.h"
#include "ComandasZuntemap.h"
#include "Config.h"
#include "DatosZuntemap.h"
#include "ElementoGPS.h"
#include "EngineRequests.h"
#include "VisorPocket.h"
#include "elements/PDAUIEngineElementBox.h"
#include "elements/PDAUIEngineElementComboBox.h"
#include "elements/PDAUIEngineElementLabel.h"
#include "elements/PDAUIEngineElementListBox.h"
#include "elements/PDAUIEngineElementTextBox.h"
#include "pages/dialogs/KeyboardKeys.h"
#include "pages/dialogs/PageCoordinatesInputBox.h"
#include "pages/dialogs/PageInputBox.h"
#include "pages/dialogs/PageInputComboBox.h"
#include "pages/dialogs/PageInputOptionsBox.h"
#include "pages/dialogs/PageInputSaveFiles.h"
#include "pages/dialogs/PageMessageBox.h"
#include "pages/dialogs/PageTimeInputBox.h"

namespace {

const std::string kDeg = "\xC2\xBA";
constexpr UINT kEscape = 27;

TEngineAnswer LastAnswer(const char* kind) {
  TEngineAnswer answer;
  EXPECT_TRUE(TEngineAnswers::Global().Last(kind, answer)) << kind;
  return answer;
}

}  // namespace

class InputPagesTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    testClock = true;
  }

  template <class TPage>
  TPage* Top() {
    return dynamic_cast<TPage*>(Engine().TopPage());
  }

  // A key of the page's on-screen keyboard, tapped.
  void TapKey(TPDAUIEngineElementPage& page, const char* command) {
    TPDAUIEngineElement* keyboard = page.FindElementById(DString("kbbKeyboardBox"));
    TPDAUIEngineElement* key = keyboard_keys::Find(keyboard, command);
    ASSERT_NE(key, nullptr) << command;
    ASSERT_TRUE(key->enabled) << command;
    Tap(*key, 100);
  }
  void TapDigits(TPDAUIEngineElementPage& page, const char* digits) {
    for (const char* d = digits; *d != 0; ++d) {
      const std::string command = "key" + std::to_string(static_cast<int>(*d));
      ASSERT_NO_FATAL_FAILURE(TapKey(page, command.c_str()));
    }
  }
  void TapId(TPDAUIEngineElementPage& page, const char* id) {
    TPDAUIEngineElement* element = page.FindElementById(DString(id));
    ASSERT_NE(element, nullptr) << id;
    Tap(*element);
  }
  void PressKey(UINT key, const std::u16string& characters = u"") {
    zw_display::KeyDown(app->mainWindow, key, characters);
    zw_display::KeyUp(app->mainWindow, key);
    PassTime(100);
  }
  static TPDAUIEngineElementTextBox* Box(TPDAUIEngineElementPage& page, const char* id) {
    return dynamic_cast<TPDAUIEngineElementTextBox*>(page.FindElementById(DString(id)));
  }
  static std::string Title(TPDAUIEngineElementPage& page) {
    TPDAUIEngineElement* title = page.FindElementById(DString("lblTitle"));
    return title != nullptr ? title->label.Get_str() : "";
  }
  static bool OkEnabled(TPDAUIEngineElementPage& page) {
    TPDAUIEngineElement* ok = page.FindElementById(DString("btnOk"));
    return ok != nullptr && ok->enabled;
  }
  int Answers(const char* kind) { return TEngineAnswers::Global().Count(kind); }
};

// The engine asks for a name: the text offered is selected, a tap on the
// keyboard replaces it, the keys type the rest, and OK answers it once.
TEST_F(InputPagesTest, ATextTypedOnTheKeyboardAndWithKeysIsTheEnginesAnswer) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  PideInputText("Track", "Name of the track", "Morning", "", 0, 0);
  auto* input = Top<TPageInputBox>();
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(Title(*input), "Track");
  ASSERT_NO_FATAL_FAILURE(TapKey(*input, "key69"));
  for (const char16_t c : std::u16string(u"vening")) PressKey(0, std::u16string(1, c));
  EXPECT_STREQ(input->CurrentText().Get_str(), "Evening");
  ASSERT_NO_FATAL_FAILURE(TapKey(*input, "back"));
  ASSERT_NO_FATAL_FAILURE(TapKey(*input, "key83"));
  ASSERT_NO_FATAL_FAILURE(TapId(*input, "btnOk"));
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  EXPECT_EQ(Answers("EndInputText"), 1);
  const TEngineAnswer answer = LastAnswer("EndInputText");
  EXPECT_EQ(answer.result, 1);
  EXPECT_EQ(answer.text, "EveninS");
}

// Text typed on the keyboard is kept in the order typed in every language,
// right-to-left ones too: digits, a Latin word and mixed text, in a text
// request, a number request and a numbers-only box of another page edited
// on the keyboard page, whose number typed on follows the digits there.
TEST_F(InputPagesTest, TextTypedOnTheKeyboardKeepsItsOrderInEveryLanguage) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  const std::u16string hebrew = u"\u05E9\u05DC\u05D5\u05DD";
  const std::string hebrewUtf8 = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D";
  const struct {
    const char* kind;
    std::u16string typed;
    std::string kept;
  } cases[] = {{"text", u"12", "12"},
               {"text", u"Abc", "Abc"},
               {"text", u"Abc 12", "Abc 12"},
               {"text", hebrew + u" 12 Abc", hebrewUtf8 + " 12 Abc"},
               {"number", u"120", "120"},
               {"numbers box", u"45", "345"}};
  int answered = 0;
  for (int language = 0; language < 5; ++language) {
    ASSERT_TRUE(app->engineInterface.CambiaIdioma(language));
    PassTime(300);
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << "language " << language << ", " << c.kind << " " << c.kept);
      RecordingPage* owner = nullptr;
      TPDAUIEngineElementTextBox* box = nullptr;
      const std::string kind = c.kind;
      if (kind == "numbers box") {
        owner = Open("pageOwner");
        box = new TPDAUIEngineElementTextBox();
        owner->AddChild(box);
        box->SetAttribute("onlyAcceptKeyCharNumbers", "true");
        // A number already there: the digits typed follow it.
        box->SetAttribute("value", "3");
        app->EditElementText("", "", "", box, 0, 0);
      } else {
        PideInputText("Name", "", "", "", kind == "number" ? TPageInputBox::kNumber : 0, 0);
      }
      auto* input = Top<TPageInputBox>();
      ASSERT_NE(input, nullptr);
      // End leaves the text offered and puts the cursor after it.
      if (box != nullptr) PressKey(VK_END);
      for (const char16_t character : c.typed) PressKey(0, std::u16string(1, character));
      EXPECT_EQ(std::string(input->CurrentText().Get_str()), c.kept);
      ASSERT_NO_FATAL_FAILURE(TapId(*input, "btnOk"));
      if (box != nullptr) {
        ASSERT_EQ(Engine().TopPage(), owner);
        EXPECT_EQ(std::string(box->value.Get_str()), c.kept);
        Engine().ClosePagesUntilFirst();
        PassTime(300);
        // The element's edit held no request of the engine library.
        EXPECT_EQ(Answers("EndInputText"), answered);
      } else {
        EXPECT_EQ(LastAnswer("EndInputText").text, c.kept);
        answered = Answers("EndInputText");
      }
      ASSERT_EQ(Engine().TopPage(), app->MainPage());
    }
  }
  app->engineInterface.CambiaIdioma(0);
}

// A request without a title is titled with the program's name, never with a
// text that reads as a wait.
TEST_F(InputPagesTest, AnUntitledRequestShowsTheProgramsName) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  PideInputText("", "Name of the track", "Morning", "", 0, 0);
  auto* input = Top<TPageInputBox>();
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(Title(*input), "ZunteWayfen");
}

// Cancel with the text unchanged (Escape) answers the offered text at once;
// after a change the back key asks first: "no" keeps the typed text, "yes"
// answers it as cancelled, once.
TEST_F(InputPagesTest, CancelAnswersAtOnceUnlessTheTextChangedThenAsks) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  PideInputText("Track", "Name", "Morning", "", 0, 0);
  ASSERT_NE(Top<TPageInputBox>(), nullptr);
  PressKey(kEscape);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  EXPECT_EQ(LastAnswer("EndInputText").result, 0);
  EXPECT_EQ(LastAnswer("EndInputText").text, "Morning");

  PideInputText("Track", "Name", "Morning", "", 0, 0);
  auto* input = Top<TPageInputBox>();
  ASSERT_NE(input, nullptr);
  PressKey(0, u"X");
  for (const char* answer : {"no", "yes"}) {
    SCOPED_TRACE(answer);
    app->ExecuteAppCommand(kCmdBack, nullptr, -1, nullptr);
    PassTime(200);
    auto* question = Top<TPageMessageBox>();
    ASSERT_NE(question, nullptr);
    ASSERT_NO_FATAL_FAILURE(TapId(*question, std::string(answer) == "yes" ? "btnYes" : "btnNo"));
    if (std::string(answer) == "no") {
      ASSERT_EQ(Top<TPageInputBox>(), input);
      EXPECT_STREQ(input->CurrentText().Get_str(), "X");
    }
  }
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  EXPECT_EQ(Answers("EndInputText"), 2);
  EXPECT_EQ(LastAnswer("EndInputText").result, 0);
  EXPECT_EQ(LastAnswer("EndInputText").text, "X");
  // The question was the page's own: the engine library heard no box answer.
  EXPECT_EQ(Answers("EndMessageBox"), 0);
}

// A number: "." or "," once and never first, "-" only first and once; a
// large number takes digits and "." only.
TEST_F(InputPagesTest, NumberEntriesOfferOnlyTheKeysThatMakeANumber) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  PideInputText("Speed", "Limit", "", "km/h", TPageInputBox::kNumber, 0);
  auto* input = Top<TPageInputBox>();
  ASSERT_NE(input, nullptr);
  TPDAUIEngineElement* keyboard = input->FindElementById(DString("kbbKeyboardBox"));
  const auto enabled = [&](const char* command) {
    TPDAUIEngineElement* key = keyboard_keys::Find(keyboard, command);
    return key != nullptr && key->enabled;
  };
  EXPECT_FALSE(enabled("key46"));
  EXPECT_TRUE(enabled("key45"));
  ASSERT_NO_FATAL_FAILURE(TapKey(*input, "key45"));
  EXPECT_FALSE(enabled("key45"));
  ASSERT_NO_FATAL_FAILURE(TapDigits(*input, "1"));
  EXPECT_TRUE(enabled("key46"));
  ASSERT_NO_FATAL_FAILURE(TapKey(*input, "key46"));
  EXPECT_FALSE(enabled("key46"));
  EXPECT_FALSE(enabled("key44"));
  ASSERT_NO_FATAL_FAILURE(TapDigits(*input, "5"));
  ASSERT_NO_FATAL_FAILURE(TapId(*input, "btnOk"));
  EXPECT_EQ(LastAnswer("EndInputText").text, "-1.5");

  PideInputText("Distance", "Metres", "", "m", TPageInputBox::kLargeNumber, 0);
  input = Top<TPageInputBox>();
  ASSERT_NE(input, nullptr);
  keyboard = input->FindElementById(DString("kbbKeyboardBox"));
  EXPECT_TRUE(enabled("key46"));
  EXPECT_FALSE(enabled("key45"));
  PressKey(0, u"-");
  PressKey(0, u"7");
  ASSERT_NO_FATAL_FAILURE(TapId(*input, "btnOk"));
  EXPECT_EQ(LastAnswer("EndInputText").text, "7");
}

// Pasted text: bytes that are no UTF-8 arrive replaced, control characters
// are dropped, text a number entry cannot hold is refused with a message,
// text over the field's limit is cut on a character start; copy takes the
// selection.
TEST_F(InputPagesTest, PasteRefusesBrokenTextAndKeepsToTheFieldsLimit) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  PideInputText("Track", "Name", "Río", "", 0, 0);
  auto* input = Top<TPageInputBox>();
  ASSERT_NE(input, nullptr);
  ASSERT_NO_FATAL_FAILURE(TapId(*input, "btnCopy"));
  EXPECT_STREQ(Engine().GetClipboardText().Get_str(), "Río");
  // Bytes that are no UTF-8 leave the clipboard as replacement characters.
  Engine().SetClipboardText(DString("\xFF"));
  ASSERT_NO_FATAL_FAILURE(TapId(*input, "btnPaste"));
  EXPECT_STREQ(input->CurrentText().Get_str(), "\xEF\xBF\xBD");
  // Control characters are no text of a one-line field.
  Engine().SetClipboardText(DString("R\x01\x02\xC3\xADo"));
  ASSERT_NO_FATAL_FAILURE(TapId(*input, "btnPaste"));
  EXPECT_STREQ(input->CurrentText().Get_str(), "\xEF\xBF\xBDR\xC3\xADo");
  Box(*input, "txtValue")->SetAttribute("value", "R\xC3\xADo");
  Box(*input, "txtValue")->cursor = 4;
  // A number entry refuses what its keys could not type, and says so.
  input->kindFlags = TPageInputBox::kNumber;
  Engine().SetClipboardText(DString("12a"));
  ASSERT_NO_FATAL_FAILURE(TapId(*input, "btnPaste"));
  auto* notice = Top<TPageMessageBox>();
  ASSERT_NE(notice, nullptr);
  ASSERT_NO_FATAL_FAILURE(TapId(*notice, "btnYes"));
  ASSERT_EQ(Top<TPageInputBox>(), input);
  EXPECT_STREQ(input->CurrentText().Get_str(), "R\xC3\xADo");
  input->kindFlags = TPageInputBox::kText;

  Box(*input, "txtValue")->SetAttribute("maxLength", "6");
  Engine().SetClipboardText(DString("\xC3\xA9\xC3\xA9\xC3\xA9"));
  ASSERT_NO_FATAL_FAILURE(TapId(*input, "btnPaste"));
  // "Río" takes 4 bytes: one two-byte "é" fits, half of the next does not.
  EXPECT_STREQ(input->CurrentText().Get_str(), "Río\xC3\xA9");
  ASSERT_NO_FATAL_FAILURE(TapId(*input, "btnOk"));
  EXPECT_EQ(LastAnswer("EndInputText").text, "Río\xC3\xA9");
  EXPECT_EQ(Answers("EndInputText"), 1);
}

// Two requests at once open two pages, each answered once; the one still
// open when the program ends answers as cancelled.
TEST_F(InputPagesTest, TwoRequestsAtOnceAreAnsweredOnceEach) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  std::thread worker([]() {
    PideInputText("First", "", "one", "", 0, 0);
    PideInputTime("", "Second", "1:00:00");
  });
  worker.join();
  PassTime(300);
  auto* time = Top<TPageTimeInputBox>();
  ASSERT_NE(time, nullptr);
  ASSERT_NO_FATAL_FAILURE(TapId(*time, "btnOk"));
  EXPECT_EQ(Answers("EndInputText"), 1);
  EXPECT_EQ(LastAnswer("EndInputText").text, "1:00:00");
  ASSERT_NE(Top<TPageInputBox>(), nullptr);
  app.reset();
  EXPECT_EQ(Answers("EndInputText"), 2);
  EXPECT_EQ(TEngineAnswers::Global().Pending("EndInputText"), 0);
}

// A time: the last digit of a box moves on to the next, minutes of 75 are
// refused with the reason in the title, left goes back a box; OK answers
// "h:m:s", Escape the time offered.
TEST_F(InputPagesTest, ATimeTypedBoxByBoxIsCheckedAndAnswered) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  PideInputTime("", "Stop for", "1:02:03");
  auto* time = Top<TPageTimeInputBox>();
  ASSERT_NE(time, nullptr);
  EXPECT_STREQ(Box(*time, "txtValue2")->value.Get_str(), "02");
  ASSERT_NO_FATAL_FAILURE(TapDigits(*time, "23475"));
  EXPECT_STREQ(time->CurrentValue().Get_str(), "234:75:03");
  EXPECT_EQ(Title(*time), "Stop for(error in minutes)");
  EXPECT_FALSE(OkEnabled(*time));
  TPDAUIEngineCommand ok(nullptr, "ok");
  time->OnCommand(ok);
  PassTime(200);
  auto* notice = Top<TPageMessageBox>();
  ASSERT_NE(notice, nullptr);
  EXPECT_STREQ(notice->text.Get_str(), "error in minutes");
  ASSERT_NO_FATAL_FAILURE(TapId(*notice, "btnYes"));
  // The page's own notice: the engine library asked for no box.
  EXPECT_EQ(Answers("EndMessageBox"), 0);
  ASSERT_EQ(Top<TPageTimeInputBox>(), time);
  // From the seconds box: back to the minutes' last place, then its first.
  ASSERT_NO_FATAL_FAILURE(TapKey(*time, "left"));
  ASSERT_NO_FATAL_FAILURE(TapKey(*time, "left"));
  ASSERT_NO_FATAL_FAILURE(TapDigits(*time, "45"));
  EXPECT_EQ(Title(*time), "Stop for");
  // The last box's last digit is typed over, the box never grows.
  ASSERT_NO_FATAL_FAILURE(TapDigits(*time, "4567"));
  ASSERT_NO_FATAL_FAILURE(TapId(*time, "btnOk"));
  EXPECT_EQ(LastAnswer("EndInputText").result, 1);
  EXPECT_EQ(LastAnswer("EndInputText").text, "234:45:47");

  // A value of two parts leaves the skin's boxes, padded.
  PideInputTime("", "Stop for", "5:30");
  time = Top<TPageTimeInputBox>();
  ASSERT_NE(time, nullptr);
  EXPECT_STREQ(time->CurrentValue().Get_str(), "0:00:00");
  PressKey(kEscape);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  EXPECT_EQ(LastAnswer("EndInputText").result, 0);
  EXPECT_EQ(LastAnswer("EndInputText").text, "5:30");
  EXPECT_EQ(Answers("EndInputText"), 2);
}

// One option out of several: OK waits for a choice and answers its index;
// the back key answers cancelled; many options open as a large popup.
TEST_F(InputPagesTest, OneOptionChosenOrCancelledIsTheEnginesAnswer) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  VectorS<DString> options(10, 10);
  for (const char* o : {"Car", "Bicycle", "Walking"}) options.Insert(DString(o));
  PideAskRadio("Profile", "How do you travel?", &options, -1, 0);
  auto* page = Top<TPageInputOptionsBox>();
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(OkEnabled(*page));
  auto* box = static_cast<TPDAUIEngineElementBox*>(TTestPeer::BoxOptions(*page));
  ASSERT_NE(box, nullptr);
  TPDAUIEngineElement* bicycle = nullptr;
  for (int i = 0; i < box->ChildCount(); ++i) {
    if (box->ChildAt(i)->label.Strcmp("Bicycle") == 0) bicycle = box->ChildAt(i);
  }
  ASSERT_NE(bicycle, nullptr);
  Tap(*bicycle);
  EXPECT_TRUE(OkEnabled(*page));
  ASSERT_NO_FATAL_FAILURE(TapId(*page, "btnOk"));
  EXPECT_EQ(LastAnswer("EndAskRadio").result, 1);
  EXPECT_EQ(LastAnswer("EndAskRadio").value, 1);

  for (const char* o : {"Bus", "Train"}) options.Insert(DString(o));
  PideAskRadio("Profile", "How do you travel?", &options, 2, 0);
  page = Top<TPageInputOptionsBox>();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->popup, 1);
  EXPECT_TRUE(OkEnabled(*page));
  app->ExecuteAppCommand(kCmdBack, nullptr, -1, nullptr);
  PassTime(200);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  EXPECT_EQ(LastAnswer("EndAskRadio").result, 0);
  EXPECT_EQ(Answers("EndAskRadio"), 2);
}

// Each notation: the digits typed over the degrees come back in the same
// notation; out-of-range fields name the error and keep OK disabled.
TEST_F(InputPagesTest, CoordinatesInEachNotationAreEditedAndRebuilt) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  const struct {
    std::string given;
    const char* typed;
    std::string result;
    const char* error;
  } cases[] = {
      {"41.1234567" + kDeg + " N", "12", "12.1234567" + kDeg + " N", ""},
      {"41" + kDeg + " 23.456' N", "42", "42" + kDeg + " 23.456' N", ""},
      {"2" + kDeg + " 10' 30.5\" E", "003", "003" + kDeg + " 10' 30.5\" E", ""},
      {"3.5gr W", "175", "175.5000000gr W", ""},
      {"12345", "9", "92345", ""},
      {"41" + kDeg + " 23.456' N", "9160", "91" + kDeg + " 60.456' N", "error in coordinates (latitud)"},
      {"41" + kDeg + " 23.456' N", "4160", "41" + kDeg + " 60.456' N", "error in minutes"},
      {"2" + kDeg + " 10' 30.5\" E", "18100", "181" + kDeg + " 00' 30.5\" E", "error in coordinates (longitud)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given + " + " + c.typed);
    RecordingPage* opener = Open("pageOpener");
    auto ownedPage = std::make_unique<TPageCoordinatesInputBox>(app.get(), "Latitude", c.given.c_str());
    TPageCoordinatesInputBox* page = ownedPage.get();
    page->returnEvent = TPDAUIEngineCommand(opener, "coordinatesEnd");
    Engine().OpenPage(std::move(ownedPage));
    PassTime(100);
    ASSERT_NO_FATAL_FAILURE(TapDigits(*page, c.typed));
    EXPECT_EQ(page->ResultText().Get_str(), c.result);
    EXPECT_EQ(page->ErrorText().Get_str(), std::string(c.error));
    EXPECT_EQ(OkEnabled(*page), std::string(c.error).empty());
    if (std::string(c.error).empty()) {
      ASSERT_NO_FATAL_FAILURE(TapId(*page, "btnOk"));
      const TPDAUIEngineCommand* answer = opener->Find("coordinatesEnd");
      ASSERT_NE(answer, nullptr);
      EXPECT_EQ(answer->result, 1);
      EXPECT_EQ(answer->argument.Get_str(), c.result);
    } else {
      EXPECT_EQ(Title(*page), std::string("Latitude(") + c.error + ")");
      PressKey(kEscape);
      ASSERT_EQ(Engine().TopPage(), opener);
      EXPECT_EQ(opener->Find("coordinatesEnd")->result, 0);
    }
    Engine().ClosePage(opener, true);
    PassTime(100);
  }
}

// The hemisphere combo shows its choices on the choice page: a tap on "S"
// closes it at once, writes the choice back and the page re-checks.
TEST_F(InputPagesTest, TheHemisphereIsChosenOnTheComboPage) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  auto ownedPage =
      std::make_unique<TPageCoordinatesInputBox>(app.get(), "Latitude", ("41" + kDeg + " 23.456' N").c_str());
  TPageCoordinatesInputBox* page = ownedPage.get();
  Engine().OpenPage(std::move(ownedPage));
  PassTime(100);
  ASSERT_NO_FATAL_FAILURE(TapId(*page, "cbbDirection"));
  auto* choices = Top<TPageInputComboBox>();
  ASSERT_NE(choices, nullptr);
  auto* list = TTestPeer::LstItems(*choices);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->items.Count(), 2);
  EXPECT_EQ(list->selectedIndex, 0);
  // The second row, tapped.
  TRectIG r;
  list->GetAbsoluteRect(r);
  const TRectIG row = list->items.At(1)->itemRect;
  const int x = r.left + (row.left + row.right) / 2, y = r.top + (row.top + row.bottom) / 2;
  zw_display::PointerDown(app->mainWindow, x, y);
  PassTime(50);
  zw_display::PointerUp(app->mainWindow, x, y);
  PassTime(300);
  ASSERT_EQ(Engine().TopPage(), page);
  EXPECT_EQ(page->ResultText().Get_str(), "41" + kDeg + " 23.456' S");
}

// A multi-choice combo: of "2,5" on three items only row 2 is checked; a
// check added gives "2,3"; the combo's command reaches its page with the
// combo as sender. A combo that goes while its choices are shown hears
// nothing, and nothing breaks.
TEST_F(InputPagesTest, SeveralChoicesOfACombo) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  RecordingPage* owner = Open("pageOwner");
  auto* combo = new TPDAUIEngineElementComboBox();
  owner->AddChild(combo);
  for (const char* item : {"Tracks", "Routes", "Waypoints"}) combo->AddItem(DString(item));
  combo->multiChoice = true;
  combo->value = "2,5";
  combo->onCommand = "layersChosen";
  app->ShowComboBoxPage("", combo);
  auto* choices = Top<TPageInputComboBox>();
  ASSERT_NE(choices, nullptr);
  EXPECT_STREQ(choices->CheckedNumbers().Get_str(), "2");
  EXPECT_TRUE(OkEnabled(*choices));
  TTestPeer::LstItems(*choices)->selectedIndex = 2;
  TPDAUIEngineCommand toggle(nullptr, "checkuncheck");
  choices->OnCommand(toggle);
  ASSERT_NO_FATAL_FAILURE(TapId(*choices, "btnOk"));
  ASSERT_EQ(Engine().TopPage(), owner);
  EXPECT_STREQ(combo->value.Get_str(), "2,3");
  const TPDAUIEngineCommand* chosen = owner->Find("layersChosen");
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->sender, combo);
  EXPECT_EQ(chosen->result, 1);

  app->ShowComboBoxPage("", combo);
  choices = Top<TPageInputComboBox>();
  ASSERT_NE(choices, nullptr);
  owner->RemoveChild(combo);
  ASSERT_NO_FATAL_FAILURE(TapId(*choices, "btnOk"));
  ASSERT_EQ(Engine().TopPage(), owner);
  EXPECT_EQ(owner->Count("layersChosen"), 1);
}

// Unsaved waypoints saved under their names through the engine library; a
// save that fails says why, saves nothing and keeps the page (no quit).
TEST_F(InputPagesTest, TheSaveFilesPageSaysWhenTheWriteFails) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  TDatos_Zuntemap* store = app->engineInterface.visor->GetDatos();
  ASSERT_NE(store, nullptr);
  TElementoGPS* point = store->CreaElementoGPS(kTipoBaliza, store->GetRaizBalizas());
  ASSERT_NE(point, nullptr);
  point->SetName("Harbour");
  point->SetModified(true);
  const std::string blocked = data.Native("blocked");
  std::ofstream(blocked) << "a file where the folder should be";
  store->SetCarpetaGuardados(blocked.c_str());
  auto ownedPage = std::make_unique<TPageInputSaveFiles>(app.get(), TPageInputSaveFiles::kSaveAndQuit);
  TPageInputSaveFiles* page = ownedPage.get();
  Engine().OpenPage(std::move(ownedPage));
  PassTime(100);
  ASSERT_EQ(page->objects.Count(), 1);
  ASSERT_NO_FATAL_FAILURE(TapId(*page, "btnYes"));
  auto* notice = Top<TPageMessageBox>();
  ASSERT_NE(notice, nullptr);
  EXPECT_GE(notice->text.strstr("Harbour.gpx"), 0) << notice->text.Get_str();
  EXPECT_EQ(Engine().shuttingDown, 0);
  EXPECT_TRUE(point->IsModified());
  ASSERT_NO_FATAL_FAILURE(TapId(*notice, "btnYes"));
  ASSERT_EQ(Top<TPageInputSaveFiles>(), page);

  const std::string folder = data.Native("Saved");
  store->SetCarpetaGuardados(folder.c_str());
  ASSERT_NO_FATAL_FAILURE(TapId(*page, "btnYes"));
  EXPECT_FALSE(point->IsModified());
  EXPECT_TRUE(std::ifstream(folder + "/Harbour.gpx").good());
  EXPECT_EQ(Engine().shuttingDown, 1);
}

namespace {

class InputPictures : public PictureTest {
 protected:
  template <class TPage>
  void Shows(TPage* page, const char* picture) {
    ASSERT_NE(page, nullptr) << picture;
    Advance(300);
    ExpectPicture(picture);
    TPDAUIEngineCommand cancel(nullptr, "cancel");
    page->OnCommand(cancel);
    Advance(300);
  }
};

}  // namespace

// Each input page as the user meets it over the map.
TEST_F(InputPictures, EachInputPage) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  PideInputText("Track", "Name of the new track", "Morning ride", "", 0, 0);
  Shows(dynamic_cast<TPageInputBox*>(Engine().TopPage()), "input-text");
  PideInputTime("", "Stop for", "1:30:00");
  Shows(dynamic_cast<TPageTimeInputBox*>(Engine().TopPage()), "input-time");
  auto ownedCoordinates =
      std::make_unique<TPageCoordinatesInputBox>(app.get(), "Latitude", ("41" + kDeg + " 23.456' N").c_str());
  TPageCoordinatesInputBox* coordinates = ownedCoordinates.get();
  Engine().OpenPage(std::move(ownedCoordinates));
  Shows(coordinates, "input-coordinates");
  VectorS<DString> options(10, 10);
  for (const char* o : {"Car", "Bicycle", "Walking"}) options.Insert(DString(o));
  PideAskRadio("Profile", "How do you travel?", &options, 1, 0);
  Shows(dynamic_cast<TPageInputOptionsBox*>(Engine().TopPage()), "input-options");
  ownedCoordinates = std::make_unique<TPageCoordinatesInputBox>(app.get(), "Longitude",
                                                                ("2" + kDeg + " 10' 30.5\" E").c_str());
  coordinates = ownedCoordinates.get();
  Engine().OpenPage(std::move(ownedCoordinates));
  Advance(300);
  app->ShowComboBoxPage("", coordinates->FindElementById(DString("cbbDirection")));
  Shows(dynamic_cast<TPageInputComboBox*>(Engine().TopPage()), "input-combo");
  coordinates->OnCommand(*std::make_unique<TPDAUIEngineCommand>(nullptr, "cancel"));
  Advance(300);
  TDatos_Zuntemap* store = app->engineInterface.visor->GetDatos();
  for (const char* name : {"Harbour", "Lighthouse"}) {
    TElementoGPS* point = store->CreaElementoGPS(kTipoBaliza, store->GetRaizBalizas());
    point->SetName(name);
    point->SetModified(true);
  }
  auto ownedSave = std::make_unique<TPageInputSaveFiles>(app.get(), TPageInputSaveFiles::kSave);
  TPageInputSaveFiles* save = ownedSave.get();
  Engine().OpenPage(std::move(ownedSave));
  Shows(save, "input-save-files");
}

// On a landscape screen the keyboard pages load their landscape files (OK
// beside the keyboard), and everything fits the 480 pixels of height.
TEST_F(InputPagesTest, OnALandscapeScreenTheKeyboardPagesFit) {
  zw_display::SetScreenSize(800, 480);
  {
    TConfig settings;
    settings.windowWidth.SetValor(800);
    settings.windowHeight.SetValor(480);
    DString error;
    ASSERT_TRUE(settings.Save(error)) << error.Get_str();
  }
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  PideInputText("Track", "Name", "Morning", "", 0, 0);
  PassTime(100);
  TPDAUIEngineElementPage* input = Engine().TopPage();
  PideInputTime("", "Stop for", "1:00:00");
  PassTime(100);
  TPDAUIEngineElementPage* time = Engine().TopPage();
  auto ownedCoordinates =
      std::make_unique<TPageCoordinatesInputBox>(app.get(), "Latitude", ("41" + kDeg + " 23.456' N").c_str());
  TPageCoordinatesInputBox* coordinates = ownedCoordinates.get();
  Engine().OpenPage(std::move(ownedCoordinates));
  PassTime(100);
  for (TPDAUIEngineElementPage* page : {input, time, static_cast<TPDAUIEngineElementPage*>(coordinates)}) {
    ASSERT_NE(page, nullptr);
    SCOPED_TRACE(page->pageName.Get_str());
    Engine().Invalidate(1);
    for (const char* id : {"kbbKeyboardBox", "btnOk", "btnCancel"}) {
      TPDAUIEngineElement* element = page->FindElementById(DString(id));
      ASSERT_NE(element, nullptr) << id;
      TRectIG r;
      element->GetAbsoluteRect(r);
      EXPECT_GT(r.Height(), 0) << id;
      EXPECT_LE(r.bottom, 480) << id;
    }
    // The landscape file's OK stands beside the keyboard, not below it.
    TRectIG keyboard, ok;
    page->FindElementById(DString("kbbKeyboardBox"))->GetAbsoluteRect(keyboard);
    page->FindElementById(DString("btnOk"))->GetAbsoluteRect(ok);
    EXPECT_GE(ok.left, keyboard.right);
  }
}

// A text box of another page edited on the input box: the title is its
// label's (":" as a blank), OK writes the text back and raises the box's own
// command; the engine library, which asked for nothing, hears nothing (its
// own text request, waiting meanwhile, must not take the box's text).
TEST_F(InputPagesTest, AnEditedTextBoxTakesTheTextAndRaisesItsCommand) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  RecordingPage* owner = Open("pageOwner");
  auto* label = new TPDAUIEngineElementLabel();
  owner->AddChild(label);
  label->SetText(DString("Name:"));
  label->SetAttribute("for", "txtName");
  auto* box = new TPDAUIEngineElementTextBox();
  owner->AddChild(box);
  box->id = "txtName";
  box->onCommand = "nameEdited";
  box->SetAttribute("value", "Harbour");
  app->EditElementText("", "", "", box, 0, 0);
  auto* input = Top<TPageInputBox>();
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(Title(*input), "Name ");
  PressKey(0, u"X");
  ASSERT_NO_FATAL_FAILURE(TapId(*input, "btnOk"));
  ASSERT_EQ(Engine().TopPage(), owner);
  EXPECT_STREQ(box->value.Get_str(), "X");
  EXPECT_EQ(owner->Count("nameEdited"), 1);
  EXPECT_EQ(Answers("EndInputText"), 0);
}

// A text offered longer than the field holds is shown cut on a character
// start; a cancel still hands the whole text back.
TEST_F(InputPagesTest, ATextOverTheFieldsLimitIsShownCutAndCancelledWhole) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  const std::string offered = std::string(254, 'a') + "\xC3\xA9\xC3\xA9";
  PideInputText("Note", "", offered.c_str(), "", 0, 0);
  auto* input = Top<TPageInputBox>();
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(std::string(input->CurrentText().Get_str()), std::string(254, 'a'));
  PressKey(kEscape);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  EXPECT_EQ(LastAnswer("EndInputText").text, offered);
}

// Asked to close all on OK, the input box takes the pages above the first
// with it.
TEST_F(InputPagesTest, OkClosesEveryPageAboveTheFirstWhenAsked) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  Open("pageOpener");
  PideInputText("Track", "Name", "Morning", "", 0, 1);
  auto* input = Top<TPageInputBox>();
  ASSERT_NE(input, nullptr);
  ASSERT_NO_FATAL_FAILURE(TapId(*input, "btnOk"));
  PassTime(200);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  EXPECT_EQ(Engine().PageCount(), 1);
  EXPECT_EQ(LastAnswer("EndInputText").text, "Morning");
}
