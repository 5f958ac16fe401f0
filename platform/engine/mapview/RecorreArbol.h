// A depth-first walk over a data tree, for the map's drawing and picking.
#pragma once

#include "ElementoGPS.h"

// Calls visit(node) for every node below root, parents before children.
template <class F>
void RecorreArbol(const TElementoGPS* root, F&& visit) {
  for (int i = 0; root != nullptr && i < root->NumHijos(); ++i) {
    TElementoGPS* child = root->Hijo(i);
    visit(child);
    RecorreArbol(child, visit);
  }
}

// Waypoints and friends are drawn unless hidden or switched off.
inline bool EsPuntoVisible(const TElementoGPS* obj) {
  const TTipoObjetoGPS t = obj->GetTipo();
  if (t != kTipoBaliza && t != kTipoAmigo) return false;
  return !obj->IsHiddenInTree() && (!obj->IsCheckable() || obj->IsActive());
}
