// The result objects of the system's Java classes seen through the system's
// list and position interfaces: an XPath result list (TavrixXPathList), a
// list of names (TavrixXOMList), a transformation's trace list
// (TavrixXSLTTraceList) and one of its locations
// (TavrixXSLTTraceListLocationWithURL), and a node position
// (TavrixXMLMoodyPint).
//
// Each wrapper calls one Java method per operation and keeps what cannot
// change (lengths, a location's and a position's numbers and URL); a trace
// list keeps nothing, since entries are added while it lives. Indexes count
// from 0 and go to Java unchanged; reading outside a list gives nil, empty
// text or -1, as the Java classes answer.
//
// References and threads as for the DOM wrappers (XMLProcessor/JavaXMLDOM_y):
// the lists the Java processors hand over hold global references and may go
// to another attached thread; items, positions and locations that a wrapper
// returns hold local ones and belong to the calling thread; a local wrapper
// used elsewhere raises EJavaWrongThread.
//
// Producers fill the Java lists; the wrappers only read them, and append to a
// trace list.
#pragma once

#include "XMLProcessor/JavaXMLDOM_y.h"

struct IyJavaXMLDOMXPathList : virtual IXMLDOMXPathList {
  static constexpr TGUID IID = MakeGUID("{8F10896A-3071-427E-838E-8649C1541026}");
  virtual Ref<IyXMLDOM> getJavaXMLDOM() = 0;
};
Y_REGISTER_INTERFACE(IyJavaXMLDOMXPathList);

struct IyJavaXMLDOMXOMList : virtual IXMLDOMXOMList {
  static constexpr TGUID IID = MakeGUID("{B4A07281-3AEA-4B40-967B-73983875BC24}");
  virtual Ref<IyXMLDOM> getJavaXMLDOM() = 0;
};
Y_REGISTER_INTERFACE(IyJavaXMLDOMXOMList);

struct IyJavaXMLDOMXSLTTraceList : virtual IXMLDOMXSLTTraceList {
  static constexpr TGUID IID = MakeGUID("{5B68C845-22C3-44FE-A2E4-8E0FE265363A}");
  virtual Ref<IyXMLDOM> getJavaXMLDOM() = 0;
};
Y_REGISTER_INTERFACE(IyJavaXMLDOMXSLTTraceList);

struct IyJavaXMLDOMXSLTTraceListLocationWithURL : virtual IXMLDOMXSLTTraceListLocationWithURL {
  static constexpr TGUID IID = MakeGUID("{42E2CEA4-91D4-49B7-BDCC-CFF46F252C61}");
  virtual Ref<IyXMLDOM> getJavaXMLDOM() = 0;
};
Y_REGISTER_INTERFACE(IyJavaXMLDOMXSLTTraceListLocationWithURL);

struct IyJavaXMLDOMXMLMoodyPint : virtual IyXMLMoodyPint {
  static constexpr TGUID IID = MakeGUID("{655ADB38-9951-4FB0-84B6-C03BD778B6C2}");
};
Y_REGISTER_INTERFACE(IyJavaXMLDOMXMLMoodyPint);

class CyJavaXMLDOMXPathList final : public CyJavaXMLDOMObject, public virtual IyJavaXMLDOMXPathList {
 public:
  CyJavaXMLDOMXPathList(TJavaRef ID, bool IsGlobalRef) : CyJavaXMLDOMObject(ID, IsGlobalRef) {}
  // -1 for nil; the node must be a Java node (EIntfCastError otherwise).
  Integer Find(const Ref<IXMLDOMNode>& XMLDOMNode) override;
  // -1 for nil; any implementation of the position.
  Integer Find(const Ref<IyXMLMoodyPint>& XMLMoodyPint) override;
  Integer getLength() override;
  // Nil for an item that is no node.
  Ref<IXMLDOMNode> getItem(Integer Index) override;
  String getItemText(Integer Index) override;
  Integer getItemType(Integer Index) override;
  String getRoute(Integer Index) override;
  Ref<IyXMLMoodyPint> getXMLMoodyPint(Integer Index) override;
  bool getSupportsXMLMoodyLocation() override { return false; }
  bool getSupportsXMLMoodyPint() override { return true; }
  Ref<IyXMLDOM> getXMLDOM() override { return JavaXMLDOMOfSelf(); }
  Ref<IyXMLDOM> getJavaXMLDOM() override { return JavaXMLDOMOfSelf(); }

 private:
  Integer _length = 0;
  bool _lengthCached = false;
};

class CyJavaXMLDOMXOMList final : public CyJavaXMLDOMObject, public virtual IyJavaXMLDOMXOMList {
 public:
  CyJavaXMLDOMXOMList(TJavaRef ID, bool IsGlobalRef) : CyJavaXMLDOMObject(ID, IsGlobalRef) {}
  Integer getLength() override;
  String getName(Integer Index) override;
  Ref<IyXMLDOM> getJavaXMLDOM() override { return JavaXMLDOMOfSelf(); }

 private:
  Integer _length = 0;
  bool _lengthCached = false;
};

class CyJavaXMLDOMXSLTTraceList final : public CyJavaXMLDOMObject, public virtual IyJavaXMLDOMXSLTTraceList {
 public:
  CyJavaXMLDOMXSLTTraceList(TJavaRef ID, bool IsGlobalRef) : CyJavaXMLDOMObject(ID, IsGlobalRef) {}
  // The source location of the output at a position; nil for none.
  Ref<IXMLDOMXSLTTraceListLocationWithURL> Find(Integer OutputLine, Integer OutputLinepos) override;
  void InsertAtEnd(Integer InstructionLine, Integer InstructionLinepos, StringView InstructionURL,
                   Integer CurrentItemLine, Integer CurrentItemLinepos, StringView CurrentItemURL, Integer OutputLine,
                   Integer OutputLinepos) override;
  // Asked of Java on every call.
  Integer Size() override;
  Ref<IyXMLDOM> getXMLDOM() override { return JavaXMLDOMOfSelf(); }
  Ref<IyXMLDOM> getJavaXMLDOM() override { return JavaXMLDOMOfSelf(); }
};

class CyJavaXMLDOMXSLTTraceListLocationWithURL final : public CyJavaXMLDOMObject,
                                                       public virtual IyJavaXMLDOMXSLTTraceListLocationWithURL {
 public:
  CyJavaXMLDOMXSLTTraceListLocationWithURL(TJavaRef ID, bool IsGlobalRef) : CyJavaXMLDOMObject(ID, IsGlobalRef) {}
  Integer getLine() override;
  Integer getLinepos() override;
  // Empty for a null URL.
  String getURL() override;
  Ref<IyXMLDOM> getXMLDOM() override { return JavaXMLDOMOfSelf(); }
  Ref<IyXMLDOM> getJavaXMLDOM() override { return JavaXMLDOMOfSelf(); }

 private:
  Integer _line = 0, _linepos = 0;
  bool _lineCached = false, _lineposCached = false;
  String _url;
  bool _urlCached = false;
};

class CyJavaXMLDOMXMLMoodyPint final : public CyJavaXMLDOMObject, public virtual IyJavaXMLDOMXMLMoodyPint {
 public:
  CyJavaXMLDOMXMLMoodyPint(TJavaRef ID, bool IsGlobalRef) : CyJavaXMLDOMObject(ID, IsGlobalRef) {}
  Integer getLine() override;
  Integer getLinepos() override;
  Integer getRound() override;
  // By line, then line position, then round, against a position of any
  // implementation (32-bit differences, widened); anything else, or a
  // comparison that raises, as objects compare.
  Int64 CompareToObject(const Ref<IyObject>& O) override;
  // "line:linepos:round".
  String getToStr() override;

 private:
  Integer _line = 0, _linepos = 0, _round = 0;
  bool _lineCached = false, _lineposCached = false, _roundCached = false;
};

// Wrappers over a Java object (a new reference of the kind asked for; the
// object keeps its own). Nil when the object's reference is null.
Ref<IXMLDOMXPathList> JavaXPathListFromJavaObject(const Ref<IyJavaObject>& JavaObject, bool IsGlobalRef);
Ref<IXMLDOMXOMList> JavaXOMListFromJavaObject(const Ref<IyJavaObject>& JavaObject, bool IsGlobalRef);
Ref<IXMLDOMXSLTTraceList> JavaXSLTTraceListFromJavaObject(const Ref<IyJavaObject>& JavaObject, bool IsGlobalRef);
Ref<IXMLDOMXSLTTraceListLocationWithURL> JavaXSLTTraceListLocationWithURLFromJavaObject(
    const Ref<IyJavaObject>& JavaObject, bool IsGlobalRef = false);
Ref<IyXMLMoodyPint> JavaXMLMoodyPintFromJavaObject(const Ref<IyJavaObject>& JavaObject, bool IsGlobalRef = false);
