// The application's widgets: an element that keeps the application, finds
// the skin's bitmaps of its page and, once loaded, reads what it keeps of its
// own (ReadOwnData) and takes what it needs in OnContentLoaded. A user control also takes the tag of its own skin file
// ("usercontrol/<name>"), binds the children of that file and refreshes on
// a period of the engine clock. The application outlives its widgets.
#pragma once

#include <cstdint>

#include "DString.h"
#include "WidgetSupport.h"
#include "elements/PDAUIEngineElementUserControl.h"

class TDibIG;
class TWayfenApp;

template <typename Element>
class TAppWidget : public Element {
 public:
  explicit TAppWidget(TWayfenApp* appIn) : app(appIn) {}

  void OnLoad(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* pageIn, TPDAUIEngineElement* parentIn,
              TPDAUIEngineXml* node, TFicheroITV* stream) override {
    Element::OnLoad(engineIn, pageIn, parentIn, node, stream);
    ReadOwnData(node, stream);
    OnContentLoaded();
  }

 protected:
  // Reads the widget's own data after the element's, from the compiled
  // record (stream) or else the XML node; either may be null.
  virtual void ReadOwnData(TPDAUIEngineXml* /*node*/, TFicheroITV* /*stream*/) {}
  // Runs once the element (and a control's own skin file) is loaded.
  virtual void OnContentLoaded() {}
  // The skin bitmap of the name from the page, or null.
  TDibIG* SkinBitmap(const char* name) { return widgets::SkinBitmap(*this, name); }

  TWayfenApp* app;
};

class TAppUserControl : public TAppWidget<TPDAUIEngineElementUserControl> {
 public:
  // name: the control's skin file, and its tag after "usercontrol/".
  TAppUserControl(TWayfenApp* app, const char* name);

 protected:
  // The child of the id and kind T, or null: the skin may leave it out.
  template <typename T = TPDAUIEngineElement>
  T* OptionalChild(const char* childId) {
    return dynamic_cast<T*>(FindElementById(DString(childId), false));
  }
  // The same for a child the skin must have: a missing one is reported as
  // a load error.
  template <typename T = TPDAUIEngineElement>
  T* RequiredChild(const char* childId) {
    return dynamic_cast<T*>(FindElementById(DString(childId), true));
  }
  // True at the first call, after RefreshSoon, and then once a period of
  // the engine clock (milliseconds) has passed since the last true.
  bool RefreshDue(uint32_t periodMs);
  // The next RefreshDue answers true.
  void RefreshSoon() { m_lastRefresh = 0; }

 private:
  uint32_t m_lastRefresh = 0;
};
