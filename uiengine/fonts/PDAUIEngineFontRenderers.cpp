#include "fonts/PDAUIEngineFontManager.h"

TPDAUIEngineFontManager::TRendererFactories TPDAUIEngineFontManager::DefaultFactories() {
  // FIXME: the bitmap-font, TrueType and system-font renderers are built here
  // once they exist; until then no font file loads.
  return TRendererFactories();
}
