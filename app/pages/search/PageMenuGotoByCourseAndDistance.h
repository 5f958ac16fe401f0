// A destination by a bearing in degrees and a distance from the current
// position (or from the end of the route being worked on); it goes there or
// hands the place back (Mode).
#pragma once

#include "GeoCode.h"
#include "PDAUIEngineEventName.h"
#include "pages/AppPage.h"

class TPDAUIEngineElementTextBox;

class TPageMenuGotoByCourseAndDistance : public TAppPage {
 public:
  enum Mode : int { kGoThere = 0, kHandBack = 1 };

  TPageMenuGotoByCourseAndDistance(TWayfenApp* app, int mode);
  ~TPageMenuGotoByCourseAndDistance() override;

  void OnCommand(TPDAUIEngineCommand& event) override;

  // The computed place, once the page closed with 1 in hand-back mode.
  const TGeoCode& Place() const { return place; }
  // A text box's number: -1 for an empty box or one that is no whole number.
  static long long FieldValue(const DString& text);

 private:
  friend class TTestPeer;
  void OnLayoutLoaded() override;
  static const TPDAUIEngineEventRow<TPageMenuGotoByCourseAndDistance> kEvents[];

  void Cancel(TPDAUIEngineCommand&);
  void Refresh();
  void Refresh(TPDAUIEngineCommand&) { Refresh(); }
  void SetCurrentBearing(TPDAUIEngineCommand&);
  void SetBearingByMap(TPDAUIEngineCommand&);
  void SetBearingByMapEnd(TPDAUIEngineCommand& event);
  void Accept(TPDAUIEngineCommand&);
  // Where the destination is measured from.
  TGeoCode StartPlace() const;
  long long Bearing() const;
  long long Distance() const;

  TPDAUIEngineElementTextBox* txtBearing = nullptr;
  TPDAUIEngineElementTextBox* txtDistance = nullptr;
  TPDAUIEngineElement* btnOk = nullptr;
  TPDAUIEngineElement* btnCancel = nullptr;
  TPDAUIEngineElement* btnSetCurrentBearing = nullptr;
  TPDAUIEngineElement* btnSetBearingByMap = nullptr;
  TPDAUIEngineElement* chkFixRoute = nullptr;
  int mode;
  TGeoCode place;
};
