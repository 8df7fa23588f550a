#pragma once

#include <functional>

class QObject;

namespace twolink {

// The application-wide hold on input while a command runs (the pauses of pause/Pause.h): pointer
// and key input, and requests that come with no input event, wait and are handed on in order
// after the command.

// True while a pause's nested event loop runs: a command is under way, and nothing may start
// another or change what it reads.
bool CommandRunning();

// Runs action now when no command is under way and nothing is held; otherwise holds it and runs it
// after the command, in its order among the held pointer and key input. Dropped if context is
// destroyed first. This is how requests that come with no input event to hold (a screen reader's
// press of a button, its edits of a panel) wait for the command to end.
void WhenIdle(QObject* context, std::function<void()> action);

// True while input or requests are held back: during a command, and after it until all that was
// held meanwhile has been handed on.
bool InputHeld();

// Forgets whatever is held: what the user did during a command is moot once the window closes.
void DiscardHeld();

} // namespace twolink
