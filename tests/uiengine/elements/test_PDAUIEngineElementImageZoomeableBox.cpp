#include "DibIG.h"
#include "ElementKindTesting.h"
#include "elements/PDAUIEngineElementImageZoomeableBox.h"

namespace {

using zw_elementtest::KindFixture;
using zw_elementtest::SkinPage;

using Zoomable = TPDAUIEngineElementImageZoomeableBox;

class Zoom : public KindFixture {
 protected:
  Zoomable* OpenViewer() {
    page = Open("zoom");
    return Get<Zoomable>(page, "z");
  }
  void Drag(Zoomable* z, int dx, int dy) {
    bool handled = false;
    z->OnMouseDown(100, 100, 0, 0, 0);
    z->OnMouseMove(100 + dx, 100 + dy, 0, handled, 0, 0);
    z->OnMouseUp(100 + dx, 100 + dy, 0, handled);
  }
  SkinPage* page = nullptr;
};

TEST_F(Zoom, XmlAndCompiledPagesAgree) {
  ExpectCompiledLikeXml("zoom");
}

TEST_F(Zoom, TheWheelAndDoubleTapsZoomWithinTheLimits) {
  Zoomable* z = OpenViewer();
  for (int i = 0; i < 10; ++i) z->OnMouseWheel(0, 0, 120);
  EXPECT_DOUBLE_EQ(z->zoom, 3.0);
  const struct {
    double from, to;
  } table[] = {{0.5, 0.4}, {1.0, 0.7}, {0.15, 0.1}};
  for (const auto& row : table) {
    z->zoom = row.from;
    z->OnMouseWheel(0, 0, -120);
    EXPECT_NEAR(z->zoom, row.to, 1e-9) << row.from;
  }
  z->zoom = 1.0;
  z->OnMouseDoubleClick(0, 0, 0, 0);
  EXPECT_NEAR(z->zoom, 0.7, 1e-9);
  z->ZoomIn();
  EXPECT_NEAR(z->zoom, 0.75, 1e-9);
  EXPECT_EQ(page->received.back(), "zoomed");
}

TEST_F(Zoom, PanningKeepsSmallPicturesInsideAndLargeOnesCovering) {
  Zoomable* z = OpenViewer();
  z->zoom = 0.5;
  Drag(z, 500, -500);
  // 100 x 50 in 200 x 200: at most 50 and 75 from the centre.
  EXPECT_EQ(z->panX, 50);
  EXPECT_EQ(z->panY, -75);
  z->zoom = 3.0;
  z->panX = z->panY = 0;
  Drag(z, 1000, 0);
  // 600 x 300: the left edge stops at the area's left.
  EXPECT_EQ(z->panX, 200);
  Drag(z, -5000, 0);
  EXPECT_EQ(z->panX, -200);
  engine.PaintNow();
  EXPECT_EQ(engine.Pixel(100, 100), TColorIG(0, 0, 200));
}

TEST_F(Zoom, ViewFullFitsAndTheTurnedPhotoIsDrawnTurned) {
  Zoomable* z = OpenViewer();
  TDibIG big;
  ASSERT_TRUE(big.Crea(1000, 500, 32));
  TDibIG* own = z->imageBitmap;
  z->imageBitmap = &big;
  z->ViewFull();
  EXPECT_DOUBLE_EQ(z->zoom, 0.2);
  z->imageBitmap = own;
  // A quarter turn: 100 wide and 200 high, the red left half on top.
  own->SetRotacion(1);
  z->ViewFull();
  EXPECT_DOUBLE_EQ(z->zoom, 1.0);
  engine.PaintNow();
  EXPECT_EQ(z->imageRect.Height(), 200);
  EXPECT_EQ(z->imageRect.Width(), 100);
  EXPECT_EQ(engine.Pixel(100, 20), TColorIG(200, 0, 0));
  EXPECT_EQ(engine.Pixel(100, 180), TColorIG(0, 0, 200));
  EXPECT_EQ(engine.Pixel(20, 100), TColorIG(0, 0, 0));
  own->SetRotacion(0);
  // A small picture in a large area is enlarged at most three times.
  z->SetBounds(0, 0, 400, 400);
  TDibIG small;
  ASSERT_TRUE(small.Crea(100, 100, 32));
  z->imageBitmap = &small;
  z->ViewFull();
  EXPECT_DOUBLE_EQ(z->zoom, 3.0);
  z->imageBitmap = own;
}

TEST_F(Zoom, MarkModeStoresAMarkOnlyOnThePicture) {
  Zoomable* z = OpenViewer();
  engine.PaintNow();
  z->markMode = true;
  TPointIG mark;
  // The 200 x 100 picture fills rows 50 to 150.
  z->OnMouseDown(10, 10, 0, 0, 0);
  EXPECT_FALSE(z->imageBitmap->GetMarkPoint_Exif(mark));
  z->OnMouseDown(30, 60, 0, 0, 0);
  ASSERT_TRUE(z->imageBitmap->GetMarkPoint_Exif(mark));
  EXPECT_EQ(mark.x, 30);
  EXPECT_EQ(mark.y, 10);
  z->imageBitmap->RemoveMarkPoint_Exif();
  // Nothing drawn yet in a new viewer: no mark, no division by zero.
  Zoomable fresh;
  fresh.markMode = true;
  fresh.OnMouseDown(1, 1, 0, 0, 0);
  fresh.ViewFull();
}

}  // namespace
