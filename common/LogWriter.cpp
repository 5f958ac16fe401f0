#include "LogWriter.h"

#include <cstdio>
#include <mutex>

#include "CriticalSectionITV.h"
#include "DString.h"
#include "FicheroITV.h"
#include "FitxUtils.h"
#include "StringNomFitx.h"
#include "Temps.h"

namespace {

constexpr int64_t kRotateSize = 499998;
constexpr int32_t kOpenUpdate = kFitxRead | kFitxText | kFitxUpdate;    // 137
constexpr int32_t kCreateUpdate = kFitxWrite | kFitxText | kFitxUpdate; // 138
constexpr int kMaxNumberedNames = 99;

// The installed writer. Never destroyed, so that a line logged while the
// process ends does not find it gone.
std::mutex& InstalledLock() {
  static std::mutex* lock = new std::mutex;
  return *lock;
}
std::shared_ptr<TLogWriter>& InstalledWriter() {
  static auto* writer = new std::shared_ptr<TLogWriter>;
  return *writer;
}

// Set while this thread is inside LogLine: a failure that itself logs (a
// container error raised while writing) must not come back into the writer.
thread_local bool t_inLogLine = false;

TStringNomFitx NumberedName(const TStringNomFitx& path, int number) {
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, "-%02d", number);
  DString name = path.nom_fitx_sinext();
  name << suffix;
  DString extension = path.extension();
  if (!extension.IsEmpty()) name << '.' << extension;
  TStringNomFitx numbered;
  numbered.Set_Path_y_Fitx(path.npath().Get_str(), name.Get_str());
  return numbered;
}

}  // namespace

struct TLogWriter::Files {
  TFicheroITV file;
  TStringNomFitx logPath;
  TStringNomFitx oldPath;
  TStringNomFitx openPath;  // the file the current line goes to
};

TLogWriter::TLogWriter(const char* logPath, const TLogWriterOptions& options)
    : m_section(new TCriticalSectionITV), m_files(new Files), m_options(options) {
  m_files->logPath = logPath;
}

TLogWriter::~TLogWriter() = default;

void TLogWriter::Write(const char* text, int /*flag*/) {
  if (!m_enabled) return;
  DString line(text);
  TCriticalSectionITVEntra hold(m_section.get());
  if (!m_prepared && !Prepare()) return;
  if (line.LastChar() == '\n') line.DropLast(1);
  if (!m_files->file.IsOpen() && !OpenLog()) return;
  WriteLine(line);
}

void TLogWriter::Install(std::shared_ptr<TLogWriter> writer) {
  std::lock_guard<std::mutex> hold(InstalledLock());
  InstalledWriter().swap(writer);
}

std::shared_ptr<TLogWriter> TLogWriter::Installed() {
  std::lock_guard<std::mutex> hold(InstalledLock());
  return InstalledWriter();
}

bool TLogWriter::Prepare() {
  Files& f = *m_files;
  if (!m_options.keepPath && !f.logPath.Path_Absoluto() && !f.logPath.SetFolderToData()) {
    return false;
  }
  f.oldPath = f.logPath;
  f.oldPath.Cambia_Ext(".OLD");
  m_prepared = true;
  return true;
}

bool TLogWriter::OpenLog() {
  Files& f = *m_files;
  f.openPath = f.logPath;
  if (f.file.Abre(f.logPath, kOpenUpdate) || f.file.Abre(f.logPath, kCreateUpdate)) return true;
  return m_options.numberedNames && OpenNumbered();
}

// The first free numbered name tells how many exist: the last existing one
// is continued, else the free one is created.
bool TLogWriter::OpenNumbered() {
  Files& f = *m_files;
  int free = 1;
  while (free <= kMaxNumberedNames &&
         TFitxUtils::FileExistsOnDisk(NumberedName(f.logPath, free))) {
    ++free;
  }
  if (free > 1) {
    f.openPath = NumberedName(f.logPath, free - 1);
    if (f.file.Abre(f.openPath, kOpenUpdate)) return true;
  }
  if (free > kMaxNumberedNames) return false;
  f.openPath = NumberedName(f.logPath, free);
  return f.file.Abre(f.openPath, kCreateUpdate);
}

void TLogWriter::WriteLine(const DString& text) {
  TFicheroITV& file = m_files->file;
  file.SetSeparator(0);
  // Always at the end: a file opened for update starts at its beginning.
  file.Posicionate64(file.FileSize64());
  if (!m_options.noRunMarker) file << "\r\n*****";
  DString line("\r\n");
  line << LogTimestamp() << "  ";
  for (int32_t i = m_indent; i > 0; --i) line << "   ";
  line << text;
  file << line;
  file.Flush();
  int64_t size = file.FileSize64();
  file.CierraEx(true);
  bool wroteLog = m_files->openPath == m_files->logPath;
  if (size >= kRotateSize && m_options.rotate && wroteLog) Rotate();
}

// The full log becomes the ".OLD" file and a new one is started. When the
// log cannot be moved it stays as it is and keeps taking lines: a new file
// must never replace a log that was not saved.
void TLogWriter::Rotate() {
  Files& f = *m_files;
  TFitxUtils::Delete_File(f.oldPath);
  if (!TFitxUtils::Move_File(f.logPath, f.oldPath)) return;
  TFicheroITV fresh;
  if (!fresh.Abre(f.logPath, kCreateUpdate)) throw "Can\xB4t open file REGISTRA to write";
  fresh.SetSeparator(0);
  fresh << " ";
  fresh.CierraEx(true);
}

void LogLine(const char* text, int flag) {
  if (t_inLogLine) return;
  std::shared_ptr<TLogWriter> writer = TLogWriter::Installed();
  if (!writer) return;
  t_inLogLine = true;
  try {
    writer->Write(text, flag);
  } catch (...) {
    // The line is lost; the caller's own work goes on.
  }
  t_inLogLine = false;
}

DString LogTimestamp() {
  TTempsUTC utc;
  utc.SetNow();
  DString text;
  TTempsLocal::FromUTC(utc, GetTimeZoneBias()).DateText(text, true);
  return text;
}
