// Transformation scenarios: how a user wants to transform. The project's
// "Scenarios.xml" holds two lists of eight-column rows (stylesheet URL, XML
// URL, parameter text, save output, output URL, open in browser, open in
// editor, show in output view): the XSLT scenarios keyed by the stylesheet
// URL and the XML scenarios keyed by the XML URL, each sorted by its key
// with one row per key.
//
// Threads: the settings document belongs to the main thread. The lists are
// read from it on the main thread (on first use, a worker asking first
// waiting for it; after every Add; and by LoadTransformationScenarios,
// which the workbench calls when the project changes) into an immutable
// snapshot that any thread reads, so the background runner never sees a
// half-written list.
//
// FindXSLTScenario answers the scenario whose stylesheet's module tree
// holds the asked URL at the greatest depth (the first in table order among
// equal depths); the answer, also an empty one, is cached per URL under one
// lock held for the whole search, until ClearXSLTScenarioCache.
//
// The preparations give what a transformation or a stylesheet validation
// needs: the main stylesheet (the scenario's, else the asked one), opened
// through the redirector; the parameter set reduced to the scenario's
// values that the stylesheet declares, not static and not equal to the
// declared default; and the scenario's XML document (opened, or only
// whether there is one). Errors of opening reach the caller.
#pragma once

#include <array>

#include "XMLProcessor/XMLProcessorBases_y.h"

struct IyTransformationScenario : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{48A358D7-DD82-43D7-A0DD-B123E5CA4888}");
  virtual String getXSLTURL() = 0;
  virtual String getXMLURL() = 0;
  virtual String getParameters() = 0;
  virtual String getSaveOutput() = 0;
  virtual String getSaveOutputURL() = 0;
  virtual String getOpenOutputInBrowser() = 0;
  virtual String getOpenOutputInEditor() = 0;
  virtual String getOpenOutputInOutputView() = 0;
};
Y_REGISTER_INTERFACE(IyTransformationScenario);

// The two kinds of scenarios share one shape.
using IyXSLTScenario = IyTransformationScenario;
using IyXMLScenario = IyTransformationScenario;

using TyScenarioRow = std::array<String, 8>;

// A copy of one row: it does not follow later changes of the list.
class CyTransformationScenario final : public CyObject, public virtual IyTransformationScenario {
 public:
  explicit CyTransformationScenario(TyScenarioRow Row) : _Row(std::move(Row)) {}
  String getXSLTURL() override { return _Row[0]; }
  String getXMLURL() override { return _Row[1]; }
  String getParameters() override { return _Row[2]; }
  String getSaveOutput() override { return _Row[3]; }
  String getSaveOutputURL() override { return _Row[4]; }
  String getOpenOutputInBrowser() override { return _Row[5]; }
  String getOpenOutputInEditor() override { return _Row[6]; }
  String getOpenOutputInOutputView() override { return _Row[7]; }

 private:
  TyScenarioRow _Row;
};

// Main thread: (re)reads both lists from the current project's settings.
void LoadTransformationScenarios();
// Main thread: a row into the XSLT list (keyed by the stylesheet URL) or
// the XML list (keyed by the XML URL), replacing the row of the same key.
void AddXSLTScenario(StringView XSLTURL, StringView XMLURL, StringView Parameters, StringView SaveOutput,
                     StringView SaveOutputURL, StringView OpenOutputInBrowser, StringView OpenOutputInEditor,
                     StringView OpenOutputInOutputView);
void AddXMLScenario(StringView XSLTURL, StringView XMLURL, StringView Parameters, StringView SaveOutput,
                    StringView SaveOutputURL, StringView OpenOutputInBrowser, StringView OpenOutputInEditor,
                    StringView OpenOutputInOutputView);
// The rows of each list as the snapshot holds them, in table order.
std::vector<TyScenarioRow> XSLTScenarioRows();
std::vector<TyScenarioRow> XMLScenarioRows();

Ref<IyXSLTScenario> FindXSLTScenario(const Ref<IyURL>& URL);
Ref<IyXSLTScenario> GetXSLTScenario(const Ref<IyURL>& URL);
// The XML scenario whose key is the URL's text; no cache.
Ref<IyXMLScenario> GetXMLScenario(const Ref<IyURL>& URL);
void ClearXSLTScenarioCache();

void PrepareXSLTTransformationByXSLT(const Ref<IyURL>& URL, Ref<IyXMLInputData>& XSLTInputData,
                                     Ref<IyXSLTParameters>& XSLTParameters, Ref<IyXMLInputData>& XMLInputData);
void PrepareXSLTValidationByXSLT(const Ref<IyURL>& URL, Ref<IyXMLInputData>& XSLTInputData,
                                 Ref<IyXSLTParameters>& XSLTParameters, bool& HasXMLURL);
// As PrepareXSLTValidationByXSLT for the input's URL, except that when the
// input is itself the main stylesheet it is validated as given, not opened
// again through the redirector: the input is the snapshot the caller took
// (the editor's text while the user types), and a second open could read a
// later text, so that errors would point into another text than the one
// checked, or, on a worker while the editor is busy, fail with
// CyEditorBusyException. Another main stylesheet is opened through the
// redirector.
void PrepareXSLTValidationByXSLTInputData(const Ref<IyXMLInputData>& InputData, Ref<IyXMLInputData>& XSLTInputData,
                                          Ref<IyXSLTParameters>& XSLTParameters, bool& HasXMLURL);

// Shut-down: drops the snapshot and the cache.
void ReleaseTransformationScenarios();
