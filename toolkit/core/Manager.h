#pragma once

#include "toolkit/core/CString.h"
#include "toolkit/core/Color.h"
#include "toolkit/core/Forward.h"
#include "toolkit/core/NuvexExport.h"

namespace Nuvex {

// The program module as the toolkit sees it: an opaque handle the program
// hands over at start-up (on Linux, its dlopen handle).
using HINSTANCE = void*;

// Process-wide toolkit settings: the program instance, the default font, the
// device name every process-wide name derives from, the theme folder and the
// selection colour.
//
// Also the process's window system: its start and stop, a plain message
// loop and the window set.
//
// Thread rule: the program sets these once at start-up, before it creates a
// window or starts a thread; afterwards every thread only reads them. The
// values are plain statics without a lock, so a setter must never race with
// a reader. The window system belongs to the thread that started it (the UI
// thread).
class NUVEX_API Manager {
 public:
  Manager() = delete;

  static void SetInstance(HINSTANCE instance);
  static HINSTANCE GetInstance();

  // Defaults of controls created afterwards; existing controls keep theirs.
  static void SetFont(const CString& name, int size);
  static void SetFontName(const CString& name);
  static CString GetFontName();  // "Segoe UI" until set
  static int GetFontWidth();     // 14 pixels until set

  static void SetDeviceName(const CString& name);
  static CString GetDeviceName();  // "Zorvane" until set

  // The theme folder below "skins\", with its trailing backslash; image paths
  // are built by plain concatenation.
  static CString GetTheme();

  // Accent colour of hover and selection outlines.
  static Color GetSelectColor();

  // Whether windows are drawn 1:1 on the screen (true until set) or, for a
  // program unaware of screen resolution, at design size and scaled up by
  // the whole factor nearest to dpi / 96 (halves round down). Applies to
  // windows made afterwards.
  static void SetDpiAware(bool aware);
  static bool IsDpiAware();
  // The factor for a screen of `dpi`: 1 at 96 or below.
  static int PresentScaleFor(int dpi);
  // The factor new windows get: 1 when aware, else PresentScaleFor the
  // screen's resolution.
  static int GetPresentScale();
  // The screen's size in pixels and its resolution; false before the
  // window system runs.
  static bool GetScreenMetrics(int* width, int* height, int* dpi);
  // The pointer now, in screen coordinates, also while it is outside every
  // window of the program (a drag that left its control follows it with
  // this). UI thread only; false before the window system runs, on another
  // thread or for a null argument, and the point is then left alone.
  static bool GetCursorPos(CPoint* point);

  // A trace hook; it is deliberately empty (the toolkit writes no log).
  static void M_Trace(const char16_t* text);

  // Starts the window system on the calling thread, which becomes the UI
  // thread: the X display, or the headless one for tests. False when the
  // display cannot be opened or a window system already runs.
  static bool StartWindowSystem(bool headless);
  // Destroys the remaining windows and closes the display. UI thread only.
  static void StopWindowSystem();
  // The headless display's test controls; null when the window system is
  // not running or is the X display.
  static Platform::HeadlessDisplay* GetHeadlessDisplay();

  // Runs messages of every window of the UI thread until the quit message
  // and returns its exit code. A message taken while Alt and F4 are both
  // held is dropped.
  static int MessageLoop();
  // Runs the messages that are ready now, without waiting, under the same
  // rule; returns how many it took. A quit message is left for the loop
  // that waits for it.
  static int PumpMessages();
  // Any thread: the message loop ends with `exitCode` once the messages
  // posted before are taken.
  static void PostQuitMessage(int exitCode);
  // 1 while Alt and F4 are both held down (the message is not examined).
  static int PreTranslateMessage(MSG* msg);

  // The set of windows that currently have a handle; MWindow keeps it.
  // Thread-safe.
  static void AddWnd(MWindow* window);
  static void DeleteWnd(MWindow* window);
  static bool HasWnd(MWindow* window);
};

}  // namespace Nuvex
