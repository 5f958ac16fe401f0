// The small boxes the input pages raise themselves: an information box and
// a yes/no question, both opened without waiting. Their answers go to the
// page below as a return event only; the engine library, which did not ask,
// hears nothing of them.
#pragma once

class DString;
class TWayfenApp;

namespace dialog_notices {

void ShowInformation(TWayfenApp& app, const DString& text);
// The answer comes back as replyName, sent by the box, whose resultCode
// then holds TPageMessageBox::kYes or another answer.
void AskYesNo(TWayfenApp& app, const DString& text, const char* replyName);

}  // namespace dialog_notices
