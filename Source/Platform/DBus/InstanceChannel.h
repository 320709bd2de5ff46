// The channel through which a second start hands its files to a running
// instance: a Unix stream socket per instance in the user's private runtime
// folder (Platform/LockFiles), made 0600.
//
// A sender connects, writes one command text (UTF-8) and shuts its writing
// side; the listener reads the whole text, hands it to its handler on the
// main thread and, once the handler has returned, answers the
// acknowledgement "ACK\n" and closes. The listener refuses, closing without
// an answer: a peer of another user (its credentials, SO_PEERCRED), a text
// longer than InstanceCommandLimit, a peer that sends nothing for
// InstanceReadTimeoutMs. The sender in turn checks that the listener is its
// own user's.
//
// Each sender is served on a thread of its own: while one handler waits (a
// box it shows runs a modal loop), the next sender's command is handled in
// that loop and acknowledged once its own handler returns.
//
// Which instance is asked: of the sender's desktop session (the socket's
// name holds the session's key), the one whose socket was stamped last; each
// instance stamps its socket (its modification time) when its window is
// activated. A socket that refuses the connection is left by an instance
// that ended without removing it: the sender removes it and asks the next.
//
// The socket is named "tavrix-instance-<session>-<pid>.socket".
#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

inline constexpr size_t InstanceCommandLimit = 64 * 1024;
inline constexpr int InstanceReadTimeoutMs = 5000;
inline constexpr const char* InstanceAcknowledgement = "ACK\n";

// True when a peer of the user Peer may talk to an instance of the user
// Own: only the same user.
inline bool InstancePeerAllowed(uid_t Peer, uid_t Own) { return Peer == Own; }

// The user of the peer of a connected Unix socket; false when unknown.
bool InstancePeerUser(int Socket, uid_t& User);

// The instance sockets of the session in the folder (files named by
// InstanceSocketPath), the one stamped last first.
std::vector<std::string> InstanceSocketsByStamp(const std::string& Folder, const std::string& Session);

enum class TyInstanceSend { Acknowledged, NoListener, Refused };
// Sends Command to the listener at Path and waits for its acknowledgement.
// NoListener when nothing listens there (a stale socket, removed);
// Refused (with Error) when it answered otherwise, was another user's or
// gave no answer within TimeoutMs.
TyInstanceSend SendInstanceCommand(const std::string& Path, const std::string& Command, int TimeoutMs,
                                   std::string& Error);

class TyInstanceListener {
 public:
  // Listens at Path (an old socket there is replaced); nil with Error.
  // OnCommand runs on the thread of the application object (the main thread).
  static std::unique_ptr<TyInstanceListener> Listen(const std::string& Path,
                                                    std::function<void(const std::string& Command)> OnCommand,
                                                    std::string& Error);
  virtual ~TyInstanceListener() = default;
  // Marks this instance as activated last.
  virtual void Stamp() = 0;
  virtual const std::string& Path() const = 0;
};
