#include "fonts/PDAUIEngineFontDescription.h"

#include "IDC.h"
#include "fonts/PDAUIEngineFontManager.h"

TPDAUIEngineFontDescription::TPDAUIEngineFontDescription() {
  if (TPDAUIEngineFontManager::DefaultFontName().IsEmpty()) TPDAUIEngineFontManager::SetDefaultFontName("arial");
  name = TPDAUIEngineFontManager::DefaultFontName();
  CreateFont(nullptr);
}

void TPDAUIEngineFontDescription::CreateFont(IDC*) {
  stockFontId = IDC::CreateStockFont(name.Get_str(), size, italic ? 1 : 0, bold, 0);
  stockFont = IDC::GetStockFont(stockFontId);
}

bool TPDAUIEngineFontDescription::operator==(const TPDAUIEngineFontDescription& other) const {
  return name.Strcmp(other.name.Get_str()) == 0 && size == other.size && bold == other.bold &&
         italic == other.italic && underline == other.underline && upperCase == other.upperCase &&
         lowercase == other.lowercase && simplifyCharacters == other.simplifyCharacters &&
         bordered == other.bordered && shadowed == other.shadowed && richText == other.richText &&
         paddingEllipsis == other.paddingEllipsis && orientation == other.orientation;
}
