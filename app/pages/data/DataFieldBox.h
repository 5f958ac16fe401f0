// One field box of a data page: a clone of the skin's field template whose
// value box is replaced by the data item of the field, titled and with its
// units by the data-page rules (empty boxes and the heading without title
// and units; field 346 without units; the dark skins' units in the title).
#pragma once

#include <cstdint>

class TPDAUIEngineElementBox;
class TWayfenApp;

// The new box, visible and not yet placed (the caller's to insert); null
// when the template does not clone into a box. darkness: the dark skins'
// units rule. refreshAtPaint: the data item's (false where the page
// refreshes its items).
TPDAUIEngineElementBox* NewDataFieldBox(TWayfenApp* app, TPDAUIEngineElementBox& fieldTemplate, int32_t field,
                                        bool darkness, bool refreshAtPaint = true);
