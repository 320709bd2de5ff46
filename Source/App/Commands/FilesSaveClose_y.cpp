// Saving and closing all documents, and projects.
#include "App/Commands/Files_y.h"

bool TxFiles::SaveAll() { return false; }
bool TxFiles::SaveAllWithAsking(bool) { return false; }
bool TxFiles::CloseAll(bool, bool) { return false; }
bool TxFiles::CloseAllWithoutAsking(bool, bool) { return false; }
bool TxFiles::NewProject() { return false; }
bool TxFiles::OpenAnyProject() { return false; }
bool TxFiles::OpenProject(const Ref<IyURL>&) { return false; }
bool TxFiles::SaveProjectAs() { return false; }
bool TxFiles::SaveProjectAs(const Ref<IyURL>&, String&) { return false; }
bool TxFiles::SaveProjectIfUntitled() { return false; }
bool TxFiles::CloseProject() { return false; }
bool TxFiles::CanSaveAll() { return false; }
bool TxFiles::CanCloseAll() { return false; }
bool TxFiles::CanCloseAllButActive() { return false; }
bool TxFiles::CanNewProject() { return false; }
bool TxFiles::CanOpenAnyProject() { return false; }
bool TxFiles::CanOpenProject() { return false; }
bool TxFiles::CanSaveProjectAs() { return false; }
bool TxFiles::CanCloseProject() { return false; }
