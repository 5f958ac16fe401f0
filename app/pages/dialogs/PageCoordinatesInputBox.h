// One latitude or longitude edited as digits: the page recognises the
// notation of the given text, shows its numbers in up to four boxes and the
// hemisphere in a combo box, checks the ranges after every change and
// rebuilds the text in the same notation. The opener reads ResultText()
// (also the return event's argument) after a close with 1.
#pragma once

#include "CoordinateText.h"
#include "DigitBoxesPage.h"

class TPDAUIEngineElementComboBox;
class TPDAUIEngineElementTextBox;

class TPageCoordinatesInputBox : public TDigitBoxesPage {
 public:
  TPageCoordinatesInputBox(TWayfenApp* app, const char* title, const char* text);

  const DString& ResultText() const { return resultText; }
  const DString& ErrorText() const { return errorText; }
  TCoordinateText::Format Format() const { return format; }

 private:
  friend class TTestPeer;
  static const TPDAUIEngineEventRow<TPageCoordinatesInputBox> kEvents[];

  void Load() override;
  void Refresh() override;
  void Accept() override;
  void Cancel() override;
  bool TakeOwnEvent(TPDAUIEngineCommand& event) override;
  void ChangeHemisphere(TPDAUIEngineCommand&);
  void ShowFormat(bool northSouth);
  void FillBoxes();
  void RefreshKeys();
  DString Hemisphere() const;

  DString workingText;
  DString givenText;
  DString resultText;
  DString errorText;
  TCoordinateText::Format format = TCoordinateText::kFreeText;
  TPDAUIEngineElementTextBox* txtValue[TCoordinateText::kBoxes] = {};
  TPDAUIEngineElement* lblUnit[TCoordinateText::kBoxes] = {};
  TPDAUIEngineElementComboBox* cbbDirection = nullptr;
};
