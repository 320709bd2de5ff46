// The colouring layer's start-up step: the colouring manager activates the
// scheme named in the preferences (after the settings service, before the
// command line is read).
#include "Coloring/ColorCategories_y.h"
#include "Coloring/ColoringInvalidator_y.h"
#include "Coloring/ColoringManager_y.h"
#include "Coloring/RUNO_y.h"
#include "Coloring/XMLParserParallel_y.h"
#include "Controls/Menus/ImageListManager_y.h"
#include "Controls/ThemeRenderer_y.h"
#include "Drawing/EditorColoring_y.h"
#include "Drawing/ThemePalette_y.h"
#include "Grammars/XMLSyntaxManager_y.h"
#include "IO/Folders_y.h"
#include "System/Startup_y.h"
#include "TextBuffer/TextListPreload_y.h"

void StartupColoring() {
  // The colouring manager and the active scheme; shut-down drops the
  // manager, the cached colour sets and the invalidator before the settings
  // service lets go of the scheme documents.
  StartColoringManager();
  OnShutdown([] {
    SetColoringManager(nullptr);
    SetColoringInvalidator(nullptr);
    ReleaseColorCategories();
    ResetEditorColoring();
    ReleaseThemeRenderer();
    SetThemeDarkMode(false);
  });
  // The table of XPath-bearing attributes, which the XML line colouring and
  // the XPath experts ask; it reads the vocabularies' schemas on its first
  // query, through the syntax manager.
  SetXPathAttributeSchemaSource(New<CyXPathAttributeSchemaSource>([](StringView XMLSchemaURL) {
    return GetXMLSyntaxManager()->OpenXMLSchema(XMLSchemaURL, smBuildIfNeeded, false);
  }));
  const String Frameworks = AppFrameworksURL(false);
  SetRUNO(New<CyRUNO>(Frameworks + u"Schematron/schematron2025.xsd", Frameworks + u"XProc/xproc30.xsd",
                      Frameworks + u"XSLT/xslt30.xsd"));
  OnShutdown([] {
    SetRUNO(nullptr);
    SetXPathAttributeSchemaSource(nullptr);
  });
  // A colour scheme switched: the forms' image lists take the new icon
  // colours.
  SetImageListColorsUpdater([] { ImageListManager()->AdjustImageListsOfForms(); });
  OnShutdown([] { SetImageListColorsUpdater(nullptr); });
  // The XML scanner's state fill of the documents' loads: a loaded text
  // that begins with a tag gets its line states while the load fills its
  // records, so that no key waits for a scan of the whole text.
  SetMarkupLoadStateFill(CyXMLParserParallel::StateFill(), CyXMLParserParallel::LoadScan());
  OnShutdown([] { SetMarkupLoadStateFill(nullptr); });
}
