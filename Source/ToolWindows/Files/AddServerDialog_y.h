// "Add New Server": a small dialog made from an XML layout (server name,
// server path or URL, user name, password) that adds a named server to the
// servers list.
//
// With a URL the fields start as the URL gives them: the name "Server
// name", the protocol, host, port and folders (a path for local and shell
// places, the URL otherwise; never the file name), the user name and the
// password; without one they start empty. OK with a name the list does not
// have (exact comparison, as the servers box finds servers) adds the row
// (name, folder, user name, password, "true") through AddServerToList,
// which keeps the password out of "Servers.xml". A name the list has
// already shows "Cannot add server ..." in a warning box and the dialog
// again with the values entered; Cancel adds nothing.
//
// Main thread only.
#pragma once

#include <functional>

#include "IO/URL_y.h"
#include "XMLViews/Dialogs/Dialog_y.h"

// The dialog's identity (its place is remembered by it).
inline constexpr StringView AddServerDialogGUID = u"{05DEF49B-8F92-4CFD-90E7-156953FABF08}";

// Stands in for the user: gets the dialog with its fields filled, may
// change them (setValue) and answers OK (true) or Cancel (false). Nil
// shows the dialog modally. Answers the answerer it replaces.
using TyAddServerDialogAnswerer = std::function<bool(IyDialog& Dialog)>;
TyAddServerDialogAnswerer SetAddServerDialogAnswerer(TyAddServerDialogAnswerer Answerer);

// The layout text of the dialog (six "%s": four labels, OK, Cancel).
String AddServerDialogTemplate();

// Runs the dialog over ServersModel (the VX:servers node); URL may be nil.
// True when a server was added.
bool ShowAddServerDialog(TyModel* ServersModel, const Ref<IyURL>& URL);
