/*
 * Builds the demo world once, on the first call of World(), and answers geometric questions about
 * it. Places are added first, because points of interest and waypoints need finished streets and
 * refer to them by position in world.streets. Coordinates come from tables and the varied part
 * from a fixed seed, so each run gets the same world. HousePosition turns a house number into a
 * point on a street, and NearestStreet goes the other way, from a point to a street and number;
 * both measure with DistanceMetres.
 */
#include "DemoWorld.h"

#include <cmath>

#include "DemoTrack.h"

namespace demo {

namespace {

constexpr double kEarthRadius = 6371008.8;
constexpr double kPi = 3.14159265358979323846;

// 2026-06-01 07:30:00 UTC: when the demo tracks were recorded.
constexpr int64_t kRecordingStart = 1780299000;

struct TStreetLine {
  const char* name;
  TStreetKind kind;
  double fixed;  // the longitude of a north-south street, the latitude of an east-west one
};

// The town's grid: north-south streets every 0.002 degrees and east-west
// streets through the rows of blocks. The demo loop runs along them.
constexpr TStreetLine kNorthSouth[] = {
    {"West Road", TStreetKind::kMainRoad, 1.0000},  {"Mill Lane", TStreetKind::kStreet, 1.0020},
    {"Rose Street", TStreetKind::kStreet, 1.0040},  {"Baker Street", TStreetKind::kStreet, 1.0060},
    {"Chapel Street", TStreetKind::kStreet, 1.0080}, {"Market Street", TStreetKind::kAvenue, 1.0100},
    {"Garden Street", TStreetKind::kStreet, 1.0120}, {"Bridge Street", TStreetKind::kStreet, 1.0140},
    {"Tanner Street", TStreetKind::kStreet, 1.0160}, {"East Avenue", TStreetKind::kAvenue, 1.0180},
    {"Ring Road", TStreetKind::kMainRoad, 1.0200},
};
constexpr TStreetLine kEastWest[] = {
    {"South Road", TStreetKind::kMainRoad, 40.0000},   {"Harbour Road", TStreetKind::kAvenue, 40.0020},
    {"Lime Street", TStreetKind::kStreet, 40.0040},    {"Oak Street", TStreetKind::kStreet, 40.0058},
    {"Central Street", TStreetKind::kAvenue, 40.0075}, {"Elm Street", TStreetKind::kStreet, 40.0093},
    {"Church Street", TStreetKind::kStreet, 40.0110},  {"North Street", TStreetKind::kAvenue, 40.0130},
    {"Castle Road", TStreetKind::kMainRoad, 40.0150},
};

constexpr double kTownWest = 1.0000, kTownEast = 1.0200;
constexpr double kTownSouth = 40.0000, kTownNorth = 40.0150;

const char* const kPoiWords[] = {"Aurora", "Central", "Plaza",  "Sol",    "Marina", "Olivo",
                                 "Castell", "Rosa",   "Vista",  "Alba",   "Nova",   "Estrella",
                                 "Mirador", "Jardin", "Puerto", "Colina", "Rio",    "Luna"};
constexpr int kPoiWordCount = sizeof(kPoiWords) / sizeof(kPoiWords[0]);

// A street with fewer than two points has length 0, as the loop never runs.
double StreetLength(const TStreet& street) {
  double total = 0.0;
  for (size_t i = 1; i < street.points.size(); ++i)
    total += DistanceMetres(street.points[i - 1], street.points[i]);
  return total;
}

// The speed limit and the marked lanes of each kind of street.
int KindSpeed(TStreetKind kind) {
  return kind == TStreetKind::kMainRoad ? 70 : kind == TStreetKind::kAvenue ? 50 : 30;
}

const char* KindLanes(TStreetKind kind) {
  return kind == TStreetKind::kMainRoad ? "1l1s1sr1" : kind == TStreetKind::kAvenue ? "1ls1sr1" : "";
}

void AddStreet(TDemoWorld& world, const char* name, int locality, TStreetKind kind,
               std::vector<TLonLat> points) {
  TStreet street;
  street.name = name;
  street.locality = locality;
  street.kind = kind;
  street.speedKmh = KindSpeed(kind);
  street.lanes = KindLanes(kind);
  street.points = std::move(points);
  // About one house number every ten metres, odd and even on both sides.
  const int numbers = static_cast<int>(std::lround(StreetLength(street) / 10.0));
  // At least 2, so the modulo in AddPois never divides by zero. A north-south town street of 0.015
  // degrees is about 1668 m long and ends at number 167.
  street.lastNumber = numbers < 2 ? 2 : numbers;
  world.streets.push_back(std::move(street));
}

// The order fixes the indexes: north-south streets take 0 to 10, east-west ones 11 to 19 and the
// diagonals 20 to 22. AddData relies on it for two waypoints.
void AddTown(TDemoWorld& world) {
  for (const TStreetLine& line : kNorthSouth)
    AddStreet(world, line.name, 0, line.kind,
              {{line.fixed, kTownSouth}, {line.fixed, kTownNorth}});
  for (const TStreetLine& line : kEastWest)
    AddStreet(world, line.name, 0, line.kind, {{kTownWest, line.fixed}, {kTownEast, line.fixed}});
  // The loop's three diagonal stretches.
  AddStreet(world, "Hill Road", 0, TStreetKind::kStreet, {{1.0020, 40.0130}, {1.0060, 40.0150}});
  AddStreet(world, "Quarry Road", 0, TStreetKind::kStreet, {{1.0060, 40.0150}, {1.0000, 40.0100}});
  AddStreet(world, "Station Road", 0, TStreetKind::kStreet, {{1.0000, 40.0040}, {1.0020, 40.0020}});
}

// Streets that differ from their kind: one-way streets (none on the GPS
// loop, none ending where nothing leads on: a vehicle could never leave
// it) and faster roads.
struct TStreetRule {
  const char* name;
  TOneWay oneWay;
  int speedKmh;  // 0: the kind's
};
constexpr TStreetRule kStreetRules[] = {
    {"Rose Street", TOneWay::kForward, 0},   {"Tanner Street", TOneWay::kBackward, 0},
    {"Lime Street", TOneWay::kForward, 0},   {"Elm Street", TOneWay::kBackward, 0},
    {"Ring Road", TOneWay::kBoth, 80},
    {"Border Road", TOneWay::kBoth, 90},
};

// Must run after the town and the villages are added, since Border Road belongs to the latter. A
// rule whose name matches no street has no effect.
void ApplyStreetRules(TDemoWorld& world) {
  for (TStreet& street : world.streets) {
    for (const TStreetRule& rule : kStreetRules) {
      if (street.name != rule.name) continue;
      street.oneWay = rule.oneWay;
      if (rule.speedKmh > 0) street.speedKmh = rule.speedKmh;
    }
  }
}

int StreetIndex(const TDemoWorld& world, const char* name) {
  for (size_t i = 0; i < world.streets.size(); ++i)
    if (world.streets[i].name == name) return static_cast<int>(i);
  // An unknown name yields the first street rather than an error, so the names passed in must
  // match exactly.
  return 0;
}

// The last value of each camera equals its street's limit once the rules are applied: 50 from the
// avenue kind, 80 and 90 from kStreetRules. Change both together.
void AddCameras(TDemoWorld& world) {
  world.cameras = {{StreetIndex(world, "Harbour Road"), {1.0140, 40.0020}, 50},
                   {StreetIndex(world, "Ring Road"), {1.0200, 40.0100}, 80},
                   {StreetIndex(world, "Border Road"), {1.0300, 40.0025}, 90}};
}

// Localities are given by position in world.localities: 1 is Olmeda and 2 is Brenna. Orchard Road
// and Border Road start on Ring Road's longitude, 1.0200, which joins the villages to the town
// grid.
void AddVillages(TDemoWorld& world) {
  AddStreet(world, "Orchard Road", 1, TStreetKind::kMainRoad, {{1.0200, 40.0075}, {1.0240, 40.0100}});
  AddStreet(world, "Olmeda Main Street", 1, TStreetKind::kStreet,
            {{1.0240, 40.0100}, {1.0320, 40.0100}});
  AddStreet(world, "Fountain Lane", 1, TStreetKind::kStreet, {{1.0280, 40.0080}, {1.0280, 40.0120}});
  AddStreet(world, "Border Road", 2, TStreetKind::kMainRoad, {{1.0200, 40.0020}, {1.0400, 40.0030}});
  AddStreet(world, "Rua Nova", 2, TStreetKind::kStreet, {{1.0400, 40.0030}, {1.0500, 40.0030}});
  AddStreet(world, "Rua do Porto", 2, TStreetKind::kStreet, {{1.0450, 40.0000}, {1.0450, 40.0060}});
}

void AddPlaces(TDemoWorld& world) {
  world.countries = {{"Norland", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
                     {"Sudria", "ABCDEFGHIJKLMNOPQRSTUVWXYZ\xC3\x87\xC3\x83\xC3\x95"}};
  // The order matters, as streets store these positions. The last name is split into two literals
  // because a hex escape would otherwise swallow the following "a" as one more digit.
  world.localities = {{"Portavella", 0, {kTownLon, kTownLat}},
                      {"Olmeda", 0, {1.0280, 40.0100}},
                      {"Brenna", 1, {1.0450, 40.0030}},
                      // A hamlet of the index without streets of its own.
                      {"\xC3\x87" "arvalhal", 1, {1.0600, 40.0200}}};
  AddTown(world);
  AddVillages(world);
  ApplyStreetRules(world);
  AddCameras(world);
  world.areas = {
      {"Harbour", TAreaKind::kWater,
       {{0.9980, 39.9992}, {1.0220, 39.9992}, {1.0220, 39.9960}, {0.9980, 39.9960}}},
      {"Mill Pond", TAreaKind::kWater,
       {{1.0043, 40.0097}, {1.0050, 40.0094}, {1.0056, 40.0099}, {1.0054, 40.0106}, {1.0046, 40.0107}}},
      {"Town Park", TAreaKind::kPark,
       {{1.0122, 40.0095}, {1.0158, 40.0095}, {1.0158, 40.0108}, {1.0122, 40.0108}}},
      {"Old Town", TAreaKind::kBuilt,
       {{1.0082, 40.0060}, {1.0098, 40.0060}, {1.0098, 40.0073}, {1.0082, 40.0073}}},
  };
}

// Gives each of the 23 town streets 12 places and each of the 6 village streets 5, so 276 + 30 =
// 306 in all.
void AddPois(TDemoWorld& world) {
  world.categories = {{1, "Fuel station"}, {2, "Restaurant"}, {3, "Hotel"},
                      {4, "Parking"},      {5, "Pharmacy"},   {6, "Museum"}};
  // Indexed by category id; ids start at 1, so entry 0 is never read.
  static const char* const kPrefixes[] = {"", "Fuel", "Restaurant", "Hotel", "Parking", "Pharmacy",
                                          "Museum"};
  uint32_t seed = 20260601;
  auto next = [&seed]() {
    // A linear congruential generator. Unsigned 32-bit arithmetic wraps by definition, so the
    // sequence is the same on every platform, which the standard library's distributions would not
    // promise.
    seed = seed * 1103515245u + 12345u;
    // Drops the low bits, which repeat with short periods, and returns 0 to 32767.
    return (seed >> 16) & 0x7FFF;
  };
  for (size_t s = 0; s < world.streets.size(); ++s) {
    const TStreet& street = world.streets[s];
    const int count = street.locality == 0 ? 12 : 5;
    for (int k = 0; k < count; ++k) {
      TPoi poi;
      // Each place draws three times, in the order category, number, name. Another draw or a
      // changed order alters every place that follows.
      poi.category = 1 + static_cast<int>(next() % 6);
      poi.street = static_cast<int>(s);
      poi.number = street.firstNumber + static_cast<int>(next() % uint32_t(street.lastNumber));
      poi.name = std::string(kPrefixes[poi.category]) + " " + kPoiWords[next() % kPoiWordCount];
      poi.position = HousePosition(street, poi.number);
      world.pois.push_back(std::move(poi));
    }
  }
}

// Stamps each sample with the time at which a constant speed reaches it, replacing the time it
// came with. The speed must not be zero.
TTrackData TimedTrack(const char* name, const std::vector<TTrackSample>& points, double speed,
                      int64_t start) {
  TTrackData track;
  track.name = name;
  double metres = 0.0;
  for (size_t i = 0; i < points.size(); ++i) {
    if (i > 0) metres += DistanceMetres(points[i - 1].position, points[i].position);
    TTrackSample sample = points[i];
    // Rounds the time of the whole distance so far, not of each leg, so rounding errors do not add
    // up. The loop's first leg of about 681 m at 13.89 m/s gives start + 49.
    sample.time = start + static_cast<int64_t>(std::lround(metres / speed));
    track.samples.push_back(sample);
  }
  return track;
}

std::vector<TTrackSample> LoopSamples(size_t count) {
  std::vector<TTrackSample> samples;
  for (size_t i = 0; i < count; ++i) {
    // The modulo wraps past the end: with 12 track points, a count of 13 ends on point 0 again and
    // closes the loop.
    const TTrackPoint& p = kTrack[i % kTrackSize];
    samples.push_back({{p.lon, p.lat}, p.alt, 0});
  }
  return samples;
}

void AddData(TDemoWorld& world) {
  // The loop closed on its first point; the route follows its first half.
  world.tracks.push_back(TimedTrack("Morning loop", LoopSamples(kTrackSize + 1), kTrackSpeed,
                                    kRecordingStart));
  world.tracks.push_back(TimedTrack("Brenna walk",
                                    {{{1.0400, 40.0030}, 92.0, 0},
                                     {{1.0450, 40.0030}, 95.0, 0},
                                     {{1.0450, 40.0060}, 99.0, 0}},
                                    1.4, kRecordingStart + 7200));
  // Seven samples are points 0 to 6, and point 6 is the town centre.
  world.routes.push_back(TimedTrack("To the market", LoopSamples(7), kTrackSpeed,
                                    kRecordingStart + 86400));
  world.routes.push_back(TimedTrack("Border run",
                                    {{{1.0180, 40.0020}, 118.0, 0},
                                     {{1.0200, 40.0020}, 117.0, 0},
                                     {{1.0400, 40.0030}, 96.0, 0},
                                     {{1.0450, 40.0030}, 95.0, 0}},
                                    kTrackSpeed, kRecordingStart + 90000));
  const std::vector<TStreet>& s = world.streets;
  // s[1] is Mill Lane and s[5] is Market Street by the order in AddTown, so a street inserted
  // before them would move Home and Office.
  world.waypoints = {{"Home", HousePosition(s[1], 12), 113.0},
                     {"Office", HousePosition(s[5], 80), 122.0},
                     {"Station", {1.0000, 40.0040}, 113.0},
                     {"Castle", {1.0060, 40.0150}, 124.0},
                     {"Park gate", {1.0122, 40.0095}, 125.0},
                     {"Brenna square", {1.0450, 40.0030}, 95.0}};
  world.maps = {{"Portavella orthophoto", "portavella_ortho.ecw", true, {0.9990, 39.9990}, {1.0210, 40.0160}},
                {"Norland and Sudria", "norland_sudria.zmv", false, {0.9900, 39.9900}, {1.0600, 40.0200}}};
}

// Runs inside the initialisation of World()'s static, so nothing called from here may call World()
// or NearestStreet: entering that initialisation again is undefined behaviour.
TDemoWorld Build() {
  TDemoWorld world;
  AddPlaces(world);
  AddPois(world);
  AddData(world);
  return world;
}

// The point at a fraction along a polyline, and the polyline's length.
TLonLat PointAlong(const std::vector<TLonLat>& points, double fraction, double length) {
  // Walks the pieces, using up the wanted distance. For pieces of 100 m and 50 m and a fraction of
  // 0.8, wanted is 120; the first piece leaves 20, and 20 / 50 puts the point at 0.4 of the
  // second.
  double wanted = fraction * length;
  for (size_t i = 1; i < points.size(); ++i) {
    const double piece = DistanceMetres(points[i - 1], points[i]);
    // Pieces of zero length are passed over, which keeps the division below defined.
    if (wanted <= piece && piece > 0.0) {
      const double t = wanted / piece;
      return {points[i - 1].lon + (points[i].lon - points[i - 1].lon) * t,
              points[i - 1].lat + (points[i].lat - points[i - 1].lat) * t};
    }
    wanted -= piece;
  }
  // Rounding can leave a tiny remainder after the last piece at fraction 1, so the end point is
  // the answer then.
  return points.empty() ? TLonLat{} : points.back();
}

}  // namespace

// The haversine formula on a sphere of mean Earth radius; 0.001 degrees of latitude give about
// 111.2 m.
double DistanceMetres(const TLonLat& a, const TLonLat& b) {
  const double toRad = kPi / 180.0;
  const double dLat = (b.lat - a.lat) * toRad;
  const double dLon = (b.lon - a.lon) * toRad;
  const double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
                   std::cos(a.lat * toRad) * std::cos(b.lat * toRad) * std::sin(dLon / 2) *
                       std::sin(dLon / 2);
  // Rounding could push h slightly above 1 for opposite points, where asin would return NaN.
  return 2.0 * kEarthRadius * std::asin(std::sqrt(std::fmin(1.0, h)));
}

const TDemoWorld& World() {
  // The language guarantees one initialisation even when threads race to the first call;
  // afterwards the world is const and can be read without a lock.
  static const TDemoWorld world = Build();
  return world;
}

// Spaces the numbers evenly along the street, whatever side they are on. Numbers outside the
// street's range are clamped to its ends. With numbers 1 to 167, number 84 gives 83 / 166 = 0.5,
// the middle.
TLonLat HousePosition(const TStreet& street, int number) {
  if (number < street.firstNumber) number = street.firstNumber;
  if (number > street.lastNumber) number = street.lastNumber;
  const int span = street.lastNumber - street.firstNumber;
  const double fraction = span > 0 ? double(number - street.firstNumber) / span : 0.0;
  return PointAlong(street.points, fraction, StreetLength(street));
}

// Tries every piece of every street and keeps the closest foot point. With no street to find it
// returns false with street at -1, and metres and number are left unset.
bool NearestStreet(const TLonLat& position, int& street, double& metres, int& number) {
  const std::vector<TStreet>& streets = World().streets;
  street = -1;
  for (size_t s = 0; s < streets.size(); ++s) {
    const TStreet& candidate = streets[s];
    double along = 0.0;
    for (size_t i = 1; i < candidate.points.size(); ++i) {
      const TLonLat& a = candidate.points[i - 1];
      const TLonLat& b = candidate.points[i];
      // Project on the piece in a local plane (metres per degree of longitude shrink with cos).
      const double k = std::cos(a.lat * kPi / 180.0);
      // Both axes are in degrees of latitude after scaling; at latitude 40, k is about 0.766. Only
      // the ratio t is taken from them, so the unit cancels out.
      const double ax = (b.lon - a.lon) * k, ay = b.lat - a.lat;
      const double px = (position.lon - a.lon) * k, py = position.lat - a.lat;
      const double len2 = ax * ax + ay * ay;
      double t = len2 > 0.0 ? (px * ax + py * ay) / len2 : 0.0;
      // Keeps the foot on the piece: a position beyond an end is measured to that end.
      t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
      const TLonLat foot{a.lon + (b.lon - a.lon) * t, a.lat + (b.lat - a.lat) * t};
      const double d = DistanceMetres(position, foot);
      const double piece = DistanceMetres(a, b);
      // The test of street comes first because metres holds no result until a candidate is stored.
      // The strict comparison keeps the earlier street on equal distances.
      if (street < 0 || d < metres) {
        street = static_cast<int>(s);
        metres = d;
        const double length = StreetLength(candidate);
        // Inverts HousePosition: on a street numbered 1 to 167, a foot halfway along gives
        // lround(0.5 * 166) = 83, so number 84.
        const double fraction = length > 0.0 ? (along + t * piece) / length : 0.0;
        number = candidate.firstNumber +
                 static_cast<int>(std::lround(fraction * (candidate.lastNumber - candidate.firstNumber)));
      }
      // Added after the comparison, so along is the distance to the start of the piece being
      // tested.
      along += piece;
    }
  }
  return street >= 0;
}

}  // namespace demo
