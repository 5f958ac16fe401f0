#include "UserControlMapScaleOrStatus.h"

#include "UserControlMapScale.h"
#include "UserControlMapStatus.h"
#include "WidgetSupport.h"
#include "elements/PDAUIEngineElementSliderBox.h"

TUserControlMapScaleOrStatus::TUserControlMapScaleOrStatus(TWayfenApp* appIn)
    : TAppUserControl(appIn, "usercontrolMapScaleOrStatus") {}

void TUserControlMapScaleOrStatus::OnContentLoaded() {
  slider = OptionalChild<TPDAUIEngineElementSliderBox>("boxSliderBox");
  scaleControl = OptionalChild<TUserControlMapScale>("usercontrolMapScale");
  statusControl = OptionalChild<TUserControlMapStatus>("usercontrolMapStatus");
}

void TUserControlMapScaleOrStatus::Paint(IDC& dc, int ox, int oy) {
  if (slider != nullptr && statusControl != nullptr) {
    const bool status = statusControl->Update();
    const int current = slider->cardIndex;
    if (status && current == 0) slider->SlideNext();
    else if (!status && current == 1) slider->SlidePrevious();
  }
  TAppUserControl::Paint(dc, ox, oy);
}
