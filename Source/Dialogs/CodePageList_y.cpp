/*
 * Builds the list of encodings for a document and gives names and encoding objects for its
 * entries. An entry is a pair spread over two vectors at the same index, which Append keeps
 * equally long. The order of the Append calls in CreateCodePageList fixes the indexes that callers
 * see.
 */
#include "Dialogs/CodePageList_y.h"

#include "System/ResourceStrings_y.h"
#include "Text/Encodings_y.h"

Integer CyCodePageList::Append(bool BOM, Cardinal CodePage) {
  _BOMList.push_back(BOM);
  _CodePageList.push_back(CodePage);
  return getCount() - 1;
}

Integer CyCodePageList::IndexOf(bool BOM, Cardinal CodePage) {
  for (size_t I = 0; I < _CodePageList.size(); ++I)
    if (_BOMList[I] == BOM && _CodePageList[I] == CodePage) return static_cast<Integer>(I);
  return -1;
}

String CyCodePageList::getName(Integer Index) {
  const Cardinal CodePage = getCodePage(Index);
  if (CodePage == CodePageUTF16LE) return LoadResText(CodePageNameUnicode);
  if (CodePage == CodePageUTF16BE) return LoadResText(CodePageNameUnicodeBigEndian);
  // Only UTF-8 is named by its flag; the UTF-16 names above ignore it.
  if (CodePage == CodePageUTF8) return LoadResText(getBOM(Index) ? CodePageNameUTF8WithBOM : CodePageNameUTF8);
  if (CodePage == CodePageBinary) return EncodingOfCodePageEntry(CodePage)->getName();
  return EncodingNameOfCodePage(CodePage);
}

Ref<IyCodePageList> CreateCodePageList(Cardinal CodePage, bool EncodingFixed) {
  const Ref<CyCodePageList> List = New<CyCodePageList>();
  auto AddUTF8 = [&] {
    List->Append(false, CodePageUTF8);
    List->Append(true, CodePageUTF8);
  };
  auto AddUTF16 = [&] {
    List->Append(true, CodePageUTF16LE);
    List->Append(true, CodePageUTF16BE);
  };
  // CodePageUTF16 selects this family but is not added itself, so IndexOf finds no entry for it
  // and answers -1.
  if (CodePage == CodePageUTF16LE || CodePage == CodePageUTF16BE || CodePage == CodePageUTF16) {
    if (!EncodingFixed) AddUTF8();
    AddUTF16();
  } else if (CodePage == CodePageUTF8) {
    AddUTF8();
    if (!EncodingFixed) AddUTF16();
  } else if (CodePage == CodePageBinary) {
    // EncodingFixed is not consulted here: the list has five entries either way, with Binary at
    // index 0.
    List->Append(false, CodePage);
    AddUTF8();
    AddUTF16();
  } else {
    List->Append(false, CodePage);
  }
  return List;
}

Ref<IyEncoding> EncodingOfCodePageEntry(Cardinal CodePage) {
  if (CodePage == CodePageBinary) return New<CyBinaryEncoding>();
  return Encodings()->getEncodingByCodePage(CodePage);
}
