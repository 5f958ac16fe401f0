#include "AppPage.h"

#include "WayfenApp.h"
#include "elements/PDAUIEngineElementBox.h"
#include "elements/PDAUIEngineElementVScrollBar.h"

TAppPage::TAppPage(TWayfenApp* appIn, const char* name) : TAppPage(appIn, name, name) {}

TAppPage::TAppPage(TWayfenApp* appIn, const char* name, const char* layoutIn)
    : TPDAUIEngineElementPage(appIn->Engine(), DString(name)), app(appIn), m_layout(layoutIn) {}

void TAppPage::OnLoad(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* pageIn, TPDAUIEngineElement* parentIn,
                      TPDAUIEngineXml* node, TFicheroITV* stream) {
  TPDAUIEngineElementPage::OnLoad(engineIn, pageIn, parentIn, node, stream);
  LoadPage(engineIn, this, parentIn, m_layout);
  OnLayoutLoaded();
}

void TAppPage::ScrollByView(TPDAUIEngineElementBox* box, bool down) {
  if (box == nullptr || box->scrollBar == nullptr) return;
  TPDAUIEngineElementVScrollBar& bar = *box->scrollBar;
  const float step = static_cast<float>(bar.viewExtent > 0 ? bar.viewExtent : bar.step);
  float position = bar.position + (down ? step : -step);
  if (position > bar.MaximumPosition()) position = bar.MaximumPosition();
  bar.position = position < 0.0f ? 0.0f : position;
  Invalidate();
}
