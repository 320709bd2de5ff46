// The import scenarios over their settings files (Tables/ImportScenarios_y).
//
// A CSV scenario element holds, in this order, "id", "name", "delimiter",
// "encoding", "first_row_contains_field_names", "row_containing_headers",
// "row_data_starts", "row_data_ends" and "template"; an Excel scenario
// "id", "name", "worksheet" and the same last five. Texts are stored with
// the settings escape; row numbers and the first-row flag as they are.
// Elements are found by local name in the namespace of the scenario
// element.
//
// Without "row_containing_headers" or "row_data_starts" the rows come from
// the first-row flag (exactly "true": headers in row 0, data from row 1;
// else no headers, data from row 0); without "row_data_ends" the data run
// to the last row. A setter whose element is missing creates it in its
// place of the order above, so older files stay usable. A getter of a
// missing text element answers "", getDelimiter of an empty text the comma.
// A row text that is no number ("---" of a scenario not yet filled) raises
// EConvertError.
#pragma once

#include <functional>

#include "Tables/ImportScenarios_y.h"
#include "XML/XMLDOM_y.h"

struct CyImportTableScenariosExtra {
  CyImportTableScenariosExtra() = delete;
  // Inserts an empty "row_data_ends" before "template" when it is missing.
  static void CreateRowDataEnds(const Ref<IXMLDOMNode>& Element);
  static Integer GetRowContainingHeaders(const Ref<IXMLDOMNode>& Element);
  static Integer GetRowDataStarts(const Ref<IXMLDOMNode>& Element);
  static Integer GetRowDataEnds(const Ref<IXMLDOMNode>& Element);
};

// The fields both kinds of scenario share, over the element.
class CyImportScenarioElement : public CyObject, public virtual IyImportTableScenario {
 public:
  String getID() override { return ReadText(u"id"); }
  String getName() override { return ReadText(u"name"); }
  void setName(StringView Name) override { WriteText(u"name", Name); }
  Int64 CompareToObject(const Ref<IyObject>& O) override;
  const Ref<IXMLDOMNode>& getXMLDOMNode() const { return _XMLDOMNode; }

 protected:
  CyImportScenarioElement(const Ref<IXMLDOMNode>& Element, const std::vector<StringView>& Order)
      : _XMLDOMNode(Element), _Order(Order) {}
  String ReadText(StringView Name);
  void WriteText(StringView Name, StringView Value);
  void WriteRow(StringView Name, Integer Row);
  Ref<IXMLDOMNode> _XMLDOMNode;
  std::vector<StringView> _Order;
};

class CyImportCSVScenario : public CyImportScenarioElement, public virtual IyImportCSVScenario {
 public:
  explicit CyImportCSVScenario(const Ref<IXMLDOMNode>& Element);
  Char getDelimiter() override;
  void setDelimiter(Char Delimiter) override { WriteText(u"delimiter", StringView(&Delimiter, 1)); }
  String getEncoding() override { return ReadText(u"encoding"); }
  void setEncoding(StringView Encoding) override { WriteText(u"encoding", Encoding); }
  Integer getRowContainingHeaders() override;
  void setRowContainingHeaders(Integer Row) override { WriteRow(u"row_containing_headers", Row); }
  Integer getRowDataStarts() override;
  void setRowDataStarts(Integer Row) override { WriteRow(u"row_data_starts", Row); }
  Integer getRowDataEnds() override;
  void setRowDataEnds(Integer Row) override { WriteRow(u"row_data_ends", Row); }
  String getTemplate() override { return ReadText(u"template"); }
  void setTemplate(StringView Template) override { WriteText(u"template", Template); }
};

class CyImportExcelScenario : public CyImportScenarioElement, public virtual IyImportExcelScenario {
 public:
  explicit CyImportExcelScenario(const Ref<IXMLDOMNode>& Element);
  Integer getRowContainingHeaders() override;
  void setRowContainingHeaders(Integer Row) override { WriteRow(u"row_containing_headers", Row); }
  Integer getRowDataStarts() override;
  void setRowDataStarts(Integer Row) override { WriteRow(u"row_data_starts", Row); }
  Integer getRowDataEnds() override;
  void setRowDataEnds(Integer Row) override { WriteRow(u"row_data_ends", Row); }
  String getTemplate() override { return ReadText(u"template"); }
  void setTemplate(StringView Template) override { WriteText(u"template", Template); }
  String getWorksheet() override { return ReadText(u"worksheet"); }
  void setWorksheet(StringView Worksheet) override { WriteText(u"worksheet", Worksheet); }
};

// A store over the root element of one scenario file.
class CyImportTableScenarios : public CyObject, public virtual IyImportTableScenarios {
 public:
  CyImportTableScenarios(const Ref<IXMLDOMNode>& Root, bool Excel) : _XMLDOMNode(Root), _Excel(Excel) {}
  Ref<IyImportTableScenario> CreateScenario() override;
  void DeleteScenario(const Ref<IyImportTableScenario>& Scenario) override;
  Integer FindScenario(const Ref<IyImportTableScenario>& Scenario) override;
  Ref<IyImportTableScenario> FindScenarioByName(StringView Name) override;
  Integer getCount() override;
  Ref<IyImportTableScenario> getImportTableScenarios(Integer Index) override;

 private:
  std::vector<Ref<IXMLDOMNode>> Elements();
  Ref<IXMLDOMNode> _XMLDOMNode;
  bool _Excel;
};

// The process-wide stores over "CSV2XMLScenarios.xml" and
// "Excel2XMLScenarios.xml", opened on first use from the settings.
Ref<IyImportTableScenarios> GetImportCSVScenarios();
Ref<IyImportTableScenarios> GetImportExcelScenarios();
// Forgets both stores, so that the next use opens the settings again.
void ReleaseImportScenarios();
