// The sky view of the satellites page: the element's own picture of the
// sky, and for each satellite of the list its page hands it a numbered
// label placed by azimuth (north up, east right) and elevation (the
// horizon at the edge, the zenith in the middle), coloured by its system
// and whether the fix uses it. Owned by its box; the satellite list belongs
// to the page and outlives the gadget's paints.
#pragma once

#include "AppWidget.h"
#include "GPSSimulado.h"
#include "RectIG.h"
#include "elements/PDAUIEngineElementCanvas.h"

class TDibIG;
class TWayfenApp;

class TGadgetMapaSatelites : public TAppWidget<TPDAUIEngineElementCanvas> {
 public:
  explicit TGadgetMapaSatelites(TWayfenApp* app);

  void Paint(IDC& dc, int x, int y) override;

  // Where a satellite's label is centred for a sky of centre c and radius
  // R (the horizon lies at R - 7); elevation is clamped to 0 .. 90 and a
  // value that is not a number puts it on the horizon, north.
  static TPointIG SkyPoint(const TPointIG& c, int radius, double azimuth, double elevation);
  // The label box's fill and text colours of a satellite.
  static void LabelColours(const TInfoSatelite& satellite, TColorIG& box, TColorIG& text);
  // "07" for 7, "12" for 12.
  static DString LabelText(int number);

  // The page's list; null until the page sets it.
  VectorP<TInfoSatelite>* satellites = nullptr;
  // The skin's "pageSatellitesSkySatellite", owned by the page's resources.
  TDibIG* satelliteBitmap = nullptr;

 protected:
  void OnContentLoaded() override;

 private:
  void PaintSky(IDC& dc, const TRectIG& outer) const;
  void PaintSatellite(IDC& dc, const TInfoSatelite& satellite, const TPointIG& c, int radius);
};
