/*
 * Chooses the engine's data-pages setting, reads it into entries and writes a changed text back to
 * the configuration. Reads go through Text to Setting, which chooses between the two settings anew
 * on each call, so no choice is kept here. Store sets the value first and saves after, and undoes
 * the value when the save fails.
 */
#include "DataPagesSetting.h"

#include "ConfigEngine.h"
#include "ConfigFile.h"
#include "SafeSave.h"
#include "StoreNotices.h"
#include "WayfenApp.h"

namespace {


}  // namespace

TstringConfig& TDataPagesSetting::Setting() const {
  TEngineDoor& engine = m_app.EngineDoor();
  return engine.IsANTPlus() ? engine.Config().dataPagesAntPlus : engine.Config().dataPages;
}

DString TDataPagesSetting::Text() const {
  return DString(Setting().GetValor());
}

void TDataPagesSetting::Read(VectorS<TDataPagesText::Entry>& entries, bool log) const {
  int dropped = 0;
  TDataPagesText::Read(Text(), entries, dropped);
  if (log) LogDropped(dropped);
}

void TDataPagesSetting::LogDropped(int dropped) const {
  if (dropped == 0) return;
  DString line("Data pages: ");
  line << dropped << " damaged part(s) of the stored text left out";
  m_app.LogLine(line.Get_str());
}

TstringConfig* TDataPagesSetting::Training() const {
  return m_app.EngineDoor().GetTrainingConfig();
}

void TDataPagesSetting::ReadShown(VectorS<TDataPagesText::Entry>& entries, bool log) const {
  const int dropped = ReadShown(entries);
  if (log) LogDropped(dropped);
}

int TDataPagesSetting::ReadShown(VectorS<TDataPagesText::Entry>& entries) const {
  int dropped = 0;
  TDataPagesText::Read(Text(), entries, dropped);
  TstringConfig* training = Training();
  if (training == nullptr) return dropped;
  VectorS<TDataPagesText::Entry> page(1, 1);
  int trainingDropped = 0;
  // The training's text gives one page at most: its first entry is taken, and its own damage count
  // stays out of the answer.
  TDataPagesText::Read(DString(training->GetValor()), page, trainingDropped);
  if (page.Count() == 0) return dropped;
  // Entry 0 is the data bar, even when the setting holds none.
  if (entries.Count() == 0) entries.Insert(TDataPagesText::Entry());
  entries.Insert(*page.At(0));
  return dropped;
}

bool TDataPagesSetting::Store(TstringConfig& setting, const DString& text, DString& error) const {
  // Taken before SetValor, so that a failed save can put the old text back.
  const DString previous(setting.GetValor());
  if (!setting.SetValor(text.Get_str())) {
    // Refused: the settings file could not have held it.
    const TConfig& config = m_app.EngineDoor().Config();
    error = StoreFullText(EngineNativePath(config.FilePath().Get_str()), TConfigFile::kMaxBytes);
    return false;
  }
  if (m_app.EngineDoor().Config().Save(error)) return true;
  // Without this the pages would go on reading, and a later save would write, a text that the
  // caller was told was not stored.
  setting.SetValor(previous.Get_str());
  DString line("Data pages not saved: ");
  line << error;
  m_app.LogLine(line.Get_str());
  return false;
}

void TDataPagesSetting::ShowSaveError(const DString& error) const {
  m_app.ShowMessageBox(error.Get_str(), "", TMessageBoxOptions::kErrorNotice, 0, nullptr, "");
}
