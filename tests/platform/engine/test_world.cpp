// The demo world: its loop lies on streets, house numbers run along their
// streets, and the world holds what the pages browse.
#include <gtest/gtest.h>

#include <set>

#include "DemoTrack.h"
#include "DemoWorld.h"

TEST(DemoWorld, TheGpsLoopRunsAlongStreets) {
  // Every point of the loop and the middle of every leg sits on a street,
  // so the position arrow is always drawn on the road.
  for (size_t i = 0; i < demo::kTrackSize; ++i) {
    const demo::TTrackPoint& a = demo::kTrack[i];
    const demo::TTrackPoint& b = demo::kTrack[(i + 1) % demo::kTrackSize];
    const demo::TLonLat points[] = {{a.lon, a.lat}, {(a.lon + b.lon) / 2, (a.lat + b.lat) / 2}};
    for (const demo::TLonLat& p : points) {
      SCOPED_TRACE(testing::Message() << "leg " << i << " at " << p.lon << "," << p.lat);
      int street = -1, number = 0;
      double metres = 0.0;
      ASSERT_TRUE(demo::NearestStreet(p, street, metres, number));
      EXPECT_LT(metres, 1.0);
    }
  }
}

TEST(DemoWorld, HoldsTheDataThePagesBrowse) {
  const demo::TDemoWorld& w = demo::World();
  EXPECT_EQ(w.countries.size(), 2u);
  EXPECT_GE(w.streets.size(), 24u);
  EXPECT_GE(w.pois.size(), 200u);
  EXPECT_LE(w.pois.size(), 400u);
  std::set<int> categories;
  for (const demo::TPoi& poi : w.pois) categories.insert(poi.category);
  EXPECT_EQ(categories.size(), w.categories.size());
  ASSERT_FALSE(w.tracks.empty());
  // The recorded loop is the GPS loop, closed, with rising times.
  const demo::TTrackData& loop = w.tracks[0];
  ASSERT_EQ(loop.samples.size(), demo::kTrackSize + 1);
  for (size_t i = 1; i < loop.samples.size(); ++i) EXPECT_GT(loop.samples[i].time, loop.samples[i - 1].time);
  EXPECT_EQ(loop.samples.front().position.lon, loop.samples.back().position.lon);
  EXPECT_FALSE(w.routes.empty());
  EXPECT_FALSE(w.waypoints.empty());
  int raster = 0;
  for (const demo::TMapEntry& m : w.maps) raster += m.raster ? 1 : 0;
  EXPECT_EQ(raster, 1);
  EXPECT_EQ(w.maps.size(), 2u);
}

TEST(DemoWorld, HouseNumbersRunAlongTheStreet) {
  const demo::TStreet& street = demo::World().streets[0];
  double last = -1.0;
  for (int n = street.firstNumber; n <= street.lastNumber; n += 7) {
    const double along = demo::DistanceMetres(street.points.front(), demo::HousePosition(street, n));
    EXPECT_GT(along, last);
    last = along;
  }
  // Numbers outside the range stay at the street's ends; the nearest-street
  // search finds the number back.
  const demo::TLonLat end = demo::HousePosition(street, street.lastNumber + 50);
  EXPECT_LT(demo::DistanceMetres(end, street.points.back()), 0.01);
  const int middle = (street.firstNumber + street.lastNumber) / 2;
  int found = -1, number = 0;
  double metres = 0.0;
  ASSERT_TRUE(demo::NearestStreet(demo::HousePosition(street, middle), found, metres, number));
  EXPECT_LE(std::abs(number - middle), 1);
}
