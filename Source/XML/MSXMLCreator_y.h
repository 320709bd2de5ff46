// Two process-wide services over the XML engine.
//
// The creator makes documents with the flags a caller names and schema
// caches (both of the current factory), and elements, attributes and text
// nodes in a document of its own, and sorts child elements by an
// attribute. Everything but the two Create operations works in the
// creator's own document, which is not free-threaded: callers use the
// creator from one thread at a time.
//
// The temporary cache gives a document a local file in the user's MSXML
// cache folder (0700). A file lives only as long as the source that
// WriteToLocalFile returns: no copy of a document outlives its use. Files
// older than 60 seconds (or dated in the future) are deleted when the
// cache is first used in a process.
#pragma once

#include <utility>
#include <vector>

#include "IO/Path_y.h"
#include "IO/RewindableInputSource_y.h"
#include "XML/MSXML6_y.h"

using TyAttributePairs = std::vector<std::pair<String, String>>;

struct IyMSXMLCreator : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{4B8E2D61-93A7-4F0C-8D15-A6C3E9F27B04}");
  virtual Ref<IXMLDOMDocument2> CreateXMLDOMDocument(bool FreeThreaded, bool PreserveWhitespace, bool ResolveExternals,
                                                     bool ValidateOnParse, bool NewParser) = 0;
  virtual Ref<IXMLDOMSchemaCollection2> CreateXMLDOMSchemaCache() = 0;
  // Adds the attribute to Element and returns Element.
  virtual Ref<IXMLDOMNode> CreateAttribute(const Ref<IXMLDOMNode>& Element, StringView AttributeName,
                                           StringView AttributeValue) = 0;
  // An element with up to five attributes, in order, none in a namespace.
  virtual Ref<IXMLDOMNode> CreateElement(StringView ElementName, const TyAttributePairs& Attributes,
                                         StringView NamespaceURI) = 0;
  // A deep copy of the document element of the formatted text, which must
  // be a well-formed document.
  virtual Ref<IXMLDOMNode> CreateElement(StringView FormatStr, TyFormatArgs Args) = 0;
  virtual Ref<IXMLDOMNode> CreateText(StringView Text) = 0;
  // Sorts the children of each node of the list that has children.
  virtual void Sort(const Ref<IXMLDOMNodeList>& XMLDOMNodeList, StringView AttributeName) = 0;
  // Sorts the children of the node by the attribute's value; every child
  // must be an element with the attribute.
  virtual void Sort(const Ref<IXMLDOMNode>& XMLDOMNode, StringView AttributeName) = 0;
  virtual String getAttribute(const Ref<IXMLDOMNode>& XMLDOMNode, StringView AttributeName) = 0;
  virtual void setAttribute(const Ref<IXMLDOMNode>& XMLDOMNode, StringView AttributeName,
                            StringView AttributeValue) = 0;
};
Y_REGISTER_INTERFACE(IyMSXMLCreator);

struct IyMSXMLTemporaryCache : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{C71F5A38-2E94-4B6D-9A03-58D1E7B4C2F6}");
  virtual void Clear() = 0;
  virtual Ref<IyRewindableInputSource> WriteToLocalFile(const Ref<IyRewindableInputSource>& Source) = 0;
  virtual Ref<IyLocalURL> GetLocalURL(const Ref<IyURL>& URL) = 0;
};
Y_REGISTER_INTERFACE(IyMSXMLTemporaryCache);

Ref<IyMSXMLCreator> GetMSXMLCreator();
Ref<IyMSXMLTemporaryCache> GetMSXMLTemporaryCache();
