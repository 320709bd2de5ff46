// The program's folders, the user's folders and a few system folders, each
// as a path and most as a file URL, and the four path macros.
//
// Program folders lie beside the executable (the install is relocatable):
// the program folder is the folder of /proc/self/exe. User folders follow
// XDG in a sub-folder named after the product and its major version
// ("Tavrix 22"): "Localization", "Project", "Projects", "Settings" and
// "Templates" below $XDG_CONFIG_HOME (~/.config), "Syntax" and "Temporary"
// (with the caches below it) below $XDG_CACHE_HOME (~/.cache). A user
// folder is created, with every missing parent, mode 0700, by every call
// that names it; one that cannot be created raises a QuillException that
// names it and the reason.
//
// WithoutDelimiter false: the result ends with one "/" (added when
// missing); true: one trailing "/" is removed. Routines marked "always /"
// end with "/" whatever the caller asks. URL routines of form A ask their
// path with a delimiter, convert it and then apply the caller's rule to the
// URL; form B converts the path as it stands.
//
// There is no Windows folder on Linux, so no routine names one.
#pragma once

#include "System/Types_y.h"

String IncludePathDelimiter(StringView Path, bool WithoutDelimiter);
String IncludeURLDelimiter(StringView URL, bool WithoutDelimiter);

// Program folders.
String AppPath(bool WithoutDelimiter);
String AppURL(bool WithoutDelimiter);
String AppFrameworksPath(bool WithoutDelimiter);
String AppFrameworksURL(bool WithoutDelimiter);
String AppHelpPath();  // always /
String AppHelpURL();
String AppJavaLibrariesPath();  // always /
String AppJavaLibrariesURL();
String AppLanguagesPath(bool WithoutDelimiter);
String AppLanguagesURL(bool WithoutDelimiter);
String AppLanguagesDoNotLocalizePath(bool WithoutDelimiter);
String AppPreviewPath(bool WithoutDelimiter);
String AppPreviewURL(bool WithoutDelimiter);
String AppSettingsPath(bool WithoutDelimiter);
String AppSettingsURL(bool WithoutDelimiter);
String AppThemesPath(bool WithoutDelimiter);
String AppThemesURL(bool WithoutDelimiter);
String AppFiletypesPath();  // always /
String AppTemplatesPath(bool WithoutDelimiter);
String AppSyntaxPath();  // always /
String AppSyntaxURL();

// User folders (created on every call).
String UserPath(bool WithoutDelimiter);
String UserURL(bool WithoutDelimiter);
String UserLocalizationPath(bool WithoutDelimiter);
String UserLocalizationURL(bool WithoutDelimiter);
String UserProjectPath(bool WithoutDelimiter);
String UserProjectURL(bool WithoutDelimiter);
String UserProjectsPath(bool WithoutDelimiter);
String UserProjectsURL(bool WithoutDelimiter);
String UserSettingsPath(bool WithoutDelimiter);
String UserSettingsURL(bool WithoutDelimiter);
String UserSyntaxPath();  // always /
String UserSyntaxURL();
String UserTemplatesPath(bool WithoutDelimiter);
String UserTemporaryPath(bool WithoutDelimiter);
String UserMSXMLCachePath(bool WithoutDelimiter);
String UserMSXMLCacheURL(bool WithoutDelimiter);
String UserTrangPath(bool WithoutDelimiter);
String UserTrangURL(bool WithoutDelimiter);
String UserXMLCatalogPath(bool WithoutDelimiter);
String UserXMLCatalogURL(bool WithoutDelimiter);

// System folders. Desktop and Documents come from the user's
// user-dirs.dirs ($XDG_CONFIG_HOME/user-dirs.dirs), else ~/Desktop and ~.
String DesktopPath(bool WithoutDelimiter);
String DesktopURL(bool WithoutDelimiter);
String DocumentsPath();  // no trailing /
String DocumentsURL();
// Where a print to a PDF file goes: beside the document (DocumentPath, a
// local file's path; empty for an untitled or remote one) when its folder
// may be written, else in DocumentsPath(); named DocumentName followed by
// ".pdf", with "/" and control characters made "_" and " (2)", " (3)", …
// before ".pdf" when a file of that name is there already (none is
// replaced).
String PrintToFilePath(StringView DocumentPath, StringView DocumentName);
String SSHPath();  // ~/.ssh/ ($HOME, else the password database); empty without a home
String SSHURL();
String TempPath(bool WithoutDelimiter);  // $TMPDIR, else /tmp
String TempURL(bool WithoutDelimiter);

// The macros "$(App.Path.Home)", "$(App.URL.Home)", "$(User.Path.Home)" and
// "$(User.URL.Home)" and the folders they stand for (without delimiter),
// replaced in that order, everywhere, without regard to case.
String ExpandMacros(StringView Text);
String CollapseMacros(StringView Text);
