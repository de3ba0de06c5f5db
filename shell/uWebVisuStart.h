#pragma once

// The web visualisation's part of the start-up: its port kind's section, the
// page store, server and handlers, the run sheet as page 0 and the security
// warning with its dialog item. Run right after RegisterAllPortKinds, once
// the dialog manager exists; DoneWebVisu undoes it before the main window goes.
void InitWebVisu();
void DoneWebVisu();
