/*
 * Turns a command and topic into a relative address and opens it under the help folder's URL.
 */
#include "Dialogs/Help_y.h"

#include "Dialogs/WebBrowsers_y.h"
#include "IO/Folders_y.h"
#include "IO/URLSyntax_y.h"
#include "System/Format_y.h"

void CyHelp::ShowURL(StringView Relative) {
  // The base needs its trailing delimiter; otherwise combining would replace its last segment.
  const String URL = CyURLSyntax::Combine(IncludeURLDelimiter(AppHelpURL(), false), Relative);
  GetWebBrowsers()->getDefaultWebBrowser()->OpenNewTab(URL, true);
}

String CyHelp::CommandAddress(StringView Command, Integer Topic) {
  if (Topic == -1) return FormatText(u"Help.htm?command=%s", {String(Command)});
  return FormatText(u"Help.htm?command=%s&topicID=%d", {String(Command), Topic});
}

void CyHelp::ShowCommand(StringView Command, Integer Topic) { ShowURL(CommandAddress(Command, Topic)); }
