// File paths as text. Folders are separated by "\"; "/" separates them too.
// A "!" marks a member inside a container file:
// "\SD\pack.dat!\img\a.png" is "img\a.png" inside "\SD\pack.dat".
#pragma once

#include <cstdint>

#include "DString.h"

// A DString holding a path; it adds no members, so copies are DString copies.
class TStringNomFitx : public DString {
 public:
  TStringNomFitx() = default;
  TStringNomFitx(const char* s) : DString(s) {}
  TStringNomFitx(const CDString& s) : DString(s) {}
  TStringNomFitx(const TStringNomFitx& s) : DString(s) {}
  TStringNomFitx& operator=(const char* s);
  TStringNomFitx& operator=(const CDString& s);
  TStringNomFitx& operator=(const TStringNomFitx& s);

  // The parts of the path.
  TStringNomFitx npath() const;        // before the last "\" or "/"; else empty
  TStringNomFitx nom_fitx_ext() const; // after the last "\" or "/"
  DString nom_fitx_sinext() const;     // without the extension; ".profile" stays
  DString extension() const;           // after the last "." of the file name
  bool es_extension(const char* ext) const;  // ASCII case ignored; "txt" or ".txt"
  int GetDepthLevel() const;           // folders in the path: "\a\b\" is 2

  // Editing the path in place.
  void Cambia_Ext(const char* ext);    // "OLD" or ".OLD"; "" removes it
  void Anyade_Ext_sinohay(const char* ext);  // only when there is none
  void Set_Path_y_Fitx(const char* folder, const char* file);
  void Set_Path(const char* folder);
  void Set_nom_fitx_sinext(const char* name);
  void Set_nom_fitx_ext(const char* name);
  void Set_Final_Slash();
  // Removes each "\..\" with the folder before it: X\Y\..\Z gives X\Z.
  void CollapseDotDot();
  // Enters the folder (several levels with "\"); ".." goes up one level and
  // "." stays; an absolute folder replaces the path. The path is taken as a
  // folder, with or without a final "\"; the result has none (the root stays
  // "\"). False, path unchanged, when ".." finds no folder to leave.
  bool cd(const char* folder);

  bool Path_Absoluto() const;
  // Equal ignoring ASCII case and one trailing "\" on either side.
  bool operator==(const char* other) const;
  bool operator==(const TStringNomFitx& other) const { return *this == other.Get_str(); }
  bool operator!=(const char* other) const { return !(*this == other); }
  bool operator!=(const TStringNomFitx& other) const { return !(*this == other); }
  // Ordering ignoring ASCII case (for sorted file lists).
  bool operator<(const TStringNomFitx& other) const;

  // True when this path is the folder or lies inside it (ASCII case
  // ignored); rest, when given, receives the part below the folder.
  bool Resta_Path(const char* folder, DString* rest = nullptr) const;
  // True when path is this folder or lies inside it; level receives the
  // number of folders path goes below this one.
  bool Es_Archivo_Hijo(const char* path, int* level = nullptr) const;

  TStringNomFitx ContainerPath() const;
  TStringNomFitx ContainerMemberName() const;

  // Folders of the program. Each keeps the current file name and puts it in
  // the folder named; false when the folder cannot be found out.
  bool Set_Path_Exe();      // the path becomes the program's folder itself
  bool SetFolderToExe();
  bool SetFolderToData();   // the data folder when set, else the program's
  bool Set_Path_AppData();  // the application-data folder
  // The data folder ("" unsets it), read by SetFolderToData from any thread.
  static void SetDataFolder(const char* folder);
  static TStringNomFitx DataFolder();

  // The user's folders shortened for display and expanded back. The user's
  // folder and its documents folder become "%USER%" and "%MYDOCS%"; with
  // display set they become "~" and "~\My Documents" instead, which
  // ExpandePathUser (display) accepts as well. True when the path changed.
  bool ReducePathUser(bool display);
  bool ReducePathMyDocs(bool display);
  bool ExpandePathUser(bool display);

  bool Verifica_Existencia_Carpeta() const;
  // The names of the file-system roots ("\" only: there are no drives).
  static int GetDrives(VectorS<DString>& drives);
  // The type of the drive that holds the path; "" here, where paths have no
  // drives.
  DString Obten_Unidad_Typo() const;

  // MD5 of the file's bytes from start (length < 0: to the end), as 32
  // lower-case hexadecimal digits into checksum. Action 2 also checks it
  // against the first word of the file's companion path + ".md5" and, when
  // the companion is missing or differs, logs message and answers false.
  // Other actions only compute. False when the file cannot be read.
  bool FileMd5(DString& checksum, const char* message, int action, int64_t start,
               int64_t length) const;
};
