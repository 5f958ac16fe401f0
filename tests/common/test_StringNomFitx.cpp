/*
 * Checks path handling on TStringNomFitx, mostly as pure text work: splitting, joining, comparing,
 * changing folder and shortening. Later tests need surroundings: the running program's folder,
 * environment variables, real temporary files and MD5 sums. The editing methods change the object
 * in place, so a test builds a fresh path for each operation it wants to see alone. The data
 * folder and the environment are shared by the whole process and are put back after use.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include <windows.h>

#include "CommonTesting.h"
#include "LogWriter.h"
#include "Md5.h"
#include "StringNomFitx.h"
#include "Vectors.h"

namespace {

// Returns a std::string so that EXPECT_EQ compares contents and not pointers.
std::string Text(const CDString& s) {
  return s.Get_str();
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  // The old value is copied before setenv, which may invalidate the pointer from getenv. Only the
  // pointer to the name is kept, so the name must outlive the object; the callers pass literals.
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    const char* old = std::getenv(name);
    had_ = old != nullptr;
    if (had_) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  // An unset variable and an empty one are different states, so one that was not there before is
  // removed rather than set to an empty text.
  ~ScopedEnv() {
    if (had_) {
      setenv(name_, old_.c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  bool had_;
  std::string old_;
};

TEST(StringNomFitx, PartsOfAPath) {
  struct Case {
    const char* path;
    const char* folder;
    const char* name;
    const char* stem;
    const char* ext;
  };
  // Both slash kinds separate parts, and a dot counts only in the last part, so \my.dir\file has
  // no extension. A leading dot gives .profile the extension "profile" while its stem stays whole.
  // A trailing separator leaves the name empty.
  const Case kCases[] = {
      {"D:\\a/b.txt", "D:\\a", "b.txt", "b", "txt"},
      {".profile", "", ".profile", ".profile", "profile"},
      {"archive.tar.gz", "", "archive.tar.gz", "archive.tar", "gz"},
      {"\\my.dir\\file", "\\my.dir", "file", "file", ""},
      {"\\a\\b\\", "\\a\\b", "", "", ""},
      {"dir/name.", "dir", "name.", "name", ""},
      {"\\a.b/c", "\\a.b", "c", "c", ""},
      {"", "", "", "", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.path);
    TStringNomFitx p(c.path);
    EXPECT_EQ(Text(p.npath()), c.folder);
    EXPECT_EQ(Text(p.nom_fitx_ext()), c.name);
    EXPECT_EQ(Text(p.nom_fitx_sinext()), c.stem);
    EXPECT_EQ(Text(p.extension()), c.ext);
  }
}

TEST(StringNomFitx, ExtensionChanges) {
  struct Case {
    const char* path;
    const char* ext;
    const char* changed;  // Cambia_Ext
    const char* added;    // Anyade_Ext_sinohay
  };
  // The new extension may come with or without its dot, and an empty one removes the dot as well.
  // A name ending in a dot counts as having no extension, so "name." becomes "name.png" in both
  // columns and not "name..png".
  const Case kCases[] = {
      {"name.txt", "OLD", "name.OLD", "name.txt"},
      {"name.txt", ".OLD", "name.OLD", "name.txt"},
      {"\\my.dir\\file", "OLD", "\\my.dir\\file.OLD", "\\my.dir\\file.OLD"},
      {"\\a\\name.txt", "", "\\a\\name", "\\a\\name.txt"},
      {"name.", "png", "name.png", "name.png"},
      {"\\a.b/c", "x", "\\a.b/c.x", "\\a.b/c.x"},
      {"", "png", ".png", ".png"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.path) + " + " + c.ext);
    TStringNomFitx changed(c.path);
    changed.Cambia_Ext(c.ext);
    EXPECT_EQ(Text(changed), c.changed);
    TStringNomFitx added(c.path);
    added.Anyade_Ext_sinohay(c.ext);
    EXPECT_EQ(Text(added), c.added);
  }
  TStringNomFitx p("\\a\\Map.ECW");
  EXPECT_TRUE(p.es_extension("ecw"));
  EXPECT_TRUE(p.es_extension(".Ecw"));
  // The whole extension has to match; a prefix of it is not enough.
  EXPECT_FALSE(p.es_extension("ec"));
  EXPECT_FALSE(TStringNomFitx("\\a.ecw\\map").es_extension("ecw"));
}

TEST(StringNomFitx, JoiningFoldersAndNames) {
  TStringNomFitx p;
  p.Set_Path_y_Fitx("\\a", "b.txt");
  EXPECT_EQ(Text(p), "\\a\\b.txt");
  p.Set_Path_y_Fitx("\\a\\", "b.txt");
  EXPECT_EQ(Text(p), "\\a\\b.txt");
  // An empty folder adds no separator, which would turn a relative name into one at the root.
  p.Set_Path_y_Fitx("", "b.txt");
  EXPECT_EQ(Text(p), "b.txt");
  p = "\\a\\b.txt";
  p.Set_Path_y_Fitx(p.Get_str(), "c");  // the folder may be the path itself
  EXPECT_EQ(Text(p), "\\a\\b.txt\\c");

  p = "\\old\\name.txt";
  p.Set_Path("\\new");
  EXPECT_EQ(Text(p), "\\new\\name.txt");
  p.Set_nom_fitx_sinext("other");
  EXPECT_EQ(Text(p), "\\new\\other.txt");
  p.Set_nom_fitx_ext("x.bin");
  EXPECT_EQ(Text(p), "\\new\\x.bin");
  p = "\\new\\noext";
  p.Set_nom_fitx_sinext("other");
  // The extension survives a change of stem. When there is none, the separating dot is still
  // written.
  EXPECT_EQ(Text(p), "\\new\\other.");

  struct Slash {
    const char* in;
    const char* out;
  };
  // A final slash of either kind is kept as it is, and an empty path stays empty instead of
  // becoming the root.
  const Slash kSlashes[] = {{"\\a", "\\a\\"}, {"\\a\\", "\\a\\"}, {"a/", "a/"}, {"", ""}};
  for (const Slash& s : kSlashes) {
    TStringNomFitx f(s.in);
    f.Set_Final_Slash();
    EXPECT_EQ(Text(f), s.out) << s.in;
  }
}

TEST(StringNomFitx, AbsolutePaths) {
  struct Case {
    const char* path;
    bool absolute;
  };
  // A leading slash of either kind, a leading "$" or a colon makes a path absolute, and the colon
  // need not follow a single drive letter, as "abc:def" shows.
  const Case kCases[] = {
      {"\\Storage\\a", true}, {"/tmp/a", true},  {"C:\\a", true},  {"$skin", true},
      {"abc:def", true},      {"a\\b", false},   {"file.txt", false}, {"", false},
  };
  for (const Case& c : kCases) EXPECT_EQ(TStringNomFitx(c.path).Path_Absoluto(), c.absolute) << c.path;
}

TEST(StringNomFitx, ComparingPaths) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  };
  const Case kCases[] = {
      {"\\Storage\\Maps\\", "\\storage\\maps", true},
      {"\\Storage\\Maps", "\\STORAGE\\MAPS", true},
      {"\\a\\", "\\a\\\\", false},
      {"\\a", "\\ab", false},
      {"\\a/b", "\\a\\b", false},
      {"", "\\", true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    EXPECT_EQ(TStringNomFitx(c.a) == TStringNomFitx(c.b), c.equal);
    EXPECT_EQ(TStringNomFitx(c.a) != c.b, !c.equal);
  }
  // Plain byte order would put "Banana" first, since B is 66 and a is 97.
  EXPECT_TRUE(TStringNomFitx("apple") < TStringNomFitx("Banana"));
  EXPECT_FALSE(TStringNomFitx("Banana") < TStringNomFitx("apple"));
  EXPECT_TRUE(TStringNomFitx("ab") < TStringNomFitx("ABC"));
  // Texts that differ only in case are equivalent, so neither may be less than the other. Sorted
  // containers depend on that.
  EXPECT_FALSE(TStringNomFitx("ABC") < TStringNomFitx("abc"));
}

TEST(StringNomFitx, CollapseDotDot) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Each ".." removes the name before it, if there is one. In a\..\..\b the first removes "a" and
  // the second has nothing left to remove, so ..\b remains. An empty part between two backslashes
  // is not a name, and a ".." at the very end, with no separator after it, stays.
  const Case kCases[] = {
      {"X\\Y\\..\\Z", "X\\Z"},
      {"\\a\\b\\c\\..\\..\\d", "\\a\\d"},
      {"\\a\\..\\b", "\\b"},
      {"\\..\\a", "\\..\\a"},
      {"..\\..\\a", "..\\..\\a"},
      {"a\\..\\..\\b", "..\\b"},
      {"\\a\\\\..\\b", "\\a\\\\..\\b"},
      {"\\a\\b\\..", "\\a\\b\\.."},
  };
  for (const Case& c : kCases) {
    TStringNomFitx p(c.in);
    p.CollapseDotDot();
    EXPECT_EQ(Text(p), c.out) << c.in;
  }
}

TEST(StringNomFitx, ContainerMembers) {
  struct Case {
    const char* path;
    const char* container;
    const char* member;
  };
  // The "!" ends the container path in both of the first two cases. The member starts after "!\"
  // when that pair is present; otherwise it is the whole last part, "!" included. A path without
  // "!" splits into its folder and file name.
  const Case kCases[] = {
      {"\\SD\\pack.dat!\\img\\a.png", "\\SD\\pack.dat", "img\\a.png"},
      {"\\SD\\pack.dat!a.png", "\\SD\\pack.dat", "pack.dat!a.png"},
      {"\\SD\\img\\a.png", "\\SD\\img", "a.png"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.path);
    TStringNomFitx p(c.path);
    EXPECT_EQ(Text(p.ContainerPath()), c.container);
    EXPECT_EQ(Text(p.ContainerMemberName()), c.member);
  }
}

TEST(StringNomFitx, ChangingFolder) {
  struct Case {
    const char* from;
    const char* to;
    bool ok;
    const char* result;
  };
  // Steps are applied one by one, and the result is kept only if each succeeds. From \a\b,
  // "..\..\.." reaches \a, then the root, then fails, so \a\b is restored. A trailing backslash
  // does not count as a level. An absolute target replaces the path, and "c\..\d\." from \a ends
  // at \a\d.
  const Case kCases[] = {
      {"\\a\\b\\", "..", true, "\\a"},
      {"\\a\\b", "..", true, "\\a"},
      {"\\a\\", "..", true, "\\"},
      {"\\", "..", false, "\\"},
      {"", "..", false, ""},
      {"maps", "..", true, ""},
      {"\\a\\", "c", true, "\\a\\c"},
      {"\\", "c", true, "\\c"},
      {"\\a", "c\\..\\d\\.", true, "\\a\\d"},
      {"\\a\\b", "\\x\\y", true, "\\x\\y"},
      {"\\a\\b", "..\\..\\..", false, "\\a\\b"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.from) + " cd " + c.to);
    TStringNomFitx p(c.from);
    EXPECT_EQ(p.cd(c.to), c.ok);
    EXPECT_EQ(Text(p), c.result);
  }
}

TEST(StringNomFitx, PathsInsideFolders) {
  struct Case {
    const char* path;
    const char* folder;
    bool inside;
    const char* rest;
    int level;
  };
  // A match must end at a separator, so Maps2 is not inside Maps. A folder counts as inside
  // itself, with an empty rest and level 0. The level counts the parts of the rest: "x\y\" gives
  // 2. An empty folder contains nothing, whereas the root contains \a\b.
  const Case kCases[] = {
      {"\\Storage\\Maps\\a.map", "\\storage\\maps", true, "a.map", 1},
      {"\\Storage\\Maps\\x\\y\\", "\\Storage\\Maps\\", true, "x\\y\\", 2},
      {"\\Storage\\Maps", "\\Storage\\Maps\\", true, "", 0},
      {"\\Storage\\Maps2", "\\Storage\\Maps", false, "", 0},
      {"\\Storage", "\\Storage\\Maps", false, "", 0},
      {"\\a", "", false, "", 0},
      {"\\a\\b", "\\", true, "a\\b", 2},
      {"", "\\", false, "", 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.path) + " in " + c.folder);
    DString rest("untouched");
    EXPECT_EQ(TStringNomFitx(c.path).Resta_Path(c.folder, &rest), c.inside);
    int level = -1;
    // The roles are swapped here: the folder is the object and the path is the argument. Both
    // directions must agree.
    EXPECT_EQ(TStringNomFitx(c.folder).Es_Archivo_Hijo(c.path, &level), c.inside);
    // The outputs are compared only on a match; for a path outside the folder this test makes no
    // demand on them.
    if (c.inside) {
      EXPECT_EQ(Text(rest), c.rest);
      EXPECT_EQ(level, c.level);
    }
  }
  // Repeated separators count once, so a/b\\c has depth 3.
  const std::pair<const char*, int> kDepths[] = {
      {"\\", 0}, {"", 0}, {"\\a", 1}, {"\\a\\b\\", 2}, {"a/b\\\\c", 3}};
  for (const auto& d : kDepths) EXPECT_EQ(TStringNomFitx(d.first).GetDepthLevel(), d.second) << d.first;
}

TEST(StringNomFitx, ProgramAndDataFolders) {
  char exe[4096] = {};
  // readlink writes no terminator, so one byte of the zeroed buffer is held back for it.
  ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
  std::string folder(exe);
  folder.erase(folder.rfind('/'));
  for (char& c : folder) c = c == '/' ? '\\' : c;

  TStringNomFitx p("ignored\\name.log");
  ASSERT_TRUE(p.Set_Path_Exe());
  // This call replaces the whole path, name included, while SetFolderToData and SetFolderToExe
  // below keep the file name.
  EXPECT_EQ(Text(p), folder);

  // With an empty data folder, SetFolderToData falls back to the program's folder.
  TStringNomFitx::SetDataFolder("");
  p = "logs\\name.log";
  ASSERT_TRUE(p.SetFolderToData());
  EXPECT_EQ(Text(p), folder + "\\name.log");
  TStringNomFitx::SetDataFolder("\\data\\");
  p = "logs\\name.log";
  ASSERT_TRUE(p.SetFolderToData());
  // The folder was given with a final backslash, and the joined path must still have just one.
  EXPECT_EQ(Text(p), "\\data\\name.log");
  p = "name.log";
  ASSERT_TRUE(p.SetFolderToExe());
  EXPECT_EQ(Text(p), folder + "\\name.log");
  TStringNomFitx::SetDataFolder("");
}

TEST(StringNomFitx, ApplicationDataFolder) {
  TempFolder temp;
  // Declared after the folder, so the variable is put back before the folder object is destroyed.
  ScopedEnv xdg("XDG_DATA_HOME", temp.Native());
  TStringNomFitx p("\\somewhere\\WfKeys.cxml");
  ASSERT_TRUE(p.Set_Path_AppData());
  EXPECT_EQ(Text(p), std::string(WinPath(temp, "ZunteWayfen").Get_str()) + "\\WfKeys.cxml");
}

TEST(StringNomFitx, UserFolderShortForms) {
  ScopedEnv home("HOME", "/home/tester");
  struct Case {
    const char* path;
    bool display;
    const char* user;    // after ReducePathUser
    const char* mydocs;  // after ReducePathMyDocs
  };
  // Display mode writes "~", the other mode a macro. For documents, display mode still shortens
  // only the home part, giving ~\Documents\t.gpx rather than %MYDOCS%. \home\testers merely begins
  // with the same letters, so it stays whole.
  const Case kCases[] = {
      {"\\home\\tester\\Maps\\a.map", true, "~\\Maps\\a.map", "\\home\\tester\\Maps\\a.map"},
      {"\\home\\tester\\Maps\\a.map", false, "%USER%\\Maps\\a.map", "\\home\\tester\\Maps\\a.map"},
      {"\\home\\tester\\Documents\\t.gpx", true, "~\\Documents\\t.gpx", "~\\Documents\\t.gpx"},
      {"\\home\\tester\\Documents\\t.gpx", false, "%USER%\\Documents\\t.gpx", "%MYDOCS%\\t.gpx"},
      {"\\home\\tester", true, "~", "\\home\\tester"},
      {"\\home\\testers\\a", true, "\\home\\testers\\a", "\\home\\testers\\a"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.path) + (c.display ? " display" : ""));
    TStringNomFitx user(c.path);
    // The return value tells whether the path was changed, not just whether the call worked.
    EXPECT_EQ(user.ReducePathUser(c.display), std::string(c.user) != c.path);
    EXPECT_EQ(Text(user), c.user);
    TStringNomFitx docs(c.path);
    docs.ReducePathMyDocs(c.display);
    EXPECT_EQ(Text(docs), c.mydocs);
    // Each short form expands back (the display forms only when asked).
    for (TStringNomFitx* reduced : {&user, &docs}) {
      TStringNomFitx back(*reduced);
      back.ExpandePathUser(true);
      EXPECT_EQ(Text(back), c.path);
    }
  }
  TStringNomFitx tilde("~\\Maps");
  // The argument governs only "~", which may be a real name. The %MYDOCS% macro below expands
  // without it.
  EXPECT_FALSE(tilde.ExpandePathUser(false));
  EXPECT_EQ(Text(tilde), "~\\Maps");
  TStringNomFitx macro("%MYDOCS%\\x");
  EXPECT_TRUE(macro.ExpandePathUser(false));
  EXPECT_EQ(Text(macro), "\\home\\tester\\Documents\\x");
}

TEST(StringNomFitx, FoldersAndDrives) {
  TempFolder temp;
  temp.Write("file.txt", "x");
  EXPECT_TRUE(TStringNomFitx(WinPath(temp)).Verifica_Existencia_Carpeta());
  EXPECT_FALSE(TStringNomFitx(WinPath(temp, "file.txt")).Verifica_Existencia_Carpeta());
  EXPECT_FALSE(TStringNomFitx(WinPath(temp, "missing")).Verifica_Existencia_Carpeta());
  EXPECT_FALSE(TStringNomFitx().Verifica_Existencia_Carpeta());

  VectorS<DString> drives;
  // The list is not empty beforehand, to show that GetDrives replaces its contents instead of
  // adding to them.
  drives.Insert(DString("stale"));
  EXPECT_EQ(TStringNomFitx::GetDrives(drives), 1);
  EXPECT_EQ(Text(*drives.At(0)), "\\");
  EXPECT_EQ(Text(TStringNomFitx("\\").Obten_Unidad_Typo()), "");
}

std::string Md5Of(const std::string& bytes, size_t piece) {
  TMd5 md5;
  // The last piece is cut to what remains. Empty input makes no Update call at all, and a piece of
  // 0 would never end the loop.
  for (size_t i = 0; i < bytes.size(); i += piece) {
    md5.Update(bytes.data() + i, std::min(piece, bytes.size() - i));
  }
  uint8_t digest[16];
  char hex[33];
  md5.Final(digest);
  TMd5::ToHex(digest, hex);
  return hex;
}

TEST(StringNomFitx, Md5Digests) {
  // These are the test vectors of RFC 1321. The 62-character text pushes the padding into a second
  // 64-byte block, and the 80-character one has data in two blocks.
  const std::pair<std::string, const char*> kVectors[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& v : kVectors) {
    SCOPED_TRACE(v.first);
    // The digest must not depend on how input is split: byte by byte, in pieces that straddle a
    // block, in exact blocks, or in one go.
    for (size_t piece : {size_t(1), size_t(7), size_t(64), size_t(1000)}) {
      EXPECT_EQ(Md5Of(v.first, piece), v.second) << "pieces of " << piece;
    }
  }
}

TEST(StringNomFitx, FileChecksums) {
  TempFolder temp;
  temp.Write("ZUpdater.exe", "abc");
  temp.Write("big.bin", std::string(200000, 'z') + "message digest");
  TStringNomFitx path(WinPath(temp, "ZUpdater.exe"));
  DString sum;
  EXPECT_TRUE(path.FileMd5(sum, "", 0, 0, -1));
  EXPECT_EQ(Text(sum), "900150983cd24fb0d6963f7d28e17f72");
  TStringNomFitx big(WinPath(temp, "big.bin"));
  // Skipping the 200000 filler bytes leaves "message digest", whose sum is known. Length -1 reads
  // to the end, while 7 below stops after "message".
  EXPECT_TRUE(big.FileMd5(sum, "", 0, 200000, -1));
  EXPECT_EQ(Text(sum), "f96b697d7cb7938d525a2f31aaf161d0");
  EXPECT_TRUE(big.FileMd5(sum, "", 0, 200000, 7));
  EXPECT_EQ(Text(sum), Md5Of("message", 7));
  // The file has 200014 bytes, so this offset lies past its end and the call must fail.
  EXPECT_FALSE(big.FileMd5(sum, "", 0, 300000, -1));
  EXPECT_FALSE(TStringNomFitx(WinPath(temp, "missing")).FileMd5(sum, "", 0, 0, -1));

  // Action 2 checks against the companion ".md5" file.
  EXPECT_FALSE(path.FileMd5(sum, "Zupdate.exe file corrupted", 2, 0, -1));
  // The stored sum is in capitals and followed by the file name. Neither may spoil the match.
  temp.Write("ZUpdater.exe.md5", "900150983CD24FB0D6963F7D28E17F72  ZUpdater.exe\n");
  EXPECT_TRUE(path.FileMd5(sum, "Zupdate.exe file corrupted", 2, 0, -1));
  temp.Write("ZUpdater.exe.md5", "00000000000000000000000000000000\n");
  EXPECT_FALSE(path.FileMd5(sum, "Zupdate.exe file corrupted", 2, 0, -1));
  // An empty companion file is a failure too, not a check that was skipped.
  temp.Write("ZUpdater.exe.md5", "");
  EXPECT_FALSE(path.FileMd5(sum, "Zupdate.exe file corrupted", 2, 0, -1));
}

}  // namespace
