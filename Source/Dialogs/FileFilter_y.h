// The filter strings of the program's open and save dialogs, local or on a
// server: pairs of description and pattern, every part separated by "|"
// ("XML File (*.xml)|*.xml|All Files|*.*").
//
// A file kind is an extension with its dot (".xml"), "*" (all files) or
// "{EXE}" (programs). The known kinds have their own descriptions; any
// other extension gets "<EXT> file (*.ext)|*.ext". The descriptions are
// interface texts (translated through LoadResText); the patterns are fixed.
// Each dialog asks for its filter through the method named after its use,
// so the kinds a dialog offers are chosen here alone.
#pragma once

#include <initializer_list>
#include <vector>

#include "System/Types_y.h"

struct CyFileFilter {
  // The entry of one kind: "*" the all-files pair, "{EXE}" the programs'
  // pair, a known extension (compared case-sensitively: ".XML" is not
  // ".xml") its own pair, another extension the generic pair. A kind
  // without a "." gives an empty entry.
  static String GetFilter(StringView Kind);
  // The entries of Kinds in order, joined by "|"; none gives "".
  static String GetFilters(const std::vector<String>& Kinds);
  static String GetFilters(std::initializer_list<StringView> Kinds);

  static String GetFilter_ExecutableFiles();
  static String GetFilter_Framework();
  static String GetFilter_ImportCSVChooseFileDialog();
  static String GetFilter_ImportExcelChooseFileDialog();
  static String GetFilter_LoadFromAnyPath();
  static String GetFilter_Project();
  static String GetFilter_SchemaChooserDialog(bool AllowDTD, bool AllowRelaxNCSchema);
  static String GetFilter_XMLCatalogsDialog();
  static String GetFilter_XSLTransformation_XMLFile();
  static String GetFilter_XSLTransformation_XSLTStylesheet();
};
