// The WMS plug-in against broken definitions, old hosts and a hostile
// server: every failure reaches the error sink as one message, nothing
// crashes or hangs, and the map stays usable afterwards.
#include <dlfcn.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Gzip.h"
#include "PlugInInterface.h"
#include "PlugInTiles.h"
#include "TileImages.h"
#include "WmsFixture.h"

using wms_test::Reply;
using wms_test::WmsTest;

namespace {

// Runs each broken text through both opening and calibration, which must fail alike and with the
// same message.
TEST_F(WmsTest, BrokenDefinitionsGiveTheirMessages) {
  struct Case {
    const char* name;
    std::string text;
    const char* message;
  };
  // The smallest definition that is accepted. Most cases add one line to it, so the added line
  // alone is to blame for the failure.
  const std::string ok = "WEB=http://h/w?\nPARAMS=&a=1\n";
  // A line that is no entry, or a value that cannot be used, gives "Error in file map", while a
  // definition without a usable WEB or PARAMS gives the other message. The tiny map is 5 units at
  // 10 a pixel, which is cut to 0 pixels. The huge one would need about 4e13 columns, far beyond a
  // 32-bit width. The binary text gives its length, 16, because it contains a zero byte.
  const Case cases[] = {
      {"a lone word", ok + "X\n", "Error in file map"},
      {"no key", ok + "=5\n", "Error in file map"},
      {"a line of blanks", ok + "   \n", "Error in file map"},
      {"a tab", "WEB=http://h/w?\n\t\nPARAMS=&a=1\n", "Error in file map"},
      {"too short", ok + "A=\n", "Error in file map"},
      {"no web", "PARAMS=&a=1\n", "Error in onmp file."},
      {"no params", "WEB=http://h/w?\n", "Error in onmp file."},
      {"empty file", "", "Error in onmp file."},
      {"scale zero", ok + "SCALE=0\n", "Error in file map"},
      {"scale negative", ok + "SCALE=-15\n", "Error in file map"},
      {"corners swapped", ok + "LON1=10\nLON2=-10\n", "Error in file map"},
      {"a tiny map", ok + "COORDS=0\nLON1=0\nLON2=5\nLAT1=0\nLAT2=5\nSCALE=10\n", "Error in file map"},
      {"a huge map", ok + "SCALE=0.000001\n", "Error in file map"},
      {"a number past the texts", ok + "DXM=-" + std::string(30, '9') + "\n", "Error in file map"},
      {"binary", std::string("WEB=\x01\x02\0\xffPARAMS=\n", 16), "Error in onmp file."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = WriteMap("bad.cwms", c.text);
    DString error;
    EXPECT_FALSE(host->OpenMap(path.c_str(), error));
    EXPECT_STREQ(error.Get_str(), c.message);
    std::string text;
    EXPECT_FALSE(host->Calibration(path.c_str(), text, error));
    EXPECT_STREQ(error.Get_str(), c.message);
  }
  const std::string missing = SystemPath("missing.cwms");
  DString error;
  EXPECT_FALSE(host->OpenMap(missing.c_str(), error));
  // Unlike the fixed messages above, this one ends with the full path of the file.
  EXPECT_EQ(std::string(error.Get_str()), "error reading file: " + missing);
  // Blank lines are no lines; a line of blanks is a line that is no entry.
  EXPECT_TRUE(host->OpenMap(WriteMap("blank.cwms", "WEB=http://h/w?\r\n\r\n\n\nPARAMS=&a=1").c_str(), error));
  EXPECT_FALSE(host->OpenMap(WriteMap("blanks.cwms", "WEB=http://h/w?\r\n   \r\nPARAMS=&a=1").c_str(), error));
  EXPECT_STREQ(error.Get_str(), "Error in file map");
}

TEST_F(WmsTest, OldHostsAndClosedMaps) {
  const std::string path = WriteMap("m.cwms", "WEB=" + Url("/wms?") + "\nPARAMS=&a=1\n");
  DString error;
  // A raster record without room for the download service, even in part.
  for (size_t size : {offsetof(TPlugInRasterInfo, download), offsetof(TPlugInRasterInfo, download) + 4}) {
    // The record is declared to end either just before the download pointer or 4 bytes into it,
    // which is halfway on a 64-bit build. A plug-in that tested only where the field starts would
    // read a partial pointer in the second case.
    host->SetRecordSizes(static_cast<int32_t>(size), 0);
    auto map = host->OpenMap(path.c_str(), error);
    ASSERT_TRUE(map);
    TPlugInZone zone;
    // Opening works without a download service. The refusal comes only when a tile is needed.
    EXPECT_FALSE(map->Zone(0, 7, 0, 7, 8, 8, zone, error));
    EXPECT_STREQ(error.Get_str(), "No download service");
  }
  // A zone record without the whole path field.
  host->SetRecordSizes(0, static_cast<int32_t>(offsetof(TPlugInZoneInfo, path) + 511));
  auto map = host->OpenMap(path.c_str(), error);
  ASSERT_TRUE(map);
  TPlugInZone zone;
  EXPECT_FALSE(map->Zone(0, 7, 0, 7, 8, 8, zone, error));
  EXPECT_STREQ(error.Get_str(), "This plugin can only work with Zuntemap 6.3 or higher");
  // Neither kind of old host may cause a request: the record sizes are checked before anything is
  // downloaded.
  EXPECT_TRUE(server.Requests().empty());
  // Puts both sizes back to zero, the value the cases above pass for the record they leave alone.
  host->SetRecordSizes(0, 0);
  map = host->OpenMap(path.c_str(), error);
  ASSERT_TRUE(map);
  map->Close();
  // Closing twice must do no harm, and the zone after it must report the closed map instead of
  // using its old handle.
  map->Close();
  EXPECT_FALSE(map->Zone(0, 7, 0, 7, 8, 8, zone, error));
  EXPECT_STREQ(error.Get_str(), "The map is not open");
}

// FORMAT becomes the extension of the tile's file name. Its 480 letters and the 16 characters of
// "zunte_wms_temp1." already make 496 before the folder is added, too much for the path field of
// the zone record.
TEST_F(WmsTest, ATilePathThatDoesNotFitIsRefused) {
  server.SetScript([](const std::string&) { return Reply{"200 OK", "image/png", wms_test::MakePng(8, 8)}; });
  const std::string path =
      WriteMap("long.cwms", "WEB=" + Url("/wms?") + "\nPARAMS=&a=1\nFORMAT=" + std::string(480, 'x') + "\n");
  DString error;
  auto map = host->OpenMap(path.c_str(), error);
  ASSERT_TRUE(map);
  TPlugInZone zone;
  // The length is checked when a zone is asked for, not on opening, and before any request goes
  // out.
  EXPECT_FALSE(map->Zone(0, 7, 0, 7, 8, 8, zone, error));
  EXPECT_STREQ(error.Get_str(), "The tile path is too long");
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(WmsTest, AFormatThatLeavesTheTemporaryFolderIsRefused) {
  server.SetScript([](const std::string&) { return Reply{"200 OK", "image/png", wms_test::MakePng(8, 8)}; });
  // Both separators are tried, because the plug-in's paths can contain backslashes that the host
  // turns into slashes. Either one would let the extension name another folder.
  for (const std::string format : {"png\\..\\..\\escaped", "png/../escaped"}) {
    SCOPED_TRACE(format);
    const std::string path = WriteMap("odd.cwms", "WEB=" + Url("/wms?") + "\nPARAMS=&a=1\nFORMAT=" + format + "\n");
    DString error;
    auto map = host->OpenMap(path.c_str(), error);
    ASSERT_TRUE(map);
    TPlugInZone zone;
    EXPECT_FALSE(map->Zone(0, 7, 0, 7, 8, 8, zone, error));
    EXPECT_STREQ(error.Get_str(), "The tile format is not a file extension");
  }
  EXPECT_TRUE(server.Requests().empty());
  // The download log is empty as well, so the refusal comes before the host's service is called at
  // all.
  EXPECT_TRUE(host->Downloads().Log().empty());
}

// A host whose download service closes the map that asked for the token.
struct ClosingService {
  // The record keeps the address of this object as its context, so a ClosingService must not be
  // copied or moved once it is made.
  TPlugInDownloadService record{0, Download, this};
  TPlugInRasterInfo* info = nullptr;
  TPlugInCloseRasterFn close = nullptr;
  int calls = 0;
  static int32_t Download(void* context, TPlugInDownloadRequest* request) {
    auto* self = static_cast<ClosingService*>(context);
    ++self->calls;
    // The map is closed first, and then a good token is delivered with a success code. The plug-in
    // therefore cannot learn from the result that the map has gone, and has to look at the handle
    // again after the call.
    self->close(self->info);
    // Works on a copy, so the plug-in's request stays as it was. Backslashes become slashes
    // because the stream below needs the path in this system's form.
    std::string file = request->file;
    for (char& c : file)
      if (c == '\\') c = '/';
    // The stream is a temporary that closes at the end of this statement, so the token is
    // completely written before success is returned.
    std::ofstream(file) << "<a><token>T</token></a>";
    return 1;
  }
};

struct LastMessage {
  TPlugInErrorSink sink{Record};
  std::string text;
  static void Record(TPlugInErrorSink* sink, const char* text) {
    // Assigning a null pointer to a std::string is undefined, so a null message is recorded as
    // text that the comparison can show.
    reinterpret_cast<LastMessage*>(sink)->text = text ? text : "(null)";
  }
};

TEST_F(WmsTest, AMapClosedDuringItsTokenDownloadIsNotUsed) {
  // Calls the exported functions directly, so that the raster record can carry ClosingService as
  // its download service.
  void* module = dlopen((std::string(ZW_PLUGIN_DIR) + "/libZuntePlugIn_WMS_CE.so").c_str(), RTLD_NOW);
  ASSERT_NE(module, nullptr);
  const auto open = reinterpret_cast<TPlugInOpenRasterFn>(dlsym(module, "ZuntePlugIn_Abre_Raster"));
  const auto zone = reinterpret_cast<TPlugInOpenZoneDlFn>(dlsym(module, "ZuntePlugIn_Abre_Zona"));
  const auto close = reinterpret_cast<TPlugInCloseRasterFn>(dlsym(module, "ZuntePlugIn_Cierra_Raster"));
  ASSERT_TRUE(open && zone && close);
  const std::string path = WriteMap("agency.cwms", "WEB=" + Url("/geoportail/wmsc?") + "\nPARAMS=&a=1\n");
  ClosingService service;
  TPlugInRasterInfo info{};
  info.size = sizeof info;
  info.download = &service.record;
  service.info = &info;
  // The service needs both the record and the close function before the first zone, since it uses
  // them inside the download call.
  service.close = close;
  LastMessage message;
  ASSERT_EQ(open(path.c_str(), &info, &message.sink), 1);
  TPlugInZoneInfo record{};
  record.size = sizeof record;
  int32_t width = 8, height = 8;
  // The zone asks for a token first, and the map is closed during that call. It must then return 0
  // without touching the closed map.
  EXPECT_EQ(zone(&info, 0, 7, 0, 7, &width, &height, &record, &message.sink, 0), 0);
  EXPECT_EQ(message.text, "The map is not open");
  EXPECT_EQ(service.calls, 1) << "the token only, no tile";
  // The close inside the callback cleared the handle, so the map needs no further close before the
  // module is unloaded.
  EXPECT_EQ(info.handle, nullptr);
  dlclose(module);
}

// One map goes through every bad reply in turn, so a failure that damaged its state would show in
// a later case or in the good tile at the end.
TEST_F(WmsTest, AHostileTileServer) {
  const std::string png = wms_test::MakePng(16, 16);
  const std::string jpeg = wms_test::MakeJpeg(16, 16);
  const size_t scan = jpeg.find("\xFF\xDA");  // the picture data follows its header
  struct Case {
    const char* name;
    Reply reply;
    const char* message;  // null: the host's own text, whatever it says
  };
  // The JPEG cut just after the scan marker has complete headers, so it fails while the picture is
  // being decoded and not while it is being recognised. In the last two fields of a reply, the
  // first true cuts the connection and the second makes it stall.
  const Case cases[] = {
      {"garbage", {"200 OK", "image/png", "<ServiceException>no</ServiceException>"},
       "the tile is not a PNG or JPEG image"},
      {"a server error", {"500 Internal Server Error", "text/plain", "oops"}, "HTTP 500"},
      {"a cut PNG", {"200 OK", "image/png", png.substr(0, png.size() / 2)}, nullptr},
      {"a cut JPEG", {"200 OK", "image/jpeg", jpeg.substr(0, scan + 16)}, "JPEG image damaged or truncated"},
      {"JPEG headers only", {"200 OK", "image/jpeg", jpeg.substr(0, 200)}, nullptr},
      {"a connection cut short", {"200 OK", "image/png", png, true}, nullptr},
      {"an empty body", {"200 OK", "image/png", ""}, nullptr},
      {"a stall", {"200 OK", "image/png", png, false, true}, "download timed out"},
  };
  // Only the stall waits for the download's timeout; the others get the
  // fixture's generous one, so a loaded machine cannot turn them into timeouts.
  constexpr int kStallTimeoutMs = 300;
  const std::string path = WriteMap("m.cwms", "WEB=" + Url("/wms?") + "\nPARAMS=&a=1\nFORMAT=png\n");
  DString error;
  auto map = host->OpenMap(path.c_str(), error);
  ASSERT_TRUE(map);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.SetScript([&c](const std::string&) { return c.reply; });
    host->Downloads().SetTimeout(c.reply.stall ? kStallTimeoutMs : kDownloadTimeoutMs);
    TPlugInZone zone;
    // Emptied for each case, so the check below cannot be satisfied by the message of the case
    // before.
    error = "";
    EXPECT_FALSE(map->Zone(0, 7, 0, 7, 16, 16, zone, error));
    EXPECT_FALSE(error.IsEmpty());
    if (c.message) {
      EXPECT_STREQ(error.Get_str(), c.message);
    }
    // A failed zone hands over no bitmap, not even the part of a cut picture that could be
    // decoded.
    EXPECT_TRUE(zone.bitmap.IsEmpty());
  }
  server.SetScript([&png](const std::string&) { return Reply{"200 OK", "image/png", png}; });
  TPlugInZone zone;
  EXPECT_TRUE(map->Zone(0, 7, 0, 7, 16, 16, zone, error)) << "the map is still usable: " << error.Get_str();
}

// Covers replies with no usable token and a refused request. The same map is used throughout, so
// no failure may leave a token behind.
TEST_F(WmsTest, AHostileTokenService) {
  struct Case {
    const char* name;
    Reply token;
    const char* message;
  };
  // The binary reply contains zero bytes, so its length, 9, is given. Taken as a plain C string it
  // would be empty.
  const Case cases[] = {
      {"not XML", {"200 OK", "text/plain", "hello"}, "Error reading xml jeton file"},
      {"no token node", {"200 OK", "text/xml", "<answer><error>bad key</error></answer>"},
       "Error reading xml jeton file"},
      {"an empty token", {"200 OK", "text/xml", "<answer><token></token></answer>"}, "Error reading xml jeton file"},
      {"binary", {"200 OK", "text/xml", std::string("\0\xff<token\0", 9)}, "Error reading xml jeton file"},
      {"refused", {"403 Forbidden", "text/plain", "no"}, "HTTP 403"},
  };
  const std::string png = wms_test::MakePng(8, 8);
  const std::string path = WriteMap("agency.cwms", "WEB=" + Url("/geoportail/wmsc?") + "\nPARAMS=&a=1\n");
  DString error;
  auto map = host->OpenMap(path.c_str(), error);
  ASSERT_TRUE(map);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so the count of 1 below is this case's token request alone.
    server.ClearRequests();
    server.SetScript([&](const std::string& target) {
      return target.rfind("/getToken", 0) == 0 ? c.token : Reply{"200 OK", "image/png", png};
    });
    TPlugInZone zone;
    EXPECT_FALSE(map->Zone(0, 7, 0, 7, 8, 8, zone, error));
    EXPECT_STREQ(error.Get_str(), c.message);
    EXPECT_EQ(server.Requests().size(), 1u) << "no tile asked for without a token";
  }
  // A token of strange characters cannot add parameters to the request.
  server.ClearRequests();
  server.SetScript([&](const std::string& target) {
    return target.rfind("/getToken", 0) == 0 ? Reply{"200 OK", "text/xml", "<a><token>x y&bbox=1</token></a>"}
                                             : Reply{"200 OK", "image/png", png};
  });
  TPlugInZone zone;
  // The map recovers as soon as the service gives a token, after five failures in a row.
  ASSERT_TRUE(map->Zone(0, 7, 0, 7, 8, 8, zone, error)) << error.Get_str();
  const std::string tile = server.Requests().back();
  // The space becomes %20, the ampersand %26 and the equals sign %3D, so the whole text stays the
  // value of one parameter.
  EXPECT_EQ(tile.substr(tile.find("&gppkey=")), "&gppkey=x%20y%26bbox%3D1");
}

}  // namespace

namespace {

TEST_F(WmsTest, AnOverlongTokenIsRefusedAndNotKept) {
  const std::string png = wms_test::MakePng(8, 8);
  // The server's script refers to this string, so changing it changes the next reply without a new
  // script.
  std::string token;
  server.SetScript([&](const std::string& target) {
    return target.rfind("/getToken", 0) == 0 ? Reply{"200 OK", "text/xml", "<a><token>" + token + "</token></a>"}
                                             : Reply{"200 OK", "image/png", png};
  });
  const std::string path = WriteMap("agency.cwms", "WEB=" + Url("/geoportail/wmsc?") + "\nPARAMS=&a=1\n");
  DString error;
  auto map = host->OpenMap(path.c_str(), error);
  ASSERT_TRUE(map);
  // 4097 is one character past the longest accepted token, and 400 KB is far past it.
  for (size_t length : {size_t(4097), size_t(400 * 1024)}) {
    SCOPED_TRACE(length);
    token.assign(length, 'k');
    server.ClearRequests();
    TPlugInZone zone;
    EXPECT_FALSE(map->Zone(0, 7, 0, 7, 8, 8, zone, error));
    EXPECT_STREQ(error.Get_str(), "The service token is too long");
    // In the second round this also shows that the first refused token was not kept, for otherwise
    // no token request would be made.
    EXPECT_EQ(server.Requests().size(), 1u) << "the token request only";
  }
  // The longest token that is one, escaped in full.
  token.assign(4096, '+');
  server.ClearRequests();
  TPlugInZone zone;
  ASSERT_TRUE(map->Zone(0, 7, 0, 7, 8, 8, zone, error)) << error.Get_str();
  ASSERT_EQ(server.Requests().size(), 2u) << "a new token was fetched";
  const std::string tile = server.Requests().back();
  // Each plus sign is escaped to three characters, so 4096 of them become 12288. The limit
  // therefore applies to the token before escaping. The 8 skips "&gppkey=" itself.
  EXPECT_EQ(tile.substr(tile.find("&gppkey=") + 8).size(), 3 * 4096u);
}

}  // namespace

namespace {

// The names in the temporary folder but the definition files.
std::vector<std::string> Leftovers(const TempFolder& folder) {
  std::vector<std::string> names;
  // Looks at the folder itself and not into subfolders. The order of entries is unspecified, which
  // does not matter because the tests expect at most one name.
  for (const auto& entry : std::filesystem::directory_iterator(folder.native())) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".cwms") names.push_back(name);
  }
  return names;
}

TEST_F(WmsTest, ADefinitionNeverReadsALocalFile) {
  // The file lies in the temporary folder, so a copy made by a download would show up next to it
  // as a second name.
  folder.Write("secret.txt", "private");
  const std::string secret = folder.Native("secret.txt");
  // Used by the last address only: the definition names a web server, which then redirects to the
  // local file.
  server.SetScript([&](const std::string&) {
    return Reply{"302 Found", "", "", false, false, "Location: file://" + secret + "\r\n"};
  });
  // Tries a file URL, a bare path, and a redirect. The %00 or the question mark is there to cut
  // off the parameters that the plug-in appends, which would otherwise spoil the file name.
  const std::string webs[] = {"file://" + secret + "%00", secret + "%00", "file://" + secret + "?", Url("/moved?")};
  DString error;
  for (const std::string& web : webs) {
    SCOPED_TRACE(web);
    auto map = host->OpenMap(WriteMap("local.cwms", "WEB=" + web + "\nPARAMS=&a=1\nFORMAT=txt\n").c_str(), error);
    // Opening succeeds for all four, since the address is not fetched until a zone is asked for.
    ASSERT_TRUE(map) << error.Get_str();
    TPlugInZone zone;
    EXPECT_FALSE(map->Zone(0, 7, 0, 7, 8, 8, zone, error));
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_TRUE(Leftovers(folder) == std::vector<std::string>{"secret.txt"}) << "no copy of the file";
  }
}

// The zone is 8 by 8 pixels, and each tile is a valid picture of another size, larger or smaller,
// in both formats.
TEST_F(WmsTest, ATileOfAnotherSizeIsRefusedUndecoded) {
  struct Case {
    const char* name;
    std::string tile;
  };
  const Case cases[] = {
      {"a large PNG", wms_test::MakePng(512, 512)},
      {"a narrower PNG", wms_test::MakePng(7, 8)},
      {"a large JPEG", wms_test::MakeJpeg(512, 512)},
      {"a shorter JPEG", wms_test::MakeJpeg(8, 4)},
  };
  const std::string path = WriteMap("m.cwms", "WEB=" + Url("/wms?") + "\nPARAMS=&a=1\nFORMAT=png\n");
  DString error;
  auto map = host->OpenMap(path.c_str(), error);
  ASSERT_TRUE(map);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The JPEG tiles are also sent as image/png. They still fail for their size, so the kind of
    // picture is told from its bytes and not from the declared type.
    server.SetScript([&c](const std::string&) { return Reply{"200 OK", "image/png", c.tile}; });
    TPlugInZone zone;
    EXPECT_FALSE(map->Zone(0, 7, 0, 7, 8, 8, zone, error));
    EXPECT_STREQ(error.Get_str(), "the tile's size is not the zone's");
    EXPECT_TRUE(zone.bitmap.IsEmpty());
  }
}

TEST_F(WmsTest, HugeAndPackedTilesStopAtTheTileLimit) {
  // One byte past the limit, the smallest body that has to be refused.
  std::string huge(kMaxTileBytes + 1, 'x');
  const std::string path = WriteMap("m.cwms", "WEB=" + Url("/wms?") + "\nPARAMS=&a=1\nFORMAT=png\n");
  DString error;
  auto map = host->OpenMap(path.c_str(), error);
  ASSERT_TRUE(map);
  server.SetScript([&](const std::string&) { return Reply{"200 OK", "image/png", huge}; });
  TPlugInZone zone;
  EXPECT_FALSE(map->Zone(0, 7, 0, 7, 8, 8, zone, error));
  EXPECT_STREQ(error.Get_str(), "reply too large");
  // The part that had arrived before the limit was reached must not stay behind as a file.
  EXPECT_TRUE(Leftovers(folder).empty());
  // Twice the limit in zero bytes packs down to a small body, so only a limit on the unpacked size
  // can stop it. The product is worked out in size_t so that it cannot overflow a narrower type.
  huge = zw_test::Gzip(std::string(size_t(kMaxTileBytes) * 2, '\0'));
  server.SetScript([&](const std::string&) {
    return Reply{"200 OK", "image/png", huge, false, false, "Content-Encoding: gzip\r\n"};
  });
  EXPECT_FALSE(map->Zone(0, 7, 0, 7, 8, 8, zone, error));
  EXPECT_STREQ(error.Get_str(), "reply too large");
  EXPECT_TRUE(Leftovers(folder).empty());
}

// Follows the files through good and bad tiles: a tile's file goes after each zone, while the
// token's file stays as long as the map is open.
TEST_F(WmsTest, NoTemporaryFileOutlivesItsUse) {
  const std::string png = wms_test::MakePng(8, 8);
  bool broken = false;
  server.SetScript([&](const std::string& target) {
    if (target.rfind("/getToken", 0) == 0) return Reply{"200 OK", "text/xml", "<a><token>T</token></a>"};
    return broken ? Reply{"200 OK", "image/png", "no image"} : Reply{"200 OK", "image/png", png};
  });
  const std::string path = WriteMap("agency.cwms", "WEB=" + Url("/geoportail/wmsc?") + "\nPARAMS=&a=1\n");
  DString error;
  auto map = host->OpenMap(path.c_str(), error);
  ASSERT_TRUE(map);
  for (int i = 0; i < 6; ++i) {
    // Rounds 0, 2 and 4 get a good tile and rounds 1, 3 and 5 a broken one, so the clean-up is
    // checked after success and failure by turns.
    broken = i % 2 == 1;
    TPlugInZone zone;
    EXPECT_EQ(map->Zone(0, 7, 0, 7, 8, 8, zone, error), !broken) << error.Get_str();
    // The zone still reports the path that was used, though the file itself is already deleted.
    EXPECT_FALSE(zone.file.IsEmpty());
    EXPECT_TRUE(Leftovers(folder) == std::vector<std::string>{"prova_ign.temp"}) << "each tile goes once read";
  }
  // Destroying the map closes it, which has to happen before the check below, because the token's
  // file is removed only then.
  map.reset();
  EXPECT_TRUE(Leftovers(folder).empty()) << "the token file goes with the map";
}

}  // namespace
