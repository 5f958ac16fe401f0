/*
 * Takes paths apart and edits them as text, and fills in the folders that only the system knows.
 * The splitting methods rest on LastSeparator, and most edits read the parts they keep first and
 * then rebuild the whole in Set_Path_y_Fitx. Resta_Path is the one test of whether a path lies in
 * a folder; the shortening of user folders and Es_Archivo_Hijo both use it. The program and data
 * folders are shared between threads, so they are copied out under FolderLock before use. FileMd5
 * reads a file in blocks and can compare the result with a companion file.
 */
#include "StringNomFitx.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include <windows.h>

#include "FicheroITV.h"
#include "FitxUtils.h"
#include "LogWriter.h"
#include "Md5.h"
#include "Vectors.h"

namespace {

// The program folder is found once; the data folder is set by the
// application. Both are read from any thread (the log writer's included).
// They are never destroyed, so a line logged while the process ends still
// finds them.
std::mutex& FolderLock() {
  static std::mutex* lock = new std::mutex;
  return *lock;
}
TStringNomFitx& ProgramFolder() {
  static TStringNomFitx* folder = new TStringNomFitx;
  return *folder;
}
TStringNomFitx& DataFolderText() {
  static TStringNomFitx* folder = new TStringNomFitx;
  return *folder;
}

constexpr const char* kUserMacro = "%USER%";
constexpr const char* kMyDocsMacro = "%MYDOCS%";
constexpr const char* kUserShort = "~";
constexpr const char* kMyDocsShort = "~\\Documents";

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

// Gives -1 when there is no separator, so a caller that adds 1 gets the whole text as the file
// name.
int LastSeparator(const CDString& s, bool alsoForward) {
  const char* p = s.Get_str();
  int last = -1;
  for (int i = 0; p[i] != 0; ++i) {
    if (p[i] == '\\' || (alsoForward && p[i] == '/')) last = i;
  }
  return last;
}

// Folds only A to Z and returns an unsigned value, so bytes above 127 sort after the ASCII ones
// whatever the sign of char.
unsigned char LowerAscii(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u + 32) : u;
}

// The text without one trailing "\".
int LengthWithoutFinalSlash(const CDString& s) {
  int n = s.Length();
  return n > 0 && s[n - 1] == '\\' ? n - 1 : n;
}

// The path of a folder without a final separator, except for the root "\".
void DropFinalSeparator(DString& s) {
  int n = s.Length();
  if (n > 1 && IsSeparator(s[n - 1])) s.DropLast(1);
}

DString FromWide(const WCHAR* wide) {
  DString text;
  text.Lee_Unicode(wide);
  return text;
}

// The user's own folder in the system's path form; empty when unknown.
DString UserFolder() {
  const char* home = std::getenv("HOME");
  // Only an absolute home folder is accepted; otherwise the empty result makes ReplaceFolder and
  // ExpandFolder leave the path alone.
  if (home == nullptr || home[0] != '/') return DString();
  DString folder = FromWide(zw_path::FromNative(home).c_str());
  DropFinalSeparator(folder);
  return folder;
}

DString MyDocsFolder() {
  DString folder = UserFolder();
  if (!folder.IsEmpty()) folder << "\\Documents";
  return folder;
}

// Replaces the folder at the start of path by the short form.
bool ReplaceFolder(TStringNomFitx& path, const DString& folder, const char* shortForm) {
  DString rest;
  if (folder.IsEmpty() || !path.Resta_Path(folder.Get_str(), &rest)) return false;
  DString reduced(shortForm);
  // Resta_Path gives the rest without its leading separator, so it is put back here: with the
  // folder "\home\me", "\home\me\a.txt" becomes "~\a.txt", and the folder itself becomes just "~".
  if (!rest.IsEmpty()) reduced << '\\' << rest;
  path = reduced;
  return true;
}

// Replaces a short form at the start of path by the folder.
bool ExpandFolder(TStringNomFitx& path, const char* shortForm, const DString& folder) {
  int n = static_cast<int>(std::strlen(shortForm));
  if (folder.IsEmpty() || Dstrnicmp(path.Get_str(), shortForm, n) != 0) return false;
  // The short form must be a whole name: "~\a" is expanded, "~backup" is not.
  if (path.Length() > n && !IsSeparator(path[n])) return false;
  DString expanded(folder);
  expanded << path.SubString(n);
  path = expanded;
  return true;
}

// The first word of the companion checksum file; empty when there is none.
DString ReadExpectedMd5(const CDString& path) {
  DString name(path);
  name << ".md5";
  TFicheroITV file;
  DString text;
  if (!file.Abre(name, kFitxRead | kFitxText)) return DString();
  file.Lee_Todo_Str(text);
  file.CierraEx(false);
  text.Saca_EspaciosTabs_AntesDespues();
  // Stops at the first blank or line end, so a file name after the checksum is ignored.
  int end = 0;
  while (end < text.Length() && text[end] != ' ' && text[end] != '\t' && text[end] != '\r' &&
         text[end] != '\n') {
    ++end;
  }
  return end > 0 ? text.SubString(0, end) : DString();
}

// The MD5 of length bytes from start (length < 0: to the end) as hex; false
// when the file or the stretch cannot be read.
bool Md5OfFile(const DString& path, int64_t start, int64_t length, char hex[33]) {
  TFicheroITV file;
  if (!file.Abre(path, kFitxRead | kFitxBinary)) return false;
  int64_t size = file.FileSize64();
  // A start equal to the size is allowed and gives the digest of no bytes.
  if (start < 0 || start > size || !file.Posicionate64(start)) return false;
  // A length past the end is cut to what remains. It is compared with size - start because start +
  // length could overflow.
  int64_t left = length < 0 || length > size - start ? size - start : length;
  TMd5 md5;
  std::vector<char> block(64 * 1024);
  while (left > 0) {
    int32_t piece = static_cast<int32_t>(std::min<int64_t>(left, int64_t(block.size())));
    if (!file.ReadBlock(block.data(), piece)) return false;
    md5.Update(block.data(), static_cast<size_t>(piece));
    left -= piece;
  }
  uint8_t digest[16];
  md5.Final(digest);
  TMd5::ToHex(digest, hex);
  return true;
}

}  // namespace

TStringNomFitx& TStringNomFitx::operator=(const char* s) {
  DString::operator=(s);
  return *this;
}

TStringNomFitx& TStringNomFitx::operator=(const CDString& s) {
  DString::operator=(s);
  return *this;
}

TStringNomFitx& TStringNomFitx::operator=(const TStringNomFitx& s) {
  DString::operator=(s);
  return *this;
}

TStringNomFitx TStringNomFitx::npath() const {
  int p = LastSeparator(*this, true);
  return p < 0 ? TStringNomFitx() : TStringNomFitx(SubString(0, p));
}

TStringNomFitx TStringNomFitx::nom_fitx_ext() const {
  if (IsEmpty()) return TStringNomFitx();
  return TStringNomFitx(SubString(LastSeparator(*this, true) + 1));
}

DString TStringNomFitx::nom_fitx_sinext() const {
  TStringNomFitx name = nom_fitx_ext();
  int dot = name.strchr_inv('.');
  return dot > 0 ? name.SubString(0, dot) : DString(name);
}

DString TStringNomFitx::extension() const {
  TStringNomFitx name = nom_fitx_ext();
  int dot = name.strchr_inv('.');
  // A leading dot counts here: ".profile" has the extension "profile", although nom_fitx_sinext
  // keeps that name whole.
  return dot < 0 ? DString() : name.SubString(dot + 1);
}

bool TStringNomFitx::es_extension(const char* ext) const {
  if (ext == nullptr) return false;
  if (ext[0] == '.') ++ext;
  DString own = extension();
  int n = static_cast<int>(std::strlen(ext));
  // The lengths are compared first, since the comparison of n characters alone would let "tx"
  // match "txt".
  return own.Length() == n && Dstrnicmp(own.Get_str(), ext, n) == 0;
}

// Counts the starts of names rather than separators, so doubled or final separators add nothing:
// "\a\\b\" is 2.
int TStringNomFitx::GetDepthLevel() const {
  int depth = 0;
  bool inName = false;
  for (const char* p = Get_str(); *p != 0; ++p) {
    if (IsSeparator(*p)) {
      inName = false;
    } else if (!inName) {
      inName = true;
      ++depth;
    }
  }
  return depth;
}

void TStringNomFitx::Cambia_Ext(const char* ext) {
  int dot = strchr_inv('.');
  // Only a dot after the last separator begins an extension; in "\v1.2\readme" the dot belongs to
  // the folder and must stay.
  if (dot >= 0 && dot > LastSeparator(*this, true)) Elimina(dot, Length() - dot);
  if (ext == nullptr || ext[0] == 0) return;
  if (ext[0] != '.') *this << '.';
  *this << ext;
}

void TStringNomFitx::Anyade_Ext_sinohay(const char* ext) {
  if (extension().IsEmpty()) Cambia_Ext(ext);
}

void TStringNomFitx::Set_Path_y_Fitx(const char* folder, const char* file) {
  // Built apart: folder or file may point into this text.
  DString path(folder);
  int n = path.Length();
  // An empty folder adds no separator, since that would turn a bare file name into a path from the
  // root.
  if (n > 0 && path[n - 1] != '\\') path << '\\';
  path << file;
  DString::operator=(path);
}

void TStringNomFitx::Set_Path(const char* folder) {
  TStringNomFitx name = nom_fitx_ext();
  Set_Path_y_Fitx(folder, name.Get_str());
}

void TStringNomFitx::Set_nom_fitx_sinext(const char* name) {
  DString file(name);
  file << '.' << extension();
  TStringNomFitx folder = npath();
  Set_Path_y_Fitx(folder.Get_str(), file.Get_str());
}

void TStringNomFitx::Set_nom_fitx_ext(const char* name) {
  DString file(name);
  TStringNomFitx folder = npath();
  Set_Path_y_Fitx(folder.Get_str(), file.Get_str());
}

void TStringNomFitx::Set_Final_Slash() {
  if (!IsEmpty() && !IsSeparator(LastChar())) *this << '\\';
}

// Each pass takes the leftmost "\..\" and starts again, so runs of them resolve from the inside
// out: "X\Y\..\..\Z" becomes "X\..\Z" and then "Z". Every pass that goes on shortens the text, so
// the loop ends.
void TStringNomFitx::CollapseDotDot() {
  for (;;) {
    int p = strstr("\\..\\");
    if (p <= 0) return;
    int q = p - 1;
    while (q >= 0 && (*this)[q] != '\\') --q;
    DString folder = SubString(q + 1, p);
    // Nothing to take away: an empty name, or a ".." that could not go up.
    if (folder.IsEmpty() || folder.Strcmp("..") == 0) return;
    Elimina(q + 1, p + 4 - (q + 1));
  }
}

// Walks the names of folder one at a time on a separate result, which is assigned only at the end,
// so a failure halfway leaves the path as it was. From "\a\b", "..\c" goes through "\a" to "\a\c".
bool TStringNomFitx::cd(const char* folder) {
  TStringNomFitx target(folder);
  TStringNomFitx result;
  if (!target.Path_Absoluto()) {
    result = *this;
    DropFinalSeparator(result);
  } else if (IsSeparator(target[0])) {
    result = "\\";  // an absolute folder is walked from the root
  }
  VectorS<DString> names;
  target.Separa_En_Palabras("\\/", names);
  for (int i = 0; i < names.Count(); ++i) {
    const DString& name = *names.At(i);
    if (name.Strcmp(".") == 0) continue;
    if (name.Strcmp("..") != 0) {
      DString parent(result);
      result.Set_Path_y_Fitx(parent.Get_str(), name.Get_str());
      continue;
    }
    if (result.IsEmpty() || result.Strcmp("\\") == 0) return false;
    int p = LastSeparator(result, true);
    // Leaving "\a" finds its separator at 0 and gives the root; leaving a lone name without
    // separators gives an empty path. A further ".." from either is refused above.
    result = p > 0 ? result.SubString(0, p) : DString(p == 0 ? "\\" : "");
  }
  *this = result;
  return true;
}

bool TStringNomFitx::Path_Absoluto() const {
  if (IsEmpty()) return false;
  char first = (*this)[0];
  // "/" starts a path from the root just as "\" does.
  return first == '$' || first == '\\' || first == '/' || (*this)[1] == ':' || FindChar(':') >= 0;
}

bool TStringNomFitx::operator==(const char* other) const {
  TStringNomFitx that(other);
  int n = LengthWithoutFinalSlash(*this);
  return n == LengthWithoutFinalSlash(that) && Dstrnicmp(Get_str(), that.Get_str(), n) == 0;
}

bool TStringNomFitx::operator<(const TStringNomFitx& other) const {
  const char* a = Get_str();
  const char* b = other.Get_str();
  // Needs no test for the end of b: its terminator differs from any character of a, which stops
  // the loop there.
  for (; *a != 0 && LowerAscii(*a) == LowerAscii(*b); ++a, ++b) {
  }
  return LowerAscii(*a) < LowerAscii(*b);
}

// Compares the folder without its final "\", then checks the name boundary. For "\map\a.txt" in
// "\map", n is 4 and the rest is "a.txt". For the root "\", n is 0, so any path that begins with a
// separator lies inside.
bool TStringNomFitx::Resta_Path(const char* folder, DString* rest) const {
  DString base(folder);
  int n = LengthWithoutFinalSlash(base);
  if (IsEmpty() || base.IsEmpty() || Length() < n || Dstrnicmp(Get_str(), base.Get_str(), n) != 0) return false;
  // The folder must end where a name of this path ends ("\maps" is not
  // inside "\map").
  if (n < Length() && !IsSeparator((*this)[n])) return false;
  if (rest != nullptr) {
    *rest = SubString(n < Length() ? n + 1 : n);
  }
  return true;
}

// The level is 0 when path is this folder itself; "\a\b\c" is 2 below "\a".
bool TStringNomFitx::Es_Archivo_Hijo(const char* path, int* level) const {
  TStringNomFitx child(path);
  DString rest;
  if (!child.Resta_Path(Get_str(), &rest)) return false;
  if (level != nullptr) *level = TStringNomFitx(rest).GetDepthLevel();
  return true;
}

// Cuts at the first "!"; a path without one gives its parent folder, so an ordinary file is
// treated as a member of its folder.
TStringNomFitx TStringNomFitx::ContainerPath() const {
  int bang = FindChar('!');
  return bang >= 0 ? TStringNomFitx(SubString(0, bang)) : npath();
}

TStringNomFitx TStringNomFitx::ContainerMemberName() const {
  int bang = FindChar('!');
  // The search starts at the "!", so separators in the container's own path are passed over. When
  // none follows it, the plain file name is used.
  int slash = bang >= 0 ? strchr(bang, '\\') : -1;
  return slash >= 0 ? TStringNomFitx(SubString(slash + 1)) : nom_fitx_ext();
}

bool TStringNomFitx::Set_Path_Exe() {
  // The name may be longer than a Windows path; the buffer grows until the
  // whole name fits rather than working on a cut one.
  std::vector<WCHAR> buffer(MAX_PATH);
  for (;;) {
    DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return false;
    // A return equal to the buffer size means that the name was cut. The size doubles from 260,
    // and the last attempt is made with 33280 characters.
    if (n < buffer.size()) break;
    if (buffer.size() >= 32768) return false;
    buffer.resize(buffer.size() * 2);
  }
  TStringNomFitx path(FromWide(buffer.data()));
  path.CollapseDotDot();
  path = path.npath();
  int n = path.Length();
  // A program started as "\bin\.\prog" leaves "\bin\." here; the final "\." is dropped.
  if (n > 2 && path[n - 1] == '.') path.DropLast(2);
  *this = path;
  return true;
}

bool TStringNomFitx::SetFolderToExe() {
  TStringNomFitx folder;
  {
    std::lock_guard<std::mutex> hold(FolderLock());
    // Looked up on the first call and kept. Set_Path_Exe assigns only on success, so after a
    // failure the folder is still empty and the next call tries again.
    if (ProgramFolder().IsEmpty() && !ProgramFolder().Set_Path_Exe()) return false;
    folder = ProgramFolder();
  }
  Set_Path(folder.Get_str());
  return true;
}

bool TStringNomFitx::SetFolderToData() {
  TStringNomFitx folder = DataFolder();
  // DataFolder has already released FolderLock here. SetFolderToExe takes the same lock, and the
  // mutex is not recursive, so it must not be held across this call.
  if (folder.IsEmpty()) return SetFolderToExe();
  Set_Path(folder.Get_str());
  return true;
}

bool TStringNomFitx::Set_Path_AppData() {
  std::u16string wide = zw_platform::AppDataFolder();
  if (wide.empty()) return false;
  Set_Path(FromWide(wide.c_str()).Get_str());
  return true;
}

void TStringNomFitx::SetDataFolder(const char* folder) {
  std::lock_guard<std::mutex> hold(FolderLock());
  DataFolderText() = folder;
}

TStringNomFitx TStringNomFitx::DataFolder() {
  std::lock_guard<std::mutex> hold(FolderLock());
  // The copy is made before hold releases the lock, so the caller never reads the text while
  // SetDataFolder changes it.
  return DataFolderText();
}

bool TStringNomFitx::ReducePathUser(bool display) {
  return ReplaceFolder(*this, UserFolder(), display ? kUserShort : kUserMacro);
}

bool TStringNomFitx::ReducePathMyDocs(bool display) {
  return ReplaceFolder(*this, MyDocsFolder(), display ? kMyDocsShort : kMyDocsMacro);
}

bool TStringNomFitx::ExpandePathUser(bool display) {
  if (ExpandFolder(*this, kMyDocsMacro, MyDocsFolder())) return true;
  if (ExpandFolder(*this, kUserMacro, UserFolder())) return true;
  // "~\Documents" needs no case of its own, because the documents folder is the user's folder plus
  // "\Documents" and expanding "~" gives the same path. The two macros are accepted whatever
  // display says.
  return display && ExpandFolder(*this, kUserShort, UserFolder());
}

bool TStringNomFitx::Verifica_Existencia_Carpeta() const {
  if (IsEmpty()) return false;
  DWORD attributes = GetFileAttributesW(TWideText(*this));
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

int TStringNomFitx::GetDrives(VectorS<DString>& drives) {
  drives.Clear(true);
  drives.Insert(DString("\\"));
  return drives.Count();
}

DString TStringNomFitx::Obten_Unidad_Typo() const {
  return DString();
}

bool TStringNomFitx::FileMd5(DString& checksum, const char* message, int action, int64_t start,
                             int64_t length) const {
  checksum = "";
  char hex[33];
  bool read = Md5OfFile(*this, start, length, hex);
  if (read) checksum = hex;
  if (action != 2) return read;
  DString expected = read ? ReadExpectedMd5(*this) : DString();
  // hex is filled only when the read succeeded. After a failed read, expected is empty and the
  // length test stops before hex is looked at. A mismatch still leaves the computed digest in
  // checksum.
  if (expected.Length() == 32 && Dstrnicmp(expected.Get_str(), hex, 32) == 0) return true;
  if (message != nullptr && message[0] != 0) LogLine(message);
  return false;
}
