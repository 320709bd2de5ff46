// The XML Schema compiler of the XML Schema converter (XMLSyntax/
// XMLSchemaModel_y), over Xerces-J in the Java host: the system's class
// TavrixSchemaModel compiles the schema from the main document's text,
// reading every other document through a fresh TavrixResolver, whose
// natives open it through the redirector on the calling thread; it answers
// the compiled model as one text of fields, which this unit reads into
// records once and serves as view objects. Raises when the Java host does
// not run.
#pragma once

#include "XMLSyntax/XMLSchemaModel_y.h"

void RegisterXercesSchemaModel();
void UnregisterXercesSchemaModel() noexcept;

// The model of a compiled-model text as the Java class writes it; nil with
// Error filled for a failure text. Raises QuillException on a text it
// cannot read (a damaged hand-over is never taken for a model).
Ref<IySchemaModel> ReadSchemaModelText(StringView Text, TySchemaModelError& Error);
// The same, keeping the text itself: the model's texts are views into it.
Ref<IySchemaModel> ReadSchemaModelText(String&& Text, TySchemaModelError& Error);
