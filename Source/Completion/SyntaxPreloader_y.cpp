#include "Completion/SyntaxPreloader_y.h"

#include "Completion/Popup_y.h"
#include "Grammars/XMLSyntaxManager_y.h"

namespace {

// Each XML grammar preload also makes the completion list's window, which
// the first key that offers the grammar's names shows. Every grammar is
// built aside (TyGrammarBuildsAside): the window answers keys while a
// grammar is read, and completion offers its names once it is ready.
class CySyntaxPreloader final : public CyObject, public virtual IySyntaxPreloadManager {
 public:
  void OpenXMLSyntax_smBuildIfNeeded_False(const Ref<IyFiletype>& Filetype) override {
    const TyGrammarBuildsAside Aside;
    GetXMLSyntaxManager()->OpenXMLSyntax(Filetype, smBuildIfNeeded, false);
    PrepareCompletionPopup();
  }
  void OpenXMLSyntax_smBuildNever_False(const Ref<IyFiletype>& Filetype) override {
    GetXMLSyntaxManager()->OpenXMLSyntax(Filetype, smBuildNever, false);
    PrepareCompletionPopup();
  }
  void OpenRelaxNGSchema_smBuildIfNeeded_False(StringView NamespaceURI, StringView SchemaURL) override {
    const TyGrammarBuildsAside Aside;
    GetXMLSyntaxManager()->OpenRelaxNGSchema(NamespaceURI, SchemaURL, smBuildIfNeeded, false);
  }
  void OpenXMLSchema_smBuildIfNeeded_False(StringView SchemaURL) override {
    const TyGrammarBuildsAside Aside;
    GetXMLSyntaxManager()->OpenXMLSchema(SchemaURL, smBuildIfNeeded, false);
  }
};

}  // namespace

Ref<IySyntaxPreloadManager> NewSyntaxPreloader() { return New<CySyntaxPreloader>(); }
