// A page of the application: it keeps the application and, on load, lays
// out the skin's page of its own name; the page then finds its elements in
// OnLayoutLoaded. A page whose load does more than that overrides OnLoad.
#pragma once

#include "DString.h"
#include "elements/PDAUIEngineElementPage.h"

class TPDAUIEngineElementBox;
class TWayfenApp;

class TAppPage : public TPDAUIEngineElementPage {
 public:
  // name: the page's name and the skin's page it lays out.
  TAppPage(TWayfenApp* app, const char* name);
  // layout: the skin's page, where the page's own name is another.
  TAppPage(TWayfenApp* app, const char* name, const char* layout);

  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;

 protected:
  // Runs once the skin's page is laid out.
  virtual void OnLayoutLoaded() {}
  // Scrolls the box a view down or up, within its range, and paints the
  // page again; a missing box or one without a scroll bar stays.
  void ScrollByView(TPDAUIEngineElementBox* box, bool down);

  TWayfenApp* app;

 private:
  DString m_layout;
};
