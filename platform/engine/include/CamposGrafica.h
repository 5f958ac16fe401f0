// The fields the track profile chart reads: the track it charts, where the
// receiver is along it, and the axes' magnitudes for its legend.
#pragma once

#include <cstdint>
#include <vector>

#include "Campos.h"

class TDatos_Zuntemap;
class TElementoGPS;

enum : int32_t {
  kCampoDistanciaGrafica = 6,    // the chart's x axis: distance along the track
  kCampoAltitudGrafica = 14,     // the chart's y axis: altitude
  kCampoRecorridoTrack = 309,    // metres along the track of field 356 at the receiver's position
  kCampoDeslizadorExtra = 324,   // metres along it of a second marker; the engine sets none
  kCampoElementoGrafica = 355,   // the object the chart is asked to show; the engine sets none
  kCampoTrackGrafica = 356,      // the track being driven (a TElementoGPS), the demo's loop
};

// Fills value for the chart's fields 309, 324, 355 and 356 from the data
// store and the receiver; false for any other field. A field without a
// value (no track, no fix) answers true with value empty.
bool CampoDeGrafica(int32_t field, TDatos_Zuntemap& datos, TValCampo& value);

// Metres along the polyline (lon, lat pairs) to the point of it nearest
// to (lon, lat); negative for fewer than one point or a position that is
// not finite.
struct TLonLatPunto {
  double lon;
  double lat;
};
double MetrosALoLargo(const std::vector<TLonLatPunto>& line, double lon, double lat);
