#pragma once
#include "platform/MessageBox.h"
#include "platform/MessagePump.h"

// The program entry: Initialize, the message loop (one frame whenever the
// queue is empty), Terminate. Runs the application in the application slot
// and returns the exit code: -1 after an error text from start-up or shutdown,
// the quit message's code when the loop ended on it, else 0.
int RunApplication(platform::MessagePump& pump, platform::MessageBox& messageBox);
