// The engine command text: "ZunteEngCommand:" and a command word (a command
// id in decimal, or the road-mode question), then optionally "," and an
// argument that may itself hold commas. Pages post it, key definitions and
// skins store it, and the application's engine-command hook runs it; this
// is the one place that writes and reads it.
#pragma once

#include "DString.h"

// A command text taken apart.
struct TEngineCommandText {
  // The text between the prefix and the first comma.
  DString word;
  // The text after the first comma, commas included; empty without one.
  DString argument;
  // Whether a comma followed the word (a posted argument then replaces the
  // event's own).
  bool hasArgument = false;

  // The word read as a command id (0 when it is not a number).
  int Id() const;
  // Whether the word is a command id written in decimal digits only.
  bool IsDecimalId() const;
  // Whether the text asks the application for the road mode.
  bool IsRoadModeQuestion() const;
};

// Whether the text begins with the engine command prefix.
bool IsEngineCommandText(const DString& text);
// Takes the text apart; false for a text without the prefix or with
// nothing after it.
bool ParseEngineCommandText(const DString& text, TEngineCommandText& parsed);

// The text that runs command id, with "," and the argument when the
// argument is not empty.
DString EngineCommandText(int id, const DString& argument = DString());
// The text that asks the application whether the road mode is on.
DString RoadModeQuestionText();
