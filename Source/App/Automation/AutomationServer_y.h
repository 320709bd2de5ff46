// The program on the session bus and beside its other instances.
//
// Automation server: the objects of Automation_y exported on this process's
// bus connection, and the name AutomationBusName asked for; an instance
// that finds the name owned queues behind the owner and takes over when it
// ends. The user's service file names this program with "-Embedding", so
// that a call with no instance running starts one; it is written at every
// start.
//
// Instance hand-over: a start with files hands each file to the running
// instance of its desktop session activated last (Platform/DBus/InstanceChannel.h), with the
// command text `[Open("<path or URL>")]`; the receiving instance opens the
// path or URL between the delimiters (the first command only, taken
// literally) when it is a valid path or URL, through the application
// command object, and acknowledges every command.
//
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "IO/URL_y.h"
#include "System/Types_y.h"

// ------------------------------------------------------------ automation
// Writes the service file; false with Error (the start goes on).
bool WriteAutomationServiceFile(String& Error);
// Connects, exports and asks for the name; false with Error when there is
// no session bus (the program runs without automation). Needs the GUI
// application.
bool StartAutomationServer(String& Error);
void StopAutomationServer();
// True while this instance owns the name.
bool AutomationServerOwnsName();

// ------------------------------------------------------------- hand-over
inline constexpr std::string_view InstanceOpenPrefix = "[Open(\"";
inline constexpr std::string_view InstanceOpenSuffix = "\")]";
// The command that asks an instance to open PathOrURL.
std::string InstanceOpenCommand(StringView PathOrURL);
// The path or URL of a command text: between the first opening delimiter
// and the first closing one after it; empty without both.
String InstanceOpenCommandValue(std::string_view Command);
// Opens the command's value when it is a valid path or URL.
void RunInstanceCommand(const std::string& Command);
// What makes a desktop session for the hand-over: the session bus's address
// where there is one, else the X and Wayland displays; and the settings
// folder either way (a start with another settings folder is another
// instance's).
std::string InstanceSessionIdentity();
// Its key in the sockets' names: 16 hexadecimal digits.
std::string InstanceSessionKey();
// Hands the files to the instance activated last: true when one
// acknowledged every file (this start then ends).
bool HandOverFiles(const std::vector<Ref<IyURL>>& URLs);
// Hands the URLs to the instances listening at Sockets, the first first:
// each URL goes once, to the first instance that acknowledges it; an
// instance that does not acknowledge one is left, and the next gets the
// URLs from that one on (never again the ones already taken). True when
// every URL was acknowledged.
bool HandOverFilesTo(const std::vector<std::string>& Sockets, const std::vector<Ref<IyURL>>& URLs);
// Listens for hand-overs while the program's window exists: made when it
// shows, removed when it closes, stamped whenever the application is
// activated (a click or a key reaching any of its windows).
void InstallInstanceListener();
void RemoveInstanceListener();
