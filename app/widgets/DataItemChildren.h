// The child a data item builds for its field: a table with one row per
// field id naming what the box gadget and the user control build (a widget
// that reads the engine itself, a progress pair, a coordinate label) and,
// for any other field, a label that the item fills with the value and its
// unit at every paint. Children are added to the item, which owns them.
#pragma once

#include <cstdint>

class TPDAUIEngineElement;
class TPDAUIEngineElementAutoFitLabel;
class TPDAUIEngineElementBox;
class TPDAUIEngineElementProgressBar;
class TWayfenApp;

// What the item does with its child at paint.
enum class TDataItemShow { kLabel, kCoordinate, kProgress, kSelfDrawn };

struct TDataItemParts {
  TPDAUIEngineElement* child = nullptr;  // the first child built, or null
  TPDAUIEngineElementAutoFitLabel* label = nullptr;
  TPDAUIEngineElementProgressBar* bar = nullptr;
  TDataItemShow show = TDataItemShow::kLabel;
  // The child draws the field as a picture with no number (a compass rose,
  // a battery): a units label beside it would qualify nothing.
  bool pictureOnly = false;
};

struct TDataItemRequest {
  TWayfenApp* app = nullptr;
  TPDAUIEngineElementBox* item = nullptr;  // the child's parent
  int32_t field = -1;
  bool big = false;
  int32_t chartData = 0;
  bool userControl = false;  // the skin's data-item control, not the box gadget
};

using TDataItemMaker = void (*)(const TDataItemRequest& request, TDataItemParts& parts);

// One field's children; a null maker means the default label.
struct TDataItemChildRow {
  int32_t field;
  TDataItemMaker gadget;
  TDataItemMaker userControl;
};

// Builds the item's child by the table, else the default label. An item
// without a field or an allocation failure leaves no child.
TDataItemParts BuildDataItemChild(const TDataItemRequest& request);

// The default label; also the start of the coordinate and progress rows.
TPDAUIEngineElementAutoFitLabel* AddValueLabel(const TDataItemRequest& request, TDataItemParts& parts);
// Adds child with flex 1 and no minimum size, or with the item's foreground.
void AddFlexChild(const TDataItemRequest& request, TDataItemParts& parts, TPDAUIEngineElement* child,
                  bool foreground);
