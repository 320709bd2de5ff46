/*
 * Makes the processor managers on demand and keeps them for the whole process, one slot for each
 * getter. A getter hands its slot and a making function to Get, which calls the function under the
 * slot's lock when the slot is empty and otherwise returns the manager already there. The making
 * functions put native processors first and, through With or a direct test, add Java ones if the
 * Java host runs at that moment. That answer stays in the list until ReleaseProcessorManagers
 * empties the slots; a getter called later builds a new manager with new processors.
 */
#include "XMLProcessor/ProcessorManagers_y.h"

#include <mutex>

#include "Platform/Jvm/JavaVM_y.h"
#include "XMLProcessor/JavaProcessors_y.h"
#include "XMLProcessor/MS6Processors_y.h"

namespace {

// One lock per manager slot: a manager is made once, and a second thread
// asking for it meanwhile waits for it rather than making another. A thread
// asking for another manager does not wait: the XPath processors warming on
// their thread (their Java classes load for a long while) must not hold up
// the main thread's first look at the validation or transformation
// processors. No manager's making asks for another manager.
template <typename M>
struct TySlot {
  // Recursive, so a thread that enters Get again for the slot it is filling does not block on
  // itself.
  std::recursive_mutex Lock;
  Ref<M> Manager;
};

template <typename M, typename F>
Ref<M> Get(TySlot<M>& Slot, F Make) {
  // The lock is held while Make runs, which is what makes a second caller wait for the same
  // manager. If Make throws, Manager stays nil and the next call tries again. The returned
  // reference is copied before the lock is let go, so Release cannot empty the slot in between.
  std::lock_guard Guard(Slot.Lock);
  if (!Slot.Manager) Slot.Manager = Make();
  return Slot.Manager;
}

// Empties the slots from left to right through a fold over the comma operator, holding one lock at
// a time. A slot whose manager is just being made is waited for.
template <typename... M>
void Release(TySlot<M>&... Slots) {
  (
      [](auto& Slot) {
        std::lock_guard Guard(Slot.Lock);
        Slot.Manager = nullptr;
      }(Slots),
      ...);
}

// ReleaseProcessorManagers lists these slots by name, so a slot added here must be added there
// too, or its manager outlives the shut-down.
TySlot<IyXMLProcessorManager> XMLSlot, XMLSchemaSlot, JingRelaxNGSlot, JingRelaxNCSlot;
TySlot<IySchematronProcessorManager> SchematronSlot;
TySlot<IyJSONProcessorManager> JSONSlot;
TySlot<IyXPathProcessorManager> XPath10Slot, XPath20Slot, XPath31Slot;
TySlot<IyXProcProcessorManager> XProcSlot;
TySlot<IyXSLTProcessorManager> XSLT10Slot, XSLT20Slot, XSLT30Slot;

// The Java processors are listed only while the Java host runs (or starts:
// listing them never waits for it): a program started without it still
// validates, evaluates and transforms with the XML engine.
bool JavaRuns() { return JavaHostRunsOrStarts(); }

// MakeJava is called only when the Java processor will be listed, so without the host the object
// is not even constructed. It goes to the end: a list of one native processor becomes two with the
// native one still at index 0, the index OpenProcessorOrDefault falls back to. An empty list
// becomes one entry, or stays empty.
template <typename T>
std::vector<Ref<T>> With(std::vector<Ref<T>> Native, Ref<T> (*MakeJava)()) {
  if (JavaRuns()) Native.push_back(MakeJava());
  return Native;
}

using CyXMLProcessorManager = CyProcessorManagerOf<IyXMLProcessor, IID_IyXMLProcessorManager>;
using CyXPathProcessorManager = CyProcessorManagerOf<IyXPathProcessor, IID_IyXPathProcessorManager>;
using CyXSLTProcessorManager = CyProcessorManagerOf<IyXSLTProcessor, IID_IyXSLTProcessorManager>;

Ref<IyXMLProcessorManager> XMLManager(std::vector<Ref<IyXMLProcessor>> List) {
  return New<CyXMLProcessorManager>(std::move(List));
}
Ref<IyXPathProcessorManager> XPathManager(std::vector<Ref<IyXPathProcessor>> List) {
  return New<CyXPathProcessorManager>(std::move(List));
}
Ref<IyXSLTProcessorManager> XSLTManager(std::vector<Ref<IyXSLTProcessor>> List) {
  return New<CyXSLTProcessorManager>(std::move(List));
}

}  // namespace

Ref<IyXMLProcessorManager> XMLProcessorManagerInstance() {
  return Get(XMLSlot, [] {
    // The lambda wraps its result in Ref<IyXMLProcessor> because it converts to With's function
    // pointer only if the return types match exactly.
    return XMLManager(With<IyXMLProcessor>({New<CyMS6XMLProcessor>()},
                                           [] { return Ref<IyXMLProcessor>(New<CyXerces2XMLProcessor>()); }));
  });
}

Ref<IyXMLProcessorManager> XMLSchemaProcessorManagerInstance() {
  // Lists the same classes as the manager above, but in a slot of its own, so the schema processor
  // is looked up apart from the XML processor.
  return Get(XMLSchemaSlot, [] {
    return XMLManager(With<IyXMLProcessor>({New<CyMS6XMLProcessor>()},
                                           [] { return Ref<IyXMLProcessor>(New<CyXerces2XMLProcessor>()); }));
  });
}

Ref<IyXMLProcessorManager> JingRelaxNGProcessorManagerInstance() {
  // With no native processor to start from, this manager is empty when made without the Java host:
  // getCount is 0 and OpenProcessor returns nil for any name.
  return Get(JingRelaxNGSlot, [] {
    return XMLManager(
        With<IyXMLProcessor>({}, [] { return Ref<IyXMLProcessor>(New<CyJingRelaxNG2018XMLProcessor>()); }));
  });
}

Ref<IyXMLProcessorManager> JingRelaxNCProcessorManagerInstance() {
  return Get(JingRelaxNCSlot, [] {
    return XMLManager(
        With<IyXMLProcessor>({}, [] { return Ref<IyXMLProcessor>(New<CyJingRelaxNC2018XMLProcessor>()); }));
  });
}

Ref<IySchematronProcessorManager> SchematronProcessorManagerInstance() {
  return Get(SchematronSlot, [] {
    // Both run on Saxon-HE: listed only while the Java host runs.
    std::vector<Ref<IySchematronProcessor>> List;
    // With appends a single processor; here two depend on the same test, so it is made once for
    // both.
    if (JavaRuns()) List = {New<CyISOSchematronProcessor>(), New<CySchXSLT2SchematronProcessor>()};
    return Ref<IySchematronProcessorManager>(
        New<CyProcessorManagerOf<IySchematronProcessor, IID_IySchematronProcessorManager>>(std::move(List)));
  });
}

Ref<IyJSONProcessorManager> JSONProcessorManagerInstance() {
  return Get(JSONSlot, [] {
    return Ref<IyJSONProcessorManager>(New<CyProcessorManagerOf<IyJSONProcessor, IID_IyJSONProcessorManager>>(
        std::vector<Ref<IyJSONProcessor>>{New<CyJSONProcessor>()}));
  });
}

Ref<IyXPathProcessorManager> XPath10ProcessorManagerInstance() {
  return Get(XPath10Slot, [] {
    // One Saxon class serves the three XPath managers, told apart by the version string given to
    // its constructor.
    return XPathManager(With<IyXPathProcessor>(
        {New<CyMS6XPathProcessor>()}, [] { return Ref<IyXPathProcessor>(New<CySaxonHE12XPathProcessor>(u"1.0")); }));
  });
}

Ref<IyXPathProcessorManager> XPath20ProcessorManagerInstance() {
  return Get(XPath20Slot, [] {
    return XPathManager(
        With<IyXPathProcessor>({}, [] { return Ref<IyXPathProcessor>(New<CySaxonHE12XPathProcessor>(u"2.0")); }));
  });
}

Ref<IyXPathProcessorManager> XPath31ProcessorManagerInstance() {
  return Get(XPath31Slot, [] {
    return XPathManager(
        With<IyXPathProcessor>({}, [] { return Ref<IyXPathProcessor>(New<CySaxonHE12XPathProcessor>(u"3.1")); }));
  });
}

Ref<IyXProcProcessorManager> XProcProcessorManagerInstance() {
  return Get(XProcSlot, [] {
    // Listed without asking for the Java host, so this manager has one processor in either case.
    return Ref<IyXProcProcessorManager>(New<CyProcessorManagerOf<IyXProcProcessor, IID_IyXProcProcessorManager>>(
        std::vector<Ref<IyXProcProcessor>>{New<CyXProcProcessor>()}));
  });
}

Ref<IyXSLTProcessorManager> XSLT10ProcessorManagerInstance() {
  return Get(XSLT10Slot, [] {
    // Unlike the XPath class, the Saxon XSLT class is given no version: the three XSLT managers
    // hold separate instances made in the same way.
    return XSLTManager(With<IyXSLTProcessor>({New<CyMS6XSLTProcessor>()},
                                             [] { return Ref<IyXSLTProcessor>(New<CySaxonHE12XSLTProcessor>()); }));
  });
}

Ref<IyXSLTProcessorManager> XSLT20ProcessorManagerInstance() {
  return Get(XSLT20Slot, [] {
    return XSLTManager(With<IyXSLTProcessor>({}, [] { return Ref<IyXSLTProcessor>(New<CySaxonHE12XSLTProcessor>()); }));
  });
}

Ref<IyXSLTProcessorManager> XSLT30ProcessorManagerInstance() {
  return Get(XSLT30Slot, [] {
    return XSLTManager(With<IyXSLTProcessor>({}, [] { return Ref<IyXSLTProcessor>(New<CySaxonHE12XSLTProcessor>()); }));
  });
}

void ReleaseProcessorManagers() {
  // Belongs after the last use of the getters, since one called later fills its slot again.
  Release(XMLSlot, XMLSchemaSlot, JingRelaxNGSlot, JingRelaxNCSlot, SchematronSlot, JSONSlot, XPath10Slot, XPath20Slot,
          XPath31Slot, XProcSlot, XSLT10Slot, XSLT20Slot, XSLT30Slot);
}

String ProcessorCaption(StringView Name) { return Name == u"MSXML" ? String(u"libxml2") : String(Name); }

// Undoes ProcessorCaption as long as no processor is itself named "libxml2": that name would be
// its own caption but come back as "MSXML". Both comparisons are exact and case-sensitive.
String ProcessorNameOfCaption(StringView Caption) { return Caption == u"libxml2" ? String(u"MSXML") : String(Caption); }
