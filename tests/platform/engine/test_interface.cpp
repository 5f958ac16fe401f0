/*
 * Exercises the engine's interface object from outside: its start-up stages, the callbacks the
 * application registers, the requests those callbacks open and the answers that close them, slow
 * work on a second thread, settings and log files, device services, folder deletion and language
 * texts. Much of the state behind the interface is process-wide (answers, device, configuration
 * store, language, main-thread mark), so the fixture resets part of it around its tests and single
 * tests put back the rest. The data folder has to be named before Inicializa0, which is where the
 * engine begins to use its log and settings. Where a worker thread takes part, results are read
 * after a join, under a lock or through atomics.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "CacheBMP.h"
#include "ConfigFile.h"
#include "DibIG.h"
#include "Credentials.h"
#include "EngineAnswers.h"
#include "EngineDevice.h"
#include "EngineRequests.h"
#include "GPSSimulado.h"
#include "Idioma.h"
#include "LogWriter.h"
#include "MonitorProc.h"
#include "PeticionesArchivo.h"
#include "PocketSH.h"
#include "ProcesoLento.h"
#include "TempFolder.h"
#include "ThreadITV.h"
#include "ZuntemapEngineInterface.h"
#include "wintime.h"
#include "zw_display.h"

namespace {

// The members are built before SetUp runs, so the engine is constructed before the data folder is
// named; constructing it must not depend on that folder. They are destroyed in reverse order, so
// the folder outlasts the engine that writes into it.
class EngineInterfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The last argument overwrites the value left by the preceding test. Without it every later
    // test would go on using the first test's folder.
    setenv("XDG_DATA_HOME", folder.native().c_str(), 1);
    std::filesystem::create_directories(folder.Native("ZunteWayfen"));
    // With the fake clock, time moves when a test calls Advance, so results that depend on elapsed
    // time are repeatable.
    zw_clock::UseFake(true, 1700000000000ULL, 1000);
    TEngineAnswers::Global().Reset();
    TEngineDevice::Global().Reset();
  }
  void TearDown() override {
    // Several tests have closed the engine themselves by now, so Close has to bear being called
    // again on an engine that is already closed.
    engine.Close(true);
    // Compat returns a reference to state shared by all engines. Assigning a fresh value keeps a
    // switch changed by one test from reaching the next.
    TZuntemapEngineInterface::Compat() = TEngineCompat();
    zw_clock::UseFake(false);
    TThreadITV::SetMainThreadNow();
  }

  TempFolder folder;
  TZuntemapEngineInterface engine;
};

// Follows the stage number through a life: the later stages are refused at the start, Inicializa0
// brings it to 1, Inicializa1 and Inicializa2 bring it to 3, and Close takes it back to 0. Each
// refusal is checked before the call that makes the stage possible, so the order of the lines
// matters.
TEST_F(EngineInterfaceTest, StagesRunInOrder) {
  DString error;
  EXPECT_FALSE(engine.Inicializa1(error));
  EXPECT_FALSE(error.IsEmpty());
  EXPECT_FALSE(engine.Inicializa2(error));
  // The command line is taken and kept even though no stage has run yet.
  EXPECT_TRUE(engine.Ejecuta_CmdLine("/UP file.gpx", "ZUNTEPOCKETMAINW"));
  EXPECT_STREQ(engine.CommandLine().Get_str(), "/UP file.gpx");

  engine.Inicializa0();
  EXPECT_EQ(engine.Stage(), 1);
  EXPECT_TRUE(TThreadITV::InMainThreadNow());
  // Handing over the window handles does not count as a stage: Inicializa2 is still refused right
  // after it.
  engine.Inicializa2_hWnd(reinterpret_cast<HWND>(0x10), nullptr, reinterpret_cast<HWND>(0x10));
  EXPECT_FALSE(engine.Inicializa2(error)) << "the second stage needs the first";
  // A forced failure hands its text out through the error argument and does not spoil the engine:
  // once it is lifted, the same call succeeds and the next stage can follow.
  engine.SetStageFailure(1, "No maps");
  EXPECT_FALSE(engine.Inicializa1(error));
  EXPECT_STREQ(error.Get_str(), "No maps");
  engine.SetStageFailure(1, "");
  EXPECT_TRUE(engine.Inicializa1(error));
  EXPECT_TRUE(engine.Inicializa2(error));
  EXPECT_EQ(engine.Stage(), 3);
  EXPECT_TRUE(TGPSSimulado::Global().Running());
  EXPECT_TRUE(engine.Actu_Pantalla());
  engine.Close(true);
  EXPECT_EQ(engine.Stage(), 0);
  EXPECT_FALSE(TGPSSimulado::Global().Running());
  engine.SetRefuseCmdLine(true);
  EXPECT_FALSE(engine.Ejecuta_CmdLine("", "ZUNTEPOCKETMAINW"));
}

// Written by a callback on a worker and read by the test. The text is a plain string, so it may be
// read only after the worker has been joined.
struct Received {
  std::atomic<int> calls{0};
  std::atomic<bool> offMainThread{false};
  std::string text;
};

// Sends two different values back to the caller: the flags as the return value and 6 through the
// record. A mix-up of the two paths would show, since the test passes 4100 as flags.
int OnMessageBox(void* user, const char* text, const char*, int flags, int, TCallbackZunte* record) {
  Received* received = static_cast<Received*>(user);
  received->text = text;
  received->offMainThread = !TThreadITV::InMainThreadNow();
  if (record != nullptr) record->resultado = 6;
  // Counted last, so a thread that sees the new count also sees the text and the thread mark
  // written before it.
  ++received->calls;
  return flags;
}

bool Throwing(void*) {
  throw std::runtime_error("page gone");
}

// The callback runs on the thread that fires it and is not handed over to the main thread. The
// second half covers the neutral answers: nothing registered, a callback that throws, and a
// registration taken back.
TEST_F(EngineInterfaceTest, CallbacksFiredFromAWorkerArriveWithTheirUserData) {
  engine.Inicializa0();
  Received received;
  engine.SetCallbackMessageBox(OnMessageBox, &received);
  TCallbackZunte record;
  int answer = 0;
  std::thread worker([&] { answer = engine.Callbacks().messageBox.Fire("Saved", "", 4100, 0, &record); });
  // The answer and the record are plain variables written by the worker; the join makes reading
  // them below well defined.
  worker.join();
  EXPECT_EQ(received.calls, 1);
  EXPECT_TRUE(received.offMainThread);
  EXPECT_EQ(received.text, "Saved");
  EXPECT_EQ(answer, 4100);
  EXPECT_EQ(record.resultado, 6);

  EXPECT_FALSE(engine.Callbacks().isAppVisible.Fire()) << "nothing registered: a neutral answer";
  engine.SetCallBack_IsAppVisible(Throwing, nullptr);
  EXPECT_FALSE(engine.Callbacks().isAppVisible.Fire()) << "a throwing callback stays inside";
  engine.SetCallbackMessageBox(nullptr, nullptr);
  // The flags are 1 here, which OnMessageBox would have returned. The 0 therefore shows that the
  // old callback was no longer reached.
  EXPECT_EQ(engine.Callbacks().messageBox.Fire("x", "", 1, 0, nullptr), 0);
}

// Returns the flags it was given, 2 in the test below, and that request is then left pending until
// its answer comes.
int AskForAPlace(void* user, const char* title, int flags, const char*) {
  static_cast<Received*>(user)->text = title;
  return flags;
}

// Follows the pending count: 0 when there is no callback to ask, 1 after the callback took the
// request, then used up by the first answer. That is why the first answer is marked as expected
// and the second is not.
TEST_F(EngineInterfaceTest, RequestsAwaitTheirAnswers) {
  EXPECT_EQ(PideAskGeoCode("Destination", 2, ""), 0) << "nobody to ask";
  EXPECT_EQ(TEngineAnswers::Global().Pending("EndAskGeoCode"), 0);

  Received received;
  engine.SetCallbackAskGeoCode(AskForAPlace, &received);
  std::thread worker([] { PideAskGeoCode("Destination", 2, ""); });
  worker.join();
  EXPECT_EQ(received.text, "Destination");
  EXPECT_EQ(TEngineAnswers::Global().Pending("EndAskGeoCode"), 1);
  engine.EndAskGeoCode(1, nullptr);
  TEngineAnswer answer;
  ASSERT_TRUE(TEngineAnswers::Global().Last("EndAskGeoCode", answer));
  EXPECT_TRUE(answer.expected);
  engine.EndAskGeoCode(0, nullptr);
  ASSERT_TRUE(TEngineAnswers::Global().Last("EndAskGeoCode", answer));
  EXPECT_FALSE(answer.expected) << "a second answer is recorded and otherwise ignored";
  // The callback holds a pointer to a local of this test, so it is taken back before that local
  // goes out of scope.
  engine.SetCallbackAskGeoCode(nullptr, nullptr);
}

// One function for callbacks of different signatures: the argument types are deduced or given by
// the caller, the arguments are ignored, and R() also compiles when R is void. The user pointer
// must point to an atomic int.
template <class R, class... A>
R Counting(void* user, A...) {
  ++*static_cast<std::atomic<int>*>(user);
  return R();
}

// The registration reaches the callback of its own name, which a worker
// thread can fire.
// Closing the engine unregisters it too.
template <class R, class... A>
void ExpectRegistered(TZuntemapEngineInterface& engine,
                      void (TEngineRegistrations::*registration)(R (*)(void*, A...), void*),
                      const TEngineCallback<R(void*, A...)>& callback) {
  // Atomic because the callback adds to it from the worker as well as from this thread.
  std::atomic<int> calls{0};
  (engine.*registration)(&Counting<R, A...>, &calls);
  // A()... passes a null pointer, zero or false for each argument. That is harmless here because
  // Counting does not look at them.
  std::thread([&] { callback.Fire(A()...); }).join();
  EXPECT_EQ(calls.load(), 1);
  (engine.*registration)(nullptr, nullptr);
  // Fired with the registration taken back, so the count must stay at 1.
  callback.Fire(A()...);
  EXPECT_EQ(calls.load(), 1);
  (engine.*registration)(&Counting<R, A...>, &calls);
  // The callback is registered again at this point and points to a local. If Close left it
  // registered, a later Fire would write to a variable that no longer exists.
  engine.Close(true);
  callback.Fire(A()...);
  EXPECT_EQ(calls.load(), 1) << "nothing is called back after Close";
}

// Both arguments of ExpectRegistered must agree on the signature, so a pair with different types
// does not compile. Two callbacks of the same type that were swapped would compile, and show up as
// a count of 0.
TEST_F(EngineInterfaceTest, EveryRegistrationReachesItsCallback) {
  // Taken once and used throughout, although each ExpectRegistered closes the engine. The set must
  // therefore stay in place across Close and accept new registrations afterwards.
  const TEngineCallbackSet& set = engine.Callbacks();
  ExpectRegistered(engine, &TEngineRegistrations::SetCallbackMessageBox, set.messageBox);
  ExpectRegistered(engine, &TEngineRegistrations::SetCallBackAlertPopup, set.alertPopup);
  ExpectRegistered(engine, &TEngineRegistrations::SetCallbackProperties, set.properties);
  ExpectRegistered(engine, &TEngineRegistrations::SetCallbackListas, set.listas);
  ExpectRegistered(engine, &TEngineRegistrations::SetCallbackFileOpen, set.fileOpen);
  ExpectRegistered(engine, &TEngineRegistrations::SetCallbackInputText, set.inputText);
  ExpectRegistered(engine, &TEngineRegistrations::SetCallbackInputTime, set.inputTime);
  ExpectRegistered(engine, &TEngineRegistrations::SetCallbackAskRadio, set.askRadio);
  ExpectRegistered(engine, &TEngineRegistrations::SetCallbackAskGeoCode, set.askGeoCode);
  ExpectRegistered(engine, &TEngineRegistrations::SetCallbackActuScreen, set.actuScreen);
  ExpectRegistered(engine, &TEngineRegistrations::SetCallbackInvalidate, set.invalidate);
  ExpectRegistered(engine, &TEngineRegistrations::SetCallbackQuit, set.quit);
  ExpectRegistered(engine, &TEngineRegistrations::SetCallbackDatosModif, set.datosModif);
  ExpectRegistered(engine, &TEngineRegistrations::SetCallbackUpdateGraph, set.updateGraph);
  ExpectRegistered(engine, &TEngineRegistrations::SetCallbackShowTools, set.showTools);
  ExpectRegistered(engine, &TEngineRegistrations::SetCallbackClosePage, set.closePage);
  ExpectRegistered(engine, &TEngineRegistrations::SetCallbackActuChecks, set.actuChecks);
  ExpectRegistered(engine, &TEngineRegistrations::SetCallbackObjetoSelecc, set.objetoSelecc);
  ExpectRegistered(engine, &TEngineRegistrations::SetCallbackFotoViews, set.fotoViews);
  ExpectRegistered(engine, &TEngineRegistrations::SetCallbackTextViews, set.textViews);
  ExpectRegistered(engine, &TEngineRegistrations::SetCallbackSkinChanged, set.skinChanged);
  ExpectRegistered(engine, &TEngineRegistrations::SetCallbackLanguageChanged, set.languageChanged);
  ExpectRegistered(engine, &TEngineRegistrations::SetCallbackGetUIEngineMemoryUsed, set.getUIEngineMemoryUsed);
  ExpectRegistered(engine, &TEngineRegistrations::SetCallBackCPU100mode, set.cpu100mode);
  ExpectRegistered(engine, &TEngineRegistrations::SetCallBackZoomToItModal, set.zoomToItModal);
  ExpectRegistered(engine, &TEngineRegistrations::SetCallBackWakeUp, set.wakeUp);
  ExpectRegistered(engine, &TEngineRegistrations::SetCallBackChangeUITheme, set.changeUITheme);
  ExpectRegistered(engine, &TEngineRegistrations::SetCallBackEjecutaComanda, set.ejecutaComanda);
  ExpectRegistered(engine, &TEngineRegistrations::SetCallBackEqueueAttachment, set.equeueAttachment);
  ExpectRegistered(engine, &TEngineRegistrations::SetCallBackAlertDownload, set.alertDownload);
  ExpectRegistered(engine, &TEngineRegistrations::SetCallBack_IsAppVisible, set.isAppVisible);
  ExpectRegistered(engine, &TEngineRegistrations::SetCallBack_IsMainMapVisible, set.isMainMapVisible);
  // These two callbacks are registered together by a free function with one user pointer, so they
  // do not fit ExpectRegistered. One call of each makes the 2.
  std::atomic<int> slow{0};
  SetCallbackProcesosLentos(&Counting<int, TMonitorProc*, const char*, const char*, bool*, int, int>,
                            &Counting<int, const char*, const char*, int, int, TCallbackZunte*>, &slow);
  set.procesosLentos.Fire(nullptr, "", "", nullptr, 1, 0);
  set.procesosLentosMensaje.Fire("", "", 0, 0, nullptr);
  EXPECT_EQ(slow.load(), 2);
  engine.Close(true);
  set.procesosLentos.Fire(nullptr, "", "", nullptr, 1, 0);
  set.procesosLentosMensaje.Fire("", "", 0, 0, nullptr);
  EXPECT_EQ(slow.load(), 2) << "nothing is called back after Close";
}

// What the application's slow-process callback saw.
struct Progress {
  // Guards the two vectors and the text, since notices come from the main thread and from the
  // worker.
  std::mutex lock;
  std::vector<int> kinds;
  // Filled together with kinds under the same lock, so entry i of both describes the same notice.
  std::vector<bool> onMain;
  std::string text;
  // When set, the modal notice blocks until the work has finished; otherwise it returns at once.
  bool modalWaits = false;
};

// Records each notice and the thread it came on. Its return value matters for the modal kind:
// IniciaModal passes the 1 on to its caller.
int OnProgress(void* user, TMonitorProc* monitor, const char* text, const char*, bool*, int kind, int) {
  Progress* progress = static_cast<Progress*>(user);
  {
    // Held for the recording only. If it were still held during the modal wait below, a notice
    // from the worker would block on it and the work might never finish.
    std::lock_guard<std::mutex> hold(progress->lock);
    progress->kinds.push_back(kind);
    progress->onMain.push_back(TThreadITV::InMainThreadNow());
    if (kind == kProcesoAbre || kind == kProcesoModal) progress->text = text;
  }
  if (kind == kProcesoModal && progress->modalWaits) {
    while (!monitor->finished) std::this_thread::yield();  // as the modal progress page does
    return 1;
  }
  return 0;
}

void WaitUntil(const std::atomic<bool>& flag) {
  while (!flag) std::this_thread::yield();
}

// The release flag keeps the work alive, so the first Beat is sure to find it running and to
// report a refresh. After that the main thread keeps calling Beat until it returns false, which is
// when the closing notice has been given.
TEST_F(EngineInterfaceTest, SlowProcessesReportOnTheMainThread) {
  engine.Inicializa0();
  Progress progress;
  SetCallbackProcesosLentos(OnProgress, nullptr, &progress);
  std::atomic<bool> release{false};
  std::atomic<bool> done{false};
  ASSERT_TRUE(TProcesoLento::Inicia("Loading map", [&](TMonitorProc& monitor) {
    WaitUntil(release);
    monitor.done = 10;
    done = true;
  }));
  // Refused because the first process is still running, so the empty work function is not called.
  EXPECT_FALSE(TProcesoLento::Inicia("Another", nullptr)) << "one at a time";
  EXPECT_TRUE(TProcesoLento::Beat());
  release = true;
  WaitUntil(done);
  while (TProcesoLento::Beat()) std::this_thread::yield();
  EXPECT_FALSE(TProcesoLento::EnCurso());
  // Taken because the worker's notices write to the same vectors.
  std::lock_guard<std::mutex> hold(progress.lock);
  EXPECT_EQ(progress.text, "Loading map");
  ASSERT_GE(progress.kinds.size(), 4u);
  EXPECT_EQ(progress.kinds.front(), kProcesoAbre);
  EXPECT_EQ(progress.kinds[1], kProcesoRefresca);
  EXPECT_EQ(progress.kinds.back(), kProcesoCierra);
  for (size_t i = 0; i < progress.kinds.size(); ++i) {
    // Compares two truth values: a notice must have come on the main thread exactly when it is not
    // kProcesoDespierta, the one kind that comes from elsewhere.
    EXPECT_EQ(progress.onMain[i], progress.kinds[i] != kProcesoDespierta) << "kind " << progress.kinds[i];
  }
  SetCallbackProcesosLentos(nullptr, nullptr, nullptr);
}

// Three ways to end: the work throws, it is cancelled, or it runs to its end behind a modal
// display. In the first two the display still gets its closing notice.
TEST_F(EngineInterfaceTest, SlowProcessesEndWhenFailingOrCancelledAndCanRunModally) {
  Progress progress;
  progress.modalWaits = true;
  SetCallbackProcesosLentos(OnProgress, nullptr, &progress);
  // The exception leaves the work function on the worker and must be caught there; an exception
  // that escapes a thread ends the whole program.
  ASSERT_TRUE(TProcesoLento::Inicia("Failing", [](TMonitorProc&) { throw std::runtime_error("disk"); }));
  while (TProcesoLento::Beat()) std::this_thread::yield();
  EXPECT_EQ(progress.kinds.back(), kProcesoCierra);

  ASSERT_TRUE(TProcesoLento::Inicia("Endless", [](TMonitorProc& monitor) {
    while (!monitor.HayStop()) std::this_thread::yield();
  }));
  // Cancela asks the work to stop and returns once it is over: the checks below hold without a
  // further Beat. Work that does not look at HayStop could not be ended this way.
  TProcesoLento::Cancela();
  EXPECT_FALSE(TProcesoLento::EnCurso());
  EXPECT_EQ(progress.kinds.back(), kProcesoCierra);

  std::atomic<int> steps{0};
  // The 1 is OnProgress's own answer, given after the monitor showed the work as finished, so
  // steps is already 5 when the call returns.
  EXPECT_EQ(TProcesoLento::IniciaModal("Indexing", [&](TMonitorProc&) { steps = 5; }), 1);
  EXPECT_EQ(steps.load(), 5);
  EXPECT_EQ(progress.text, "Indexing");
  SetCallbackProcesosLentos(nullptr, nullptr, nullptr);
  // With no callback there is no answer to pass on and the result is 0, but the call still waits
  // for the work, as the 6 shows.
  EXPECT_EQ(TProcesoLento::IniciaModal("Alone", [&](TMonitorProc&) { steps = 6; }), 0);
  EXPECT_EQ(steps.load(), 6) << "without a display the work still runs to its end";
}

// Both ways to start are tried from a second thread. The variables begin at true and -1, values a
// refusal does not give, so the checks cannot pass unless the calls really returned.
TEST_F(EngineInterfaceTest, SlowProcessesStartOnlyFromTheMainThread) {
  engine.Inicializa0();
  Progress progress;
  SetCallbackProcesosLentos(OnProgress, nullptr, &progress);
  std::atomic<int> ran{0};
  bool started = true;
  int modal = -1;
  std::thread([&] {
    started = TProcesoLento::Inicia("Elsewhere", [&](TMonitorProc&) { ++ran; });
    modal = TProcesoLento::IniciaModal("Elsewhere", [&](TMonitorProc&) { ++ran; });
  }).join();
  EXPECT_FALSE(started);
  EXPECT_EQ(modal, 0);
  EXPECT_FALSE(TProcesoLento::EnCurso());
  EXPECT_EQ(ran.load(), 0);
  EXPECT_TRUE(progress.kinds.empty()) << "no display opened off the main thread";
  SetCallbackProcesosLentos(nullptr, nullptr, nullptr);
}

// Leaves by exit while the work is still looping. The loop ends only when HayStop turns true, so
// code that runs at program exit has to request the stop and let the thread finish.
TEST(SlowProcessDeathTest, AProcessStillRunningAtTheEndStopsCleanly) {
  // In this style the child runs the test program afresh, instead of continuing from a fork of a
  // process that may already have had threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        TProcesoLento::Inicia("Endless", [](TMonitorProc& monitor) {
          while (!monitor.HayStop()) std::this_thread::yield();
        });
        exit(0);  // the program ends without closing the engine
      },
      ::testing::ExitedWithCode(0), "");
}

// The two log calls and the free function LogLine share one log, which is open between Inicializa0
// and Close. The file is read after Close, when the lines have been written.
TEST_F(EngineInterfaceTest, LogLinesGoToTheLogFileWhileTheEngineRuns) {
  engine.Inicializa0();
  engine.Log("engine line", true);
  engine.RegistraGPS2("gps line", true);
  engine.Close(true);
  LogLine("after close");
  const std::string log = folder.Read("ZunteWayfen/ZunteWayfen.log");
  EXPECT_NE(log.find("engine line"), std::string::npos);
  EXPECT_NE(log.find("gps line"), std::string::npos);
  EXPECT_EQ(log.find("after close"), std::string::npos);
}

// The values must travel through the settings file: closing writes them, then the device and the
// store in memory are emptied, so the second engine can find them nowhere else.
TEST_F(EngineInterfaceTest, SettingsSurviveARestartOfTheEngine) {
  engine.Inicializa0();
  EXPECT_TRUE(engine.CambiaIdioma(1));
  engine.SetSoundVolume(35);
  engine.SetSoundMute(true);
  engine.Close(true);
  TEngineDevice::Global().Reset();

  TConfigStore::Global().Clear();
  TZuntemapEngineInterface restarted;
  restarted.Inicializa0();
  EXPECT_EQ(restarted.Config().language.GetValor(), 1);
  EXPECT_STREQ(restarted.NomCurtIdioma2().Get_str(), "es");
  // The stored volume and mute setting are applied to the device here, so they are checked after
  // this call.
  restarted.InicializaHWSettings();
  EXPECT_EQ(restarted.GetSoundVolume(), 35) << "the volume the user set";
  EXPECT_TRUE(restarted.GetSoundMute());
  restarted.Close(true);
  // The language is shared by the whole process and later tests expect English texts, so it is set
  // back.
  EXPECT_TRUE(restarted.CambiaIdioma(0));
}

// Neither source of values may win: the file says volume 5, the store holds 7, and the engine must
// start with its default of 80. The file lacks the header that a written one begins with.
TEST_F(EngineInterfaceTest, ADamagedConfigurationStartsOnTheDefaults) {
  folder.Write("ZunteWayfen/ZunteConfig.txt", "Language=3\nSoundVolume=5\n");
  TConfigStore::Global().Set("SoundVolume", "7");
  engine.Inicializa0();
  EXPECT_NE(engine.ConfigError().strstr("damaged"), -1) << engine.ConfigError().Get_str();
  EXPECT_EQ(engine.Config().soundVolume.GetValor(), 80);
  EXPECT_STREQ(engine.NomCurtIdioma2().Get_str(), "en");
  engine.Close(true);
  const std::string log = folder.Read("ZunteWayfen/ZunteWayfen.log");
  EXPECT_NE(log.find("damaged"), std::string::npos);
  // rfind with position 0 looks at the start of the text alone, so this checks that the file
  // begins with the header.
  EXPECT_EQ(folder.Read("ZunteWayfen/ZunteConfig.txt").rfind(TConfigFile::kHeader, 0), 0u)
      << "closing writes a sound file again";
  EXPECT_EQ(folder.Read("ZunteWayfen/ZunteConfig.txt.damaged"), "Language=3\nSoundVolume=5\n")
      << "the damaged file is kept";
}

// One answer is expected and two arrive: both are counted, the first is marked expected, the
// second is not, and nothing stays pending. The six other calls bring the list to 8 entries.
TEST_F(EngineInterfaceTest, AnswersAreCountedEvenWhenNobodyAsked) {
  TEngineAnswers& answers = TEngineAnswers::Global();
  answers.Expect("EndAskGeoCode");
  engine.EndAskGeoCode(1, nullptr);
  engine.EndAskGeoCode(0, nullptr);
  bool keepOpen = true;
  engine.EndLists(nullptr, 1, nullptr, keepOpen);
  engine.EndInputText(1, "12:30");
  engine.EndFileOpen(1, "\\a.gpx", 2);
  engine.EndAskRadio(1, 3);
  engine.EndMessageBox(6);
  engine.EndProperties(nullptr, 2);
  EXPECT_EQ(answers.Count("EndAskGeoCode"), 2);
  EXPECT_EQ(answers.Pending("EndAskGeoCode"), 0);
  EXPECT_FALSE(keepOpen);
  TEngineAnswer last;
  ASSERT_TRUE(answers.Last("EndAskGeoCode", last));
  EXPECT_FALSE(last.expected);
  EXPECT_TRUE(answers.All().front().expected);
  ASSERT_TRUE(answers.Last("EndFileOpen", last));
  EXPECT_EQ(last.text, "\\a.gpx");
  EXPECT_EQ(last.value, 2);
  ASSERT_TRUE(answers.Last("EndAskRadio", last));
  EXPECT_EQ(last.value, 3);
  EXPECT_EQ(answers.All().size(), 8u);

  // Twice the kept number on top of the one EndMessageBox above gives a count of 2 * kKept + 1,
  // while the list stops at kKept. The loop starts at 0, so the newest result is 2 * kKept - 1.
  for (size_t i = 0; i < 2 * TEngineAnswers::kKept; ++i) engine.EndMessageBox(static_cast<int>(i));
  EXPECT_EQ(answers.Count("EndMessageBox"), static_cast<int>(2 * TEngineAnswers::kKept + 1));
  EXPECT_EQ(answers.All().size(), TEngineAnswers::kKept) << "a long run keeps only the newest answers";
  ASSERT_TRUE(answers.Last("EndMessageBox", last));
  EXPECT_EQ(last.result, static_cast<int>(2 * TEngineAnswers::kKept - 1));
}

// An open request left unanswered by an engine that is gone: the answer
// that comes later must not reach that engine's data tree.
TEST_F(EngineInterfaceTest, AFileRequestDoesNotOutliveItsEngine) {
  engine.SetCallbackFileOpen([](void*, TOpenFileNameZunte*) { return 1; }, nullptr);
  // On the heap, so that this engine can be destroyed in the middle of the test while the
  // fixture's engine lives on.
  auto gone = std::make_unique<TZuntemapEngineInterface>();
  TPeticionesArchivo& requests = TPeticionesArchivo::Global();
  ASSERT_TRUE(requests.PideAbrir(gone->Datos(), gone->Config()));
  gone.reset();
  // Opening this missing file would leave an error text. An empty one shows that the answer was
  // not acted on; the same answer for the live engine below does leave an error.
  engine.EndFileOpen(1, folder.Native("missing.gpx").c_str(), 0);
  EXPECT_STREQ(requests.UltimoError().Get_str(), "") << "the request died with its engine";

  ASSERT_TRUE(requests.PideAbrir(engine.Datos(), engine.Config()));
  engine.EndFileOpen(1, folder.Native("missing.gpx").c_str(), 0);
  EXPECT_NE(requests.UltimoError().Length(), 0) << "a live engine's request still runs";
}

// A file opened goes first into the recent files (kept with the settings);
// one that could not be opened does not.
TEST_F(EngineInterfaceTest, AnOpenedFileIsARecentFile) {
  engine.SetCallbackFileOpen([](void*, TOpenFileNameZunte*) { return 1; }, nullptr);
  TPeticionesArchivo& requests = TPeticionesArchivo::Global();
  folder.Write("walk.gpx", "<gpx><wpt lat=\"40.0\" lon=\"1.0\"><name>Bench</name></wpt></gpx>");
  // The cast relies on WCHAR being as wide as char16_t. DString then turns the path into the
  // engine's own text form, which is also the form compared with the recent entry.
  const std::string path = DString(reinterpret_cast<const WCHAR*>(folder.Path(u"walk.gpx").c_str())).Get_str();
  ASSERT_TRUE(requests.PideAbrir(engine.Datos(), engine.Config()));
  engine.EndFileOpen(1, path.c_str(), 0);
  EXPECT_STREQ(requests.UltimoError().Get_str(), "");
  ASSERT_TRUE(requests.PideAbrir(engine.Datos(), engine.Config()));
  engine.EndFileOpen(1, folder.Native("missing.gpx").c_str(), 0);
  TConfigRecent& recent = engine.Config().recentFiles;
  // Loads the list from the settings, so the check covers what was stored. The entries start at
  // BaseIndex(), which need not be 0.
  recent.ReadRecents();
  EXPECT_EQ(recent.recents.At(recent.recents.BaseIndex())->Get_str(), path);
  for (int i = 0; i < recent.recents.Count(); ++i)
    EXPECT_EQ(recent.recents.At(recent.recents.BaseIndex() + i)->strstr("missing"), -1);
}

// Volume and brightness are held within their range: 140 becomes 100 and -5 becomes 0. A muted
// sound is refused and not recorded, so one sound is listed, with its second argument in front of
// its name.
TEST_F(EngineInterfaceTest, DeviceServicesAreRecorded) {
  engine.SetSoundVolume(140);
  EXPECT_EQ(engine.GetSoundVolume(), 100);
  EXPECT_TRUE(engine.PlaySoundW("soundMessageBox.wav", 2));
  engine.SetSoundMute(true);
  EXPECT_TRUE(engine.GetSoundMute());
  EXPECT_FALSE(engine.PlaySoundW("click.wav", 1));
  ASSERT_EQ(TEngineDevice::Global().Sounds().size(), 1u);
  EXPECT_EQ(TEngineDevice::Global().Sounds()[0], "2:soundMessageBox.wav");
  engine.SetBrightness(-5);
  EXPECT_EQ(engine.GetBrightness(), 0);
  EXPECT_FALSE(engine.WakeUpClick()) << "the screen is on";
  engine.SetVideoPower(false);
  EXPECT_FALSE(zw_display::ScreenPower()) << "the video power is the screen's";
  // The return value tells whether the key press was used up by lighting the screen. The next
  // press finds it lit and returns false, so one wake-up is counted.
  EXPECT_TRUE(engine.WakeUpClick()) << "the key only woke the device";
  EXPECT_TRUE(zw_display::ScreenPower());
  EXPECT_FALSE(engine.WakeUpClick());
  EXPECT_EQ(TEngineDevice::Global().WakeUps(), 1);
  // The result is the state before the call; the screen is on afterwards in both cases.
  EXPECT_TRUE(engine.SetVideoPowerOnIfOff()) << "the screen was on";
  engine.SetVideoPower(false);
  EXPECT_FALSE(engine.SetVideoPowerOnIfOff()) << "the screen was dark";
  EXPECT_TRUE(TEngineDevice::Global().GetVideoPower());
  TEngineDevice::Global().SetBattery(-1);
  TValCampo battery;
  EXPECT_EQ(engine.Retorna_Val_Campo_Global(kCampoBateria, battery), -1.0);
  engine.Comprobar_Alarmas();
  EXPECT_EQ(engine.AlarmChecks(), 1);
  TGPSSimulado::Global().Start();
  zw_clock::Advance(100);
  EXPECT_EQ(engine.OnTimerBeat(), 1) << "the position moved";
  // The clock has not moved since the last beat, so the position has not either. The beat is still
  // counted, which makes the 2 below.
  EXPECT_EQ(engine.OnTimerBeat(), 0);
  EXPECT_EQ(engine.Beats(), 2);
  // The receiver is global and would keep running into the next test.
  TGPSSimulado::Global().Stop();
}

TEST_F(EngineInterfaceTest, StorageCardsAndFolderDeletion) {
  TFlashCardSearch search;
  // Given a value beforehand to show that a search without a result leaves it untouched.
  DString root("unchanged");
  TConfigStore::Global().Remove("StorageCards");
  EXPECT_FALSE(PocketSH_FindFirstFlashCard(search, root)) << "no cards by default";
  EXPECT_STREQ(root.Get_str(), "unchanged");
  // The cards are separated by semicolons, and the empty entry in the middle is skipped: the
  // search gives Card1, then Card2, then ends.
  engine.Config().storageCards.SetValor("\\Card1;;\\Card2");
  ASSERT_TRUE(PocketSH_FindFirstFlashCard(search, root));
  EXPECT_STREQ(root.Get_str(), "\\Card1");
  ASSERT_TRUE(PocketSH_FindNextFlashCard(search, root));
  EXPECT_STREQ(root.Get_str(), "\\Card2");
  EXPECT_FALSE(PocketSH_FindNextFlashCard(search, root));
  // The store is global, so the cards are taken out again for the tests that follow.
  TConfigStore::Global().Remove("StorageCards");

  std::filesystem::create_directories(folder.Native("Wayfen_1E3F03B/sub"));
  folder.Write("Wayfen_1E3F03B/sub/a.txt", "x");
  const std::u16string backup = folder.Path(u"Wayfen_1E3F03B");
  EXPECT_TRUE(Borra_Carpeta(DString(reinterpret_cast<const WCHAR*>(backup.c_str())).Get_str()));
  EXPECT_FALSE(folder.Exists("Wayfen_1E3F03B"));
  EXPECT_TRUE(folder.Exists("ZunteWayfen"));
  // Deletion is recursive, so names that could stand for a whole volume or climb out of it must be
  // refused, as must nothing at all and a folder that does not exist.
  for (const char* refused : {"", "\\", "/", "\\..\\..", "\\no such folder here"}) {
    EXPECT_FALSE(Borra_Carpeta(refused)) << refused;
  }
  EXPECT_FALSE(Borra_Carpeta(nullptr));
}

// Following the link would empty the folder behind it. The name is tried with a trailing separator
// too, because such a path normally resolves to the target instead of the link.
TEST_F(EngineInterfaceTest, DeletingALinkToAFolderKeepsWhatItPointsAt) {
  std::filesystem::create_directories(folder.Native("maps"));
  folder.Write("maps/city.map", "x");
  for (const char16_t* name : {u"Wayfen_1E3F03B", u"Wayfen_1E3F03B\\"}) {
    // Made anew for each name. This throws if the link from the first round is still there.
    std::filesystem::create_directory_symlink(folder.Native("maps"), folder.Native("Wayfen_1E3F03B"));
    const std::u16string link = folder.Path(name);
    EXPECT_TRUE(Borra_Carpeta(DString(reinterpret_cast<const WCHAR*>(link.c_str())).Get_str()));
    EXPECT_FALSE(std::filesystem::is_symlink(folder.Native("Wayfen_1E3F03B")));
    EXPECT_EQ(folder.Read("maps/city.map"), "x");
  }
}

TEST_F(EngineInterfaceTest, SkinBitmapsLentToTheEngineAreCopiedAndCanBeTakenBack) {
  TDibIG bitmap;
  ASSERT_TRUE(bitmap.Crea(4, -2, 32));
  bitmap.SetAllPixels(TColorIG(255, 0, 0));
  engine.CacheBMP_SetDIB("chat_bubble", &bitmap);
  // Repainting the lent bitmap after handing it over shows whether the cache took a copy: the kept
  // one must still be red.
  bitmap.SetAllPixels(TColorIG(0, 0, 255));
  const auto kept = TCacheBMP::GetDIB("chat_bubble");
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->GetPixel(3, 1), TColorIG(255, 0, 0));
  EXPECT_EQ(TCacheBMP::GetDIB("Chat_Bubble"), nullptr) << "names keep their case";
  EXPECT_FALSE(TCacheBMP::SetDIB("", &bitmap));
  EXPECT_FALSE(TCacheBMP::SetDIB(nullptr, &bitmap));
  // A null bitmap removes the entry. The copy already held stays usable, since its holder shares
  // ownership of it.
  engine.CacheBMP_SetDIB("chat_bubble", nullptr);
  EXPECT_EQ(TCacheBMP::GetDIB("chat_bubble"), nullptr);
  EXPECT_EQ(kept->Width(), 4) << "a holder keeps its copy";
}

// Seconds are cut, not rounded: 45.96 gives 45 and 59.9 gives 0:59. The hour part and its unit
// appear from one hour on, as 3725 = 3600 + 2 * 60 + 5 gives 1:02:05 h. Negative and NaN input
// count as zero, and huge values are capped: 88888:53:20 is 320,000,000 seconds.
TEST(EngineTimeTextTest, DurationsShowWithOrWithoutMinutes) {
  struct Case {
    double seconds;
    bool tenths, minutes, units;
    const char* expected;
  };
  const Case cases[] = {
      {45, false, false, true, "45 s"},     {45.96, false, false, false, "45"},
      {4.25, true, false, false, "4.2"},    {90, false, true, true, "1:30 min"},
      {59.9, false, true, false, "0:59"},   {3725, false, true, true, "1:02:05 h"},
      {-3, false, true, true, "0:00 min"},  {NAN, false, false, true, "0 s"},
      {1e300, false, true, false, "88888:53:20"},
  };
  TZuntemapEngineInterface engine;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_STREQ(engine.FormateaTiempo(c.seconds, c.tenths, c.minutes, c.units).Get_str(), c.expected);
  }
}

TEST(CredentialsTest, LoginsAreKeptPerServiceAndListed) {
  // A store of its own, passed to each object, keeps these logins out of the global configuration.
  TConfigStore store;
  Credentials friends("Friends", nullptr, &store);
  // The colon and the space check that a service name comes back from the store unchanged.
  Credentials odd("Maps: Pro", nullptr, &store);
  EXPECT_FALSE(friends.IsLogIn());
  friends.SetLogin("ana@example.org");
  odd.SetLogin("bo");
  EXPECT_TRUE(friends.IsLogIn());
  // A new object for the same service and store finds the login, so it is kept in the store and
  // not in the object.
  EXPECT_STREQ(Credentials("Friends", nullptr, &store).GetLogin().Get_str(), "ana@example.org");
  // Logging out keeps the name, so the service is still listed below and the count is 2.
  odd.SetLoggedIn(false);
  EXPECT_FALSE(odd.IsLogIn());
  EXPECT_STREQ(odd.GetLogin().Get_str(), "bo");
  VectorP<DString> services;
  Credentials::GetCredentialServices(services, &store);
  ASSERT_EQ(services.Count(), 2);
  EXPECT_STREQ(services.At(0)->Get_str(), "Friends");
  EXPECT_STREQ(services.At(1)->Get_str(), "Maps: Pro");
  friends.SetLogin("");
  // The vector still holds two names from the first call. A count of 1 means the list is replaced,
  // not added to.
  Credentials::GetCredentialServices(services, &store);
  EXPECT_EQ(services.Count(), 1);
}

// The language keys that the pages and the default skin show.
const char* const kPageKeys =
      "{B19} {B30} {B9} {D2} {E14} {E174} {E1} {E217} {E219} {E221} {E223} {E224} {E225} {E235} "
      "{E273} {E274} {E279} {E283} {E318} {E319} {E50} {E54} {E62} {E7} {E97} {G134} {G156} "
      "{G157} {G166} {G167} {G210} {G86} {H1014} {H1094} {H1095} {H1096} {H1108} {H1109} {H1110} "
      "{H1157} {H1218} {H163} {H165} {H166} {H169} {H170} {H180} {H244} {H245} {H247} {H294} "
      "{H296} {H301} {H312} {H313} {H344} {H345} {H367} {H443} {H444} {H454} {H530} {H575} "
      "{H595} {H613} {H835} {H836} {H837} {H865} {H973} {H974} {H979} {H980} {H9} {I41} {J27} "
      "{J41} {L2} {Q3} {R109} {R110} {R114} {R115} {R118} {R120} {R121} {R122} {R135} {R141} "
      "{R143} {R144} {R147} {R150} {R153} {R156} {R160} {R185} {R193} {R197} {R203} {R204} "
      "{R205} {R209} {R212} {R214} {R216} {R217} {R227} {R232} {R239} {R38} {R61} {U65} {U85} "
      "{Y10} {Y9} ";

// Checks the keys twice: together, where a brace left in the text reveals one that did not
// resolve, and one by one from the list that ends with a null pointer, where the failing key is
// named.
TEST(LanguageTest, EveryKeyThePagesUseResolves) {
  DString text(kPageKeys);
  const int keys = TIdiomas::Global().Sustituye_Id_Idioma(text);
  EXPECT_GT(keys, 100);
  EXPECT_EQ(text.FindChar('{'), -1) << text.Get_str();
  for (const char* const* key = IdiomaClaves(); *key != nullptr; ++key) {
    SCOPED_TRACE(*key);
    DString one(*key);
    EXPECT_EQ(TIdiomas::Global().Sustituye_Id_Idioma(one), 1);
    EXPECT_FALSE(one.IsEmpty());
  }
}

// A key must be complete, unbroken and in capitals; anything else stays as it is and is not
// counted. In {{G156}} the inner key is replaced and the outer braces remain, giving {Muted}.
TEST(LanguageTest, KeysAreReplacedInPlaceAndUnknownOnesStay) {
  struct Case {
    const char* text;
    const char* expected;
    int replaced;
  };
  const Case cases[] = {
      {"{R109}: {H9}", "Home: Pause", 2},
      {"{Z999} {H9", "{Z999} {H9", 0},
      {"{H}{9}{h9}", "{H}{9}{h9}", 0},
      {"{{G156}}", "{Muted}", 1},
      {"", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DString text(c.text);
    EXPECT_EQ(TIdiomas::Global().Sustituye_Id_Idioma(text), c.replaced);
    EXPECT_STREQ(text.Get_str(), c.expected);
  }
  TZuntemapEngineInterface engine;
  EXPECT_STREQ(engine.Get_Idioma_GPS(1).Get_str(), "ZunteWayfen");
  for (int n : {2, 243, 260, 268, 270, 317}) EXPECT_FALSE(engine.Get_Idioma_GPS(n).IsEmpty()) << n;
  for (int n : {105, 202}) EXPECT_FALSE(engine.Get_Idioma_Movingmap(n).IsEmpty()) << n;
  for (int n : {357, 1011}) EXPECT_FALSE(engine.Get_Idioma_Menu(n).IsEmpty()) << n;
  EXPECT_TRUE(engine.Get_Idioma_GPS(9999).IsEmpty());
  DString format;
  ASSERT_TRUE(TIdiomas::Global().TextoClave("{R212}", format));
  // The placeholder must survive the lookup, since this text is used as a format.
  EXPECT_NE(format.strstr("%s"), -1);
}

TEST(LanguageTest, LanguageListAndDirection) {
  // A local object, so trying the languages below leaves the global one alone.
  TIdiomas languages;
  EXPECT_GE(languages.GetIdioma_Count(), 2);
  EXPECT_STREQ(languages.GetIdioma_Name(0).Get_str(), "English");
  EXPECT_FALSE(languages.GetIdioma_IsRightToLeft());
  EXPECT_TRUE(languages.ExtraFontsName(0).IsEmpty());
  // The count is one past the last valid index. The change is refused and the current language
  // stays, as the "en" below shows.
  EXPECT_FALSE(languages.CambiaIdioma(languages.GetIdioma_Count()));
  EXPECT_TRUE(languages.GetIdioma_Name(-1).IsEmpty());
  EXPECT_STREQ(languages.NomCurtIdioma2().Get_str(), "en");
  for (int i = 0; i < languages.GetIdioma_Count(); ++i) {
    ASSERT_TRUE(languages.CambiaIdioma(i));
    DString text("{H9}");
    EXPECT_EQ(languages.Sustituye_Id_Idioma(text), 1) << "every language falls back to English";
    // A right-to-left language must name extra fonts; English, checked above, names none.
    if (languages.GetIdioma_IsRightToLeft()) {
      EXPECT_FALSE(languages.ExtraFontsName(i).IsEmpty());
    }
  }
}

}  // namespace
