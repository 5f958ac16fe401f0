/*
 * Carries out whole-file operations on paths held as 8-bit texts, turning each path to UTF-16 just
 * for the system call that needs it. Queries go through the file attributes, while copying runs
 * through two typed file streams and removes the target if the copy or its closing fails. Most
 * failures come back as false, and only copying also fills in a message.
 */
#include "FitxUtils.h"

#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "CodePages.h"
#include "FicheroITV.h"
#include "IteradorFitx.h"
#include "MonitorProc.h"
#include "StringNomFitx.h"
#include "Vectors.h"

namespace {

constexpr int64_t kBigFileBytes = 1000000;

DWORD Attributes(const CDString& path) { return GetFileAttributesW(TWideText(path)); }

void SetError(DString* error, const char* text, const CDString& path) {
  if (error == nullptr) return;
  *error = text;
  *error << path;
}

}  // namespace

TWideText::TWideText(const char* text, int length, int codePage) {
  const char* source = text == nullptr ? "" : text;
  if (length < 0) length = static_cast<int>(std::strlen(source));
  // Spare room beyond one unit per byte; a 10-byte text gets 30 units.
  capacity = length + 20;
  buffer = std::make_unique<WCHAR[]>(static_cast<size_t>(capacity));
  buffer[0] = 0;
  if (length == 0) return;
  // 0 means "not set" here: the global default, never 1252.
  const int cp = codePage == 0 ? kDefaultCodepage : codePage;
  const int n = CodePageTable().ToUnicodeNoShaping(cp, source, length, buffer.get(), capacity);
  // A result that fills the buffer leaves no room for the terminator, so it counts as a failure
  // and gives the empty text.
  buffer[n > 0 && n < capacity ? n : 0] = 0;
}

TWideText::TWideText(const CDString& text) : TWideText(text.Get_str(), -1, text.GetCodepage()) {}

int WideTextLength(const WCHAR* text) {
  if (text == nullptr) return 0;
  int n = 0;
  while (text[n] != 0) ++n;
  return n;
}

bool TFitxUtils::FileExistsOnDisk(const CDString& path) {
  const DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool TFitxUtils::Verifica_Existencia_Archivo(const CDString& path) { return FileExistsOnDisk(path); }

bool TFitxUtils::Verifica_Existencia_Archivo_Sin_Extension(const CDString& path) {
  const TStringNomFitx name(path);
  TStringNomFitx pattern(name.npath());
  // Without a folder no separator is added, otherwise the search would move to the root of the
  // drive.
  if (!pattern.IsEmpty()) pattern << '\\';
  pattern << name.nom_fitx_sinext() << ".*";
  TIteradorFitx entries(pattern);
  while (entries.Siguiente())
    if (!entries.EsCarpeta()) return true;
  return false;
}

bool TFitxUtils::IsReadOnly(const CDString& path) {
  const DWORD attributes = Attributes(path);
  // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing file would pass
  // as read-only.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

bool TFitxUtils::Delete_File(const CDString& path) { return DeleteFileW(TWideText(path)) != 0; }

bool TFitxUtils::Move_File(const CDString& from, const CDString& to) {
  return MoveFileW(TWideText(from), TWideText(to)) != 0;
}

bool TFitxUtils::Replace_File(const CDString& from, const CDString& to) {
  const std::string source = zw_path::ToNative(TWideText(from));
  const std::string target = zw_path::ToNative(TWideText(to));
  if (std::rename(source.c_str(), target.c_str()) == 0) return true;
  // rename reports its reason in errno, which is passed on at once, before another call can change
  // it.
  zw_error::SetFromErrno(errno);
  return false;
}

bool TFitxUtils::Copy_File(const CDString& from, const CDString& to, DString* error, bool overwrite,
                           TMonitorProc* monitor) {
  if (monitor != nullptr && monitor->Titulo().IsEmpty())
    monitor->SetTitulo(TStringNomFitx(to).nom_fitx_ext().Get_str());
  if (!overwrite && FileExistsOnDisk(to)) return true;
  // Opening the target for writing would empty the source first.
  if (TStringNomFitx(from) == to.Get_str()) {
    SetError(error, "Can't copy a file onto itself ", from);
    return false;
  }
  // Checked before the target is opened, so a missing source leaves an existing target as it was.
  if (!FileExistsOnDisk(from)) {
    SetError(error, "File not found ", from);
    return false;
  }
  TFicheroITV source;
  if (!source.Abre(DString(from), 17)) {
    SetError(error, "Can't open file to read ", from);
    return false;
  }
  TFicheroITV target;
  if (!target.Abre(DString(to), 18)) {
    SetError(error, "Can't open file to write ", to);
    return false;
  }
  const int64_t size = source.FileSize64();
  const bool copied = source.CopyData(target, size, monitor, size > kBigFileBytes);
  source.CierraEx(true);
  // The result of closing counts as part of the copy, because the last buffered bytes may be
  // written only then. Both files are closed before the deletion below, as Windows would not
  // delete a target still held open.
  const bool closed = target.CierraEx(true);
  if (monitor != nullptr) monitor->SetTexto_Proceso("");
  if (copied && closed) return true;
  Delete_File(to);
  SetError(error, copied ? "Can't write file " : "Copy not completed ", to);
  return false;
}

bool TFitxUtils::Disk_Free(const CDString& folder, uint64_t& freeKb) {
  ULARGE_INTEGER available, total, totalFree;
  if (!GetDiskFreeSpaceExW(TWideText(folder), &available, &total, &totalFree)) return false;
  // Rounds down, so 2047 bytes give 1. The figure is what the calling user may use, which quotas
  // can make smaller than the volume's free space.
  freeKb = available.QuadPart / 1024;
  return true;
}

DString TFitxUtils::GetExtensionFromFilter(const CDString& filter, int typeIndex) {
  VectorS<DString> parts;
  filter.Separa_En_Palabras("|", parts, -1, true);
  // Descriptions and patterns alternate, so type 1 of "GPX|*.gpx|KML|*.kml;*.kmz" is part 3, whose
  // first pattern gives "kml".
  const int index = 2 * typeIndex + 1;
  if (typeIndex < 0 || index >= parts.Count()) return DString();
  VectorS<DString> patterns;
  parts.At(index)->Separa_En_Palabras(";", patterns);
  if (patterns.Count() == 0) return DString();
  DString first(*patterns.At(0));
  first.Saca_EspaciosTabs_AntesDespues();
  // After a leading "*." everything counts, so "*.tar.gz" gives "tar.gz"; other patterns use their
  // last dot, so "a.b.txt" gives "txt".
  const int dot = first.strncmp("*.", 2) == 0 ? 1 : first.strchr_inv('.');
  DString extension = dot < 0 ? DString() : first.SubString(dot + 1);
  if (extension.FindChar('*') >= 0 || extension.FindChar('?') >= 0) return DString();
  return extension;
}
