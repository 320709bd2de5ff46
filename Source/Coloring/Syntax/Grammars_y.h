// The six grammars built into the system for the colouring of non-XML
// sources, each process-wide, built on its first call and kept until the
// process ends. The PHP and Pascal grammars are named "Java" and so take
// the Java colours.
#pragma once

#include "Coloring/Syntax/Syntax_y.h"

Ref<IySyntax> CSSSyntax();         // "CSS"; keywords case-insensitive
Ref<IySyntax> HTMLSyntax();        // "HTML"; keywords case-insensitive
Ref<IySyntax> JavaSyntax();        // "Java"; keywords case-sensitive
Ref<IySyntax> JavaScriptSyntax();  // "JavaScript"; keywords case-sensitive
Ref<IySyntax> PHPSyntax();         // "Java"; keywords case-insensitive
Ref<IySyntax> PascalSyntax();      // "Java"; no keywords

// The grammar a file kind names ("HTML", "CSS", "Java", "JavaScript",
// "Pascal", "PHP"); nil for any other name.
Ref<IySyntax> BuiltInSyntax(StringView KindName);
