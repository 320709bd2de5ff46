#include "XMLSyntax/XMLPatternCharacterSets_y.h"

#include "XMLSyntax/XML104thCharacterSets_y.h"
#include "XMLSyntax/XMLPatternErrors_y.h"
#include "XMLSyntax/XMLPatternTables_y.h"

namespace {

using namespace XMLPatternTables;

Ref<IyXMLPatternCharacterSet> FromRanges(const TyPatternRange* Ranges, Integer Count) {
  TyCharacterSet Marks{};
  for (Integer I = 0; I < Count; ++I)
    for (uint32_t C = Ranges[I].Min; C <= Ranges[I].Max; ++C) Marks[C] = true;
  return New<CyXMLPatternCharacterSet>(Marks);
}

Ref<IyXMLPatternCharacterSet> EmptySet() { return New<CyXMLPatternCharacterSet>(); }

// Each character of Min..Max added on its own.
Ref<IyXMLPatternCharacterSet> EachOf(Char Min, Char Max) {
  Ref<IyXMLPatternCharacterSet> S = EmptySet();
  for (uint32_t C = Min; C <= Max; ++C) S->Add(static_cast<Char>(C));
  return S;
}

void AddBlocks(const Ref<IyXMLPatternCharacterSet>& S, const Ref<IyXMLCharacterSet>& Class) {
  for (Integer I = 0, N = Class->getCount(); I < N; ++I) {
    Ref<IyXMLCharacterSetBlock> B = Class->getBlocks(I);
    S->Add(B->getChMin(), B->getChMax());
  }
}

[[noreturn]] void Unsupported(StringView FormatStr, TyFormatArgs Arguments) {
  throw CyUnsupportedSyntaxException(FormatStr, Arguments);
}

// The category text with the property letter: "M%s" and 'n' give "Mn".
[[noreturn]] void UnsupportedSub(const Char* Capital, Char PropertyID) {
  Unsupported(Capital, {String(1, PropertyID)});
}

}  // namespace

Ref<IyXMLPatternCharacterSet> CyXercesCharacterSets::CreateAllNumberCharacterSet() {
  return FromRanges(NumberRanges, NumberRangesCount);
}

Ref<IyXMLPatternCharacterSet> CyXercesCharacterSets::CreateAllPunctuationCharacterSet() {
  return FromRanges(PunctuationRanges, PunctuationRangesCount);
}

Ref<IyXMLPatternCharacterSet> CyXercesCharacterSets::CreateAllSeparatorCharacterSet() {
  return FromRanges(SeparatorRanges, SeparatorRangesCount);
}

Ref<IyXMLPatternCharacterSet> CyXercesCharacterSets::CreateWordCharactersCharacterSet() {
  return FromRanges(WordRanges, WordRangesCount);
}

Ref<IyXercesCharacterSets> XercesCharacterSets() {
  static const Ref<IyXercesCharacterSets> Instance = New<CyXercesCharacterSets>();
  return Instance;
}

Ref<IyXMLPatternCharacterSet> CyXMLPatternCharacterSets::CreateBlock(StringView Name) {
  for (Integer I = 0; I < BlockCount; ++I) {
    if (Name == Blocks[I].Name) {
      Ref<IyXMLPatternCharacterSet> S = EmptySet();
      S->Add(Blocks[I].Min, Blocks[I].Max);
      return S;
    }
  }
  Unsupported(u"Is%s", {Name});
}

Ref<IyXMLPatternCharacterSet> CyXMLPatternCharacterSets::CreateCategoryLetter(Char PropertyID) {
  switch (PropertyID) {
    case 0: {
      Ref<IyXMLPatternCharacterSet> S = EmptySet();
      S->Add(u'A', u'Z');
      S->Add(u'a', u'z');
      return S;
    }
    case u'u': {
      Ref<IyXMLPatternCharacterSet> S = EmptySet();
      S->Add(u'A', u'Z');
      return S;
    }
    case u'l': {
      Ref<IyXMLPatternCharacterSet> S = EmptySet();
      S->Add(u'a', u'z');
      return S;
    }
    case u't':
      Unsupported(u"Lt(titlecase letter)", {});
    case u'm':
      Unsupported(u"Lm(modifier letter)", {});
    case u'o':
      Unsupported(u"Lo(other letter)", {});
  }
  ShouldNeverHappen();
}

Ref<IyXMLPatternCharacterSet> CyXMLPatternCharacterSets::CreateCategoryMark(Char PropertyID) {
  switch (PropertyID) {
    case 0:
      Unsupported(u"M", {});
    case u'n':
    case u'c':
    case u'e':
      UnsupportedSub(u"M%s", PropertyID);
  }
  ShouldNeverHappen();
}

Ref<IyXMLPatternCharacterSet> CyXMLPatternCharacterSets::CreateCategoryNumber(Char PropertyID) {
  switch (PropertyID) {
    case 0:
      Unsupported(u"N", {});
    case u'd':
      return EachOf(u'0', u'9');
    case u'l':
      return EachOf(0x2160, 0x2168);
    case u'o':
      Unsupported(u"No", {});
  }
  ShouldNeverHappen();
}

Ref<IyXMLPatternCharacterSet> CyXMLPatternCharacterSets::CreateCategoryPunctuation(Char PropertyID) {
  switch (PropertyID) {
    case 0:
      return XercesCharacterSets()->CreateAllPunctuationCharacterSet();
    case u'c':
    case u'd':
    case u's':
    case u'e':
    case u'i':
    case u'f':
    case u'o':
      UnsupportedSub(u"P%s", PropertyID);
  }
  ShouldNeverHappen();
}

Ref<IyXMLPatternCharacterSet> CyXMLPatternCharacterSets::CreateCategorySeparator(Char PropertyID) {
  switch (PropertyID) {
    case 0:
      return XercesCharacterSets()->CreateAllSeparatorCharacterSet();
    case u's':
    case u'l':
    case u'p':
      UnsupportedSub(u"Z%s", PropertyID);
  }
  ShouldNeverHappen();
}

Ref<IyXMLPatternCharacterSet> CyXMLPatternCharacterSets::CreateCategorySymbol(Char PropertyID) {
  switch (PropertyID) {
    case 0:
      Unsupported(u"S", {});
    case u'm':
    case u'c':
    case u'k':
    case u'o':
      UnsupportedSub(u"S%s", PropertyID);
  }
  ShouldNeverHappen();
}

Ref<IyXMLPatternCharacterSet> CyXMLPatternCharacterSets::CreateCategoryOther(Char PropertyID) {
  switch (PropertyID) {
    case 0:
      Unsupported(u"C", {});
    case u'c':
    case u'f':
    case u'o':
    case u'n':
      UnsupportedSub(u"C%s", PropertyID);
  }
  ShouldNeverHappen();
}

Ref<IyXMLPatternCharacterSet> CyXMLPatternCharacterSets::CreateMultiCharEsc(Char Ch) {
  switch (Ch) {
    case u's': {
      Ref<IyXMLPatternCharacterSet> S = EmptySet();
      S->Add(u' ');
      S->Add(u'\t');
      S->Add(u'\n');
      S->Add(u'\r');
      return S;
    }
    case u'i': {
      Ref<IyXMLPatternCharacterSet> S = EmptySet();
      AddBlocks(S, XML104thCharacterSets()->Letter());
      S->Add(u'_');
      S->Add(u':');
      return S;
    }
    case u'c': {
      Ref<IyXMLPatternCharacterSet> S = EmptySet();
      AddBlocks(S, XML104thCharacterSets()->NameChar());
      return S;
    }
    case u'd':
      return EachOf(u'0', u'9');
    case u'w':
      return XercesCharacterSets()->CreateWordCharactersCharacterSet();
    case u'S':
    case u'I':
    case u'C':
    case u'D':
    case u'W': {
      Ref<IyXMLPatternCharacterSet> S = CreateMultiCharEsc(static_cast<Char>(Ch - u'A' + u'a'));
      S->setIsPositive(!S->getIsPositive());
      return S;
    }
  }
  ShouldNeverHappen();
}

Ref<IyXMLPatternCharacterSet> CyXMLPatternCharacterSets::CreateWildcardEsc() {
  Ref<IyXMLPatternCharacterSet> S = EmptySet();
  S->setIsPositive(false);
  S->Add(u'\n');
  S->Add(u'\r');
  return S;
}
