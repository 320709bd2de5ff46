// The texts and name dialogs of a document's editing and refactoring
// commands (TxFile, FileEdit_y.cpp): the reports of the two renames, the
// notes when formatting or indenting changed nothing, and the refusal of
// a name that is no XML name
// or a prefix that is no NCName.
#pragma once

#include "System/GUID_y.h"
#include "System/Types_y.h"

inline constexpr StringView NoElementsRenamedMessage = u"No elements were renamed.";
inline constexpr StringView OneElementRenamedMessage = u"One element was renamed.";
inline constexpr StringView ElementsRenamedMessage = u"%d elements were renamed.";
inline constexpr StringView PrefixNotFoundMessage = u"Prefix \"%s\" was not found.";
inline constexpr StringView PrefixRenamedMessage = u"Prefix \"%s\" was renamed to \"%s\" in %s and %s.";
inline constexpr StringView AlreadyFormattedMessage =
    u"%s\r\n\r\nThe document was already formatted, nothing was changed.";
inline constexpr StringView AlreadyIndentedMessage =
    u"%s\r\n\r\nThe document was already indented, nothing was changed.";
inline constexpr StringView InvalidElementNameMessage = u"\"%s\" is not a valid element name.";
inline constexpr StringView InvalidNamespacePrefixMessage = u"\"%s\" is not a valid namespace prefix.";

inline constexpr StringView RenameElementsCaption = u"Rename All Elements";
inline constexpr StringView RenameNamespacePrefixCaption = u"Rename Namespace Prefix";
inline constexpr StringView SurroundWithElementTagsCaption = u"Surround with Element Tags";
inline constexpr TGUID RenameElementsDialogGUID = MakeGUID("{9E289469-951F-4339-BCAC-FF0C245B67DB}");
inline constexpr TGUID RenameNamespacePrefixDialogGUID = MakeGUID("{8219F71C-7951-4227-A701-65FC944A8E06}");
inline constexpr TGUID SurroundWithElementTagsDialogGUID = MakeGUID("{E7B969CB-C2AF-4A87-AADB-1C161C04DB1B}");

// "one declaration" / "%d declarations" (also for 0), and the same for
// elements: the counts of the prefix report.
String DeclarationsCountText(Integer Count);
String ElementsCountText(Integer Count);
