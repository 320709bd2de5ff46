#include "Collections/ObjectList18_y.h"

String CyObjectList18Support::JoinColumn(const std::vector<String>& Texts) {
  String Result;
  for (const String& Text : Texts) {
    Result += Text;
    Result += u',';
  }
  while (!Result.empty() && Result.back() == u',') Result.pop_back();
  return Result;
}

void CyObjectList18Support::Unsupported() { throw CyNilObjectException(); }
