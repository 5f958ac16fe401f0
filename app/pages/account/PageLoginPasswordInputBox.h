// The login and password of one online service, asked for by the engine
// library (command 545 with its parameter string): a start view, then the
// login form in one of three modes (log in, a new account, a forgotten
// password). On confirmation the login is stored in the service's
// credentials and the password goes back in the answer command, which the
// application runs once the page has gone. Opened without waiting; the
// engine deletes it.
#pragma once

#include "DString.h"
#include "LoginRequest.h"
#include "PDAUIEngineEventName.h"
#include "pages/AppPage.h"

class TPDAUIEngineElementSliderBox;
class TPDAUIEngineElementTextBox;

class TPageLoginPasswordInputBox : public TAppPage {
 public:
  // The page's field check runs this often.
  static constexpr uint32_t kCheckMs = 500;

  TPageLoginPasswordInputBox(TWayfenApp* app, const char* parameters);

  void OnKeyDown(int key, bool& handled, bool& noCharacters) override;
  void OnKeyUp(int key, bool& handled, uint32_t heldMs) override;
  void OnTimer(uint32_t interval, uint32_t now) override;
  void OnCommand(TPDAUIEngineCommand& event) override;
  void Detach() override;

  const login::TLoginRequest& Request() const { return request; }
  bool NewAccountView() const { return newAccountView; }
  bool ForgotPasswordView() const { return forgotPasswordView; }
  TPDAUIEngineElement* Element(const char* id);

 private:
  void OnLayoutLoaded() override;
  static const TPDAUIEngineEventRow<TPageLoginPasswordInputBox> kEvents[];

  // The event handlers.
  void Absorb(TPDAUIEngineCommand&);
  void RefreshButtons(TPDAUIEngineCommand&);
  void Confirm(TPDAUIEngineCommand&);
  void ShowNewAccount(TPDAUIEngineCommand&);
  void ShowForgotPassword(TPDAUIEngineCommand&);
  void ShowFullLogin(TPDAUIEngineCommand&);
  void OpenConditions(TPDAUIEngineCommand&);
  void ConfirmWithService(TPDAUIEngineCommand& event);
  void Cancel(TPDAUIEngineCommand&);

  void LookUpElements();
  void ShowAtLoad();
  void ShowLoginMode(bool full);
  void ShowNewAccount();
  void RefreshButtons();
  bool OkAllowed();
  void CheckFields();
  bool Typing(const TPDAUIEngineCommand& event);
  TPDAUIEngineElementTextBox* FocusedBox();
  bool FieldsComplete();
  bool AnswerFits();
  bool RememberShown();
  void SetExplanation(const char* key, const char* okText);
  DString Text(TPDAUIEngineElementTextBox* box) const;
  bool Checked(const char* id);

  login::TLoginRequest request;
  DString confirmedLogin;
  DString confirmedPassword;
  // The typed texts kept across a reload of the page.
  DString keptLogin;
  DString keptPassword;
  DString keptName;
  DString keptSurname;
  DString extraAnswer;
  bool newAccountView = false;
  bool forgotPasswordView = false;
  bool ownService = false;
  TPDAUIEngineElementTextBox* txtLogin = nullptr;
  TPDAUIEngineElementTextBox* txtPassword = nullptr;
  TPDAUIEngineElementTextBox* txtName = nullptr;
  TPDAUIEngineElementTextBox* txtSurname = nullptr;
  TPDAUIEngineElementSliderBox* sliderMain = nullptr;
  TPDAUIEngineElement* kbbKeyboardBox = nullptr;
};
