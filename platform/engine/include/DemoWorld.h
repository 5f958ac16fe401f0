// The engine's fixed demo world: one small town with its streets, house
// numbers, areas and points of interest, a village across the border, and
// the tracks, routes, waypoints and map entries of the data tree. It is
// built once, the same on every run, and never changes afterwards.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace demo {

struct TLonLat {
  double lon = 0.0;  // degrees east
  double lat = 0.0;  // degrees north
};

// Distance in metres along the ground (spherical earth).
double DistanceMetres(const TLonLat& a, const TLonLat& b);

struct TCountry {
  std::string name;
  std::string keyboard;  // UTF-8 letters of the country's address keyboard
};

struct TLocality {
  std::string name;
  int country = 0;  // index into countries
  TLonLat centre;
};

enum class TStreetKind { kStreet, kAvenue, kMainRoad };

// Which way traffic may go along a street's points.
enum class TOneWay { kBoth, kForward, kBackward };

// A street is a polyline; its house numbers run from firstNumber at the
// first point to lastNumber at the last, spread evenly along its length.
struct TStreet {
  std::string name;
  int locality = 0;  // index into localities
  TStreetKind kind = TStreetKind::kStreet;
  std::vector<TLonLat> points;
  int firstNumber = 1;
  int lastNumber = 1;
  TOneWay oneWay = TOneWay::kBoth;
  int speedKmh = 30;   // the speed limit
  // The lanes at each crossing, one letter per arrow (l left, s straight,
  // r right) and a digit between lanes ("1l1s1sr1"); empty: not marked.
  std::string lanes;
};

// A fixed speed camera on a street.
struct TSpeedCamera {
  int street = 0;  // index into streets
  TLonLat position;
  int limitKmh = 50;
};

enum class TAreaKind { kPark, kWater, kBuilt };

struct TArea {
  std::string name;
  TAreaKind kind = TAreaKind::kPark;
  std::vector<TLonLat> outline;
};

struct TPoiCategory {
  int id = 0;
  std::string name;
};

struct TPoi {
  std::string name;
  int category = 0;  // a TPoiCategory id
  int street = 0;    // index into streets
  int number = 0;    // house number on that street
  TLonLat position;
};

struct TTrackSample {
  TLonLat position;
  double alt = 0.0;   // metres
  int64_t time = 0;   // seconds since 1970, UTC
};

struct TTrackData {
  std::string name;
  std::vector<TTrackSample> samples;
};

struct TWaypointData {
  std::string name;
  TLonLat position;
  double alt = 0.0;
};

struct TMapEntry {
  std::string name;
  std::string file;
  bool raster = false;
  TLonLat southWest;
  TLonLat northEast;
};

struct TDemoWorld {
  std::vector<TCountry> countries;
  std::vector<TLocality> localities;
  std::vector<TStreet> streets;
  std::vector<TArea> areas;
  std::vector<TPoiCategory> categories;
  std::vector<TPoi> pois;
  std::vector<TTrackData> tracks;  // the first is the loop the GPS drives
  std::vector<TTrackData> routes;  // planned, with the times of the plan
  std::vector<TWaypointData> waypoints;
  std::vector<TMapEntry> maps;
  std::vector<TSpeedCamera> cameras;
};

// The world; built on first use (thread-safe) and alive for the process.
const TDemoWorld& World();

// The point of a house number on a street, clamped to the street's range.
TLonLat HousePosition(const TStreet& street, int number);

// The street point nearest to position: the street's index, the distance
// in metres and the house number there. False when there are no streets.
bool NearestStreet(const TLonLat& position, int& street, double& metres, int& number);

}  // namespace demo
