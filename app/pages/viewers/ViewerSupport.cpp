/*
 * Loads and bounds pictures for the viewer pages and carries out the events those pages have in
 * common. Loading checks the path, then the size in the header, then decodes and reduces, and
 * hands the result to the caller. TakeViewEvent is the entry for a page's commands: it answers the
 * load and refresh events itself and passes the rest to Zoom, whose false result tells the page to
 * look further. Nothing is kept between calls; zoom and marking state live in the box.
 */
#include "ViewerSupport.h"

#include <cstdint>

#include "DibIGformat.h"
#include "Idioma.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineEventName.h"
#include "StringNomFitx.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementImageZoomeableBox.h"
#include "pages/dialogs/PageContextMenu.h"
#include "pages/dialogs/PageMessageBox.h"

namespace viewers {

std::unique_ptr<TDibIGformat> LoadImageFile(const DString& file, DString& error) {
  auto image = std::make_unique<TDibIGformat>();
  if (file.IsEmpty()) {
    error = TIdiomas::Global().Rellena("{K336}", {});
    return nullptr;
  }
  // The size comes from the header before anything is decoded.
  int width = 0, height = 0;
  // An unreadable header is not refused here: Lee then gets the file and supplies the reason. The
  // product is taken in 64 bits because, for example, 50000 x 50000 is 2500000000, more than a
  // 32-bit int holds.
  if (TDibIGformat::LeeCabeceraFichero(file, width, height) &&
      (width > TDibIG::kMaxSide || height > TDibIG::kMaxSide ||
       static_cast<int64_t>(width) * height > TDibIG::kMaxPixels)) {
    DString size;
    size << width << " x " << height;
    error = TIdiomas::Global().Rellena("{K343}", {size});
    return nullptr;
  }
  if (!image->Lee(file, &error)) return nullptr;
  // Reduction follows decoding, so the full-size picture is in memory for a while even when a
  // smaller one is returned.
  image->ReduceImageSizeMax(kMaxShownSide, false);
  return image;
}

bool IsSvg(const DString& file) {
  // Only the extension is compared, ignoring case; the file's content is not looked at.
  TStringNomFitx name(file);
  return name.extension().CompareNoCase(DString("svg")) == 0;
}

DString ZoomText(double zoom) {
  DString text;
  // The cast drops the fraction: 0.756 shows as 75 % and 0.999 as 99 %.
  text << static_cast<int>(zoom * 100.0) << " %";
  return text;
}

void ShowZoom(TPDAUIEngineElement* label, const TPDAUIEngineElementImageZoomeableBox* box) {
  if (label != nullptr && box != nullptr) label->SetText(ZoomText(box->zoom));
}

bool Zoom(TPDAUIEngineElementImageZoomeableBox* box, const TPDAUIEngineCommand& event) {
  using Step = void (TPDAUIEngineElementImageZoomeableBox::*)();
  struct Row {
    const char* name;
    Step step;
  };
  static const Row kRows[] = {{"viewFull", &TPDAUIEngineElementImageZoomeableBox::ViewFull},
                              {"viewOriginal", &TPDAUIEngineElementImageZoomeableBox::ViewOriginal},
                              {"zoomIn", &TPDAUIEngineElementImageZoomeableBox::ZoomIn},
                              {"zoomOut", &TPDAUIEngineElementImageZoomeableBox::ZoomOut}};
  for (const Row& row : kRows) {
    if (event.name.Strcmp(row.name) != 0) continue;
    // A known zoom event counts as taken even without a box, so the page does not search its own
    // table for it.
    if (box != nullptr) (box->*row.step)();
    return true;
  }
  return false;
}

void ToggleMarking(TPDAUIEngineElementPage* page, TPDAUIEngineElementImageZoomeableBox* box,
                   TPDAUIEngineElement* marker) {
  if (box == nullptr) return;
  box->markMode = !box->markMode;
  // The button copies the box's new state instead of flipping its own, so the two cannot drift
  // apart.
  if (marker != nullptr) marker->SetChecked(box->markMode);
  page->UpdateLayout();
  page->Invalidate();
}

void ShowZoomButtons(TWayfenApp& app, TPDAUIEngineElement* zoomIn, TPDAUIEngineElement* zoomOut) {
  const bool shown = !app.EngineDoor().Config().hideZoomButtons.IsOn();
  for (TPDAUIEngineElement* button : {zoomIn, zoomOut}) {
    if (button != nullptr) button->SetVisible(shown);
  }
}

void ReportImageError(TWayfenApp& app, const DString& error) {
  TPDAUIEngine* engine = app.Engine();
  // Without a running engine the error is neither logged nor shown.
  if (engine == nullptr || engine->shuttingDown) return;
  DString text = TIdiomas::Global().Rellena("{K342}", {error});
  app.LogLine(text.Get_str());
  auto box = std::make_unique<TPageMessageBox>(&app, 0);
  box->type = TPageMessageBox::kError;
  box->text = text;
  box->answeredByCaller = 1;
  engine->OpenPage(std::move(box));
}

bool TakeViewEvent(TPDAUIEngineElementPage* page, TPDAUIEngineElementImageZoomeableBox* box,
                   TPDAUIEngineElement* zoomLabel, const TPDAUIEngineCommand& event) {
  if (Is(event, "load")) {
    ShowZoom(zoomLabel, box);
    // The layout is settled before ViewFull, so the picture is fitted to the box as it is now
    // placed.
    page->UpdateLayout();
    if (box != nullptr) box->ViewFull();
    return true;
  }
  if (Is(event, "refreshControls")) {
    ShowZoom(zoomLabel, box);
    return true;
  }
  return Zoom(box, event);
}

void OpenContextMenu(TWayfenApp& app, TPDAUIEngineElementPage* page) {
  auto menu = std::make_unique<TPageContextMenu>(&app, kViewerMenuFlags, -1, 0);
  // Must be set before the move below, which leaves menu empty.
  menu->returnEvent = TPDAUIEngineCommand(page, "showToolsMenuEnd");
  page->engine->OpenPage(std::move(menu));
}

}  // namespace viewers
