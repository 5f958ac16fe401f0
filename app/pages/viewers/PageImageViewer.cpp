/*
 * Puts one picture on a full-screen page and routes its zoom, marking and menu events. After the
 * layout is loaded the elements are looked up, then the picture is read and lent as a plain
 * pointer to one of two boxes: an svg goes to the plain box, other files to the zoomable one.
 * Commands are offered first to the events the viewers share and then to the page's own table. An
 * element the skin leaves out is null, so its uses test for that.
 */
#include "PageImageViewer.h"

#include "DibIGformat.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineEventName.h"
#include "ViewerSupport.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementImageZoomeableBox.h"

namespace {

// Right and bottom edges are outside: with left 10 and right 20, x 10 hits and x 20 misses. A
// missing or hidden element is never hit.
bool Inside(TPDAUIEngineElement* element, int x, int y) {
  if (element == nullptr || !element->visible) return false;
  TRectIG r;
  element->GetAbsoluteRect(r);
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

}  // namespace

TPageImageViewer::TPageImageViewer(TWayfenApp* appIn, const char* fileIn, const char* titleIn)
    : TAppPage(appIn, "pageImageViewer"),
      title(titleIn != nullptr ? titleIn : ""),
      file(fileIn != nullptr ? fileIn : "") {}

// The zoomable box never owns its bitmap and paints nothing once the page
// goes: the picture may go first.
TPageImageViewer::~TPageImageViewer() = default;

void TPageImageViewer::OnLayoutLoaded() {
  // The name must match a row of kEvents, or the press would open no menu.
  onContextMenuCommand = "showContextMenu";
  // Has to run before the steps below: they work through the pointers it fills and skip null ones
  // without a word.
  LookUpElements();
  if (lblTitle != nullptr) lblTitle->SetText(title.IsEmpty() ? DString(file.nom_fitx_ext()) : title);
  LoadImage();
  viewers::ShowZoomButtons(*app, btnZoomIn, btnZoomOut);
}

void TPageImageViewer::LookUpElements() {
  lblTitle = FindElementById(DString("lblTitle"), true);
  imgImageZoomable =
      dynamic_cast<TPDAUIEngineElementImageZoomeableBox*>(FindElementById(DString("imgImageZoomable"), true));
  imgImageBox = FindElementById(DString("imgImageBox"), true);
  lblZoom = FindElementById(DString("lblZoom"), true);
  btnZoomIn = FindElementById(DString("btnZoomIn"), true);
  btnZoomOut = FindElementById(DString("btnZoomOut"), true);
  btnMarker = FindElementById(DString("btnMarker"), true);
  btnDelMark = FindElementById(DString("btnDelMark"), true);
  ctmContextMenu = FindElementById(DString("ctmContextMenu"), true);
}

void TPageImageViewer::LoadImage() {
  // A reload of the page (a skin change) keeps the picture already read.
  if (m_image == nullptr && m_loadError.IsEmpty()) {
    m_image = viewers::LoadImageFile(file, m_loadError);
    // Reported only when the file was really tried; the reason stays in m_loadError, so a reload
    // neither reads the file nor reports it again.
    if (m_image == nullptr) viewers::ReportImageError(*app, m_loadError);
  }
  if (viewers::IsSvg(file)) {
    if (imgImageZoomable != nullptr) imgImageZoomable->SetVisible(false);
    if (imgImageBox != nullptr) {
      imgImageBox->SetVisible(true);
      // A borrowed pointer, null after a failed load; m_image must outlive its use by the box.
      imgImageBox->imageBitmap = m_image.get();
    }
    return;
  }
  if (imgImageZoomable != nullptr) {
    imgImageZoomable->imageBitmap = m_image != nullptr ? m_image.get() : resources.GetBitmap("commonError");
  }
}

void TPageImageViewer::Paint(IDC& dc, int px, int py) {
  // The box holds the real marking state, so the button copies it before the base class paints.
  if (btnMarker != nullptr && imgImageZoomable != nullptr) btnMarker->SetChecked(imgImageZoomable->markMode);
  TPDAUIEngineElementPage::Paint(dc, px, py);
}

void TPageImageViewer::OnMouseWheel(int px, int py, int delta) {
  if (imgImageZoomable != nullptr) imgImageZoomable->OnMouseWheel(px, py, delta);
}

bool TPageImageViewer::InZoomButton(int px, int py) {
  return Inside(btnZoomIn, px, py) || Inside(btnZoomOut, px, py);
}

void TPageImageViewer::OnMouseDoubleClick(int px, int py, int, uint32_t flags) {
  // A double click on a visible zoom button stops here, so that quick presses on the button do not
  // also zoom the picture at that point.
  if (InZoomButton(px, py) || imgImageZoomable == nullptr) return;
  imgImageZoomable->OnMouseWheel(px, py, static_cast<int>(flags));
}

const TPDAUIEngineEventRow<TPageImageViewer> TPageImageViewer::kEvents[] = {
    {"markPoint", &TPageImageViewer::ToggleMarking},
    {"deletePoint", &TPageImageViewer::DeleteMarkPoint},
    {"showContextMenu", &TPageImageViewer::ShowContextMenu},
    {"cancel", &TPageImageViewer::Cancel},
};

void TPageImageViewer::OnCommand(TPDAUIEngineCommand& event) {
  // Shared events end here and never reach kEvents; a name found in neither place is marked as not
  // handled.
  if (viewers::TakeViewEvent(this, imgImageZoomable, lblZoom, event)) return;
  if (!DispatchEvent(*this, kEvents, event)) event.handled = 0;
}

void TPageImageViewer::ToggleMarking(TPDAUIEngineCommand&) {
  viewers::ToggleMarking(this, imgImageZoomable, btnMarker);
}

void TPageImageViewer::DeleteMarkPoint(TPDAUIEngineCommand&) {
  if (m_image != nullptr) m_image->RemoveMarkPoint_Exif();
  Invalidate();
}

void TPageImageViewer::ShowContextMenu(TPDAUIEngineCommand&) {
  if (app->EngineDoor().CanShowContextMenu()) viewers::OpenContextMenu(*app, this);
}

void TPageImageViewer::Cancel(TPDAUIEngineCommand&) {
  Close(0);
}
