// The receiver's state: a signal bar and a label per satellite, the sky
// view, the fix state in texts and pictures, precision, position, altitude,
// date and time, and the battery. Refreshes itself once a second.
#pragma once

#include <cstdint>

#include "GPSSimulado.h"
#include "Vectors.h"
#include "PDAUIEngineEventName.h"
#include "pages/AppPage.h"

class TGadgetMapaSatelites;
class TInfoSatelite;

class TPageSatellites : public TAppPage {
 public:
  // The elements found at load (see kElementIds).
  enum ElementIndex : int {
    kBoxBattery, kPgbBatteryProgressBar, kLblBattery, kImgBatteryAC, kBoxRds, kLblRdsStatus,
    kLblSatellitePercentage, kBoxSkyContainer, kBoxSky, kImgStatusSatellite, kImlSatelliteStatus1,
    kImlSatelliteStatus2, kLblStatusConnected, kLblStatusPrecision, kLblStatusPrecisionValue,
    kLblPositionVariable1Name, kLblPositionVariable1Value, kLblPositionVariable2Name, kLblPositionVariable2Value,
    kLblDateHour, kLblDateDay, kLblAltitudeValue, kLblAltitudeUnits, kBtnConnectGPS, kBtnSettingsGPS, kBtnCancel,
    kElementCount
  };
  static constexpr int kBars = 20;
  // The skin that draws more bars.
  static constexpr int kBarsWideSkin = 24;
  static constexpr uint32_t kRefreshMs = 1000;

  explicit TPageSatellites(TWayfenApp* app);
  ~TPageSatellites() override;

  void OnTimer(uint32_t interval, uint32_t now) override;
  void OnCommand(TPDAUIEngineCommand& event) override;

  // Reads the receiver and shows what it reports.
  void Refresh();
  // The bar colour of a satellite: by system when the fix uses it, else
  // white (Galileo keeps its colour).
  static uint32_t BarColour(const TInfoSatelite& satellite);

  TPDAUIEngineElement* Element(int index) const { return m_elements[index]; }
  int BarCount() const { return m_bars.Count(); }
  TPDAUIEngineElement* Bar(int index) const { return m_bars.At(index); }
  TPDAUIEngineElement* BarLabel(int index) const { return m_labels.At(index); }
  TGadgetMapaSatelites* Sky() const { return m_sky; }
  const TMapaSatelites& Satellites() const { return m_satellites; }

 private:
  void OnLayoutLoaded() override;
  static const TPDAUIEngineEventRow<TPageSatellites> kEvents[];

  void Cancel(TPDAUIEngineCommand&);
  void ReturnToMap(TPDAUIEngineCommand&);
  void ConnectGps(TPDAUIEngineCommand&);
  void ShowGpsSettings(TPDAUIEngineCommand&);
  void FindElements();
  void AddSky();
  void ShowBattery();
  void ReadSatellites();
  void ShowBars();
  void ShowBar(int index, const TInfoSatelite* satellite);
  void ShowFixState(int state);
  void ShowPrecision(int state);
  void ShowPlaceAndTime();

  TMapaSatelites m_satellites;
  TPDAUIEngineElement* m_elements[kElementCount] = {};
  // The page's elements; the vectors do not own them.
  VectorP<TPDAUIEngineElement> m_bars{kBarsWideSkin, 4, false};
  VectorP<TPDAUIEngineElement> m_labels{kBarsWideSkin, 4, false};
  // Owned by boxSky.
  TGadgetMapaSatelites* m_sky = nullptr;
};
