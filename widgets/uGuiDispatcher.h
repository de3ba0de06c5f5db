#pragma once
#include <functional>

// The one way other threads hand work to the GUI thread. Posters only put
// the function into a locked queue and ring an eventfd the GUI thread
// watches: they never wait on Qt's event queue, whose locks a race checker
// cannot see, and the hand-over goes through our own lock.
//
// Functions run on the GUI thread in the order they were queued. Until
// InstallGuiDispatcher has run, and after the application is gone, queued
// functions are dropped unrun.

// GUI thread, once a QCoreApplication exists; further calls do nothing.
// The dispatcher is taken down with the application.
void InstallGuiDispatcher();

// Any thread: queues Fn; never runs it at once, also on the GUI thread
// (for work that must not run inside the caller, e.g. under a lock it holds).
// False when no dispatcher is installed.
bool GuiPost(std::function<void()> Fn);

// Any thread: runs Fn at once when called on the GUI thread, otherwise
// queues it like GuiPost.
bool GuiRun(std::function<void()> Fn);

// Any thread: runs Fn on the GUI thread and waits until it has run (at once
// when already there). False when Fn could not run because there is no
// dispatcher or it was taken down meanwhile. The caller must hold no lock
// that the GUI thread may wait for.
bool GuiCall(const std::function<void()>& Fn);

// Whether the calling thread is the application's GUI thread (false when
// there is no application).
bool OnGuiThread();
