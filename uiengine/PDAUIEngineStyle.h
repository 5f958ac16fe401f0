// The style block of an element: five borders, backgrounds and foreground
// colours, one per visual state, beside one padding and one margin. The base
// attribute ("border", "background", "foreground") fills every state; a
// suffixed one ("borderPressed" ...) fills its own state only, so a state
// attribute counts only when it comes after the base attribute.
#pragma once

#include "ColorIG.h"
#include "PDAUIEngineBackground.h"
#include "PDAUIEngineBorder.h"
#include "PDAUIEngineLength.h"

class TFicheroITV;
class TPDAUIEngineResourceManager;

class TPDAUIEngineStyle {
 public:
  // Visual states, in the order of every per-state array.
  enum State : int { kNormal, kPressed, kDisabled, kFocus, kHover, kStateCount };

  // The attribute suffix of a state ("" for normal, "Pressed" ...).
  static const char* StateSuffix(int state);

  // Applies a "border...", "foreground..." or "background..." attribute.
  // False when the name is none of them. Backgrounds look their bitmaps up
  // through resources when given.
  bool SetAttribute(const char* name, const char* value, TPDAUIEngineResourceManager* resources);
  // The compiled skin cache form: borders, padding, margin, foregrounds,
  // backgrounds. Read looks background bitmaps up again through resources.
  void Read(TFicheroITV& stream, TPDAUIEngineResourceManager* resources);
  void Write(TFicheroITV& stream) const;

  TPDAUIEngineBorder borders[kStateCount];
  TPDAUIEnginePadding padding;
  TPDAUIEngineMargin margin;
  TColorIG foregrounds[kStateCount];
  TPDAUIEngineBackground backgrounds[kStateCount];

 private:
  // The state an attribute name addresses after its base word, or -1.
  static int StateOf(const char* name, const char* base);
  // Borders, padding, margin and foregrounds: the fixed-size part of the
  // record, before the backgrounds.
  static constexpr int kFixedRecordBytes = kStateCount * TPDAUIEngineBorder::kRecordBytes +
                                           TPDAUIEnginePadding::kRecordBytes + TPDAUIEngineMargin::kRecordBytes +
                                           4 * kStateCount;
  void DecodeFixed(const unsigned char* bytes, float scale);
  // A whole record whose backgrounds name no image has a fixed length.
  static constexpr int kNamelessRecordBytes =
      kFixedRecordBytes + kStateCount * TPDAUIEngineBackground::kNamelessRecordBytes;
  // Such a record from a memory stream, through the decoded-record memo;
  // false (nothing consumed) for any other record or stream.
  bool ReadNameless(TFicheroITV& stream);
  // What Read leaves of such a record, from a style read from the same bytes.
  void TakeNamelessRecord(const TPDAUIEngineStyle& read);
};
