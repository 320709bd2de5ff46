// The texts of the document commands (TxFile), the two name rules they
// follow and the print routine with its dialog.
#pragma once

#include "Dialogs/WebBrowsers_y.h"  // DefaultBrowserNotSupportedMessage
#include "System/ResourceStrings_y.h"
#include "System/Types_y.h"

inline constexpr StringView ReloadModifiedOutsideQuestion =
    u"%s\r\n\r\nThe file has been modified outside of %s.\r\n\r\nDo you want to reload it?\r\nAll your unsaved "
    u"changes to this file will be lost!\r\n\r\nDo you want to reload it anyway?";
inline constexpr StringView ReloadQuestion =
    u"%s\r\n\r\nDo you want to reload the saved file?\r\nAll your unsaved changes to this file will be "
    u"lost!\r\n\r\nDo you want to reload it anyway?";
inline constexpr StringView SaveChangesOnCloseQuestion = u"%s\r\n\r\nDo you want to save changes?";
inline constexpr StringView NoDefaultPrinterMessage = u"There is no default printer currently selected.";
inline constexpr StringView PreviewSaveQuestion =
    u"%s\r\n\r\nTo view the file in a browser, the file must first be saved.\r\nDo you want to save the file?";
inline constexpr StringView SaveFileAsCaption = u"Save File As";
inline constexpr StringView FileOpenElsewhereMessage =
    u"%s\r\n\r\nThe file is already open.\r\nTry again with a different file name.";
inline constexpr StringView ReplaceExistingQuestion =
    u"%s\r\n\r\nThe file already exists.\r\nDo you want to replace it?";

// The file Save As writes for the name chosen in its dialog: a name without
// an extension gets the pattern of the chosen filter entry (FilterIndex
// counts from 1 over "name|pattern|…") without its "*", unless that pattern
// is "*.*".
String SaveAsFileName(StringView ChosenName, StringView Filter, Integer FilterIndex);
// The status bar's words, resource strings (translated): the start-up
// registers FileStatusResourceStrings.
inline constexpr TyResourceString rsStatusModified{64800, u"Modified"};
inline constexpr TyResourceString rsStatusInsert{64801, u"Insert"};
inline constexpr TyResourceString rsStatusOverwrite{64802, u"Overwrite"};
inline constexpr TyResourceString rsStatusBinary{64803, u"Binary"};
inline constexpr TyResourceString rsStatusNoSpaces{64804, u"0 Spaces"};
inline constexpr TyResourceString rsStatusOneSpace{64805, u"1 Space"};
inline constexpr TyResourceString rsStatusSpaces{64806, u"%d Spaces"};
inline constexpr TyResourceString rsStatusOneTab{64807, u"1 Tab"};
inline constexpr TyResourceString FileStatusResourceStrings[] = {rsStatusModified, rsStatusInsert,   rsStatusOverwrite,
                                                                 rsStatusBinary,   rsStatusNoSpaces, rsStatusOneSpace,
                                                                 rsStatusSpaces,   rsStatusOneTab};
// The status bar's indentation text of an editor's indentation: "1 Tab",
// "1 Space", "<n> Spaces" ("0 Spaces" for none).
String IndentationStatusText(StringView Indentation);

// Prints the editor's document after the print dialog: all pages or the
// range chosen there. A cancelled dialog or no printer (said in a box) is
// true; a failed print shows its message and is false.
class TxEditor;
bool PrintWithDialog(TxEditor& Editor);

// The workspace element of the last active document ("Workspace.xml"),
// with the children `path` and `url`.
inline constexpr StringView LastActiveFileXPath = u"VX:workspace/VX:file_last_active";
