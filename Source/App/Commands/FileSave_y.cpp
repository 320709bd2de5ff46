// Saving.
#include "App/Commands/File_y.h"

bool TxFile::Save(StringView, bool, const Ref<IyEncoding>&, StringView, String&) { return false; }
bool TxFile::Save(bool) { return false; }
bool TxFile::SaveToAnyPath(StringView) { return false; }
bool TxFile::SaveToPath(StringView) { return false; }
bool TxFile::SaveToAnyURL(StringView, TyModel*) { return false; }
bool TxFile::SaveToURL(StringView) { return false; }
