// One image file of the user full-screen: fitted to the screen, zoomed in
// and out, at its own size, with the mark point kept in the photo's data.
// Opened without waiting by the application's photo callback; the engine
// deletes it when it closes. The page owns the picture it shows.
#pragma once

#include <memory>

#include "DString.h"
#include "StringNomFitx.h"
#include "Comandas.h"
#include "PDAUIEngineEventName.h"
#include "pages/AppPage.h"

class TDibIGformat;
class TPDAUIEngineElementImageZoomeableBox;

class TPageImageViewer : public TAppPage {
 public:
  TPageImageViewer(TWayfenApp* app, const char* file, const char* title);
  ~TPageImageViewer() override;

  void Paint(IDC& dc, int x, int y) override;
  void OnMouseWheel(int x, int y, int delta) override;
  void OnMouseDoubleClick(int x, int y, int button, uint32_t flags) override;
  void OnCommand(TPDAUIEngineCommand& event) override;

  TPDAUIEngineElementImageZoomeableBox* Zoomable() const { return imgImageZoomable; }
  // The picture shown, null when the file could not be shown.
  const TDibIGformat* Image() const { return m_image.get(); }
  const DString& LoadError() const { return m_loadError; }

 private:
  void OnLayoutLoaded() override;
  static const TPDAUIEngineEventRow<TPageImageViewer> kEvents[];

  // The event handlers.
  void ToggleMarking(TPDAUIEngineCommand&);
  void DeleteMarkPoint(TPDAUIEngineCommand&);
  void ShowContextMenu(TPDAUIEngineCommand&);
  void Cancel(TPDAUIEngineCommand&);

  void LookUpElements();
  void LoadImage();
  bool InZoomButton(int x, int y);

  DString title;
  TStringNomFitx file;
  TPDAUIEngineElement* lblTitle = nullptr;
  TPDAUIEngineElementImageZoomeableBox* imgImageZoomable = nullptr;
  TPDAUIEngineElement* imgImageBox = nullptr;
  TPDAUIEngineElement* lblZoom = nullptr;
  TPDAUIEngineElement* btnZoomIn = nullptr;
  TPDAUIEngineElement* btnZoomOut = nullptr;
  TPDAUIEngineElement* btnMarker = nullptr;
  TPDAUIEngineElement* btnDelMark = nullptr;
  TPDAUIEngineElement* ctmContextMenu = nullptr;
  TVectorComandas commands;
  std::unique_ptr<TDibIGformat> m_image;
  DString m_loadError;
};
