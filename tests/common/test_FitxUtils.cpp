/*
 * Checks file helpers, wide-text conversion and wildcard listing against real files in a temporary
 * folder. Put and Get prepare and read back contents, Path builds the name handed to the code
 * under test, and Native builds the one for std::filesystem, so results are confirmed by a second
 * route to the disk. Where a test makes several calls, the files left by one are often the input
 * of the next, so the order of steps matters.
 */
#include "FitxUtils.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <set>
#include <string>

#include "CommonTesting.h"
#include "FicheroITV.h"
#include "IteradorFitx.h"

namespace {

namespace fs = std::filesystem;

using FitxUtilsTest = TempFolderTest;

// Lookup ignores case, so FILE.TXT finds file.txt, and a folder does not count as a file. Both
// functions must give the same answer for each case.
TEST_F(FitxUtilsTest, OnlyFilesExist) {
  Put("file.txt", "x");
  fs::create_directory(Native("folder"));
  struct Case { const char* name; bool exists; };
  const Case cases[] = {{"file.txt", true}, {"FILE.TXT", true}, {"folder", false},
                        {"missing", false}, {"folder\\file.txt", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TFitxUtils::FileExistsOnDisk(Path(c.name)), c.exists);
    EXPECT_EQ(TFitxUtils::Verifica_Existencia_Archivo(Path(c.name)), c.exists);
  }
}

TEST_F(FitxUtilsTest, DeleteMoveAndReadOnly) {
  Put("a", "1");
  Put("b", "2");
  EXPECT_FALSE(TFitxUtils::IsReadOnly(Path("a")));
  ASSERT_TRUE(SetFileAttributesW(TWideText(Path("a")), FILE_ATTRIBUTE_READONLY));
  EXPECT_TRUE(TFitxUtils::IsReadOnly(Path("a")));
  EXPECT_FALSE(TFitxUtils::IsReadOnly(Path("missing")));

  // The target already exists and is read-only, so the move must refuse and leave its content
  // alone. The source has to survive too, because the next move takes "b" to a free name.
  EXPECT_FALSE(TFitxUtils::Move_File(Path("b"), Path("a")));
  EXPECT_EQ(Get("a"), "1");
  EXPECT_TRUE(TFitxUtils::Move_File(Path("b"), Path("c")));
  EXPECT_EQ(Get("c"), "2");
  EXPECT_TRUE(TFitxUtils::Delete_File(Path("c")));
  // The file went with the first delete, so a second one reports failure rather than success.
  EXPECT_FALSE(TFitxUtils::Delete_File(Path("c")));
  EXPECT_FALSE(fs::exists(Native("c")));
}

TEST_F(FitxUtilsTest, ReplaceOverwritesInOneStep) {
  Put("new", "fresh");
  Put("old", "stale");
  EXPECT_TRUE(TFitxUtils::Replace_File(Path("new"), Path("old")));
  EXPECT_EQ(Get("old"), "fresh");
  EXPECT_FALSE(fs::exists(Native("new")));
  // The first replace consumed "new". Without a source the call must fail before it harms the
  // existing target.
  EXPECT_FALSE(TFitxUtils::Replace_File(Path("new"), Path("old")));
  EXPECT_EQ(Get("old"), "fresh");
}

TEST_F(FitxUtilsTest, CopyTransfersEveryByte) {
  std::string big(1500000, 0);
  // A period of 251 does not line up with power-of-two block sizes: byte 256 holds 5, not 0. A
  // block copied twice or to the wrong place would therefore show up in the comparison.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i % 251);
  const std::string sizes[] = {std::string(), std::string("abc"), std::string(5000, 'z'), big};
  for (const std::string& content : sizes) {
    SCOPED_TRACE(content.size());
    Put("src", content);
    TMonitorProc monitor;
    DString error;
    // From the second round on, dst.bin is left over from the previous size, so this also covers
    // overwriting an existing target, which the true argument permits.
    ASSERT_TRUE(TFitxUtils::Copy_File(Path("src"), Path("dst.bin"), &error, true, &monitor));
    EXPECT_EQ(Get("dst.bin"), content);
    EXPECT_STREQ(monitor.Titulo().Get_str(), "dst.bin");
    EXPECT_TRUE(monitor.Texto_Proceso().IsEmpty());
    // Progress ends at the exact byte count, 0 for the empty file and 1500000 for the largest,
    // which still fits in int32_t.
    EXPECT_EQ(monitor.done, static_cast<int32_t>(content.size()));
  }
}

TEST_F(FitxUtilsTest, CopyRefusalsAndFailures) {
  Put("src", "new");
  Put("dst", "old");
  DString error("untouched");
  // With overwriting off, an existing target counts as success: nothing is copied and the error
  // text is not touched.
  EXPECT_TRUE(TFitxUtils::Copy_File(Path("src"), Path("dst"), &error, false));
  EXPECT_EQ(Get("dst"), "old");
  EXPECT_STREQ(error.Get_str(), "untouched");

  EXPECT_FALSE(TFitxUtils::Copy_File(Path("none"), Path("x"), &error, true));
  EXPECT_EQ(std::string(error.Get_str()), "File not found " + std::string(Path("none").Get_str()));

  EXPECT_FALSE(TFitxUtils::Copy_File(Path("src"), Path("no_folder\\x"), &error, true));
  EXPECT_EQ(std::string(error.Get_str()),
            "Can't open file to write " + std::string(Path("no_folder\\x").Get_str()));

  // The two names differ only in case and mean the same file. Opening the target for writing first
  // would empty the source, so the content is checked afterwards.
  EXPECT_FALSE(TFitxUtils::Copy_File(Path("src"), Path("SRC"), &error, true));
  EXPECT_EQ(Get("src"), "new");

  // A stopped copy reports failure and leaves no partial target.
  Put("big", std::string(100000, 'b'));
  TMonitorProc monitor;
  monitor.SetTitulo("kept title");
  // Cancelling before the copy starts makes the stop certain, whatever the speed of the disk.
  monitor.Cancelar();
  EXPECT_FALSE(TFitxUtils::Copy_File(Path("big"), Path("part"), &error, true, &monitor));
  EXPECT_FALSE(error.IsEmpty());
  EXPECT_FALSE(fs::exists(Native("part")));
  EXPECT_STREQ(monitor.Titulo().Get_str(), "kept title");
}

TEST_F(FitxUtilsTest, NonAsciiNamesReachTheDiskUnchanged) {
  // Latin, and Arabic letters that must not turn into presentation forms.
  const char* names[] = {"caf\xC3\xA9 \xC3\xB1.txt", "\xD9\x85\xD9\x84\xD9\x81.txt"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    TFicheroITV f;
    ASSERT_TRUE(f.Abre(Path(name), 18));
    f << 1;
    f.CierraEx();
    EXPECT_TRUE(fs::exists(Native(name)));
    EXPECT_TRUE(TFitxUtils::FileExistsOnDisk(Path(name)));
  }
  // A path held in another code page is converted with it.
  DString path(Path(""));
  // Byte E9 is é in code page 1252, while the name on disk must come out as the UTF-8 pair C3 A9.
  path << "\\caf\xE9.txt";
  path.SetCodepage(1252);
  TFicheroITV f;
  ASSERT_TRUE(f.Abre(path, 18));
  f.CierraEx();
  EXPECT_TRUE(fs::exists(Native("caf\xC3\xA9.txt")));
}

TEST(WideText, ConvertsInTheGivenCodePageWithoutShaping) {
  struct Case { const char* text; int length; int codePage; std::u16string wide; };
  // Length -1 reads up to the terminator, and 3 cuts "abcdef" to "abc". Code page 0 decodes as
  // UTF-8 here. An invalid sequence gives one U+FFFD per byte, so the six bytes of the overlong
  // "../" become six marks. The literal before "b" is split because the hex escape would otherwise
  // swallow that letter.
  const Case cases[] = {
      {"abc", -1, 0, u"abc"},
      {"abcdef", 3, 0, u"abc"},
      {"\xC3\xA9", -1, 65001, u"\u00E9"},
      {"\xE9", -1, 1252, u"\u00E9"},
      {"\xD8\xA8\xD8\xA8", -1, 0, u"\u0628\u0628"},
      {"", -1, 0, u""},
      {nullptr, -1, 0, u""},
      // Overlong dots and slash cannot climb out of a folder.
      {"skins\\a\xC0\xAE\xC0\xAE\xC0\xAFsecret", -1, 65001,
       u"skins\\a\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFDsecret"},
      {"a\xC0\x80" "b", -1, 65001, u"a\uFFFD\uFFFD" "b"},
  };
  for (const Case& c : cases) {
    TWideText wide(c.text, c.length, c.codePage);
    EXPECT_EQ(std::u16string(wide.c_str()), c.wide);
    EXPECT_EQ(WideTextLength(wide), static_cast<int>(c.wide.size()));
    // The buffer needs one unit more than the text, for the terminator.
    EXPECT_GE(wide.Capacity(), static_cast<int>(c.wide.size()) + 1);
  }
  EXPECT_EQ(WideTextLength(nullptr), 0);
}

TEST_F(FitxUtilsTest, IteratorListsMatchesIgnoringCase) {
  for (const char* name : {"A.TXT", "b.txt", "c.dat", "noext"}) Put(name, "x");
  fs::create_directory(Native("sub.txt"));
  struct Case { const char* pattern; std::set<std::string> names; };
  // "*.*" and "noext.*" also match a name without a dot, as Windows wildcards do. Folders are
  // listed too, and the trailing "/" added below tells them from files.
  const Case cases[] = {
      {"*.txt", {"A.TXT", "b.txt", "sub.txt/"}},
      {"*.*", {"A.TXT", "b.txt", "c.dat", "noext", "sub.txt/"}},
      {"*", {"A.TXT", "b.txt", "c.dat", "noext", "sub.txt/"}},
      {"?.DAT", {"c.dat"}},
      {"noext.*", {"noext"}},
      {"zzz*", {}},
      {"missing\\*", {}},
  };
  const std::string root = Path("").Get_str();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    TIteradorFitx entries(DString((root + "\\" + c.pattern).c_str()));
    std::set<std::string> found;
    while (entries.Siguiente()) {
      const std::string path = entries.Path().Get_str();
      const std::string name = entries.Nombre().Get_str();
      EXPECT_EQ(path, root + "\\" + (std::string(c.pattern).find('\\') == std::string::npos
                                           ? name
                                           : "missing\\" + name));
      found.insert(name + (entries.EsCarpeta() ? "/" : ""));
    }
    EXPECT_EQ(found, c.names);
    // Once exhausted, the iterator stays at its end and no longer exposes the last path.
    EXPECT_FALSE(entries.Siguiente());
    EXPECT_TRUE(entries.Path().IsEmpty());
  }
}

TEST_F(FitxUtilsTest, FileWithAnyExtension) {
  Put("track.gpx", "x");
  Put("bare", "x");
  fs::create_directory(Native("folder.d"));
  struct Case { const char* path; bool exists; };
  // The extension asked for is ignored: track.kml is found through track.gpx, and bare.txt through
  // bare. The folder folder.d does not make folder.x exist.
  const Case cases[] = {{"track.kml", true}, {"track", true}, {"TRACK.x", true},
                        {"bare.txt", true},  {"folder.x", false}, {"other.gpx", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(TFitxUtils::Verifica_Existencia_Archivo_Sin_Extension(Path(c.path)), c.exists);
  }
}

TEST(FitxUtils, ExtensionFromFilter) {
  struct Case { const char* filter; int type; const char* extension; };
  // The type is a zero-based index into label and pattern pairs, and the first pattern of the pair
  // decides: index 0 gives gpx, not kml. An empty pattern keeps its place, so index 1 of the "Odd"
  // filter is still x. An index out of range or a bare wildcard gives an empty text.
  const Case cases[] = {
      {"Tracks|*.gpx;*.kml|Maps|*.ecw", 0, "gpx"},
      {"Tracks|*.gpx;*.kml|Maps|*.ecw", 1, "ecw"},
      {"Tracks|*.gpx;*.kml|Maps|*.ecw", 2, ""},
      {"Tracks|*.gpx", -1, ""},
      {"All|*.*", 0, ""},
      {"Archives|*.tar.gz", 0, "tar.gz"},
      {"Odd||Next|*.x", 0, ""},
      {"Odd||Next|*.x", 1, "x"},
      {"", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    EXPECT_STREQ(TFitxUtils::GetExtensionFromFilter(DString(c.filter), c.type).Get_str(),
                 c.extension);
  }
}

TEST_F(FitxUtilsTest, FreeSpaceIsInKilobytes) {
  uint64_t freeKb = 0;
  ASSERT_TRUE(TFitxUtils::Disk_Free(Path(""), freeKb));
  const fs::space_info space = fs::space(Native());
  // Other programs may use the disk between the two readings, so they may differ by 1 percent plus
  // 1024 KB.
  EXPECT_NEAR(static_cast<double>(freeKb), static_cast<double>(space.available / 1024),
              static_cast<double>(space.available / 1024) * 0.01 + 1024);
  EXPECT_FALSE(TFitxUtils::Disk_Free(Path("missing"), freeKb));
}

}  // namespace
