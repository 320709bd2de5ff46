// Import scenarios: the named reading settings and template of a table
// conversion, kept in the project's settings files "CSV2XMLScenarios.xml"
// and "Excel2XMLScenarios.xml".
//
// A scenario object is a view over its element in the settings document:
// getters read the element and setters write it at once; a store hands out
// a new object on every access, so scenarios are compared by identifier.
#pragma once

#include <optional>

#include "System/Object_y.h"

struct IyImportTableScenario : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{1F3B5D7A-9C1E-4A3B-8D5F-7A9C1E3B5D80}");
  virtual String getID() = 0;
  virtual String getName() = 0;
  virtual void setName(StringView Name) = 0;
};
Y_REGISTER_INTERFACE(IyImportTableScenario);

// Row numbers count from 0; -1 is no header row, or data to the last row.
struct IyImportCSVScenario : virtual IyImportTableScenario {
  static constexpr TGUID IID = MakeGUID("{3B5D7F9A-1C3E-4B5D-9F7A-9C1E3B5D7F91}");
  virtual Char getDelimiter() = 0;
  virtual void setDelimiter(Char Delimiter) = 0;
  virtual String getEncoding() = 0;
  virtual void setEncoding(StringView Encoding) = 0;
  virtual Integer getRowContainingHeaders() = 0;
  virtual void setRowContainingHeaders(Integer Row) = 0;
  virtual Integer getRowDataStarts() = 0;
  virtual void setRowDataStarts(Integer Row) = 0;
  virtual Integer getRowDataEnds() = 0;
  virtual void setRowDataEnds(Integer Row) = 0;
  virtual String getTemplate() = 0;
  virtual void setTemplate(StringView Template) = 0;
};
Y_REGISTER_INTERFACE(IyImportCSVScenario);

struct IyImportExcelScenario : virtual IyImportTableScenario {
  static constexpr TGUID IID = MakeGUID("{5D7F9B1C-3E5A-4D7F-A1C3-B5D7F9A1C3E2}");
  virtual Integer getRowContainingHeaders() = 0;
  virtual void setRowContainingHeaders(Integer Row) = 0;
  virtual Integer getRowDataStarts() = 0;
  virtual void setRowDataStarts(Integer Row) = 0;
  virtual Integer getRowDataEnds() = 0;
  virtual void setRowDataEnds(Integer Row) = 0;
  virtual String getTemplate() = 0;
  virtual void setTemplate(StringView Template) = 0;
  virtual String getWorksheet() = 0;
  virtual void setWorksheet(StringView Worksheet) = 0;
};
Y_REGISTER_INTERFACE(IyImportExcelScenario);

struct IyImportTableScenarios : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{7F9B1D3E-5A7C-4F9B-B3D5-D7F9B1C3E5A4}");
  // Appends a scenario with a new identifier and placeholder values.
  virtual Ref<IyImportTableScenario> CreateScenario() = 0;
  virtual void DeleteScenario(const Ref<IyImportTableScenario>& Scenario) = 0;
  // The index of the scenario with exactly that identifier; raises
  // CyShouldNeverHappenException when none has it.
  virtual Integer FindScenario(const Ref<IyImportTableScenario>& Scenario) = 0;
  // The first scenario of exactly that name, or nil.
  virtual Ref<IyImportTableScenario> FindScenarioByName(StringView Name) = 0;
  virtual Integer getCount() = 0;
  virtual Ref<IyImportTableScenario> getImportTableScenarios(Integer Index) = 0;
};
Y_REGISTER_INTERFACE(IyImportTableScenarios);

// The in-memory key of a scenario.
class CyImportTableScenario : public CyObject, public virtual IyImportTableScenario {
 public:
  CyImportTableScenario(StringView ID, StringView Name) : _ID(ID), _Name(Name) {}
  String getID() override { return _ID; }
  String getName() override { return _Name; }
  void setName(StringView Name) override { _Name = String(Name); }
  // By identifier, ignoring case, against any scenario.
  Int64 CompareToObject(const Ref<IyObject>& O) override;

 private:
  String _ID;
  String _Name;
};

// The identifier order of every scenario class: ID against O's identifier,
// ignoring case; nothing when O is no scenario (the classes then order by
// identity).
std::optional<Int64> CompareScenarioIDs(const String& ID, const Ref<IyObject>& O);
