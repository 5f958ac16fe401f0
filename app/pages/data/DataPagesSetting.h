// Where the data-pages text lives: one of the engine configuration's two
// settings, chosen by the engine (ANT+ or not), read with its damaged parts
// left out and stored through the configuration's safe save.
#pragma once

#include "DString.h"
#include "DataPagesText.h"
#include "Vectors.h"

class TWayfenApp;
class TstringConfig;

class TDataPagesSetting {
 public:
  explicit TDataPagesSetting(TWayfenApp& app) : m_app(app) {}

  // The setting that the data pages, the data bar and the editors use.
  TstringConfig& Setting() const;
  DString Text() const;
  // The sound entries of the setting; with log set, one log line tells
  // how many damaged parts were left out.
  void Read(VectorS<TDataPagesText::Entry>& entries, bool log) const;
  // The pages shown: Read's entries and, while a training is under way, its
  // page as the last one (shown only, never written back).
  void ReadShown(VectorS<TDataPagesText::Entry>& entries, bool log) const;
  // As ReadShown, logging nothing: answers how many damaged parts of the
  // setting's text were left out.
  int ReadShown(VectorS<TDataPagesText::Entry>& entries) const;
  // The log line of a reading that left damaged parts out; none for 0.
  void LogDropped(int dropped) const;
  // The training's page setting, null while there is no training.
  TstringConfig* Training() const;
  // Writes the text into the setting and saves the configuration. When the
  // save fails the setting keeps its previous text (the file on disk is
  // untouched by a failed save) and error says why.
  bool Store(TstringConfig& setting, const DString& text, DString& error) const;
  // Tells the user that the pages could not be saved.
  void ShowSaveError(const DString& error) const;

 private:
  TWayfenApp& m_app;
};
