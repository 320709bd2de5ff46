// The document's life: notifications, reload, close, services.
#include "App/Commands/File_y.h"

void TxFile::CheckReloadFromURLNeeded() {}
void TxFile::UpdateAfterActivation() {}
void TxFile::UpdateAfterSave() {}
void TxFile::UpdateAfterSaveAs() {}
bool TxFile::ReloadFromBufferedInputStream(const Ref<IyBufferedInputStream>&) { return false; }
bool TxFile::ReloadFromURL() { return false; }
bool TxFile::ReloadFromURLWithoutAsking() { return false; }
bool TxFile::Close() { return false; }
bool TxFile::CloseWithoutAsking() { return false; }
bool TxFile::FollowHyperlink() { return false; }
bool TxFile::Print() { return false; }
bool TxFile::CopyPathToClipboard() { return false; }
bool TxFile::CopyURLToClipboard() { return false; }
bool TxFile::CopyXPath() { return false; }
bool TxFile::FileIsSaved(StringView, const TyArrayOfString&) { return false; }
bool TxFile::PreviewInDefaultBrowser() { return false; }
bool TxFile::CanGenerate() { return false; }
void TxFile::Generate(StringView, StringView) {}
