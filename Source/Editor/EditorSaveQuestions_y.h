// What the editor says before a save writes over the file its document came
// from, and at opening when the file's bytes could not all be decoded.
//
// A save to the document's own URL first asks, each with Yes and No:
// - when the load replaced undecodable bytes (getReplacedOnLoad), because
//   the save writes the replacements instead of the file's bytes, also in
//   lines nobody edited;
// - when the file changed on disk since the load or the last save (size or
//   modification time, CheckReloadFromURLNeeded) and is still there,
//   because the save would overwrite someone else's change.
// Any answer but Yes (No, Escape, a box that could not be shown) stops the
// save and leaves the file as it is. After a successful save the file holds
// the text: nothing was replaced any more.
#pragma once

#include "System/Types_y.h"

class TxEditor;

inline constexpr StringView ReplacedBytesQuestion =
    u"%s\r\n\r\nWhen the file was opened, %d byte sequences could not be decoded for encoding \"%s\" and were "
    u"replaced by %s, the character with Unicode code U+FFFD, or left out.\r\n"
    u"Saving writes the replacements instead of the file's original bytes, also in lines that were not "
    u"edited.\r\n\r\nDo you want to save the file anyway?";
inline constexpr StringView ChangedOnDiskQuestion =
    u"%s\r\n\r\nThe file was changed on disk after it was opened or last saved.\r\n\r\n"
    u"Do you want to overwrite it with the text of the editor?";
inline constexpr StringView ReplacedBytesNotice =
    u"%s\r\n\r\n%d byte sequences could not be decoded for encoding \"%s\" and were replaced by %s, the "
    u"character with Unicode code U+FFFD, or left out.\r\n"
    u"You can find this character by searching for \\x{FFFD}. Saving the file asks first.";

// Asks the questions above that apply to a save of Editor's document over
// its own file; true when the save may go on.
bool ConfirmSaveOverOwnFile(TxEditor& Editor);

// Shows ReplacedBytesNotice (a warning) when the last load replaced bytes;
// answers whether it did.
bool ShowReplacedBytesNotice(TxEditor& Editor);
