// The WMS plug-in through the host against a loopback WMS server: the
// definition file, the request texts, the tiles' pixels, the service token
// and its lifetime, and the texts it hands the host.
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <sstream>

#include "PlugInInterface.h"
#include "TileImages.h"
#include "WmsFixture.h"

using wms_test::Reply;
using wms_test::WmsTest;

namespace {

// Radians per metre times degrees per radian, about 8.98e-6. A pixel of 15 metres is therefore
// about 0.000134747 degrees.
constexpr double kDegreesPerMetre = 1.567855942887398e-7 * 57.29577951308232;

// A server that answers every tile with the image of FORMAT and every token
// request with a numbered token.
struct Answers {
  // Counts the token requests and also numbers the tokens, so a test can tell a fresh token from a
  // kept one. The tests pass the object through std::ref, because a copy would do its counting out
  // of their sight.
  int tokens = 0;
  std::string tile;
  std::string tileType = "image/png";
  Reply operator()(const std::string& target) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    if (target.rfind("/getToken", 0) == 0) {
      ++tokens;
      return {"200 OK", "text/xml", "<?xml version=\"1.0\"?><answer><token>TOKEN" + std::to_string(tokens) +
                                        "</token></answer>", false, false};
    }
    return {"200 OK", tileType, tile, false, false};
  }
};

// Compares the whole bitmap with the pattern the tile images are made from. Lossless PNG tiles are
// held to a tolerance of 0, JPEG tiles to 8 a channel. A failed ASSERT leaves only this helper,
// and the calling test goes on.
void ExpectPictureAt(const TDibIG& bitmap, int tolerance) {
  for (int y = 0; y < bitmap.AbsHeight(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      const TColorIG want = wms_test::TileColour(x, y);
      const TColorIG got = bitmap.GetPixel(x, y);
      ASSERT_LE(std::abs(got.red - want.red), tolerance) << x << "," << y;
      ASSERT_LE(std::abs(got.green - want.green), tolerance) << x << "," << y;
      ASSERT_LE(std::abs(got.blue - want.blue), tolerance) << x << "," << y;
    }
  }
}

TEST_F(WmsTest, IdentifiesItself) {
  EXPECT_EQ(host->Version(), 5);
  EXPECT_EQ(host->VersionPriv(), 5);
  EXPECT_STREQ(host->VersionStr(), "Zuntemap Open Design Web Maps plug-in, version 1.00");
  EXPECT_STREQ(host->FileKinds(), "1|WMS Remote maps|cwms|2|WMS Remote maps|cwms|");
  EXPECT_EQ(host->Codepage(), 65001);
  EXPECT_EQ(host->Exports().size(), 12u);
  EXPECT_EQ(host->Ordinal("ZuntePlugIn_Abre_Raster"), 1);
  EXPECT_EQ(host->Ordinal("ZuntePlugIn_VersionStr"), 12);
}

TEST_F(WmsTest, DefaultMapSizeOptionsAndCalibration) {
  // Only WEB and PARAMS are given, so the sizes, options and calibration expected below are all
  // defaults: longitudes -180 to 180, latitudes -70 to 70, and 15 map units a pixel.
  const std::string path = WriteMap("world.cwms", "WEB=http://x/wms?\r\nPARAMS=&layers=a\r\n");
  DString error;
  auto map = host->OpenMap(path.c_str(), error);
  ASSERT_TRUE(map) << error.Get_str();
  EXPECT_EQ(map->Width(), 2671667);  // 360 degrees at 15 map units a pixel
  // 140 degrees are about 15584728.7 metres, and divided by 15 that is 1038981.9, cut to a whole
  // number. The width is cut in the same way, from 2671667.8.
  EXPECT_EQ(map->Height(), 1038981);
  EXPECT_EQ(map->BitsPerPixel(), 24);
  EXPECT_EQ(map->Options(),
            "cache_it=1\r\ncache_dx=256\r\ncache_dy=256\r\ncache_quality=0.5\r\ncache_multithread=1\r\n"
            "constant_palete=0\r\ncache_disk=1\r\nnum_levels=0\r\n");
  std::string text;
  ASSERT_TRUE(host->Calibration(path.c_str(), text, error));
  EXPECT_EQ(text,
            "Zuntemap MAP File\r\n<Header>\r\nVersion=2\r\nProjection=1,Lat/Long,\r\nCoordinates=1\r\n"
            "Datum=WGS84\r\nMaxZoomLevel=0.0\r\n</Header>\r\n<Map>\r\nBitmap=" + path +
            "\r\nBitmapWidth=2671667\r\nBitmapHeight=1038981\r\nBitsPerPixel=0\r\nMemoryUse=0\r\nRemote=1\r\n"
            "</Map>\r\n<Calibration>\r\nP0=0,0,30T,-180.00000000,70.00000000\r\n"
            "P1=2671667,0,30T,180.00000000,70.00000000\r\nP2=0,1038981,30T,-180.00000000,-70.00000000\r\n"
            "Offset=0.00000000,0.00000000\r\n</Calibration>\r\n");
}

TEST_F(WmsTest, EveryKeyOfTheDefinitionIsRead) {
  // Besides the keys themselves, the text tries keys in mixed case, blanks before a key and after
  // a value, empty lines, a hexadecimal number, an unknown key, and SCALE given twice, where the
  // later 2.5 has to win.
  const std::string path = WriteMap("all.cwms",
                                    "version=1\n  web=http://h/w?  \n\nparams=&p=1\nLat1=40.25\nLON1=-3.5\n"
                                    "LAT2=40.75\nLON2=-3.0\nDXM=1.5\nDYM=-2.25\nPROJECTION=2,UTM,\nCOORDS=1\n"
                                    "DATUM=ED50\nCACHEDX=1000\nCACHEDY=100\nFORMAT=png\nSCALE=0x10\nSCALE=2.5\n"
                                    "ZONE=29S\nMAXZOOMLEVEL=12.75\nNUMLEVELS=0x7\nMAPID=3\nUNKNOWN=1\n");
  DString error;
  auto map = host->OpenMap(path.c_str(), error);
  ASSERT_TRUE(map) << error.Get_str();
  // CACHEDX=1000 comes back as 256 while CACHEDY=100 is kept, so the tile side is capped at 256.
  // NUMLEVELS=0x7 is read as 7.
  EXPECT_EQ(map->Options(),
            "cache_it=1\r\ncache_dx=256\r\ncache_dy=100\r\ncache_quality=0.5\r\ncache_multithread=1\r\n"
            "constant_palete=0\r\ncache_disk=1\r\nnum_levels=7\r\n");
  std::string text;
  ASSERT_TRUE(host->Calibration(path.c_str(), text, error));
  // Both sides span half a degree. That is about 55659.7 metres, which at 2.5 a pixel gives
  // 22263.9, cut to 22263. The height equals the width because longitude is not shortened by the
  // cosine of the latitude.
  const int width = static_cast<int>(0.5 * 0.017453292519943295 * 6378137 / 2.5);
  const int height = width;
  const std::string w = std::to_string(width), h = std::to_string(height);
  // P0, P1 and P2 are the north-west, north-east and south-west corners, and the offset line
  // carries DXM and DYM. The zoom level 12.75 is expected with one decimal as 12.7, and the output
  // says Version=2 although the definition says 1.
  EXPECT_EQ(text,
            "Zuntemap MAP File\r\n<Header>\r\nVersion=2\r\nProjection=2,UTM,\r\nCoordinates=1\r\nDatum=ED50\r\n"
            "MaxZoomLevel=12.7\r\n</Header>\r\n<Map>\r\nBitmap=" + path + "\r\nBitmapWidth=" + w +
            "\r\nBitmapHeight=" + h + "\r\nBitsPerPixel=0\r\nMemoryUse=0\r\nRemote=1\r\n</Map>\r\n"
            "<Calibration>\r\nP0=0,0,29S,-3.50000000,40.75000000\r\nP1=" + w + ",0,29S,-3.00000000,40.75000000\r\n"
            "P2=0," + h + ",29S,-3.50000000,40.25000000\r\nOffset=1.50000000,-2.25000000\r\n</Calibration>\r\n");
}

TEST_F(WmsTest, TileRequestsAndPngPixels) {
  Answers answers;
  answers.tile = wms_test::MakePng(24, 16);
  // std::ref makes the server call this very object, so its token count can be read here
  // afterwards.
  server.SetScript(std::ref(answers));
  // Map units: 100 x 50 pixels of 10 units.
  const std::string web = Url("/wms?SERVICE=WMS&REQUEST=GetMap");
  const std::string path = WriteMap("units.cwms", "WEB=" + web + "\nPARAMS=&layers=base&format=image/png\n"
                                                  "COORDS=0\nLON1=0\nLAT1=0\nLON2=1000\nLAT2=500\nSCALE=10\n"
                                                  "FORMAT=png\n");
  DString error;
  auto map = host->OpenMap(path.c_str(), error);
  ASSERT_TRUE(map) << error.Get_str();
  ASSERT_EQ(map->Width(), 100);
  TPlugInZone zone;
  // Asks for columns 10 to 19 and rows 0 to 9, bounds included, drawn as 24 by 16 pixels. The last
  // argument, 77, should come out unchanged in the host's download log.
  ASSERT_TRUE(map->Zone(10, 19, 0, 9, 24, 16, zone, error, 77)) << error.Get_str();
  EXPECT_EQ(std::string(zone.file.Get_str()), SystemPath("zunte_wms_temp1.png"));
  ASSERT_EQ(zone.bitmap.Width(), 24);
  ASSERT_EQ(zone.bitmap.AbsHeight(), 16);
  ExpectPictureAt(zone.bitmap, 0);
  // The second zone of the same map takes the next file number, although both requests go to the
  // same server with the same parameters.
  ASSERT_TRUE(map->Zone(0, 99, 40, 49, 24, 16, zone, error));
  EXPECT_EQ(std::string(zone.file.Get_str()), SystemPath("zunte_wms_temp2.png"));
  // Each bound is the pixel number times 10, with y counted down from 500. Columns 10 to 19 give
  // 100 to 190, not 200, and rows 0 to 9 give 500 down to 410. The inclusive right and bottom
  // pixels are thus not widened by a pixel. Rows 40 to 49 likewise give 100 down to 10.
  const std::vector<std::string> expected = {
      "/wms?SERVICE=WMS&REQUEST=GetMap&width=24&height=16&layers=base&format=image/png"
      "&bbox=100.000000000,410.000000000,190.000000000,500.000000000",
      "/wms?SERVICE=WMS&REQUEST=GetMap&width=24&height=16&layers=base&format=image/png"
      "&bbox=0.000000000,10.000000000,990.000000000,100.000000000"};
  EXPECT_EQ(server.Requests(), expected);
  const auto& log = host->Downloads().Log();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].passThrough, 77u);
  EXPECT_EQ(log[0].mode, kPlugInDownloadToFile);
  EXPECT_EQ(log[0].file, SystemPath("zunte_wms_temp1.png"));
  // A second map numbers its tiles from 1 again.
  auto other = host->OpenMap(path.c_str(), error);
  ASSERT_TRUE(other);
  ASSERT_TRUE(other->Zone(0, 9, 0, 9, 24, 16, zone, error));
  EXPECT_EQ(std::string(zone.file.Get_str()), SystemPath("zunte_wms_temp1.png"));
}

TEST_F(WmsTest, JpegTilesAndTheWholeWorldInDegrees) {
  Answers answers;
  answers.tile = wms_test::MakeJpeg(32, 24);
  answers.tileType = "image/jpeg";
  server.SetScript(std::ref(answers));
  // Without a FORMAT key the temporary file gets the extension jpg, and without corners the map
  // covers its default area in degrees.
  const std::string path = WriteMap("world.cwms", "WEB=" + Url("/wms?") + "\nPARAMS=&layers=w\n");
  DString error;
  auto map = host->OpenMap(path.c_str(), error);
  ASSERT_TRUE(map);
  TPlugInZone zone;
  ASSERT_TRUE(map->Zone(0, map->Width() - 1, 0, map->Height() - 1, 32, 24, zone, error)) << error.Get_str();
  EXPECT_EQ(std::string(zone.file.Get_str()), SystemPath("zunte_wms_temp1.jpg"));
  ASSERT_EQ(zone.bitmap.Width(), 32);
  // JPEG loses a little colour, so each channel may be off by up to 8.
  ExpectPictureAt(zone.bitmap, 8);
  // From LON1 and one pixel north of LAT1 to one pixel west of the east
  // edge and the north edge, as the truncated size sets them.
  const std::vector<std::string> requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  const std::string prefix = "&width=32&height=24&layers=w&bbox=";
  // The numbers are parsed and compared within 1e-8 instead of as text, so a difference in the
  // last printed decimals does not fail the test.
  const size_t at = requests[0].find(prefix);
  ASSERT_NE(at, std::string::npos) << requests[0];
  std::vector<std::string> m(1);  // m[1] .. m[4]: the four numbers
  std::istringstream numbers(requests[0].substr(at + prefix.size()));
  for (std::string n; std::getline(numbers, n, ',');) {
    // The difference counts the decimal point too, so 10 means the point and nine digits.
    EXPECT_EQ(n.size() - n.find('.'), 10u) << n << ": nine decimals";
    m.push_back(n);
  }
  ASSERT_EQ(m.size(), 5u) << requests[0];
  const double pixel = 15 * kDegreesPerMetre;
  EXPECT_NEAR(std::stod(m[1]), -180.0, 1e-8);
  // The south bound belongs to the last row, Height() - 1, and so lies one pixel above -70.
  EXPECT_NEAR(std::stod(m[2]), -70.0 + pixel, 1e-8);
  EXPECT_NEAR(std::stod(m[3]), -180.0 + (map->Width() - 1) * pixel, 1e-8);
  // The height was cut from 1038981.914 to 1038981 rows, so the north edge ends about 0.00012
  // degrees short of 70.
  EXPECT_NEAR(std::stod(m[4]), -70.0 + map->Height() * pixel, 1e-8);
}

TEST_F(WmsTest, TheAgencysTokenIsFetchedOnceAndRenewedAfterItsLifetime) {
  Answers answers;
  answers.tile = wms_test::MakePng(8, 8);
  server.SetScript(std::ref(answers));
  const std::string path =
      WriteMap("agency.cwms", "WEB=" + Url("/geoportail/wmsc?LAYERS=ORTHO") + "\nPARAMS=&format=image/png\n"
                              "COORDS=0\nLON1=0\nLAT1=0\nLON2=80\nLAT2=80\nSCALE=10\nFORMAT=png\n");
  DString error;
  auto map = host->OpenMap(path.c_str(), error);
  ASSERT_TRUE(map);
  TPlugInZone zone;
  // Returns the end of request n from the token parameter on. Comparing it whole works because
  // that parameter is the last one in the request.
  auto gppkey = [&](size_t n) {
    const std::vector<std::string> r = server.Requests();
    return r.size() > n ? r[n].substr(r[n].find("&gppkey=")) : std::string("(none)");
  };
  ASSERT_TRUE(map->Zone(0, 7, 0, 7, 8, 8, zone, error, 5)) << error.Get_str();
  // The first zone costs two requests, the token and then the tile that uses it.
  ASSERT_EQ(server.Requests().size(), 2u);
  EXPECT_EQ(server.Requests()[0], "/getToken?key=7302958164470213956");
  EXPECT_EQ(gppkey(1), "&gppkey=TOKEN1");
  EXPECT_EQ(host->Downloads().Log()[0].passThrough, 0u) << "the token request has no zone value";
  EXPECT_EQ(host->Downloads().Log()[0].file, SystemPath("prova_ign.temp"));

  // The test moves a simulated clock, in milliseconds, so nothing really waits. At 539 s the token
  // must still be good, and at 541 s it must be renewed, so the lifetime lies between the two.
  zw_clock::Advance(539000);
  ASSERT_TRUE(map->Zone(0, 7, 0, 7, 8, 8, zone, error));
  EXPECT_EQ(gppkey(2), "&gppkey=TOKEN1");
  zw_clock::Advance(2000);  // 541 s after the token time
  ASSERT_TRUE(map->Zone(0, 7, 0, 7, 8, 8, zone, error));
  // The five requests are token, tile, tile, token and tile, which is why the renewal is at index
  // 3 and its tile at index 4.
  ASSERT_EQ(server.Requests().size(), 5u);
  EXPECT_EQ(server.Requests()[3], "/getToken?key=7302958164470213956");
  EXPECT_EQ(gppkey(4), "&gppkey=TOKEN2");
  EXPECT_EQ(answers.tokens, 2);
}

// The second of three token requests is answered with 503, so the plug-in stands between an
// expired token and no new one.
TEST_F(WmsTest, AnExpiredTokenIsNotUsedAfterAFailedRefresh) {
  const std::string png = wms_test::MakePng(8, 8);
  int tokenRequests = 0;
  server.SetScript([&](const std::string& target) {
    if (target.rfind("/getToken", 0) != 0) return Reply{"200 OK", "image/png", png};
    // Failed requests are counted too, so the token after the refused one is T3 and there is never
    // a T2.
    ++tokenRequests;
    if (tokenRequests == 2) return Reply{"503 Service Unavailable", "text/plain", "busy"};
    return Reply{"200 OK", "text/xml", "<a><token>T" + std::to_string(tokenRequests) + "</token></a>"};
  });
  const std::string path = WriteMap("agency.cwms", "WEB=" + Url("/geoportail/wmsc?") + "\nPARAMS=&a=1\n");
  DString error;
  auto map = host->OpenMap(path.c_str(), error);
  ASSERT_TRUE(map);
  TPlugInZone zone;
  ASSERT_TRUE(map->Zone(0, 7, 0, 7, 8, 8, zone, error)) << error.Get_str();
  zw_clock::Advance(541000);
  // The zone has to fail with the server's error instead of falling back on T1, whose lifetime is
  // over.
  EXPECT_FALSE(map->Zone(0, 7, 0, 7, 8, 8, zone, error));
  EXPECT_STREQ(error.Get_str(), "HTTP 503");
  // The failure is not remembered: the next zone asks for a token again and succeeds without
  // reopening the map.
  ASSERT_TRUE(map->Zone(0, 7, 0, 7, 8, 8, zone, error)) << error.Get_str();
  const std::string last = server.Requests().back();
  EXPECT_EQ(last.substr(last.find("&gppkey=")), "&gppkey=T3") << "the old token is not reused";
  EXPECT_EQ(tokenRequests, 3);
}

TEST_F(WmsTest, OtherServersAndMapIdsNeverAskForAToken) {
  Answers answers;
  answers.tile = wms_test::MakePng(8, 8);
  server.SetScript(std::ref(answers));
  const std::string plain = WriteMap("plain.cwms", "WEB=" + Url("/wms?") + "\nPARAMS=&f=png\n");
  // The address is the one that otherwise needs a token, so only MAPID=4 can be what turns the
  // token off here.
  const std::string withId =
      WriteMap("id.cwms", "WEB=" + Url("/geoportail/wmsc?") + "\nPARAMS=&f=png\nMAPID=4\n");
  DString error;
  for (const std::string& path : {plain, withId}) {
    auto map = host->OpenMap(path.c_str(), error);
    ASSERT_TRUE(map);
    TPlugInZone zone;
    ASSERT_TRUE(map->Zone(0, 7, 0, 7, 8, 8, zone, error)) << error.Get_str();
  }
  EXPECT_EQ(answers.tokens, 0);
  // The count above shows that no token was fetched, and this shows that no tile request carried
  // an empty or stale token parameter either.
  for (const std::string& r : server.Requests()) EXPECT_EQ(r.find("gppkey"), std::string::npos) << r;
}

TEST_F(WmsTest, OnlyTheAgencysOwnEndpointGetsTheKey) {
  Answers answers;
  answers.tile = wms_test::MakePng(8, 8);
  server.SetScript(std::ref(answers));
  // The address that gets the key, built on the test server, so that every request of the near
  // misses below can be inspected.
  const std::string endpoint = "http://" + server.Host() + "/geoportail/wmsc";
  // Each merely mentions the endpoint: in a query, in a path, or as the
  // start of a longer path.
  const std::string webs[] = {
      Url("/wms?next=") + endpoint + "?",
      Url("/proxy/") + endpoint + "?",
      endpoint + "x?",
      endpoint + ".other/wms?",
  };
  DString error;
  for (const std::string& web : webs) {
    SCOPED_TRACE(web);
    auto map = host->OpenMap(WriteMap("other.cwms", "WEB=" + web + "\nPARAMS=&f=png\n").c_str(), error);
    ASSERT_TRUE(map) << error.Get_str();
    TPlugInZone zone;
    // The tiles must still arrive: a near miss is served as an ordinary map, not refused.
    EXPECT_TRUE(map->Zone(0, 7, 0, 7, 8, 8, zone, error)) << error.Get_str();
  }
  EXPECT_EQ(answers.tokens, 0);
  for (const std::string& r : server.Requests()) EXPECT_EQ(r.find("gppkey"), std::string::npos) << r;
  // The endpoint itself, its scheme and host in another case, with a query or a sub-path.
  std::string upper = endpoint;
  // Only the scheme and host are put in capitals, since the case of a path matters. The search is
  // repeated on each turn but keeps finding the same place, because nothing from the path on is
  // changed.
  for (size_t i = 0; i < upper.find("/geoportail"); ++i) upper[i] = static_cast<char>(std::toupper(upper[i]));
  for (const std::string& web : {endpoint + "?", upper + "/?", endpoint + "&a=1"}) {
    SCOPED_TRACE(web);
    auto map = host->OpenMap(WriteMap("agency.cwms", "WEB=" + web + "\nPARAMS=&f=png\n").c_str(), error);
    ASSERT_TRUE(map) << error.Get_str();
    TPlugInZone zone;
    EXPECT_TRUE(map->Zone(0, 7, 0, 7, 8, 8, zone, error)) << error.Get_str();
    // Tokens are numbered as they are handed out, so TOKEN1 for all three maps also shows that a
    // token outlives the map that fetched it and serves the next one.
    EXPECT_NE(server.Requests().back().find("&gppkey=TOKEN1"), std::string::npos);
  }
}

}  // namespace
