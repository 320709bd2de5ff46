// The sample document generator: walks one item of a grammar syntax (an
// element declaration, an attribute list or a content-model particle) and
// writes sample XML for it to a text output stream: tags, attributes with
// sample values, nested content and explanatory comments.
//
// The options decide which optional attributes and particles appear, how
// often a repetition is written, which branch of a choice is taken and
// which enumeration or union value a node gets. Recursion is followed per
// element declaration: the depth table counts the open occurrences of each
// declaration on the current path; at MaxRecursionDepth an element gets
// only mandatory content, beyond it the element is replaced by a comment.
// Values come from the value generators and element text is escaped.
//
// The walk is bounded whatever the grammar and the options: besides the
// per-declaration depth it opens at most MaxSampleNesting elements at once
// (recursion through groups, substitution groups or several declarations in
// turn) and starts no element once the stream holds more than
// MaxSampleCharacters; the elements left out for either reason are
// replaced by the stop comment (after the size limit only the first one).
// A preview (IsPreview) starts no element beyond PreviewSampleCharacters
// and says nothing about it. Attribute values are escaped for double quotes; a value holding
// characters XML cannot carry counts as no value.
//
// The syntax must not change during a walk: a generator resolves each
// element reference once and reuses the declaration's items.
//
// Damaged syntax items (a particle or type of a kind the walk does not
// know) raise CyXMLSyntaxInvalidException; option values outside their
// enumerations raise an assertion failure. What was written stays written.
//
// Names that are no XML names are left out, attribute values are escaped, and a
// value holding characters XML 1.0 cannot carry counts as no value: every
// sample is well-formed.
#pragma once

#include <unordered_map>

#include "Collections/Fast/FastList_y.h"
#include "System/StreamInterfaces_y.h"
#include "XMLSyntax/XMLSyntaxItems_y.h"

// The most elements open at once, and the most characters a walk writes
// before it starts no further element.
constexpr Integer MaxSampleNesting = 128;
constexpr Int64 MaxSampleCharacters = 16 * 1024 * 1024;
constexpr Int64 PreviewSampleCharacters = 10000;

enum TyAddValueOption : Integer { avFirst, avLast, avRandom, avNone, avTEST_ONLY };
enum TyOptionalElementOption : Integer { opYes, opNo, opForced_INVALID };
enum TyOptionalRepetitionOption : Integer { orYes, orNo, orForced_INVALID };
enum TyAddElementInChoiceOption : Integer { ecFirst, ecLast, ecRandom, ecAll_INVALID, ecForced_INVALID, ecNone };

struct TyXMLFileGeneratorOptions {
  // The value of attributes written without a fixed value.
  TyAddValueOption AddAttributeValues = avNone;
  bool AddOptionalAttributes = false;
  // The text of elements of simple type and of simple content.
  TyAddValueOption AddElementValues = avNone;
  // Optional particles and repetitions of minimum 0 and maximum 1.
  TyOptionalElementOption AddOptionalElements = opNo;
  // Every other repetition.
  TyOptionalRepetitionOption AddOptionalRepetitions = orNo;
  TyAddElementInChoiceOption AddElementInChoice = ecNone;
  // A wildcard is shown as a comment.
  bool AddAny = false;
  // How often a repetition is written, before its bounds apply.
  Integer PreferredNumberOfRepeatingElements = 1;
  // Nested occurrences of one declaration written in full.
  Integer MaxRecursionDepth = 1;
  // No element starts once the stream holds more than 10000 characters.
  bool IsPreview = false;

  bool operator==(const TyXMLFileGeneratorOptions&) const = default;
};

// The open occurrences of each element declaration on the walk's path,
// keyed by the identity of the declaring node: two sorted parallel arrays.
struct IyXMLFileGeneratorRecursionDepths : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{C2A95E41-7B3D-4F08-9E6A-1D84F0B3C527}");
  virtual void IncreaseDepth(NativeUInt ID) = 0;
  virtual void DecreaseDepth(NativeUInt ID) = 0;
  // True and the index of ID; false and its insertion point.
  virtual bool Find(NativeUInt ID, Integer& Where) = 0;
  virtual void Insert(Integer Where, NativeUInt ID, Integer Depth) = 0;
  // 0 for an ID never seen.
  virtual Integer getDepth(NativeUInt ID) = 0;
};
Y_REGISTER_INTERFACE(IyXMLFileGeneratorRecursionDepths);

class CyXMLFileGeneratorRecursionDepths : public CyObject, public virtual IyXMLFileGeneratorRecursionDepths {
 public:
  CyXMLFileGeneratorRecursionDepths();
  void IncreaseDepth(NativeUInt ID) override;
  void DecreaseDepth(NativeUInt ID) override;
  bool Find(NativeUInt ID, Integer& Where) override;
  void Insert(Integer Where, NativeUInt ID, Integer Depth) override;
  Integer getDepth(NativeUInt ID) override;

 private:
  Integer _Count = 0;
  std::vector<NativeUInt> _IDList;
  std::vector<Integer> _DepthList;
};

// The run state below: IsRoot is true only for the top element and its
// attributes; Offset starts each line of the current level; IDs holds the
// run's ID values; UseStartPoint is true while the caret mark "|" has not
// been written.
struct IyXMLFileGenerator : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{7E1D3A96-52C8-4B0F-A3E7-9F60B2D4C815}");
  virtual void Write(const Ref<IyXMLSyntaxItem>& Item, bool IsRoot, StringView Offset, const Ref<IyFastStringList>& IDs,
                     bool& UseStartPoint) = 0;
  virtual void WriteAttribute(const Ref<IyAttribute>& Attribute, bool IsRoot, StringView Offset,
                              const Ref<IyFastStringList>& IDs, bool& UseStartPoint) = 0;
  virtual void WriteAttributes(const Ref<IyAttributes>& Attributes, bool IsRoot, StringView Offset,
                               const Ref<IyFastStringList>& IDs, bool& UseStartPoint) = 0;
  virtual void WriteElement(const Ref<IyElement>& Element, bool IsRoot, StringView Offset,
                            const Ref<IyFastStringList>& IDs, bool& UseStartPoint) = 0;
  virtual void WriteElementRef(const Ref<IyElementRef>& ElementRef, bool IsRoot, StringView Offset,
                               const Ref<IyFastStringList>& IDs, bool& UseStartPoint) = 0;
  virtual void WriteAny(const Ref<IyAny>& Any, bool IsRoot, StringView Offset, const Ref<IyFastStringList>& IDs,
                        bool& UseStartPoint) = 0;
  virtual void WriteModelComplex(const Ref<IyModelComplex>& ModelComplex, StringView Offset,
                                 const Ref<IyFastStringList>& IDs, bool& UseStartPoint) = 0;
  virtual void WriteChoice(const Ref<IyChoice>& Choice, bool IsRoot, StringView Offset,
                           const Ref<IyFastStringList>& IDs, bool& UseStartPoint) = 0;
  virtual void WriteInterleave(const Ref<IyInterleave>& Interleave, bool IsRoot, StringView Offset,
                               const Ref<IyFastStringList>& IDs, bool& UseStartPoint) = 0;
  virtual void WriteOptional(const Ref<IyOptionalParticle>& Optional, bool IsRoot, StringView Offset,
                             const Ref<IyFastStringList>& IDs, bool& UseStartPoint) = 0;
  virtual void WriteRepetition(const Ref<IyRepetition>& Repetition, bool IsRoot, StringView Offset,
                               const Ref<IyFastStringList>& IDs, bool& UseStartPoint) = 0;
  virtual void WriteSequence(const Ref<IySequence>& Sequence, bool IsRoot, StringView Offset,
                             const Ref<IyFastStringList>& IDs, bool& UseStartPoint) = 0;
  virtual void WriteComment(StringView Comment, StringView Offset) = 0;
  virtual void WriteComment(StringView FormatStr, TyFormatArgs Args, StringView Offset) = 0;
  // True when SimpleTypeValue holds the value to write for the node.
  virtual bool GenerateSimpleTypeValue(const Ref<IyNodeWithType>& NodeWithType, const Ref<IySimpleType>& SimpleType,
                                       const Ref<IyFastStringList>& IDs, String& SimpleTypeValue) = 0;
  // The same by the node's kind alone (nodeAttribute or nodeElement): the
  // value generators get the name "WHAT", every kind test is guarded and
  // lists are not recognised.
  virtual bool GenerateSimpleTypeValue_TVX66_(TyNodeType NodeType, const Ref<IySimpleType>& SimpleType,
                                              const Ref<IyFastStringList>& IDs, String& SimpleTypeValue) = 0;
};
Y_REGISTER_INTERFACE(IyXMLFileGenerator);

class CyXMLFileGenerator : public CyObject, public virtual IyXMLFileGenerator {
 public:
  // Indent is what one level of element content adds to the offset.
  CyXMLFileGenerator(StringView Indent, const Ref<IyXMLPrefixMappings>& XMLPrefixMappings,
                     const TyXMLFileGeneratorOptions& XMLFileGeneratorOptions, const Ref<IyTextOutputStream>& Stream,
                     bool WriteComment);

  void Write(const Ref<IyXMLSyntaxItem>& Item, bool IsRoot, StringView Offset, const Ref<IyFastStringList>& IDs,
             bool& UseStartPoint) override;
  void WriteAttribute(const Ref<IyAttribute>& Attribute, bool IsRoot, StringView Offset,
                      const Ref<IyFastStringList>& IDs, bool& UseStartPoint) override;
  void WriteAttributes(const Ref<IyAttributes>& Attributes, bool IsRoot, StringView Offset,
                       const Ref<IyFastStringList>& IDs, bool& UseStartPoint) override;
  void WriteElement(const Ref<IyElement>& Element, bool IsRoot, StringView Offset, const Ref<IyFastStringList>& IDs,
                    bool& UseStartPoint) override;
  void WriteElementRef(const Ref<IyElementRef>& ElementRef, bool IsRoot, StringView Offset,
                       const Ref<IyFastStringList>& IDs, bool& UseStartPoint) override;
  void WriteAny(const Ref<IyAny>& Any, bool IsRoot, StringView Offset, const Ref<IyFastStringList>& IDs,
                bool& UseStartPoint) override;
  void WriteModelComplex(const Ref<IyModelComplex>& ModelComplex, StringView Offset, const Ref<IyFastStringList>& IDs,
                         bool& UseStartPoint) override;
  void WriteChoice(const Ref<IyChoice>& Choice, bool IsRoot, StringView Offset, const Ref<IyFastStringList>& IDs,
                   bool& UseStartPoint) override;
  void WriteInterleave(const Ref<IyInterleave>& Interleave, bool IsRoot, StringView Offset,
                       const Ref<IyFastStringList>& IDs, bool& UseStartPoint) override;
  void WriteOptional(const Ref<IyOptionalParticle>& Optional, bool IsRoot, StringView Offset,
                     const Ref<IyFastStringList>& IDs, bool& UseStartPoint) override;
  void WriteRepetition(const Ref<IyRepetition>& Repetition, bool IsRoot, StringView Offset,
                       const Ref<IyFastStringList>& IDs, bool& UseStartPoint) override;
  void WriteSequence(const Ref<IySequence>& Sequence, bool IsRoot, StringView Offset, const Ref<IyFastStringList>& IDs,
                     bool& UseStartPoint) override;
  void WriteComment(StringView Comment, StringView Offset) override;
  void WriteComment(StringView FormatStr, TyFormatArgs Args, StringView Offset) override;
  bool GenerateSimpleTypeValue(const Ref<IyNodeWithType>& NodeWithType, const Ref<IySimpleType>& SimpleType,
                               const Ref<IyFastStringList>& IDs, String& SimpleTypeValue) override;
  bool GenerateSimpleTypeValue_TVX66_(TyNodeType NodeType, const Ref<IySimpleType>& SimpleType,
                                      const Ref<IyFastStringList>& IDs, String& SimpleTypeValue) override;

  // Another size limit than MaxSampleCharacters (tests, benchmarks).
  void SetSizeLimit(Int64 Characters) { _SizeLimit = Characters; }

 private:
  // The value without the check for characters XML cannot carry.
  bool ComputeSimpleTypeValue(TyNodeType NodeType, StringView LocalName, const Ref<IySimpleType>& SimpleType,
                              const Ref<IyFastStringList>& IDs, String& SimpleTypeValue);
  // The value of the generator of the type's datatype for its facets.
  String DatatypeRefValue(const Ref<IySimpleTypeDatatypeRef>& Ref_, StringView LocalName,
                          const Ref<IyFastStringList>& IDs);
  bool ComputeSimpleTypeValue_TVX66_(TyNodeType NodeType, const Ref<IySimpleType>& SimpleType,
                                     const Ref<IyFastStringList>& IDs, String& SimpleTypeValue);
  // Chooses among Values by the value option of NodeType; false when the
  // option assigns nothing or there is nothing to choose from.
  bool ChooseValue(TyNodeType NodeType, const std::vector<String>& Values, String& SimpleTypeValue);
  void WriteElementBody(const Ref<IyElement>& Element, StringView Name, bool IsRoot, StringView Offset,
                        const Ref<IyFastStringList>& IDs, bool& UseStartPoint);
  void WriteItemTimes(const Ref<IyRepetition>& Repetition, Integer Min, Integer Max, Integer Wish, bool IsRoot,
                      StringView Offset, const Ref<IyFastStringList>& IDs, bool& UseStartPoint);
  // Two numbers of an item (a repetition's bounds, a model's flags), read
  // from the syntax on the item's first occurrence in the walk.
  template <class TyRead>
  std::pair<Integer, Integer> ReadOnce(const Ref<IyXMLSyntaxItem>& Item, TyRead Read);
  void WriteStopComment(StringView Name, StringView Offset);
  // "<name", "<name>" or "</name>".
  void WriteTag(StringView Open, StringView Name, StringView Close);

  String _Indent;
  Ref<IyXMLFileGeneratorRecursionDepths> _RecursionDepths;
  Ref<IyTextOutputStream> _Stream;
  bool _WriteComment;
  TyXMLFileGeneratorOptions _XMLFileGeneratorOptions;
  Ref<IyXMLPrefixMappings> _XMLPrefixMappings;
  // The global declarations by name, each made into an item once, when a
  // reference first reaches it (its parent is that reference): its items,
  // once read, serve every later occurrence. And the declaration each
  // reference of the walk resolved to (nil: none), by the reference's node.
  std::unordered_map<String, std::pair<Ref<IXMLDOMNode>, Ref<IyElement>>> _GlobalElements;
  std::unordered_map<NativeUInt, Ref<IyElement>> _ReferenceTargets;
  std::unordered_map<NativeUInt, std::pair<Integer, Integer>> _ReadOnce;
  // Each restricted type read once, with the local name of its datatype,
  // by the type's node.
  std::unordered_map<NativeUInt, std::pair<Ref<IySimpleTypeDatatypeRef>, String>> _DatatypeRefs;
  // Elements open on the path, and whether the size limit has been met.
  Integer _Nesting = 0;
  Int64 _SizeLimit = MaxSampleCharacters;
  bool _SizeLimitMet = false;
};
