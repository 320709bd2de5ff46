/*
 * Turns operations on result lists, trace locations and positions into JNI calls on the Java
 * objects behind them. A call checks the thread, packs its arguments into TJavaValue entries in
 * the order of the Java signature, and converts the answer to a number, a text or a new wrapper.
 * Values that stay fixed go through KeptInt and KeptText of the base class, which check the thread
 * themselves and ask Java once. The free functions at the top are the way in for a Java object
 * obtained elsewhere.
 */
#include "XMLProcessor/JavaXMLDOMLists_y.h"

#include "System/Format_y.h"
#include "XMLProcessor/JavaXMLDOMClasses_y.h"

using CyXPath = CyJavaXMLDOMXPathListClass;
using CyTrace = CyJavaXMLDOMXSLTTraceListClass;
using CyJavaXMLDOMListsLocation = CyJavaXMLDOMXSLTTraceListLocationWithURLClass;
using CyPint = CyJavaXMLDOMXMLMoodyPintClass;

// ---- Wrapping -----------------------------------------------------------------------

Ref<IXMLDOMXPathList> JavaXPathListFromJavaObject(const Ref<IyJavaObject>& JavaObject, bool IsGlobalRef) {
  // The first type is the interface handed out, the second the class that implements it; the
  // wrapping functions below differ only in this pair.
  return WrapJavaObject<IXMLDOMXPathList, CyJavaXMLDOMXPathList>(JavaObject, IsGlobalRef);
}

Ref<IXMLDOMXOMList> JavaXOMListFromJavaObject(const Ref<IyJavaObject>& JavaObject, bool IsGlobalRef) {
  return WrapJavaObject<IXMLDOMXOMList, CyJavaXMLDOMXOMList>(JavaObject, IsGlobalRef);
}

Ref<IXMLDOMXSLTTraceList> JavaXSLTTraceListFromJavaObject(const Ref<IyJavaObject>& JavaObject, bool IsGlobalRef) {
  return WrapJavaObject<IXMLDOMXSLTTraceList, CyJavaXMLDOMXSLTTraceList>(JavaObject, IsGlobalRef);
}

Ref<IXMLDOMXSLTTraceListLocationWithURL> JavaXSLTTraceListLocationWithURLFromJavaObject(
    const Ref<IyJavaObject>& JavaObject, bool IsGlobalRef) {
  return WrapJavaObject<IXMLDOMXSLTTraceListLocationWithURL, CyJavaXMLDOMXSLTTraceListLocationWithURL>(JavaObject,
                                                                                                       IsGlobalRef);
}

Ref<IyXMLMoodyPint> JavaXMLMoodyPintFromJavaObject(const Ref<IyJavaObject>& JavaObject, bool IsGlobalRef) {
  return WrapJavaObject<IyXMLMoodyPint, CyJavaXMLDOMXMLMoodyPint>(JavaObject, IsGlobalRef);
}

// ---- XPath lists --------------------------------------------------------------------

Integer CyJavaXMLDOMXPathList::Find(const Ref<IXMLDOMNode>& XMLDOMNode) {
  CheckThread();
  if (!XMLDOMNode) return -1;
  // The argument carries a bare reference and keeps nothing alive; the caller's XMLDOMNode holds
  // the node until the call is over.
  const TJavaValue A = ObjectArgument(QueryOrRaise<IyJavaObject>(XMLDOMNode)->getID());
  // Both Java methods are named find, and only the JNI signature tells them apart: find2 takes a
  // node, find1 three ints. Passing the wrong identifier would make Java read the arguments as
  // something else.
  return NewJavaEnv()->CallIntMethodA(Self(), CyXPath::find2(), &A);
}

Integer CyJavaXMLDOMXPathList::Find(const Ref<IyXMLMoodyPint>& XMLMoodyPint) {
  CheckThread();
  if (!XMLMoodyPint) return -1;
  // Read through the interface, so a position that is no Java object works too. The order line,
  // line position, round is what find1 expects; all three are ints, so a swap would go unnoticed.
  const TJavaValue A[3] = {IntArgument(XMLMoodyPint->getLine()), IntArgument(XMLMoodyPint->getLinepos()),
                           IntArgument(XMLMoodyPint->getRound())};
  return NewJavaEnv()->CallIntMethodA(Self(), CyXPath::find1(), A);
}

// No CheckThread is needed here, as KeptInt begins with it. The identifier is fetched even when
// the length is already kept, which by then costs one atomic load.
Integer CyJavaXMLDOMXPathList::getLength() { return KeptInt(_length, _lengthCached, CyXPath::getLength()); }

Ref<IXMLDOMNode> CyJavaXMLDOMXPathList::getItem(Integer Index) {
  CheckThread();
  const TJavaValue A = IntArgument(Index);
  // The final false asks for a local reference even when the list itself is global, so an item
  // must be read on the thread that will use it. Nothing is kept: reading the same index twice
  // asks Java twice.
  return WrapJavaRef<IXMLDOMNode, CyJavaXMLDOMNode>(NewJavaEnv()->CallObjectMethodToRefA(Self(), CyXPath::item(), &A),
                                                    false);
}

String CyJavaXMLDOMXPathList::getItemText(Integer Index) {
  CheckThread();
  const TJavaValue A = IntArgument(Index);
  return NewJavaEnv()->CallMethodToNativeStringWithLF(Self(), CyXPath::itemText(), &A);
}

Integer CyJavaXMLDOMXPathList::getItemType(Integer Index) {
  CheckThread();
  const TJavaValue A = IntArgument(Index);
  return NewJavaEnv()->CallIntMethodA(Self(), CyXPath::itemType(), &A);
}

String CyJavaXMLDOMXPathList::getRoute(Integer Index) {
  CheckThread();
  const TJavaValue A = IntArgument(Index);
  return NewJavaEnv()->CallMethodToNativeStringWithLF(Self(), CyXPath::route(), &A);
}

Ref<IyXMLMoodyPint> CyJavaXMLDOMXPathList::getXMLMoodyPint(Integer Index) {
  CheckThread();
  const TJavaValue A = IntArgument(Index);
  return WrapJavaRef<IyXMLMoodyPint, CyJavaXMLDOMXMLMoodyPint>(
      NewJavaEnv()->CallObjectMethodToRefA(Self(), CyXPath::xmlMoodyPint(), &A), false);
}

// ---- Name lists ---------------------------------------------------------------------

Integer CyJavaXMLDOMXOMList::getLength() {
  return KeptInt(_length, _lengthCached, CyJavaXMLDOMXOMListClass::getLength());
}

String CyJavaXMLDOMXOMList::getName(Integer Index) {
  CheckThread();
  const TJavaValue A = IntArgument(Index);
  return NewJavaEnv()->CallMethodToNativeStringWithLF(Self(), CyJavaXMLDOMXOMListClass::name(), &A);
}

// ---- Trace lists and their locations ------------------------------------------------

Ref<IXMLDOMXSLTTraceListLocationWithURL> CyJavaXMLDOMXSLTTraceList::Find(Integer OutputLine, Integer OutputLinepos) {
  CheckThread();
  const TJavaValue A[2] = {IntArgument(OutputLine), IntArgument(OutputLinepos)};
  return WrapJavaRef<IXMLDOMXSLTTraceListLocationWithURL, CyJavaXMLDOMXSLTTraceListLocationWithURL>(
      NewJavaEnv()->CallObjectMethodToRefA(Self(), CyTrace::find(), A), false);
}

void CyJavaXMLDOMXSLTTraceList::InsertAtEnd(Integer InstructionLine, Integer InstructionLinepos,
                                            StringView InstructionURL, Integer CurrentItemLine,
                                            Integer CurrentItemLinepos, StringView CurrentItemURL, Integer OutputLine,
                                            Integer OutputLinepos) {
  CheckThread();
  auto Env = NewJavaEnv();
  // Both strings need names that last until the call returns: the array below stores only their
  // references, and a temporary would be released before Java reads it.
  const auto Instruction = Env->NativeStringToJavaString(InstructionURL);
  const auto CurrentItem = Env->NativeStringToJavaString(CurrentItemURL);
  // JNI reads this array by position and checks no types, so the eight entries must match the
  // signature of insertAtEnd: int, int, string, int, int, string, int, int.
  const TJavaValue A[8] = {
      IntArgument(InstructionLine), IntArgument(InstructionLinepos), ObjectArgument(Instruction->getID()),
      IntArgument(CurrentItemLine), IntArgument(CurrentItemLinepos), ObjectArgument(CurrentItem->getID()),
      IntArgument(OutputLine),      IntArgument(OutputLinepos)};
  Env->CallVoidMethodA(Self(), CyTrace::insertAtEnd(), A);
}

Integer CyJavaXMLDOMXSLTTraceList::Size() {
  CheckThread();
  // Not KeptInt: after an InsertAtEnd a kept count would still give the old answer.
  return NewJavaEnv()->CallIntMethodA(Self(), CyTrace::size(), nullptr);
}

Integer CyJavaXMLDOMXSLTTraceListLocationWithURL::getLine() {
  return KeptInt(_line, _lineCached, CyJavaXMLDOMListsLocation::getLine());
}

Integer CyJavaXMLDOMXSLTTraceListLocationWithURL::getLinepos() {
  return KeptInt(_linepos, _lineposCached, CyJavaXMLDOMListsLocation::getLinepos());
}

String CyJavaXMLDOMXSLTTraceListLocationWithURL::getURL() {
  return KeptText(_url, _urlCached, CyJavaXMLDOMListsLocation::getURL());
}

// ---- Positions ----------------------------------------------------------------------

Integer CyJavaXMLDOMXMLMoodyPint::getLine() { return KeptInt(_line, _lineCached, CyPint::getLine()); }
Integer CyJavaXMLDOMXMLMoodyPint::getLinepos() { return KeptInt(_linepos, _lineposCached, CyPint::getLinepos()); }
Integer CyJavaXMLDOMXMLMoodyPint::getRound() { return KeptInt(_round, _roundCached, CyPint::getRound()); }

// The three numbers are fetched one at a time, so a comparison settled by the line asks for
// nothing more. The try covers the getters of both sides as well as the query, so a failure at any
// point falls back to the base comparison.
Int64 CyJavaXMLDOMXMLMoodyPint::CompareToObject(const Ref<IyObject>& O) {
  try {
    const auto Other = QueryOrRaise<IyXMLMoodyPint>(O);
    // Differences in 32 bits, as the positions' own arithmetic wraps.
    if (const Integer D = getLine() - Other->getLine()) return D;
    // Reached only with equal lines: 3:7:0 against 3:4:9 gives 0 for the line, then 7 - 4 = 3, and
    // the rounds are not looked at.
    if (const Integer D = getLinepos() - Other->getLinepos()) return D;
    return getRound() - Other->getRound();
  } catch (const std::exception&) {
    return CyObject::CompareToObject(O);
  }
}

String CyJavaXMLDOMXMLMoodyPint::getToStr() { return FormatText(u"%d:%d:%d", {getLine(), getLinepos(), getRound()}); }
