// The closing pause, a console statement: message, reply, and the command it
// may run.
#pragma once

namespace rtio {

// Writes the message (or the default one when `message` is null), reads the
// reply and runs a reply of two or more characters as a command.
void pause_statement(int length, const char* message);

}  // namespace rtio
