// The answer of a command a menu page ran elsewhere (its event carries the
// command's record): a carried-out command closes the page, "quit" only
// once the engine agrees and shuts down; the page below hears the answer.
#pragma once

class TPDAUIEngineCommand;
class TPDAUIEngineElementPage;
class TWayfenApp;

namespace command_reply {

// An event without a record is left unhandled for the page's own use.
void PassOn(TPDAUIEngineElementPage& page, TWayfenApp& app, TPDAUIEngineCommand& event);

}  // namespace command_reply
