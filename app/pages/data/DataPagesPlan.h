// The data pages to build, as read from the stored text: each shown entry
// with its field ids, padded with empty boxes to its template's count. The
// reading is kept while the stored text and the training's page stay the
// same, so that a rebuild of unchanged pages parses nothing again.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "DString.h"
#include "DataPagesText.h"

class TDataPagesSetting;

class TDataPagesPlan {
 public:
  struct Page {
    TDataPagesText::Entry entry;
    std::vector<int32_t> fields;
  };

  using Pages = std::shared_ptr<const std::vector<Page>>;

  // The shown pages of the texts stored now (the data bar's entry left
  // out); logs the damaged parts of the setting's text as every reading
  // does. The answer stays whole while its holder keeps it, whatever later
  // readings find.
  Pages Read(const TDataPagesSetting& setting);

 private:
  bool SameTexts(const DString& text, const DString* training) const;
  void Parse(const TDataPagesSetting& setting);

  bool m_read = false;
  DString m_text;
  bool m_hasTraining = false;
  DString m_training;
  int m_dropped = 0;
  Pages m_pages;
};
