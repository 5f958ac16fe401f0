// The profile chart of a track: the engine library's chart draws altitude
// over distance; this control feeds it the track the engine is driving (or
// the one it was given), the slider at the receiver's place, fonts and
// colours, turns the pointer's gestures into the chart's pan, zoom, hint and
// selection, and adds three zoom buttons. Owned by its box; the
// application outlives it. An owned chart lives as long as the control; a
// shared one belongs to the page that handed it in.
#pragma once

#include "AppWidget.h"
#include "FontIG.h"
#include "Graficas_2011B.h"
#include "PDAUIEngineEventName.h"
#include "RectIG.h"

class TElementoGPS;
class TWayfenApp;

class TUserControlGraficas_2011B : public TAppUserControl {
 public:
  // Pointer buttons of a gesture.
  enum : int32_t { kButtonNone = -1, kButtonLeft = 0, kButtonRight = 1, kButtonMiddle = 15 };
  // A release nearer than this to the press is a tap.
  static constexpr int kTapSlop = 10;

  // track: charted for good (null: the engine's current track); viewMode
  // 0 only shows; chart: shared (null: the control makes its own).
  TUserControlGraficas_2011B(TWayfenApp* app, TElementoGPS* track, int viewMode, int32_t legendLabelId,
                             TGraficas_2011B* chart);
  ~TUserControlGraficas_2011B() override;
  TUserControlGraficas_2011B(const TUserControlGraficas_2011B&) = delete;
  TUserControlGraficas_2011B& operator=(const TUserControlGraficas_2011B&) = delete;

  void Paint(IDC& dc, int x, int y) override;
  void OnMouseEnter(int x, int y, int button) override;
  void OnMouseDown(int x, int y, int button, int a, int b) override;
  void OnMouseMove(int x, int y, int button, bool& handled, int a, int b) override;
  void OnMouseUp(int x, int y, int button, bool& handled) override;
  void OnMouseLeave(int x, int y, int button) override;
  void OnCommand(TPDAUIEngineCommand& event) override;

  virtual void ZoomIn();
  virtual void ZoomOut();
  virtual void ZoomReset();
  virtual void ZoomFull();

  // 0-2 the zoom axes (both, distance, altitude); 3 the whole track and
  // the chart's mode 3; 4 and 5 the chart's modes; others are ignored.
  void SetZoomMode(int mode);
  // No track, or the last paint found nothing to draw.
  bool IsEmpty() const;
  GraficasState GetState() const;
  void SetState(const GraficasState& state);
  // Takes the track the engine shows now, unless the control was given
  // one; byField/value: the slider's distance (field 309) when known,
  // else time: the replay's time.
  void UpdateTrack(bool& byField, double& time, double& value);

  TGraficas_2011B* Chart() const { return m_chart; }
  TElementoGPS* Track() const { return m_track; }
  int ZoomAxisMode() const { return m_zoomAxisMode; }
  TPDAUIEngineElement* ZoomResetButton() const { return m_zoomReset; }
  void RequestZoomFull() { m_zoomFullPending = true; }

 protected:
  // The theme's background, the zoom buttons, the fonts and the track.
  void OnContentLoaded() override;

 private:
  static const TPDAUIEngineEventRow<TUserControlGraficas_2011B> kEvents[];

  // The zoom buttons' events.
  void OnZoomIn(TPDAUIEngineCommand&);
  void OnZoomOut(TPDAUIEngineCommand&);
  void OnZoomReset(TPDAUIEngineCommand&);
  void OnZoomFull(TPDAUIEngineCommand&);

  void Zoom(float step);
  void ShowButtons(bool zoomReset);
  void HandFonts();
  void SetLegend();
  void PaintChart(IDC& dc, int ox, int oy, const TRectIG& area, bool byField, double time, double value);
  void PaintNoTrack(IDC& dc, const TRectIG& area);
  TPointIG ChartPoint(int px, int py) const;
  void Redraw();

  TGraficas_2011B* m_chart = nullptr;
  TPDAUIEngineElement* m_zoomIn = nullptr;
  TPDAUIEngineElement* m_zoomOut = nullptr;
  TPDAUIEngineElement* m_zoomReset = nullptr;
  TRectIG m_chartRect;
  int32_t m_legendLabelId = 0;
  bool m_chartShared = false;
  bool m_zoomFullPending = false;
  int32_t m_lastX = 0, m_lastY = 0;
  int32_t m_downX = 0, m_downY = 0;
  // Not owned; compared, and handed to the chart, only while it is valid.
  TElementoGPS* m_track = nullptr;
  int32_t m_viewMode = 0;
  int32_t m_button = kButtonNone;
  bool m_dragging = false;
  bool m_trackFixed = false;
  int32_t m_zoomAxisMode = 0;
  int32_t m_lastPaintResult = 0;
  TFontIG m_font;
  TFontIG m_boldFont;
};
