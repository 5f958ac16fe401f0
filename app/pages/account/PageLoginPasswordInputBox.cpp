#include "PageLoginPasswordInputBox.h"

#include <cstdlib>

#include "AppCommands.h"
#include "ComandasZuntemap.h"
#include "Credentials.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineCommandText.h"
#include "StoreNotices.h"
#include "PDAUIEngineEventName.h"
#include "PDAUIEngineKeyCodes.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementKeyboardBox.h"
#include "elements/PDAUIEngineElementSliderBox.h"
#include "elements/PDAUIEngineElementTextBox.h"
#include "pages/dialogs/KeyboardKeys.h"
#include "pages/dialogs/PageMessageBox.h"

namespace {
constexpr int kMinPassword = 6;
constexpr int kMinName = 2;
// The conditions page among the system's web pages.
constexpr int kConditionsPage = 16;
constexpr int kStartView = 0;
constexpr int kFormView = 1;
// What the user hears when a field the view asks for is missing.
constexpr const char* kLoginMissing = "{K401}";
constexpr const char* kPasswordMissing = "{K402}";
constexpr const char* kNameMissing = "{K403}";

}  // namespace

TPageLoginPasswordInputBox::TPageLoginPasswordInputBox(TWayfenApp* appIn, const char* parameters)
    : TAppPage(appIn, "pageLoginPasswordInputBox"),
      request(login::TLoginRequest::Parse(DString(parameters != nullptr ? parameters : ""))) {
  ownService = request.service.Strcmp(login::kOwnService) == 0;
}

TPDAUIEngineElement* TPageLoginPasswordInputBox::Element(const char* name) {
  return FindElementById(DString(name));
}

void TPageLoginPasswordInputBox::OnLayoutLoaded() {
  LookUpElements();
  ShowAtLoad();
  timerInterval = kCheckMs;
  StartTimer();
}

void TPageLoginPasswordInputBox::LookUpElements() {
  const auto box = [this](const char* name) { return dynamic_cast<TPDAUIEngineElementTextBox*>(Element(name)); };
  txtLogin = box("txtLogin");
  txtPassword = box("txtPassword");
  txtName = box("txtName");
  txtSurname = box("txtSurname");
  sliderMain = dynamic_cast<TPDAUIEngineElementSliderBox*>(Element("sliderMain"));
  kbbKeyboardBox = Element("kbbKeyboardBox");
  for (TPDAUIEngineElementTextBox* b : {txtLogin, txtPassword, txtName, txtSurname}) {
    if (b != nullptr) b->SetAttribute("onCommandValueChanged", "refreshButtons");
  }
}

void TPageLoginPasswordInputBox::ShowAtLoad() {
  const auto show = [this](const char* name, bool on) {
    if (TPDAUIEngineElement* e = Element(name)) e->SetVisible(on);
  };
  if (txtLogin != nullptr) txtLogin->SetAttribute("value", Credentials(request.service.Get_str()).GetLogin().Get_str());
  for (const char* name : {"lblService", "lblTitle"}) {
    if (TPDAUIEngineElement* e = Element(name)) e->SetText(request.service);
  }
  DString message(request.message);
  app->EngineDoor().Sustituye_Id_Idioma(message);
  if (TPDAUIEngineElement* e = Element("lblMessage")) e->SetText(message);
  show("lblMessage", !message.IsEmpty());
  if (TPDAUIEngineElement* e = Element("lblExplanation")) e->SetText(engine->GetTranslatedText(DString("{H973}")));
  show("boxRemember", request.rememberAllowed);
  show("btnNewRegister", request.newRegisterCommand != 0);
  show("boxForgotPassword", request.forgotPasswordCommand != 0);
  if (kbbKeyboardBox != nullptr) kbbKeyboardBox->SetVisible(false);
  if (TPDAUIEngineElement* e = Element("chkNewsletter")) e->SetChecked(true);
  if (TPDAUIEngineElement* e = Element("chkRemember")) {
    e->SetChecked(Credentials(request.service.Get_str()).GetRemember());
  }
  if (request.retryNewRegister) {
    if (txtName != nullptr) txtName->SetAttribute("value", request.name.Get_str());
    if (txtSurname != nullptr) txtSurname->SetAttribute("value", request.surname.Get_str());
    if (txtPassword != nullptr) txtPassword->SetAttribute("value", request.password.Get_str());
    if (TPDAUIEngineElement* e = Element("chkNewsletter")) e->SetChecked(request.newsletter);
    ShowNewAccount();
  } else if (request.retryLogin || !ownService) {
    ShowLoginMode(true);
  }
  const DString* kept[] = {&keptLogin, &keptPassword, &keptName, &keptSurname};
  TPDAUIEngineElementTextBox* boxes[] = {txtLogin, txtPassword, txtName, txtSurname};
  for (int i = 0; i < 4; ++i) {
    if (boxes[i] != nullptr && !kept[i]->IsEmpty()) boxes[i]->SetAttribute("value", kept[i]->Get_str());
  }
  if (!ownService) show("boxForgotPassword", false);
  if (auto* keyboard = dynamic_cast<TPDAUIEngineElementKeyboardBox*>(kbbKeyboardBox)) keyboard->ShowLettersView();
  if (txtLogin != nullptr) SetFocus(txtLogin, true);
  show("boxFBLogin", false);
  show("boxFBRegister", false);
}

void TPageLoginPasswordInputBox::SetExplanation(const char* textKey, const char* okText) {
  if (TPDAUIEngineElement* e = Element("lblExplanation")) e->SetText(engine->GetTranslatedText(DString(textKey)));
  if (TPDAUIEngineElement* e = Element("btnOk")) e->SetText(engine->GetTranslatedText(DString(okText)));
}

// The login form; full also resets the slider to the form (as on
// "userAlready"), otherwise the slider is left alone (a cancel).
void TPageLoginPasswordInputBox::ShowLoginMode(bool full) {
  const auto show = [this](const char* name, bool on) {
    if (TPDAUIEngineElement* e = Element(name)) e->SetVisible(on);
  };
  newAccountView = false;
  forgotPasswordView = false;
  if (full) show("boxFBRegister", false);
  show("boxRemember", request.rememberAllowed);
  show("btnNewRegister", request.newRegisterCommand != 0);
  show("boxForgotPassword", request.forgotPasswordCommand != 0 && ownService);
  show("boxPassword", true);
  show("boxConditions", false);
  show("boxNewRegister", false);
  SetExplanation("{H973}", "{H1096}");
  if (full && sliderMain != nullptr) sliderMain->SetCurrent(kFormView);
  Relayout();
}

void TPageLoginPasswordInputBox::ShowNewAccount() {
  const auto show = [this](const char* name, bool on) {
    if (TPDAUIEngineElement* e = Element(name)) e->SetVisible(on);
  };
  newAccountView = true;
  show("btnNewRegister", false);
  show("boxRemember", false);
  for (const char* name : {"boxFBRegister", "boxConditions", "lblMessage", "boxNewRegister"}) show(name, true);
  SetExplanation("{H974}", "{H1094}");
  if (sliderMain != nullptr && sliderMain->cardIndex == kStartView) sliderMain->SlideNext();
  Relayout();
}

void TPageLoginPasswordInputBox::ShowForgotPassword(TPDAUIEngineCommand&) {
  const auto show = [this](const char* name, bool on) {
    if (TPDAUIEngineElement* e = Element(name)) e->SetVisible(on);
  };
  forgotPasswordView = true;
  for (const char* name : {"btnNewRegister", "boxFBRegister", "boxRemember", "boxConditions", "boxPassword",
                         "lblMessage", "boxNewRegister"})
    show(name, false);
  SetExplanation("{H979}", "{H1095}");
  if (sliderMain != nullptr) sliderMain->SetCurrent(kFormView);
  RefreshButtons();
  Relayout();
}

bool TPageLoginPasswordInputBox::RememberShown() {
  TPDAUIEngineElement* remember = Element("boxRemember");
  return remember != nullptr && remember->visible;
}

DString TPageLoginPasswordInputBox::Text(TPDAUIEngineElementTextBox* box) const {
  return box != nullptr ? box->value : DString();
}

bool TPageLoginPasswordInputBox::Checked(const char* name) {
  TPDAUIEngineElement* e = Element(name);
  return e != nullptr && e->checked != 0;
}

bool TPageLoginPasswordInputBox::OkAllowed() {
  const bool login = login::IsValidEmail(Text(txtLogin));
  const bool password = Text(txtPassword).Length() >= kMinPassword;
  if (forgotPasswordView) return login;
  if (newAccountView)
    return login && password && Text(txtName).Length() >= kMinName && Text(txtSurname).Length() >= kMinName;
  return login && password;
}

TPDAUIEngineElementTextBox* TPageLoginPasswordInputBox::FocusedBox() {
  TPDAUIEngineElement* focused = focusedElement.Get();
  if (focused != nullptr && focused == txtLogin) return txtLogin;
  if (focused != nullptr && focused == txtPassword) return txtPassword;
  return nullptr;
}

void TPageLoginPasswordInputBox::RefreshButtons() {
  TPDAUIEngineElementTextBox* box = FocusedBox();
  const int cursor = box != nullptr ? box->cursor : 0;
  const int length = box != nullptr ? box->value.Length() : 0;
  keyboard_keys::Enable(kbbKeyboardBox, "back", cursor > 0);
  keyboard_keys::Enable(kbbKeyboardBox, "left", cursor > 0);
  keyboard_keys::Enable(kbbKeyboardBox, "right", cursor < length);
  if (TPDAUIEngineElement* ok = Element("btnOk")) ok->SetEnabled(OkAllowed());
  for (const char* name : {"boxFBLogin", "boxFBRegister"}) {
    if (TPDAUIEngineElement* e = Element(name)) e->SetVisible(false);
  }
  Invalidate();
}

// Every half second: a box typed in shows whether its value is taken, the
// focused one never complains while the user is still typing.
void TPageLoginPasswordInputBox::CheckFields() {
  struct Field {
    TPDAUIEngineElementTextBox* box;
    const char* label;
    bool acceptable;
  };
  const Field fields[] = {
      {txtLogin, "lblLoginError", login::IsValidEmail(Text(txtLogin))},
      {txtPassword, "lblPasswordError", Text(txtPassword).Length() >= kMinPassword},
      {txtName, "lblNameError", Text(txtName).Length() >= kMinName},
      {txtSurname, "lblSurnameError", Text(txtSurname).Length() >= kMinName},
  };
  bool changed = false;
  for (const Field& f : fields) {
    TPDAUIEngineElement* errorLabel = Element(f.label);
    if (f.box == nullptr || errorLabel == nullptr || f.box->value.IsEmpty()) continue;
    const bool error = !f.acceptable && focusedElement.Get() != f.box;
    if (errorLabel->visible == error) continue;
    errorLabel->SetVisible(error);
    errorLabel->style.padding.pixels[TPDAUIEnginePadding::kLeft] = f.box->x;
    changed = true;
  }
  if (changed) UpdateLayout();
}

void TPageLoginPasswordInputBox::OnTimer(uint32_t, uint32_t) {
  CheckFields();
}

void TPageLoginPasswordInputBox::OnKeyDown(int, bool&, bool&) {}

void TPageLoginPasswordInputBox::OnKeyUp(int keyCode, bool& handled, uint32_t heldMs) {
  if (keyCode == kKeyEnter && FocusedBox() != nullptr) {
    FocusNext();
    handled = true;
    return;
  }
  TPDAUIEngineElementPage::OnKeyUp(keyCode, handled, heldMs);
}

bool TPageLoginPasswordInputBox::Typing(const TPDAUIEngineCommand& event) {
  TPDAUIEngineElementTextBox* box = FocusedBox();
  bool handled = false, noMore = false;
  if (Is(event, "back") || Is(event, "left") || Is(event, "right")) {
    const int keyCode = Is(event, "back") ? kKeyBackspace : Is(event, "left") ? kKeyLeft : kKeyRight;
    if (box != nullptr) {
      box->OnKeyDown(keyCode, handled, noMore);
      handled = false;
      box->OnKeyUp(keyCode, handled, 0);
    }
  } else if (event.name.strncmp("key", 3) == 0 && event.name.Length() > 3) {
    if (box != nullptr) box->OnChar(std::atoi(event.name.Get_str() + 3), handled, noMore);
  } else {
    return false;
  }
  RefreshButtons();
  return true;
}

// The first field the view asks for that is not filled in as the service
// needs is named to the user; nothing goes to the service then.
bool TPageLoginPasswordInputBox::FieldsComplete() {
  DString told;
  if (!login::IsValidEmail(Text(txtLogin))) {
    told = engine->GetTranslatedText(DString(kLoginMissing));
  } else if (!forgotPasswordView && Text(txtPassword).Length() < kMinPassword) {
    told = FillTranslatedPattern(engine->GetTranslatedText(DString(kPasswordMissing)), DString() << kMinPassword);
  } else if (newAccountView && (Text(txtName).Length() < kMinName || Text(txtSurname).Length() < kMinName)) {
    told = FillTranslatedPattern(engine->GetTranslatedText(DString(kNameMissing)), DString() << kMinName);
  } else {
    return true;
  }
  app->ShowMessageBox(told.Get_str(), "", kMessageBoxNoWait, 0, nullptr, nullptr);
  return false;
}

bool TPageLoginPasswordInputBox::AnswerFits() {
  const bool fits = login::FitsAnswer(Text(txtPassword), " ") && login::FitsAnswer(Text(txtName), "!@") &&
                    login::FitsAnswer(Text(txtSurname), "!@");
  if (fits) return true;
  DString told("{K81}");
  app->EngineDoor().Sustituye_Id_Idioma(told);
  app->ShowMessageBox(told.Get_str(), "", kMessageBoxNoWait, 0, nullptr, nullptr);
  return false;
}

void TPageLoginPasswordInputBox::Confirm(TPDAUIEngineCommand&) {
  TPDAUIEngineElement* conditions = Element("boxConditions");
  const bool conditionsShown = conditions != nullptr && conditions->visible;
  if (conditionsShown && !Checked("chkAccepted")) {
    DString text = engine->GetTranslatedText(DString("{H837}"));
    app->ShowMessageBox(text.Get_str(), "Un titulo", 0, 0, nullptr, nullptr);
    return;
  }
  // A login through another service needs none of the form's fields.
  if (extraAnswer.IsEmpty() && !FieldsComplete()) return;
  if (!AnswerFits()) return;
  confirmedLogin = Text(txtLogin);
  confirmedPassword = Text(txtPassword);
  returnEvent.name = "";
  Credentials credentials(request.service.Get_str());
  credentials.SetLogin(confirmedLogin.Get_str());
  if (RememberShown()) credentials.SetRemember(Checked("chkRemember"));
  // The login still goes to the service; the user hears that it is not kept.
  if (!credentials.SaveError().IsEmpty()) {
    const DString warning = NotKeptText(TNotKept::kLogin, credentials.SaveError());
    app->ShowMessageBox(warning.Get_str(), "", kMessageBoxNoWait, 0, nullptr, nullptr);
  }
  login::TLoginAnswer answer;
  answer.password = confirmedPassword;
  answer.remember = Checked("chkRemember");
  answer.extra = extraAnswer;
  TPDAUIEngineElement* newRegister = Element("boxNewRegister");
  answer.newAccount = newRegister != nullptr && newRegister->visible;
  answer.newsletter = Checked("chkNewsletter");
  answer.name = Text(txtName);
  answer.surname = Text(txtSurname);
  const DString text = login::BuildAnswer(request, answer);
  if (request.command > 0) {
    int commandId = request.command;
    if (conditionsShown && request.newRegisterCommand != 0 && Checked("chkAccepted"))
      commandId = request.newRegisterCommand;
    else if (request.forgotPasswordCommand != 0 && forgotPasswordView)
      commandId = request.forgotPasswordCommand;
    TPDAUIEngineCommand command;
    command.name = EngineCommandText(commandId, text);
    engine->PostEvent(command);
  } else if (!request.uiCommand.IsEmpty()) {
    DString name(request.uiCommand);
    name << text;
    Watch alive(this);
    for (int i = 0; i < engine->PageCount() && alive.PageAlive(); ++i) {
      TPDAUIEngineElementPage* target = engine->PageAt(i);
      TPDAUIEngineCommand event(nullptr, name.Get_str());
      if (target != nullptr) target->OnCommand(event);
    }
    if (!alive.PageAlive()) return;
  }
  Close(1);
}

void TPageLoginPasswordInputBox::Cancel(TPDAUIEngineCommand&) {
  if (request.sendUserCancelled) {
    TPDAUIEngineCommand command;
    command.name = EngineCommandText(request.command, DString(" /userCancelled "));
    engine->PostEvent(command);
    returnEvent.name = "";
    Close(1);
    return;
  }
  const bool onForm = sliderMain != nullptr && sliderMain->cardIndex == kFormView;
  if (forgotPasswordView || newAccountView) {
    ShowLoginMode(false);
    RefreshButtons();
    UpdateLayout();
    if (onForm) sliderMain->SlidePrevious();
    return;
  }
  if (onForm) {
    sliderMain->SlidePrevious();
    return;
  }
  returnEvent.name = "";
  Close(1);
}

void TPageLoginPasswordInputBox::OpenConditions(TPDAUIEngineCommand&) {
  DString address = app->EngineDoor().GetUrlZunteWeb(kConditionsPage);
  address << "?lang=" << app->EngineDoor().Config().languageNumber.GetValor();
  TCommandZuntemapadv command(kCmdOpenWebAddress, address.Get_str());
  if (app->EngineDoor().MapView() != nullptr) app->EngineDoor().MapView()->EjecutaComanda(command);
}

const TPDAUIEngineEventRow<TPageLoginPasswordInputBox> TPageLoginPasswordInputBox::kEvents[] = {
    // The login page's answer: marked handled, so that it is not run as a command.
    {"facebookLoginEnd", &TPageLoginPasswordInputBox::Absorb},
    {"refreshButtons", &TPageLoginPasswordInputBox::RefreshButtons},
    {"ok", &TPageLoginPasswordInputBox::Confirm},
    {"newRegister", &TPageLoginPasswordInputBox::ShowNewAccount},
    {"forgotPassword", &TPageLoginPasswordInputBox::ShowForgotPassword},
    {"userAlready", &TPageLoginPasswordInputBox::ShowFullLogin},
    {"openConditions", &TPageLoginPasswordInputBox::OpenConditions},
    {"facebookLogin", &TPageLoginPasswordInputBox::ConfirmWithService},
    {"facebookRegister", &TPageLoginPasswordInputBox::ConfirmWithService},
    {"cancel", &TPageLoginPasswordInputBox::Cancel},
};

void TPageLoginPasswordInputBox::OnCommand(TPDAUIEngineCommand& event) {
  if (closing || Typing(event)) return;
  if (!DispatchEvent(*this, kEvents, event)) event.handled = 0;
}

void TPageLoginPasswordInputBox::Absorb(TPDAUIEngineCommand&) {}

void TPageLoginPasswordInputBox::RefreshButtons(TPDAUIEngineCommand&) {
  RefreshButtons();
}

void TPageLoginPasswordInputBox::ShowNewAccount(TPDAUIEngineCommand&) {
  ShowNewAccount();
}

void TPageLoginPasswordInputBox::ShowFullLogin(TPDAUIEngineCommand&) {
  ShowLoginMode(true);
}

void TPageLoginPasswordInputBox::ConfirmWithService(TPDAUIEngineCommand& event) {
  extraAnswer = " /";
  extraAnswer << event.name;
  TPDAUIEngineCommand ok(this, "ok");
  OnCommand(ok);
}

void TPageLoginPasswordInputBox::Detach() {
  keptLogin = Text(txtLogin);
  keptPassword = Text(txtPassword);
  keptName = Text(txtName);
  keptSurname = Text(txtSurname);
  txtLogin = txtPassword = txtName = txtSurname = nullptr;
  sliderMain = nullptr;
  kbbKeyboardBox = nullptr;
  TPDAUIEngineElementPage::Detach();
}
