// The processor managers: for each kind of processing the fixed list of
// interchangeable processors that run here, in the order the options
// dialogs show them, and the opening of one by its name (exact,
// case-sensitive; the name with version never matches). Each manager makes
// its own processors once and hands out the same instances; a kind that
// stands in two managers is two instances.
//
// The lists are those of the engines built here: the XML engine ("MSXML")
// and the Java processors of Debian's jars (Xerces, Jing, Saxon-HE). The
// Saxon-PE and -EE editions are not available. The Schematron manager lists
// "ISO Schematron" and "SchXSLT", both over Saxon-HE.
//
// Getters make their manager once (thread-safe, each manager under its own
// lock, so making one never waits for the making of another) on first use; the Java
// processors are listed only when the Java host runs at that moment, so a
// program without it still has the XML engine's processors.
// ReleaseProcessorManagers (shut-down) drops them all.
#pragma once

#include <vector>

#include "XMLProcessor/JSONProcessor_y.h"
#include "XMLProcessor/SchematronProcessor_y.h"
#include "XMLProcessor/XMLProcessorBases_y.h"
#include "XMLProcessor/XProcProcessor_y.h"

// One interface per processor kind: open by name (nil when no processor
// bears it), count, processor at an index (0 .. getCount - 1, else
// EAssertionFailed).
template <typename T, const TGUID& G>
struct IyProcessorManagerOf : virtual IyObject {
  static constexpr TGUID IID = G;
  virtual Ref<T> OpenProcessor(StringView Name) = 0;
  virtual Integer getCount() = 0;
  virtual Ref<T> getProcessors(Integer Index) = 0;
};

inline constexpr TGUID IID_IyXMLProcessorManager = MakeGUID("{5C0E9B27-41D8-4A63-8F15-D2A7C93B60E1}");
inline constexpr TGUID IID_IySchematronProcessorManager = MakeGUID("{6D1FAC38-52E9-4B74-9026-E3B8DA4C71F2}");
inline constexpr TGUID IID_IyJSONProcessorManager = MakeGUID("{7E20BD49-63FA-4C85-A137-F4C9EB5D8203}");
inline constexpr TGUID IID_IyXPathProcessorManager = MakeGUID("{8F31CE5A-740B-4D96-B248-05DAFC6E9314}");
inline constexpr TGUID IID_IyXProcProcessorManager = MakeGUID("{9042DF6B-851C-4EA7-C359-16EB0D7FA425}");
inline constexpr TGUID IID_IyXSLTProcessorManager = MakeGUID("{A153E07C-962D-4FB8-D46A-27FC1E80B536}");

using IyXMLProcessorManager = IyProcessorManagerOf<IyXMLProcessor, IID_IyXMLProcessorManager>;
using IySchematronProcessorManager = IyProcessorManagerOf<IySchematronProcessor, IID_IySchematronProcessorManager>;
using IyJSONProcessorManager = IyProcessorManagerOf<IyJSONProcessor, IID_IyJSONProcessorManager>;
using IyXPathProcessorManager = IyProcessorManagerOf<IyXPathProcessor, IID_IyXPathProcessorManager>;
using IyXProcProcessorManager = IyProcessorManagerOf<IyXProcProcessor, IID_IyXProcProcessorManager>;
using IyXSLTProcessorManager = IyProcessorManagerOf<IyXSLTProcessor, IID_IyXSLTProcessorManager>;

template <typename T, const TGUID& G>
class CyProcessorManagerOf final : public CyObject, public virtual IyProcessorManagerOf<T, G> {
 public:
  explicit CyProcessorManagerOf(std::vector<Ref<T>> Processors) : _Processors(std::move(Processors)) {}
  Ref<T> OpenProcessor(StringView Name) override {
    for (const Ref<T>& P : _Processors)
      if (P->getProcessorInfo()->getName() == Name) return P;
    return nullptr;
  }
  Integer getCount() override { return static_cast<Integer>(_Processors.size()); }
  Ref<T> getProcessors(Integer Index) override {
    constexpr Integer AssertLineIndex = 1;
    yAssert(Index >= 0 && Index < getCount(), u"ProcessorManagers_y", AssertLineIndex);
    return _Processors[static_cast<size_t>(Index)];
  }

 private:
  std::vector<Ref<T>> _Processors;
};

Ref<IyXMLProcessorManager> XMLProcessorManagerInstance();
Ref<IyXMLProcessorManager> XMLSchemaProcessorManagerInstance();
Ref<IyXMLProcessorManager> JingRelaxNGProcessorManagerInstance();
Ref<IyXMLProcessorManager> JingRelaxNCProcessorManagerInstance();
Ref<IySchematronProcessorManager> SchematronProcessorManagerInstance();
Ref<IyJSONProcessorManager> JSONProcessorManagerInstance();
Ref<IyXPathProcessorManager> XPath10ProcessorManagerInstance();
Ref<IyXPathProcessorManager> XPath20ProcessorManagerInstance();
Ref<IyXPathProcessorManager> XPath31ProcessorManagerInstance();
Ref<IyXProcProcessorManager> XProcProcessorManagerInstance();
Ref<IyXSLTProcessorManager> XSLT10ProcessorManagerInstance();
Ref<IyXSLTProcessorManager> XSLT20ProcessorManagerInstance();
Ref<IyXSLTProcessorManager> XSLT30ProcessorManagerInstance();
void ReleaseProcessorManagers();

// The caption the user sees for a processor name and back: the XML
// engine's processors keep the name "MSXML" in stored settings and in the
// managers, but what runs them is libxml2, so lists and buttons show that;
// every other name is its own caption.
String ProcessorCaption(StringView Name);
String ProcessorNameOfCaption(StringView Caption);
