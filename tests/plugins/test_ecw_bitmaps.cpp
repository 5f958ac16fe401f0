// The ECW plug-in against hosts whose allocate callback picks another
// bitmap than asked: only 16 or 24 bits with rows wide enough are filled.
// Also the packing and zone planning helpers on their own.
#include <dlfcn.h>

#include <cstring>
#include <vector>

#include "EcwFixture.h"
#include "EcwRaster.h"
#include "PlugInInterface.h"

using ecw_test::EcwTest;
using ecw_test::Sample;

namespace {

// A zone record with the allocation this test wants.
struct TestZone {
  // The plug-in hands Allocate only a TPlugInZoneInfo pointer, which is cast back to TestZone.
  // That works only while record stays the first member.
  TPlugInZoneInfo record;  // first
  int bitsPerPixel;
  int stride;
  bool nullBits;
  std::vector<uint8_t> memory;
};

void Allocate(TPlugInZoneInfo* zone) {
  auto* test = reinterpret_cast<TestZone*>(zone);
  // minusHeight must be negative, since its negation is the row count. Two rows of stride 18 give
  // 36 bytes plus 16 guard bytes, all preset to 0xAA so that a stray write shows.
  test->memory.assign(static_cast<size_t>(test->stride) * -zone->minusHeight + 16, 0xAA);
  zone->bitsPerPixel = test->bitsPerPixel;
  zone->stride = test->stride;
  zone->bits = test->nullBits ? nullptr : test->memory.data();
}

struct Messages {
  // The sink has to stay first, because Record casts the sink pointer back to the whole Messages.
  TPlugInErrorSink sink{Record};
  std::string last;
  static void Record(TPlugInErrorSink* sink, const char* text) { reinterpret_cast<Messages*>(sink)->last = text; }
};

class EcwBitmapTest : public EcwTest {
 protected:
  void SetUp() override {
    EcwTest::SetUp();
    module = dlopen(ecw_test::PlugInPath("ZuntePlugIn_ECW").c_str(), RTLD_NOW);
    ASSERT_NE(module, nullptr);
    open = reinterpret_cast<TPlugInOpenRasterFn>(dlsym(module, "ZuntePlugIn_Abre_Raster"));
    zone = reinterpret_cast<TPlugInOpenZoneFn>(dlsym(module, "ZuntePlugIn_Abre_Zona"));
    close = reinterpret_cast<TPlugInCloseRasterFn>(dlsym(module, "ZuntePlugIn_Cierra_Raster"));
    ASSERT_TRUE(open && zone && close);
  }
  void TearDown() override {
    // Googletest runs TearDown even after a failed assertion in SetUp, so module can still be null
    // here.
    if (module) dlclose(module);
    EcwTest::TearDown();
  }

  void* module = nullptr;
  TPlugInOpenRasterFn open = nullptr;
  TPlugInOpenZoneFn zone = nullptr;
  TPlugInCloseRasterFn close = nullptr;
};

TEST_F(EcwBitmapTest, OnlyBitmapsThatHoldTheLineAreFilled) {
  const std::string path = Write("rgb.ecw", 6, 2, 3);
  TPlugInRasterInfo info{};
  info.size = sizeof info;
  Messages messages;
  ASSERT_EQ(open(path.c_str(), &info, &messages.sink), 1);
  struct Case {
    int bitsPerPixel, stride;
    bool nullBits;
    int result;
  };
  const Case cases[] = {
      {16, 12, false, 1},  // as asked
      {24, 18, false, 1},  // the host chose 24 bits: blue, green, red straight in
      {8, 6, false, 0},    // 8 bits cannot hold colour lines
      {24, 12, false, 0},  // rows too short for 24 bits
      {32, 24, false, 0},
      {16, 12, true, 0},   // no bitmap at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bitsPerPixel << " bits, stride " << c.stride);
    TestZone test{};
    test.record.size = sizeof test.record;
    test.record.allocate = Allocate;
    test.bitsPerPixel = c.bitsPerPixel;
    test.stride = c.stride;
    test.nullBits = c.nullBits;
    int32_t width = 6, height = 2;
    messages.last.clear();
    // The zone bounds are inclusive: columns 0 to 5 and rows 0 to 1 are the whole 6 by 2 image.
    ASSERT_EQ(zone(&info, 0, 5, 0, 1, &width, &height, &test.record, &messages.sink), c.result);
    EXPECT_EQ(messages.last, c.result ? "" : "Error reading ECW bits");
    if (c.result && c.bitsPerPixel == 24) {
      for (int x = 0; x < 6; ++x) {
        // Offset 18 is the start of the second row at stride 18, hence y = 1. Sample numbers its
        // channels red first, while the bitmap stores blue first.
        EXPECT_EQ(test.memory[18 + 3 * x], Sample(x, 1, 2));      // blue
        EXPECT_EQ(test.memory[18 + 3 * x + 2], Sample(x, 1, 0));  // red
      }
    }
    // This is the first guard byte after two rows, and it is checked for refused bitmaps as well.
    EXPECT_EQ(test.memory[static_cast<size_t>(c.stride) * 2], 0xAA) << "nothing past the rows";
  }
  close(&info);
  // The second close must cope with a handle that the first one already cleared.
  close(&info);
  EXPECT_EQ(info.handle, nullptr);
}

TEST(EcwPacking, PacksTo565And555) {
  // Four pixels in blue, green, red order: pure blue, pure green, pure red and white.
  const uint8_t bgr[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
  uint16_t out[4];
  PackBgrLine(out, bgr, 4, kPack565);
  EXPECT_EQ(out[0], 0x001F);
  EXPECT_EQ(out[1], 0x07E0);
  EXPECT_EQ(out[2], 0xF800);
  EXPECT_EQ(out[3], 0xFFFF);
  // With five bits for green, red moves down one bit, from 0xF800 to 0x7C00, and white leaves the
  // top bit clear.
  PackBgrLine(out, bgr, 4, kPack555);
  EXPECT_EQ(out[0], 0x001F);
  EXPECT_EQ(out[1], 0x03E0);
  EXPECT_EQ(out[2], 0x7C00);
  EXPECT_EQ(out[3], 0x7FFF);
}

TEST(EcwPlanning, ZonesStartingPastTheImageAreRefused) {
  TEcwRaster raster;
  raster.width = 100;
  // The height is stored negated, so this raster has 50 rows and its last valid row is 49.
  raster.minusHeight = -50;
  TEcwZoneView plan{};
  EXPECT_FALSE(PlanZone(raster, 100, 120, 0, 10, 10, 10, plan));
  EXPECT_FALSE(PlanZone(raster, 0, 10, 50, 60, 10, 10, plan));
  EXPECT_FALSE(PlanZone(raster, 100, 100, 0, 10, 10, 10, plan));  // would divide by zero
  // The right edge 200 is clipped to 99, which leaves a single source pixel, and the 10 by 10
  // output shrinks to 1 by 1.
  ASSERT_TRUE(PlanZone(raster, 99, 200, 49, 49, 10, 10, plan));
  EXPECT_EQ(plan.right, 99);
  EXPECT_EQ(plan.outWidth, 1);
  EXPECT_EQ(plan.outHeight, 1);
}

}  // namespace
