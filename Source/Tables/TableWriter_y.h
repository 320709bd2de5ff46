// The template writer of the table import and the default template.
//
// A template is text with CR LF line ends. Lines that begin with "//" are
// comments and go. "{repeat}" and "{endrepeat}" cut the rest into sections
// that alternate between static text and text written once per data row
// (only the count of markers matters; an odd count writes the whole
// template once, markers included). "{script}" ... "{endscript}" blocks run
// as JavaScript (Tables/JavaScript_y) and are replaced by what they
// produce. Then the variables are replaced, ignoring case, in this order:
// for N from the column count down to 1 "$header_N_unescaped" and
// "$header_N"; in a repeated section, for N down to 1 "$column_N_unescaped"
// and "$column_N", then "$(index)" and "$index" (the row's number from 1).
// Each replacement works on the result of the ones before, so a value that
// contains a variable name replaced later is replaced in turn. Escaped
// forms are the texts escaped for an XML attribute value.
//
// The expansion of a section without a script block is prepared once per
// write: its header variables are replaced once, and its rows are written
// from the prepared pieces whenever that gives the same text as the
// replacements one after the other (no value holds a "$" and no variable
// could grow into another one); otherwise the row is replaced step by step.
// A script host is made for each piece of text that holds a complete
// script block, so script globals never pass from one row to the next.
#pragma once

#include "Collections/Fast/FastAssoc_y.h"
#include "Collections/Fast/FastList_y.h"
#include "System/StreamInterfaces_y.h"
#include "Tables/TableModel_y.h"

struct IyTableWriter : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{7B2E4D6F-1A3C-4E5B-9D8F-0C2A4B6D8E1F}");
  // Writes the expansion with Write only (no line breaks of its own).
  virtual void WriteToTextOutputStream(const Ref<IyTextOutputStream>& TextOutputStream) = 0;
  // The expansion in XML, replacing its content.
  virtual void WriteToXML(String& XML) = 0;
  // Expression with every complete script block replaced by its text.
  virtual String EvalJavaScript(StringView Expression, const Ref<IyFastStringAssoc>& Variables) = 0;
  // The template less its comment lines, cut into sections (static ones at
  // even positions); false when the markers do not pair up.
  virtual bool SplitTemplate(Ref<IyFastStringList>& Parts) = 0;
  virtual Integer getActualRowCount() = 0;
  virtual String getHeaders(Integer Column) = 0;
  virtual String getHeadersXMLValueEscaped(Integer Column) = 0;
  virtual Integer getRowContainingHeaders() = 0;
  // Negative: no header row. Beyond the table: kept, with the fallback
  // headers "header_1", "header_2", ...
  virtual void setRowContainingHeaders(Integer RowContainingHeaders) = 0;
  virtual Integer getRowCount() = 0;
  virtual Integer getRowDataStarts() = 0;
  // Clamped to 0 .. the table's row count.
  virtual void setRowDataStarts(Integer RowDataStarts) = 0;
  virtual Integer getRowDataEnds() = 0;
  // Clamped to -1 (the last row) .. the table's row count.
  virtual void setRowDataEnds(Integer RowDataEnds) = 0;
  virtual String getTemplate() = 0;
  virtual void setTemplate(StringView Template) = 0;
  virtual Integer getMaxRowCount() = 0;
  // -1: no limit; any other value limits the data rows (negative: none).
  virtual void setMaxRowCount(Integer MaxRowCount) = 0;
};
Y_REGISTER_INTERFACE(IyTableWriter);

class CyTableWriter : public CyObject, public virtual IyTableWriter {
 public:
  explicit CyTableWriter(const Ref<IyTable>& Table);
  void WriteToTextOutputStream(const Ref<IyTextOutputStream>& TextOutputStream) override;
  void WriteToXML(String& XML) override;
  String EvalJavaScript(StringView Expression, const Ref<IyFastStringAssoc>& Variables) override;
  bool SplitTemplate(Ref<IyFastStringList>& Parts) override;
  Integer getActualRowCount() override;
  String getHeaders(Integer Column) override;
  String getHeadersXMLValueEscaped(Integer Column) override;
  Integer getRowContainingHeaders() override { return _RowContainingHeaders; }
  void setRowContainingHeaders(Integer RowContainingHeaders) override;
  Integer getRowCount() override { return _Table->getRowCount(); }
  Integer getRowDataStarts() override { return _RowDataStarts; }
  void setRowDataStarts(Integer RowDataStarts) override;
  Integer getRowDataEnds() override { return _RowDataEnds; }
  void setRowDataEnds(Integer RowDataEnds) override;
  String getTemplate() override { return _Template; }
  void setTemplate(StringView Template) override { _Template = String(Template); }
  Integer getMaxRowCount() override { return _MaxRowCount; }
  void setMaxRowCount(Integer MaxRowCount) override { _MaxRowCount = MaxRowCount; }

  // The template less its comment lines, each line followed by CR LF.
  String WorkingText() const;

 private:
  struct TySection;
  void ExpandStatic(const String& Text, const Ref<IyTextOutputStream>& Out);
  void ExpandRepeated(const String& Text, const Ref<IyTextOutputStream>& Out);
  String SubstituteHeaders(String Text);
  Ref<IyFastStringAssoc> HeaderVariables();
  void AddRowVariables(const Ref<IyFastStringAssoc>& Variables, const Ref<IyTableRow>& Row, Integer Index);

  Ref<IyTable> _Table;
  Integer _MaxRowCount = -1;
  Integer _RowContainingHeaders = -1;
  Ref<IyTableRow> _RowContainingHeadersRow;
  Integer _RowDataStarts = 0;
  Integer _RowDataEnds = -1;
  String _Template;
};

struct CyTableTemplateCreator {
  // The starting template for the table's columns: the XML declaration, five
  // comment lines, and a root with one "item" element per data row whose
  // attributes and children are named after the headers.
  static String CreateTableTemplate(const Ref<IyTable>& Table);
};
