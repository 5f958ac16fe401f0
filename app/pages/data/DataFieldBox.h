// One field box of a data page: a clone of the skin's field template whose
// value box is replaced by the data item of the field, titled and with its
// units by the data-page rules (empty boxes and the heading without title
// and units; field 346 without units; the dark skins' units in the title).
#pragma once

#include <cstdint>

#include "Vectors.h"

class TGadgetPolivalentDataItem;
class TPDAUIEngineElement;
class TPDAUIEngineElementBox;
class TWayfenApp;

// A field template's clone and the parts of it that the field fills.
struct TDataFieldBoxParts {
  TPDAUIEngineElementBox* box = nullptr;
  TPDAUIEngineElement* title = nullptr;
  TPDAUIEngineElement* units = nullptr;
  TPDAUIEngineElement* value = nullptr;
};

// How a page hands the value box's look to the data item replacing it.
using TDataItemLookTaker = void (*)(TGadgetPolivalentDataItem& item, const TPDAUIEngineElement& value);

// The template cloned, visible, its title (when it has one) set to the
// field's abbreviation; box null when the template does not clone into a box.
TDataFieldBoxParts CloneDataFieldBox(TPDAUIEngineElementBox& fieldTemplate, int32_t field);

// Puts item where the value box stood (taking its look by takeLook), or at
// the box's end when there is none, and tags box and item with the field
// and the context-menu command.
void PlaceDataItem(const TDataFieldBoxParts& parts, TGadgetPolivalentDataItem* item, int32_t field,
                   TDataItemLookTaker takeLook);

// The new box, visible and not yet placed (the caller's to insert); null
// when the template does not clone into a box. darkness: the dark skins'
// units rule. refreshAtPaint: the data item's (false where the page
// refreshes its items).
TPDAUIEngineElementBox* NewDataFieldBox(TWayfenApp* app, TPDAUIEngineElementBox& fieldTemplate, int32_t field,
                                        bool darkness, bool refreshAtPaint = true);

// Puts a new field box per field into the data page's field containers (its
// boxes of class "fieldContainer"), in order, while both last; stops, with
// false, at a template that does not clone into a box.
bool FillFieldContainers(TWayfenApp* app, TPDAUIEngineElementBox& dataPage,
                         TPDAUIEngineElementBox& fieldTemplate, VectorS<int32_t>& fields, bool darkness,
                         bool refreshAtPaint = true);
