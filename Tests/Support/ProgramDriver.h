// Driving the built program on a display of its own: processes started and
// reaped, the screen read through libxcb (windows by title, their geometry,
// their pixels as the server holds them), the window manager's close
// message, and a window manager of the test's own (openbox, with its own
// configuration folder) so that resizes, maximising and focus behave as on
// a desktop. Header only; a test binary that includes it links xcb.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "TiedChild.h"

namespace TavrixDisplay {

using namespace std::chrono_literals;
using TyClock = std::chrono::steady_clock;

// ------------------------------------------------------------ processes
// Starts Args with Env; standard output and error go to Output when given,
// and the process starts in Folder when given. It inherits no descriptor
// beyond the standard three.
inline pid_t SpawnProgram(const std::vector<std::string>& Args, const std::vector<std::string>& Env,
                          const std::string& Output = "", const std::string& Folder = "") {
  std::vector<char*> Argv, Envp;
  for (const std::string& A : Args) Argv.push_back(const_cast<char*>(A.c_str()));
  Argv.push_back(nullptr);
  for (const std::string& E : Env) Envp.push_back(const_cast<char*>(E.c_str()));
  Envp.push_back(nullptr);
  posix_spawn_file_actions_t Actions;
  posix_spawn_file_actions_init(&Actions);
  if (!Output.empty()) {
    posix_spawn_file_actions_addopen(&Actions, 1, Output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&Actions, 1, 2);
  }
  if (!Folder.empty()) posix_spawn_file_actions_addchdir_np(&Actions, Folder.c_str());
  // Nothing else the test process holds reaches the program (see
  // TiedChild.h: a pipe another thread has open at this moment).
  posix_spawn_file_actions_addclosefrom_np(&Actions, 3);
  pid_t Pid = 0;
  const int Rc = posix_spawnp(&Pid, Args[0].c_str(), &Actions, nullptr, Argv.data(), Envp.data());
  posix_spawn_file_actions_destroy(&Actions);
  return Rc == 0 ? Pid : 0;
}

// The exit status once the process has ended within the time, else nothing.
inline std::optional<int> WaitExit(pid_t Pid, std::chrono::milliseconds Limit) {
  const auto End = TyClock::now() + Limit;
  do {
    int Status = 0;
    if (waitpid(Pid, &Status, WNOHANG) == Pid) return WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
    std::this_thread::sleep_for(20ms);
  } while (TyClock::now() < End);
  return std::nullopt;
}

inline void KillAndReap(pid_t Pid) {
  if (Pid <= 0) return;
  kill(Pid, SIGKILL);
  int Status = 0;
  waitpid(Pid, &Status, 0);
}

inline bool Executable(const char* Path) { return access(Path, X_OK) == 0; }

// ------------------------------------------------------------ the screen
struct TyGrab {
  int Width = 0, Height = 0;
  std::vector<uint32_t> Pixels;  // 0xRRGGBB
  uint32_t At(int X, int Y) const { return Pixels[static_cast<size_t>(Y) * static_cast<size_t>(Width) + X] & 0xFFFFFF; }
  bool operator==(const TyGrab&) const = default;
};

class TyScreen {
 public:
  explicit TyScreen(const std::string& Display) : _C(xcb_connect(Display.c_str(), nullptr)) {
    _Root = xcb_setup_roots_iterator(xcb_get_setup(_C)).data->root;
    _UTF8 = Atom("UTF8_STRING");
    _NetName = Atom("_NET_WM_NAME");
  }
  ~TyScreen() { xcb_disconnect(_C); }
  bool Ok() const { return xcb_connection_has_error(_C) == 0; }
  // The screen's root window (grabs of it show every top-level window).
  xcb_window_t Root() const { return _Root; }

  // The viewable top-level windows whose title satisfies Match.
  std::vector<xcb_window_t> Windows(const std::function<bool(const std::string&)>& Match) {
    std::vector<xcb_window_t> Found;
    xcb_query_tree_reply_t* Tree = xcb_query_tree_reply(_C, xcb_query_tree(_C, _Root), nullptr);
    if (!Tree) return Found;
    const xcb_window_t* Children = xcb_query_tree_children(Tree);
    for (int I = 0; I < xcb_query_tree_children_length(Tree); ++I) Collect(Children[I], Match, Found, 0);
    free(Tree);
    return Found;
  }
  // A window's position on the screen and size.
  struct TyRect {
    int X = 0, Y = 0, Width = 0, Height = 0;
  };
  TyRect Geometry(xcb_window_t W) {
    TyRect R;
    xcb_get_geometry_reply_t* Geo = xcb_get_geometry_reply(_C, xcb_get_geometry(_C, W), nullptr);
    if (!Geo) return R;
    R.Width = Geo->width;
    R.Height = Geo->height;
    free(Geo);
    xcb_translate_coordinates_reply_t* T =
        xcb_translate_coordinates_reply(_C, xcb_translate_coordinates(_C, W, _Root, 0, 0), nullptr);
    if (T) {
      R.X = T->dst_x;
      R.Y = T->dst_y;
    }
    free(T);
    return R;
  }
  // The viewable windows straight below the root that no window manager
  // frames (override-redirect) and that are larger than the toolkit's
  // one-pixel helper windows: the program's open menus and drop-down lists.
  std::vector<xcb_window_t> Popups() {
    std::vector<xcb_window_t> Found;
    xcb_query_tree_reply_t* Tree = xcb_query_tree_reply(_C, xcb_query_tree(_C, _Root), nullptr);
    if (!Tree) return Found;
    const xcb_window_t* Children = xcb_query_tree_children(Tree);
    for (int I = 0; I < xcb_query_tree_children_length(Tree); ++I) {
      xcb_get_window_attributes_reply_t* A =
          xcb_get_window_attributes_reply(_C, xcb_get_window_attributes(_C, Children[I]), nullptr);
      if (A && A->map_state == XCB_MAP_STATE_VIEWABLE && A->override_redirect) {
        const TyRect R = Geometry(Children[I]);
        if (R.Width > 4 && R.Height > 4) Found.push_back(Children[I]);
      }
      free(A);
    }
    free(Tree);
    return Found;
  }
  // Waits for the first such window; gives up early when Gone answers true.
  xcb_window_t WaitWindow(const std::function<bool(const std::string&)>& Match, std::chrono::milliseconds Limit,
                          const std::function<bool()>& Gone) {
    const auto End = TyClock::now() + Limit;
    do {
      const auto W = Windows(Match);
      if (!W.empty()) return W.front();
      if (Gone()) return 0;
      std::this_thread::sleep_for(50ms);
    } while (TyClock::now() < End);
    return 0;
  }
  std::string Title(xcb_window_t W) {
    for (xcb_atom_t Property : {_NetName, xcb_atom_t(XCB_ATOM_WM_NAME)}) {
      xcb_get_property_reply_t* R =
          xcb_get_property_reply(_C, xcb_get_property(_C, 0, W, Property, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096), nullptr);
      std::string T;
      if (R) T.assign(static_cast<const char*>(xcb_get_property_value(R)), xcb_get_property_value_length(R));
      free(R);
      if (!T.empty()) return T;
    }
    return {};
  }
  // The window's pixels as the server holds them.
  TyGrab Grab(xcb_window_t W) {
    TyGrab G;
    xcb_get_geometry_reply_t* Geo = xcb_get_geometry_reply(_C, xcb_get_geometry(_C, W), nullptr);
    if (!Geo) return G;
    G.Width = Geo->width;
    G.Height = Geo->height;
    free(Geo);
    xcb_get_image_reply_t* I =
        xcb_get_image_reply(_C, xcb_get_image(_C, XCB_IMAGE_FORMAT_Z_PIXMAP, W, 0, 0, G.Width, G.Height, ~0u), nullptr);
    if (!I) return TyGrab{};
    const auto* P = reinterpret_cast<const uint32_t*>(xcb_get_image_data(I));
    if (xcb_get_image_data_length(I) >= G.Width * G.Height * 4) G.Pixels.assign(P, P + G.Width * G.Height);
    free(I);
    return G;
  }
  // What a window manager sends when the user closes the window.
  void SendDeleteWindow(xcb_window_t W) {
    SendClientMessage(W, W, XCB_EVENT_MASK_NO_EVENT, "WM_PROTOCOLS", {Atom("WM_DELETE_WINDOW"), XCB_CURRENT_TIME});
  }
  // What a task bar asks the window manager for when the user maximises
  // the window (the _NET_WM_STATE request to the root window).
  void SendMaximise(xcb_window_t W) {
    SendClientMessage(_Root, W, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                      "_NET_WM_STATE",
                      {1 /* add */, Atom("_NET_WM_STATE_MAXIMIZED_VERT"), Atom("_NET_WM_STATE_MAXIMIZED_HORZ"),
                       2 /* for the user */});
  }
  // The same request taking the maximised state away (the window's
  // restore button).
  void SendRestore(xcb_window_t W) {
    SendClientMessage(_Root, W, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                      "_NET_WM_STATE",
                      {0 /* remove */, Atom("_NET_WM_STATE_MAXIMIZED_VERT"), Atom("_NET_WM_STATE_MAXIMIZED_HORZ"),
                       2 /* for the user */});
  }
  // Whether the window manager holds W maximised: both maximised atoms in
  // the window's _NET_WM_STATE.
  // The window manager's top-level windows, bottom to top
  // (_NET_CLIENT_LIST_STACKING).
  std::vector<xcb_window_t> Stacking() {
    std::vector<xcb_window_t> Order;
    xcb_get_property_reply_t* R = xcb_get_property_reply(
        _C, xcb_get_property(_C, 0, _Root, Atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW, 0, 1024), nullptr);
    if (R) {
      const auto* W = static_cast<const xcb_window_t*>(xcb_get_property_value(R));
      Order.assign(W, W + xcb_get_property_value_length(R) / 4);
    }
    free(R);
    return Order;
  }
  // Whether Upper stands above Lower in the window manager's stacking.
  bool StacksAbove(xcb_window_t Upper, xcb_window_t Lower) {
    const std::vector<xcb_window_t> Order = Stacking();
    const auto U = std::find(Order.begin(), Order.end(), Upper), L = std::find(Order.begin(), Order.end(), Lower);
    return U != Order.end() && L != Order.end() && U > L;
  }
  // The window W's WM_TRANSIENT_FOR (the window it belongs to; 0 when it
  // has none).
  xcb_window_t TransientFor(xcb_window_t W) {
    xcb_window_t Owner = 0;
    xcb_get_property_reply_t* R = xcb_get_property_reply(
        _C, xcb_get_property(_C, 0, W, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1), nullptr);
    if (R && xcb_get_property_value_length(R) == 4)
      Owner = *static_cast<const xcb_window_t*>(xcb_get_property_value(R));
    free(R);
    return Owner;
  }
  bool Maximised(xcb_window_t W) {
    return HasState(W, "_NET_WM_STATE_MAXIMIZED_VERT") && HasState(W, "_NET_WM_STATE_MAXIMIZED_HORZ");
  }
  // Whether the window's _NET_WM_STATE holds the atom Name.
  bool HasState(xcb_window_t W, const char* Name) {
    xcb_get_property_reply_t* R =
        xcb_get_property_reply(_C, xcb_get_property(_C, 0, W, Atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 64), nullptr);
    const xcb_atom_t Wanted = Atom(Name);
    bool Has = false;
    if (R) {
      const auto* A = static_cast<const xcb_atom_t*>(xcb_get_property_value(R));
      for (int I = 0; I < xcb_get_property_value_length(R) / 4; ++I) Has |= A[I] == Wanted;
    }
    free(R);
    return Has;
  }
  // Asks the window manager to take back a maximise (SendRestore) and waits
  // until it has. A window manager still taking the new window in may drop
  // a request that comes before it is done, so the request goes again while
  // nothing has changed.
  bool Unmaximise(xcb_window_t W) {
    const auto End = TyClock::now() + 10s;
    while (TyClock::now() < End) {
      SendRestore(W);
      const auto Next = TyClock::now() + 2s;
      while (TyClock::now() < Next) {
        if (!Maximised(W)) return true;
        std::this_thread::sleep_for(50ms);
      }
    }
    return !Maximised(W);
  }

 private:
  // A viewable window whose title matches, looked for below the frames a
  // reparenting window manager puts around top-level windows.
  void Collect(xcb_window_t W, const std::function<bool(const std::string&)>& Match, std::vector<xcb_window_t>& Found,
               int Depth) {
    xcb_get_window_attributes_reply_t* A =
        xcb_get_window_attributes_reply(_C, xcb_get_window_attributes(_C, W), nullptr);
    const bool Viewable = A && A->map_state == XCB_MAP_STATE_VIEWABLE;
    free(A);
    if (!Viewable) return;
    if (Match(Title(W))) {
      Found.push_back(W);
      return;
    }
    if (Depth >= 2) return;
    xcb_query_tree_reply_t* Tree = xcb_query_tree_reply(_C, xcb_query_tree(_C, W), nullptr);
    if (!Tree) return;
    const xcb_window_t* Children = xcb_query_tree_children(Tree);
    for (int I = 0; I < xcb_query_tree_children_length(Tree); ++I) Collect(Children[I], Match, Found, Depth + 1);
    free(Tree);
  }
  // A client message about W of Type with up to five 32-bit values, sent
  // to Target with the event mask Mask.
  void SendClientMessage(xcb_window_t Target, xcb_window_t W, uint32_t Mask, const char* Type,
                         std::initializer_list<uint32_t> Data) {
    xcb_client_message_event_t E;
    std::memset(&E, 0, sizeof E);
    E.response_type = XCB_CLIENT_MESSAGE;
    E.format = 32;
    E.window = W;
    E.type = Atom(Type);
    std::copy(Data.begin(), Data.end(), E.data.data32);
    xcb_send_event(_C, 0, Target, Mask, reinterpret_cast<const char*>(&E));
    xcb_flush(_C);
  }
  xcb_atom_t Atom(const char* Name) {
    xcb_intern_atom_reply_t* R =
        xcb_intern_atom_reply(_C, xcb_intern_atom(_C, 0, static_cast<uint16_t>(std::strlen(Name)), Name), nullptr);
    const xcb_atom_t A = R ? R->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(R);
    return A;
  }
  xcb_connection_t* _C;
  xcb_window_t _Root = 0;
  xcb_atom_t _UTF8 = 0, _NetName = 0;
};

inline void SavePPM(const TyGrab& G, const std::string& Path) {
  std::ofstream Out(Path, std::ios::binary);
  Out << "P6\n" << G.Width << " " << G.Height << "\n255\n";
  for (uint32_t P : G.Pixels) {
    const char RGB[3] = {char((P >> 16) & 0xFF), char((P >> 8) & 0xFF), char(P & 0xFF)};
    Out.write(RGB, 3);
  }
}

// A window manager on the display, started with a configuration folder of
// its own (no user files read); Start answers once the manager has claimed
// the screen (_NET_SUPPORTING_WM_CHECK on the root window) and shown a window
// of its own, false when openbox is missing or does not come up.
class TyWindowManager {
 public:
  bool Start(const std::string& Display, const std::filesystem::path& Home) {
    if (access("/usr/bin/openbox", X_OK) != 0) return false;
    std::filesystem::create_directories(Home);
    // Ended with the thread that starts it, like the X server.
    const std::string Log = (Home / "openbox.log").string();
    std::vector<std::string> Env = {"DISPLAY=" + Display, "HOME=" + Home.string(),
                                    "XDG_CONFIG_HOME=" + (Home / "config").string(),
                                    "XDG_CACHE_HOME=" + (Home / "cache").string(), "PATH=/usr/bin:/bin"};
    std::vector<char*> Envp;
    for (std::string& E : Env) Envp.push_back(E.data());
    Envp.push_back(nullptr);
    char* Argv[] = {const_cast<char*>("/usr/bin/openbox"), const_cast<char*>("--sm-disable"), nullptr};
    _Pid = SpawnTiedChild("/usr/bin/openbox", Argv, Envp.data(), [&] {
      const int Fd = open(Log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
      if (Fd >= 0) {
        dup2(Fd, 1);
        dup2(Fd, 2);
        if (Fd > 2) close(Fd);
      }
    });
    if (_Pid <= 0) return false;
    xcb_connection_t* C = xcb_connect(Display.c_str(), nullptr);
    bool Up = false;
    if (xcb_connection_has_error(C) == 0) {
      const xcb_window_t Root = xcb_setup_roots_iterator(xcb_get_setup(C)).data->root;
      const char* Name = "_NET_SUPPORTING_WM_CHECK";
      xcb_intern_atom_reply_t* A =
          xcb_intern_atom_reply(C, xcb_intern_atom(C, 0, static_cast<uint16_t>(std::strlen(Name)), Name), nullptr);
      const xcb_atom_t Check = A ? A->atom : xcb_atom_t(XCB_ATOM_NONE);
      free(A);
      const auto End = TyClock::now() + 20s;
      while (!Up && TyClock::now() < End) {
        xcb_get_property_reply_t* R =
            xcb_get_property_reply(C, xcb_get_property(C, 0, Root, Check, XCB_ATOM_WINDOW, 0, 1), nullptr);
        Up = R && xcb_get_property_value_length(R) == 4;
        free(R);
        if (!Up) std::this_thread::sleep_for(50ms);
      }
      if (Up) Up = ManagesAWindow(C, Root);
    }
    xcb_disconnect(C);
    if (!Up) Stop();
    return Up;
  }
  void Stop() {
    if (_Pid <= 0) return;
    kill(_Pid, SIGTERM);
    if (!WaitExit(_Pid, 5s)) KillAndReap(_Pid);
    _Pid = 0;
  }
  ~TyWindowManager() { Stop(); }

 private:
  // The check window is set before the manager has finished starting, and a
  // window mapped in between has its map request dropped (a test's first
  // window then never shows). A small probe window is mapped, and unmapped
  // and mapped again while it stays unanswered, until the manager has shown
  // it in a frame of its own: from then on the manager serves map requests.
  // Shown alone is not enough: a manager stopped earlier on the same server
  // leaves its check window's mark on the root, and with no manager running
  // a window maps at once, straight on the root.
  static bool ManagesAWindow(xcb_connection_t* C, xcb_window_t Root) {
    const xcb_window_t W = xcb_generate_id(C);
    xcb_create_window(C, XCB_COPY_FROM_PARENT, W, Root, 0, 0, 8, 8, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    bool Shown = false;
    const auto End = TyClock::now() + 20s;
    while (!Shown && TyClock::now() < End) {
      xcb_map_window(C, W);
      xcb_flush(C);
      const auto Next = TyClock::now() + 250ms;
      while (!Shown && TyClock::now() < Next) {
        xcb_get_window_attributes_reply_t* A =
            xcb_get_window_attributes_reply(C, xcb_get_window_attributes(C, W), nullptr);
        Shown = A && A->map_state == XCB_MAP_STATE_VIEWABLE;
        free(A);
        if (Shown) {
          xcb_query_tree_reply_t* T = xcb_query_tree_reply(C, xcb_query_tree(C, W), nullptr);
          Shown = T && T->parent != Root;
          free(T);
        }
        if (!Shown) std::this_thread::sleep_for(10ms);
      }
      if (!Shown) xcb_unmap_window(C, W);
    }
    xcb_destroy_window(C, W);
    xcb_flush(C);
    return Shown;
  }

  pid_t _Pid = 0;
};

}  // namespace TavrixDisplay
