// Files the program opens at start: those named on its command line at
// once, those of its auto-open text when the main page is up; and
// attachments handed to the system to open.
#include <strings.h>

#include <string>
#include <vector>

#include "StringNomFitx.h"
#include "VisorPocket.h"
#include "windows.h"
#include "winproc.h"

namespace {

// The words of a command line: blanks separate, double quotes group.
std::vector<std::string> Palabras(const char* line) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false, any = false;
  for (const char* p = line != nullptr ? line : ""; *p != 0; ++p) {
    if (*p == '"') {
      quoted = !quoted;
      any = true;
    } else if ((*p == ' ' || *p == '\t') && !quoted) {
      if (any) words.push_back(word);
      word.clear();
      any = false;
    } else {
      word += *p;
      any = true;
    }
  }
  if (any) words.push_back(word);
  return words;
}

bool EsGpx(const std::string& name) {
  return name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".gpx") == 0;
}

std::u16string Wide(const char* text) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
  std::u16string wide(size_t(n > 0 ? n : 1), u'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, text, -1, &wide[0], n);
  return wide;
}

}  // namespace

int TVisor_ZuntemapPocket::AbreLista(const std::vector<std::string>& files) {
  int opened = 0;
  for (const std::string& file : files) {
    DString error;
    if (GetDatos()->AbreArchivo(DString(file.c_str()), error) > 0) {
      ++opened;
    } else {
      if (!m_erroresAutoOpen.IsEmpty()) m_erroresAutoOpen << "\n";
      m_erroresAutoOpen << error;
    }
  }
  return opened;
}

int TVisor_ZuntemapPocket::Carga_AutoOpen1(const char* commandLine, int width, int height,
                                           const char* autoOpen) {
  if (width > 0 && height > 0) SetRectVista(TRectIG(0, 0, width, height));
  m_erroresAutoOpen = "";
  std::vector<std::string> files;
  for (const std::string& word : Palabras(commandLine))
    if (EsGpx(word)) files.push_back(word);
  // The auto-open text: file names separated by ";", opened with the main page.
  m_autoOpen.clear();
  DString marked(autoOpen != nullptr ? autoOpen : "");
  VectorS<DString> names;
  marked.Separa_En_Palabras(";", names);
  for (int i = 0; i < names.Count(); ++i) {
    DString name(*names.At(i));
    name.Saca_Espacios_AntesDespues();
    if (!name.IsEmpty()) m_autoOpen.push_back(name.Get_str());
  }
  return AbreLista(files);
}

int TVisor_ZuntemapPocket::Carga_AutoOpen2() {
  std::vector<std::string> files;
  files.swap(m_autoOpen);
  return AbreLista(files);
}

bool TVisor_ZuntemapPocket::Ejecuta_Adjunto(TElementoGPS* /*container*/, const CDString& file, DString& out,
                                            bool /*wait*/, int /*mode*/, const void* /*time*/,
                                            const void* /*extra*/) {
  out = "";
  if (file.IsEmpty()) {
    out = "No attachment to open";
    return false;
  }
  const std::u16string wide = Wide(file.Get_str());
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof(info);
  info.lpVerb = u"open";
  info.lpFile = wide.c_str();
  if (ShellExecuteExW(&info)) return true;
  out = "Cannot open the attachment ";
  out << file;
  return false;
}
