/*
 * Fills an event record from its sender, name and optional point or data pointer.
 */
#include "PDAUIEngineCommand.h"

TPDAUIEngineCommand::TPDAUIEngineCommand(TPDAUIEngineElement* sender_, const char* name_)
    : sender(sender_), name(name_) {}

// Initialisers follow the members' declaration order, y before x.
TPDAUIEngineCommand::TPDAUIEngineCommand(TPDAUIEngineElement* sender_, const DString& name_, int32_t x_,
                                         int32_t y_)
    : sender(sender_), name(name_), y(y_), x(x_) {}

TPDAUIEngineCommand::TPDAUIEngineCommand(TPDAUIEngineElement* sender_, const char* name_, void* data_)
    : sender(sender_), name(name_), data(data_) {}
