#include "TreeItem.h"

#include "DString.h"
#include "ElementoGPS.h"
#include "skin/PDAUIEngineResourceManager.h"

namespace {

// The skin's strip of row icons and the size of its cells.
const char* const kIconStrip = "elements32_tn";
constexpr int kIconCell = 32;

}  // namespace

TTreeItem::TTreeItem(int32_t value, TPDAUIEngineResourceManager* skin) : ListBoxItem(value), resources(skin) {}

void TTreeItem::PrepareToPaint(bool force) {
  if (data == nullptr) return;
  auto* object = static_cast<TElementoGPS*>(data);
  // An icon the object handed over may have gone with it.
  if (!ElementoGPS_EsValido(object)) {
    image = nullptr;
    treeNode = false;
    return;
  }
  if (iconLoaded != 0 && !force) return;
  int index = -1;
  DString file;
  image = object->GetIcon(index, file);
  if (image == nullptr && resources != nullptr) {
    if (index >= 0) {
      image = resources->GetSubBitmap(kIconStrip, index, kIconCell, kIconCell);
    } else if (!file.IsEmpty()) {
      image = resources->GetBitmap(file.Get_str());
    }
  }
  treeNode = object->HasChildren();
  iconLoaded = 1;
}
