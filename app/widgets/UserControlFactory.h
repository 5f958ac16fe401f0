// The application's user controls by the name of their tag, for the UI
// engine's user-control hook.
#pragma once

class DString;
class TPDAUIEngineElement;
class TWayfenApp;

// A new control for the tag ("usercontrol/usercontrolCompass" ...), owned
// by the caller; null for a name it does not know (compared exactly) or
// when the control cannot be made.
TPDAUIEngineElement* CreateUserControl(TWayfenApp* app, const DString& tag);
