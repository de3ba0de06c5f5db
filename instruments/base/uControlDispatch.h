#pragma once
#include <functional>

class TLXElement;

// Control commands that peers send to an instrument on its control channel
// (the charts' "clear", "reset", "xmax", ...). They arrive on the delivering
// thread, which holds the channel store's value lock, and must change the
// instrument on the GUI thread. Waiting there for the GUI thread would
// deadlock against any GUI-thread send (which wants the value lock), so the
// command is captured with its arguments and handed over without waiting:
// - on the GUI thread it runs at once (a command typed into an entry field);
// - from any other thread it is queued for the GUI thread, commands of all
//   threads in the order they were handed over.
// A queued command of an instrument that is deleted before its turn is
// dropped unrun. Without a GUI dispatcher the command is dropped (false).
bool DispatchControl(TLXElement* Owner, std::function<void()> Command);
