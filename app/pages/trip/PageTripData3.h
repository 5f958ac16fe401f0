// The destination and trip-log pages of the dark skins: the fields of the
// map's data bar (entry 0 of the data-pages text) in one fixed layout
// template, always eight boxes, laid out again every second.
#pragma once

#include <cstdint>

#include "DString.h"
#include "Vectors.h"
#include "PDAUIEngineEventName.h"
#include "pages/AppPage.h"

class TPDAUIEngineElementBox;

class TPageTripData3 : public TAppPage {
 public:
  static constexpr uint32_t kRefreshMs = 1000;
  // Every page shows this many field boxes, whatever its template holds.
  static constexpr int kFieldCount = 8;

  void OnTimer(uint32_t interval, uint32_t now) override;
  void OnCommand(TPDAUIEngineCommand& event) override;

  // The field ids of a data bar's field list as the page places them: the
  // list cut at "," and padded with -1 to kFieldCount entries, then 0 and
  // what is no number left out.
  static void PageFields(const DString& list, VectorS<int32_t>& ids);

  // The field boxes placed, in container order.
  TPDAUIEngineElementBox* Page() const { return m_page; }

 protected:
  TPageTripData3(TWayfenApp* app, const char* skinPage, const char* templateId);
  void OnLayoutLoaded() override;
  // The page's own events; false leaves the event to the common ones.
  virtual bool OwnCommand(TPDAUIEngineCommand& event) = 0;

 private:
  static const TPDAUIEngineEventRow<TPageTripData3> kEvents[];

  void Leave(TPDAUIEngineCommand&);
  void ReturnToMap(TPDAUIEngineCommand&);
  void Cancel(TPDAUIEngineCommand&);
  void Build();
  DString DataBarFields() const;

  DString m_templateId;
  TPDAUIEngineElementBox* boxSlider = nullptr;
  TPDAUIEngineElementBox* boxTemplate = nullptr;
  TPDAUIEngineElementBox* boxFieldTemplate = nullptr;
  // The template's clone in boxSlider; owned by it.
  TPDAUIEngineElementBox* m_page = nullptr;
};

// The destination page (command 617).
class TPageDestination3 : public TPageTripData3 {
 public:
  explicit TPageDestination3(TWayfenApp* app);

 protected:
  void OnLayoutLoaded() override;
  bool OwnCommand(TPDAUIEngineCommand& event) override;
};

// The trip-log page (command 616).
class TPageTriplog3 : public TPageTripData3 {
 public:
  explicit TPageTriplog3(TWayfenApp* app);

 protected:
  bool OwnCommand(TPDAUIEngineCommand& event) override;
};
