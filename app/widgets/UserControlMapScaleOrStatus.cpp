#include "UserControlMapScaleOrStatus.h"

#include "UserControlMapScale.h"
#include "UserControlMapStatus.h"
#include "WidgetSupport.h"
#include "elements/PDAUIEngineElementSliderBox.h"

TUserControlMapScaleOrStatus::TUserControlMapScaleOrStatus(TWayfenApp* appIn) : app(appIn) {
  tagName = "usercontrol/usercontrolMapScaleOrStatus";
}

void TUserControlMapScaleOrStatus::OnLoad(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* pageIn,
                                          TPDAUIEngineElement* parentIn, TPDAUIEngineXml* node,
                                          TFicheroITV* stream) {
  TPDAUIEngineElementUserControl::OnLoad(engineIn, pageIn, parentIn, node, stream);
  slider = widgets::Find<TPDAUIEngineElementSliderBox>(*this, "boxSliderBox");
  scaleControl = widgets::Find<TUserControlMapScale>(*this, "usercontrolMapScale");
  statusControl = widgets::Find<TUserControlMapStatus>(*this, "usercontrolMapStatus");
}

void TUserControlMapScaleOrStatus::Paint(IDC& dc, int ox, int oy) {
  if (slider != nullptr && statusControl != nullptr) {
    const bool status = statusControl->Update();
    const int current = slider->cardIndex;
    if (status && current == 0) slider->SlideNext();
    else if (!status && current == 1) slider->SlidePrevious();
  }
  TPDAUIEngineElementUserControl::Paint(dc, ox, oy);
}
