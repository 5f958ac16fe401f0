/*
 * Exercises the engine's small services: tick clock and posted work, busy clock, random text,
 * inflation, UTF-16 text and settings. The clock and busy-clock tests share a fixture that
 * installs a fake clock, so they move time by hand and expect exact results; the others use no
 * fixture. Posted work is queued from a worker thread and run by beats on the test thread, while
 * the busy clock reports through a callback into a list held by its fixture. The text order is
 * compared with FriBidi's own answer as well as with strings written out by hand.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Config.h"
#include "DUString.h"
#include "fribidi.h"
#include "Desenzipa.h"
#include "EngineClock.h"
#include "Rand.h"
#include "RelojTierra.h"
#include "ThreadITV.h"

namespace {

// Every test of this file runs on the test clock.
class ServicesTest : public ::testing::Test {
 protected:
  // The switch acts on the whole process, so TearDown has to undo it or later tests would go on
  // running on the fake clock.
  void SetUp() override { zw_clock::UseFake(true, 1700000000000ULL, 1000); }
  void TearDown() override { zw_clock::UseFake(false); }
};

// ---- Clock and beat ----

using EngineClockTest = ServicesTest;

// Unsigned 32-bit arithmetic carries an elapsed time over the wrap: 0xFFFFFF00 + 0x105 is
// 0x100000005, which is cut to 5, and 5 - 0xFFFFFF00 gives 0x105 again.
TEST_F(EngineClockTest, TickFollowsTheTestClockAcrossTheWrap) {
  zw_clock::SetTick(0xFFFFFF00u);
  const uint32_t before = GetTickCountAdv();
  EXPECT_EQ(before, 0xFFFFFF00u);
  zw_clock::Advance(0x105);
  EXPECT_EQ(GetTickCountAdv(), 5u);
  EXPECT_EQ(GetTickCountAdv() - before, 0x105u);
}

// Work item that leaves a trace of its run in a log owned by the test. It can also post a
// follow-up or fail, which covers the three things a beat has to cope with.
class Append : public TBasePostExecute {
 public:
  Append(std::vector<std::string>& log, std::string text, bool repost = false, bool fail = false)
      : m_log(log), m_text(std::move(text)), m_repost(repost), m_fail(fail) {}

 protected:
  void Execute() override {
    // Throws before the log is touched, so a failed item leaves no entry. The thrown value is a
    // string literal, which a handler for std::exception alone would not catch.
    if (m_fail) throw "broken work";
    m_log.push_back(m_text);
    // Posts from inside a running beat. The follow-up is built with repost left false, so the
    // chain ends after one extra item.
    if (m_repost) Post(new Append(m_log, m_text + " again"));
  }

 private:
  // Held by reference, so the log must outlive every queued item, including the follow-up that
  // runs one beat later.
  std::vector<std::string>& m_log;
  std::string m_text;
  bool m_repost;
  bool m_fail;
};

TEST_F(EngineClockTest, BeatRunsPostedWorkInOrderAndLaterPostsOnTheNextBeat) {
  std::vector<std::string> log;
  std::thread worker([&log] {
    TBasePostExecute::Post(new Append(log, "first", true));
    TBasePostExecute::Post(new Append(log, "throws", false, true));
    TBasePostExecute::Post(new Append(log, "second"));
  });
  // Joining before the first beat makes sure all three items are queued, and that the log is then
  // used by the test thread alone.
  worker.join();

  // The count includes the item that threw: three were run, though only two wrote to the log. The
  // failure does not stop "second" from running after it.
  EXPECT_EQ(TBasePostExecute::BeatTimer(), 3);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
  // Only the follow-up posted during the previous beat is left, and the beat after this one finds
  // nothing.
  EXPECT_EQ(TBasePostExecute::BeatTimer(), 1);
  EXPECT_EQ(log.back(), "first again");
  EXPECT_EQ(TBasePostExecute::BeatTimer(), 0);
}

TEST(ThreadITVTest, MainThreadIsTheOneThatClaimedIt) {
  TThreadITV::SetMainThreadNow();
  EXPECT_TRUE(TThreadITV::VerifyInMainThreadNow());
  // Starts as true so that a false afterwards can only have come from the other thread; the join
  // comes before the read.
  bool elsewhere = true;
  std::thread([&elsewhere] { elsewhere = TThreadITV::InMainThreadNow(); }).join();
  EXPECT_FALSE(elsewhere);
}

// ---- Busy clock ----

struct ClockCall {
  bool show;
  int n;
  // Needed by EXPECT_EQ to compare whole vectors of calls, so order and number are checked as well
  // as content.
  bool operator==(const ClockCall& o) const { return show == o.show && n == o.n; }
};

// Collects the callback's calls in order. The fixture passes itself as the user pointer, so the
// callback must be removed before the object dies; TearDown does that first and then gives the
// clock back, the reverse of SetUp.
class RelojTierraTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    TRelojTierra::SetCallbackRelojTierra(&RelojTierraTest::Record, this);
  }
  void TearDown() override {
    TRelojTierra::SetCallbackRelojTierra(nullptr, nullptr);
    ServicesTest::TearDown();
  }
  // Static because the callback is a plain function pointer; the user pointer leads back to the
  // fixture.
  static void Record(void* user, bool show, int n) {
    static_cast<RelojTierraTest*>(user)->calls.push_back({show, n});
  }
  std::vector<ClockCall> calls;
};

TEST_F(RelojTierraTest, ShortBusySpanShowsNothing) {
  {
    TRelojTierra outer(true);
    zw_clock::Advance(TRelojTierra::kShowAfterMs - 1);
    // Opening a second guard gives the busy clock a chance to show itself. It comes one
    // millisecond short of the limit, so nothing is shown, and with nothing shown there is nothing
    // to repaint when the span ends.
    TRelojTierra inner(true);
    EXPECT_TRUE(TRelojTierra::IsBusy());
  }
  EXPECT_FALSE(TRelojTierra::IsBusy());
  EXPECT_TRUE(calls.empty());
}

TEST_F(RelojTierraTest, LongBusySpanStepsTheSandClockThenRepaintsWithoutIt) {
  {
    TRelojTierra outer(true);
    zw_clock::Advance(TRelojTierra::kShowAfterMs);
    { TRelojTierra step1(true); }  // starts: step 1; ends at once: too soon for step 2
    zw_clock::Advance(TRelojTierra::kStepMs);
    TRelojTierra step2(true);
  }
  // Three guards close in this test but only one hide call is expected, so it belongs to the end
  // of the whole span and not to each inner guard.
  EXPECT_EQ(calls, (std::vector<ClockCall>{{true, 1}, {true, 2}, {false, 1}}));
}

TEST_F(RelojTierraTest, ACallbackThatThrowsStaysInside) {
  TRelojTierra::SetCallbackRelojTierra(
      [](void* user, bool show, int n) {
        // Records first and throws afterwards, so the list proves that the callback was reached
        // each time.
        Record(user, show, n);
        throw 1;
      },
      this);
  // An exception leaving a destructor would normally end the program, so getting to the check is
  // half of the test. The second span shows that a throw leaves no stale state behind: it gives
  // the same show and hide pair as the first.
  for (int span = 0; span < 2; ++span) {
    TRelojTierra outer(true);
    zw_clock::Advance(TRelojTierra::kShowAfterMs);
    TRelojTierra step(true);
  }  // the repaint is asked for from a destructor
  EXPECT_EQ(calls, (std::vector<ClockCall>{{true, 1}, {false, 1}, {true, 1}, {false, 1}}));
}

TEST_F(RelojTierraTest, InactiveGuardsAndOtherThreadsDoNotCount) {
  TRelojTierra idle(false);
  EXPECT_FALSE(TRelojTierra::IsBusy());
  std::thread([] {
    TRelojTierra outer(true);
    // Twice the limit would be long enough to show the clock on the test thread.
    zw_clock::Advance(TRelojTierra::kShowAfterMs * 2);
    TRelojTierra inner(true);
  }).join();
  // The worker's guards are already gone here, so it is the empty call list below that shows they
  // were not counted.
  EXPECT_FALSE(TRelojTierra::IsBusy());
  EXPECT_TRUE(calls.empty());
  // An existing guard can be switched on and off, and the busy state follows it without a new
  // object.
  idle.Activa(true);
  EXPECT_TRUE(TRelojTierra::IsBusy());
  idle.Activa(false);
  EXPECT_FALSE(TRelojTierra::IsBusy());
}

// ---- Random texts ----

TEST(RandTest, RandomTextHasTheLengthAndSafeCharacters) {
  for (int n : {0, 1, 8, 40}) {
    const DString text = Rand::RandomText(n);
    // Stops the test on a wrong length, because the loop below indexes up to n. For 0 the text
    // must be empty and the loop does not run.
    ASSERT_EQ(text.Length(), n);
    for (int i = 0; i < n; ++i) EXPECT_TRUE(std::strchr("abcdefghijklmnopqrstuvwxyz0123456789", text[i]));
  }
  // One side is wrapped in std::string so that contents are compared and not pointers. Eight
  // places with 36 characters give about 2.8 trillion texts, so a chance match is very unlikely.
  EXPECT_NE(Rand::RandomText(8).Get_str(), std::string(Rand::RandomText(8).Get_str()));
}

// ---- Inflation ----

std::string Pack(const std::string& bytes) {
  // compressBound gives the worst-case size. compress takes it as the room available and
  // overwrites it with the bytes really written, which is why the string is shortened afterwards.
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::string packed(size, 0);
  compress(reinterpret_cast<Bytef*>(&packed[0]), &size, reinterpret_cast<const Bytef*>(bytes.data()),
           static_cast<uLong>(bytes.size()));
  packed.resize(size);
  return packed;
}

TEST(DesenzipaTest, InflatesToTheExpectedSizeAndRefusesBadStreams) {
  std::string plain(5000, 0);
  // Values run from 0 to 228 and repeat every 13 bytes, so the data holds zero bytes and bytes
  // above 127 and still packs well. Index 14, for example, gives 1 * 19 = 19.
  for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<char>(i % 13 * 19);
  const std::string packed = Pack(plain);
  std::string corrupt = packed;
  corrupt[corrupt.size() / 2] ^= 0x55;
  struct Case {
    const char* name;
    std::string input;
    int32_t room;
    int32_t result;
  };
  const int32_t size = static_cast<int32_t>(plain.size());
  // A success returns the inflated size and not the room, as the case with 100 spare bytes shows.
  // A stream must also be complete and end exactly at the input's end: cutting 10 bytes removes
  // the 4-byte checksum and some data, and two extra bytes are refused too.
  const Case cases[] = {
      {"exact room", packed, size, size},
      {"more room than data", packed, size + 100, size},
      {"less room than data", packed, size - 1, -1},
      {"truncated stream", packed.substr(0, packed.size() - 10), size, -1},
      {"corrupt stream", corrupt, size, -1},
      {"trailing bytes", packed + "xy", size, -1},
      {"not a stream", std::string("plain text, not packed"), size, -1},
      {"empty input", std::string(), size, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Sixteen marker bytes follow the room the function is told about, so a write past the end
    // shows up as a changed '#', in the failing cases too.
    std::vector<char> out(static_cast<size_t>(c.room) + 16, '#');
    EXPECT_EQ(Desenzipa_MEM_MEM(c.input.data(), static_cast<int32_t>(c.input.size()), out.data(), c.room), c.result);
    for (size_t i = static_cast<size_t>(c.room); i < out.size(); ++i) {
      ASSERT_EQ(out[i], '#') << "wrote past the room";
    }
    // Contents are compared only on success; nothing is required of the buffer after a -1.
    if (c.result > 0) {
      EXPECT_EQ(std::string(out.data(), static_cast<size_t>(c.result)), plain);
    }
  }
}

// ---- UTF-16 text ----

TEST(DUStringTest, WidensFromACodePageAndNarrowsBack) {
  struct Case {
    const char* name;
    const char* bytes;
    int codePage;
    std::u16string wide;
  };
  const Case cases[] = {
      {"ascii", "Wayfen", 65001, u"Wayfen"},
      {"utf-8 euro", "\xE2\x82\xAC 5", 65001, u"\u20AC 5"},
      {"1252 accents", "caf\xE9", 1252, u"caf\u00E9"},
      {"code page 0 is 1252", "\xE9t\xE9", 0, u"\u00E9t\u00E9"},
      {"utf-8 astral", "\xF0\x9F\x98\x80", 65001, u"\U0001F600"},
      {"empty", "", 65001, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DUString wide(c.bytes, c.codePage);
    EXPECT_EQ(std::u16string(wide.Get_str()), c.wide);
    // Length counts UTF-16 units and not characters: U+1F600 is stored as a surrogate pair and
    // counts as 2.
    EXPECT_EQ(wide.Length(), static_cast<int>(c.wide.size()));
    // Narrowing with the same code page must give back the original bytes, so 0 has to mean 1252
    // in both directions.
    EXPECT_STREQ(wide.ToDString(c.codePage).Get_str(), c.bytes);
  }
  DString text("caf\xE9");
  // Here the code page travels with the DString instead of being passed. Narrowing without an
  // argument then gives UTF-8, so the single byte E9 comes back as C3 A9.
  text.SetCodepage(1252);
  EXPECT_EQ(std::u16string(DUString(text).Get_str()), u"caf\u00E9");
  EXPECT_STREQ(DUString(text).ToDString().Get_str(), "caf\xC3\xA9");
  EXPECT_EQ(DUString(text).ToDString().GetCodepage(), 65001);
  EXPECT_EQ(DUString(u"ab")[1], u'b');
  // The index just past the text reads the terminating zero.
  EXPECT_EQ(DUString(u"ab")[2], 0);
}

namespace {

// FriBidi's own visual order of one line, as the library's whole-line call
// gives it (no Arabic in these texts, so its shaping changes nothing).
std::u16string ReferenceVisual(const std::u16string& logical, FriBidiParType paragraph) {
  if (logical.empty()) return logical;
  std::vector<FriBidiChar> in;
  for (size_t i = 0; i < logical.size(); ++i) {
    const char16_t c = logical[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < logical.size()) {
      // FriBidi works on whole code points, so a surrogate pair is joined first: D83D DE00 gives
      // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The loop then skips the second unit.
      in.push_back(0x10000 + ((static_cast<FriBidiChar>(c) - 0xD800) << 10) + (logical[i + 1] - 0xDC00));
      ++i;
    } else {
      in.push_back(c);
    }
  }
  std::vector<FriBidiChar> out(in.size() + 1);
  // The library writes the resolved direction back through this pointer, so it gets a local copy.
  // The call returns 0 on failure.
  FriBidiParType direction = paragraph;
  EXPECT_NE(fribidi_log2vis(in.data(), static_cast<FriBidiStrIndex>(in.size()), &direction, out.data(), nullptr,
                            nullptr, nullptr),
            0);
  std::u16string visual;
  for (size_t i = 0; i < in.size(); ++i) {
    const FriBidiChar point = out[i];
    if (point >= 0x10000) {
      visual += static_cast<char16_t>(0xD800 + ((point - 0x10000) >> 10));
      visual += static_cast<char16_t>(0xDC00 + ((point - 0x10000) & 0x3FF));
    } else {
      visual += static_cast<char16_t>(point);
    }
  }
  return visual;
}

std::string Utf8(const std::u16string& text) {
  return DUString(text.c_str()).ToDString().Get_str();
}

}  // namespace

// Hebrew with Latin words, digits, punctuation and brackets, as right-to-left
// (the Hebrew interface) and as left-to-right paragraphs (a Hebrew name in
// the other languages): the display order is the bidirectional algorithm's.
TEST(DUStringTest, MixedDirectionTextComesInTheBidirectionalDisplayOrder) {
  struct Case {
    std::u16string logical;
    std::u16string rightToLeft;  // empty: only compared with the reference
    std::u16string leftToRight;
  };
  // Digits and Latin words keep their own order while the runs around them move. A lone "("
  // becomes ")" in a right-to-left paragraph because brackets are mirrored, and an emoji's two
  // units must stay together.
  const Case cases[] = {
      {u"", u"", u""},
      {u"a", u"a", u"a"},
      {u"Market Street", u"Market Street", u"Market Street"},
      {u"MA", u"MA", u"MA"},
      {u"(", u")", u"("},
      {u"\u05D0\u05D1\u05D2 Spd", u"Spd \u05D2\u05D1\u05D0", u"\u05D2\u05D1\u05D0 Spd"},
      {u"\u05D0\u05D1\u05D2 12", u"12 \u05D2\u05D1\u05D0", u"12 \u05D2\u05D1\u05D0"},
      {u"abc \u05D0\u05D1\u05D2", u"\u05D2\u05D1\u05D0 abc", u"abc \u05D2\u05D1\u05D0"},
      {u"\u05E2\u05D1\u05E8\u05D9\u05EA", u"\u05EA\u05D9\u05E8\u05D1\u05E2", u"\u05EA\u05D9\u05E8\u05D1\u05E2"},
      {u"\u05D0 (Gym) \u05D1", u"\u05D1 (Gym) \u05D0", u"\u05D0 (Gym) \u05D1"},
      {u"\u05D0\u05D1 (\u05D2)", u"(\u05D2) \u05D1\u05D0", u"(\u05D2) \u05D1\u05D0"},
      {u"\u05D0\u05D1: 10:30, 1/2.", u".1/2 ,10:30 :\u05D1\u05D0", u""},
      {u"\u05D0 [x] <12.5 km> \u05D1!", u"", u""},
      {u"Bridge Street 12, \u05D0\u05D1\u05D2 (3)", u"", u""},
      {u"\u05D0\U0001F600\u05D1 x\U0001F600y", u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.logical));
    std::u16string rtl = c.logical;
    // Reordering happens in place and never changes the length, so each direction starts from a
    // fresh copy of the logical text.
    DUString::ReverseFrase(rtl.data(), static_cast<int>(rtl.size()));
    EXPECT_EQ(rtl, ReferenceVisual(c.logical, FRIBIDI_PAR_RTL));
    // An empty expected text means "not written out", except when the input is empty too, where it
    // is the real answer.
    if (!c.rightToLeft.empty() || c.logical.empty()) {
      EXPECT_EQ(Utf8(rtl), Utf8(c.rightToLeft));
    }
    std::u16string ltr = c.logical;
    DUString::HebrewizeTextWhenLeftToRight(ltr.data(), static_cast<int>(ltr.size()));
    EXPECT_EQ(ltr, ReferenceVisual(c.logical, FRIBIDI_PAR_LTR));
    if (!c.leftToRight.empty() || c.logical.empty()) {
      EXPECT_EQ(Utf8(ltr), Utf8(c.leftToRight));
    }
    // The member form does the same.
    DUString member(c.logical.c_str());
    member.ReverseFrase();
    EXPECT_EQ(std::u16string(member.Get_str()), rtl);
  }
  // Arabic (shaped before, by the text preparation) is only reordered here.
  std::u16string arabic = u"\u0627 \u0661\u0662\u0663";
  DUString::ReverseFrase(arabic.data(), static_cast<int>(arabic.size()));
  EXPECT_EQ(arabic, u"\u0661\u0662\u0663 \u0627");
  // Each line is ordered on its own; a part of a text only within itself.
  std::u16string lines = u"\u05D0 ab\ncd \u05D1";
  DUString::ReverseFrase(lines.data(), static_cast<int>(lines.size()));
  // The feed stays at index 4 and acts as a wall: "ab" moves in front of the Hebrew letter on its
  // own line only.
  EXPECT_EQ(lines, u"ab \u05D0\n\u05D1 cd");
  std::u16string part = u"ab\n\u05D0\u05D1";
  // Passes a pointer into the middle and a length of 2, so the first three units must remain
  // untouched.
  DUString::ReverseFrase(&part[3], 2);
  EXPECT_EQ(part, u"ab\n\u05D1\u05D0");
}

// ---- Configuration ----

TEST(ConfigTest, SettingsReadLazilyAndWriteThrough) {
  TConfigStore store;
  // A local store keeps these values out of the global one. "12abc" has trailing letters and
  // "99999999999" is above the 32-bit maximum of 2147483647, so both fall back to the default
  // instead of giving a partial or cut number.
  store.Set("touchPoints", "1");
  store.Set("broken", "12abc");
  store.Set("huge", "99999999999");
  struct Case {
    const char* key;
    int32_t defaultValue;
    int32_t value;
  };
  const Case cases[] = {
      {"touchPoints", 0, 1}, {"absent", 7, 7}, {"broken", 3, 3}, {"huge", -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    TvarConfig setting(c.key, c.defaultValue, &store);
    // Construction alone must not read the store; the first GetValor does.
    EXPECT_FALSE(setting.IsLoaded());
    EXPECT_EQ(setting.GetValor(), c.value);
    EXPECT_TRUE(setting.IsLoaded());
  }

  TvarConfig writer("openGL", 0, &store);
  TvarConfig reader("openGL", 0, &store);
  // Loads the default 0 before the write, so the reader holds its own copy. SetValor reaches the
  // store at once, but the reader sees 1 only after another ReadVal2.
  reader.ReadVal2();
  writer.SetValor(1);
  EXPECT_EQ(reader.GetValor(), 0) << "a loaded value stays until read again";
  reader.ReadVal2();
  EXPECT_TRUE(reader.IsOn());
  DString stored;
  EXPECT_TRUE(store.Get("openGL", stored));
  EXPECT_STREQ(stored.Get_str(), "1");
}

}  // namespace
