// The help pages: local pages in the program's "Help" folder, opened in the
// default web browser (a new tab, brought to the front). The page
// "Help.htm" reads the command and topic from its query
// ("?command=contents&topicID=56"); the URL reaches the browser as one
// argument, query included. A failure (no default browser, a browser that
// cannot start) raises to the caller, which shows it.
#pragma once

#include "System/Types_y.h"

struct CyHelp {
  // Opens the help folder's URL combined with Relative.
  static void ShowURL(StringView Relative);
  // "Help.htm?command=<Command>", with "&topicID=<Topic>" unless Topic is -1.
  static void ShowCommand(StringView Command, Integer Topic);
  static void ShowTopic(Integer Topic) { ShowCommand(u"contents", Topic); }
  static void ShowContents() { ShowTopic(56); }
  static void ShowSearch() { ShowCommand(u"search", -1); }
  // The relative address ShowCommand opens.
  static String CommandAddress(StringView Command, Integer Topic);
};
