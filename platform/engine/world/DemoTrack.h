#pragma once
// The fixed loop through the demo town that the simulated GPS drives and that
// the demo world's streets, track and route are laid along. Shared by both so
// that the position arrow always sits on a street of the map.
#include <cstddef>

namespace demo {

struct TTrackPoint {
  double lon;  // degrees east
  double lat;  // degrees north
  double alt;  // metres above sea level
};

// The centre of the demo town; the map view opens here.
constexpr double kTownLon = 1.0100;
constexpr double kTownLat = 40.0075;

// A closed loop (the last point joins the first), driven at kTrackSpeed.
constexpr TTrackPoint kTrack[] = {
    {1.0020, 40.0020, 112.0}, {1.0100, 40.0020, 115.0}, {1.0180, 40.0020, 118.0},
    {1.0180, 40.0075, 124.0}, {1.0180, 40.0130, 131.0}, {1.0100, 40.0130, 127.0},
    {1.0100, 40.0075, 121.0}, {1.0020, 40.0075, 116.0}, {1.0020, 40.0130, 119.0},
    {1.0060, 40.0150, 123.0}, {1.0000, 40.0100, 117.0}, {1.0000, 40.0040, 113.0},
};
constexpr std::size_t kTrackSize = sizeof(kTrack) / sizeof(kTrack[0]);

// Metres per second along the loop (50 km/h).
constexpr double kTrackSpeed = 50.0 / 3.6;

}  // namespace demo
