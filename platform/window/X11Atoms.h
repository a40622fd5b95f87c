/*
 * Holds the atom ids that the X11 display code needs. Intern fills them all with a single
 * XInternAtoms request. Every field stays 0 until Intern succeeds, and a failed call leaves all of
 * them untouched.
 */
#pragma once

// The atoms the X11 display uses, interned in one round trip.

#include <X11/Xlib.h>

namespace Platform {

struct X11Atoms {
  Atom wmProtocols = 0;
  Atom wmDeleteWindow = 0;
  Atom wmState = 0;
  Atom utf8String = 0;
  Atom netWmName = 0;
  Atom motifWmHints = 0;
  Atom netWmState = 0;
  Atom netWmStateMaximizedVert = 0;
  Atom netWmStateMaximizedHorz = 0;
  Atom netWmStateAbove = 0;
  Atom netWmStateSkipTaskbar = 0;
  Atom netActiveWindow = 0;
  Atom netWorkarea = 0;
  Atom netWmMoveresize = 0;
  Atom netSupported = 0;
  Atom netSupportingWmCheck = 0;
  Atom netWmIcon = 0;
  Atom netClientList = 0;
  Atom netWmPid = 0;
  Atom publishedName = 0;  // our own: the name a window is published under
  Atom raiseRequest = 0;   // our own: another process asks a published window to come forward

  // False when the server refused (the connection is then unusable).
  bool Intern(Display* display) {
    // names and targets are parallel arrays. Entry i of names is written to *targets[i], so a new
    // atom needs a field plus an entry at the same index in both lists.
    const char* names[] = {"WM_PROTOCOLS",
                           "WM_DELETE_WINDOW",
                           "WM_STATE",
                           "UTF8_STRING",
                           "_NET_WM_NAME",
                           "_MOTIF_WM_HINTS",
                           "_NET_WM_STATE",
                           "_NET_WM_STATE_MAXIMIZED_VERT",
                           "_NET_WM_STATE_MAXIMIZED_HORZ",
                           "_NET_WM_STATE_ABOVE",
                           "_NET_WM_STATE_SKIP_TASKBAR",
                           "_NET_ACTIVE_WINDOW",
                           "_NET_WORKAREA",
                           "_NET_WM_MOVERESIZE",
                           "_NET_SUPPORTED",
                           "_NET_SUPPORTING_WM_CHECK",
                           "_NET_WM_ICON",
                           "_NET_CLIENT_LIST",
                           "_NET_WM_PID",
                           "_ZORVANE_WINDOW_NAME",
                           "_ZORVANE_RAISE"};
    // Pointers into this object, so the loop below writes each field in place.
    Atom* targets[] = {&wmProtocols,
                       &wmDeleteWindow,
                       &wmState,
                       &utf8String,
                       &netWmName,
                       &motifWmHints,
                       &netWmState,
                       &netWmStateMaximizedVert,
                       &netWmStateMaximizedHorz,
                       &netWmStateAbove,
                       &netWmStateSkipTaskbar,
                       &netActiveWindow,
                       &netWorkarea,
                       &netWmMoveresize,
                       &netSupported,
                       &netSupportingWmCheck,
                       &netWmIcon,
                       &netClientList,
                       &netWmPid,
                       &publishedName,
                       &raiseRequest};
    // The count comes from names, and targets must have at least as many entries, or the copy loop
    // reads past it.
    constexpr int kCount = static_cast<int>(sizeof names / sizeof names[0]);
    // Zero-filled, so no slot is ever left indeterminate.
    Atom atoms[kCount] = {};
    // With only_if_exists False, the server creates any atom it does not yet know. A nonzero
    // status means every atom got an id, so a zero status is taken as the connection failing.
    if (!XInternAtoms(display, const_cast<char**>(names), kCount, False, atoms)) return false;
    // Fields are copied only after the whole request succeeded, so the struct is never half
    // filled.
    for (int i = 0; i < kCount; ++i) *targets[i] = atoms[i];
    return true;
  }
};

}  // namespace Platform
