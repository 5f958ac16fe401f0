// One latitude or longitude edited as digits: the page recognises the
// notation of the given text, shows its numbers in up to four boxes and the
// hemisphere in a combo box, checks the ranges after every change and
// rebuilds the text in the same notation. The opener reads ResultText()
// (also the return event's argument) after a close with 1.
#pragma once

#include "CoordinateText.h"
#include "DigitBoxes.h"
#include "elements/PDAUIEngineElementPage.h"

class TWayfenApp;
class TPDAUIEngineElementComboBox;
class TPDAUIEngineElementTextBox;

class TPageCoordinatesInputBox : public TPDAUIEngineElementPage {
 public:
  TPageCoordinatesInputBox(TWayfenApp* app, const char* title, const char* text);

  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;
  void OnKeyDown(int key, bool& handled, bool& noCharacters) override;
  void OnCommand(TPDAUIEngineCommand& event) override;

  const DString& ResultText() const { return resultText; }
  const DString& ErrorText() const { return errorText; }
  TCoordinateText::Format Format() const { return format; }

 private:
  friend class TTestPeer;
  void Load();
  void ShowFormat(bool northSouth);
  void FillBoxes();
  void Refresh();
  void RefreshKeys();
  void Accept();
  DString Hemisphere() const;

  TWayfenApp* app;
  DString title;
  DString workingText;
  DString givenText;
  DString resultText;
  DString errorText;
  TPDAUIEngineElement* lblTitle = nullptr;
  TCoordinateText::Format format = TCoordinateText::kFreeText;
  TPDAUIEngineElementTextBox* txtValue[TCoordinateText::kBoxes] = {};
  TPDAUIEngineElement* lblUnit[TCoordinateText::kBoxes] = {};
  TPDAUIEngineElementComboBox* cbbDirection = nullptr;
  TPDAUIEngineElement* kbbKeyboardBox = nullptr;
  TPDAUIEngineElement* btnOk = nullptr;
  TPDAUIEngineElement* btnCancel = nullptr;
  TDigitBoxes m_boxes;
};
