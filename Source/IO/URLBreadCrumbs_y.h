// URL breadcrumbs: a folder URL as two parallel lists, the level names and
// the level URL texts, from the outermost level to the folder itself.
//
// Local and shell URLs take their names from the shell namespace (its
// breadcrumb text: the display names from the first level below the
// desktop, joined by "/"), aligned with the URL's folder levels at the
// innermost level: surplus outer names or outer folder levels are left out.
// Remote and archive URLs take theirs from the URL: the first level is the
// protocol and host followed by "/" (its URL: protocol, user, password,
// host and port followed by "/"), then one level per folder, its name
// unescaped, its URL the whole URL with the folders cut back to that level
// (user, port, file name, query and fragment stay).
//
// Failures of the URL and item-ID list operations (a local folder that does
// not exist) pass to the caller.
#pragma once

#include "IO/PIDL_y.h"
#include "IO/URL_y.h"

struct CyURLBreadCrumbs {
  static void GetNamesAndURLs(const Ref<IyURL>& URL, TyArrayOfString& Names, TyArrayOfString& URLs);
  static void GetNamesAndURLs(const Ref<IyPIDL>& PIDL, TyArrayOfString& Names, TyArrayOfString& URLs);
};
