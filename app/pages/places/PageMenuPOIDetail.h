// What is known of one place, as a column of title and value rows under
// the place's symbol; the engine looks the place and its address up.
#pragma once

#include "GeoCode.h"
#include "PDAUIEngineEventName.h"
#include "pages/AppPage.h"


class TPageMenuPOIDetail : public TAppPage {
 public:
  // Both places are copied; near: look the place up around the reference.
  TPageMenuPOIDetail(TWayfenApp* app, const TGeoCode& place, const TGeoCode& reference, bool near);

  void OnCommand(TPDAUIEngineCommand& event) override;

  // A value longer than this takes two lines.
  static constexpr int kOneLineCharacters = 25;

 private:
  friend class TTestPeer;
  void OnLayoutLoaded() override;
  static const TPDAUIEngineEventRow<TPageMenuPOIDetail> kEvents[];

  void Cancel(TPDAUIEngineCommand&);
  void BuildRows();
  void AddAddressRows();
  void AddRow(const char* titleKey, const DString& value);

  TPDAUIEngineElement* boxResult = nullptr;
  TPDAUIEngineElement* boxResultTemplate = nullptr;
  TPDAUIEngineElement* imgDetail = nullptr;
  TGeoCode place;
  TGeoCode reference;
  bool searchNear;
};
